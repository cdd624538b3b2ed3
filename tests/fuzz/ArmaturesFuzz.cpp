// An armature description replaced by the input: it is registered, made into
// an armature, and every movement is played through with the frames and
// events a screen would see.
#include <pugixml.hpp>

#include "engine/Armature.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    fuzz::Sandbox& box = fuzz::Sandbox::get();
    box.reset();
    box.writeShipped("fuzz/armature.xml", text);
    fuzz::bootStage(fuzz::kNow);
    if (!eng::armatures().addFiles("fuzz/armature.png", "", "fuzz/armature.xml")) return 0;
    pugi::xml_document doc;
    doc.load_buffer(text.data(), text.size());
    const std::string name = doc.child("armature").attribute("name").as_string();
    eng::Ptr<eng::Armature> a = eng::Armature::create(name);
    if (!a || !a->valid()) fuzz::fail("a registered armature cannot be made");
    int events = 0;
    a->setMovementHandler([&events](eng::Armature*, eng::MovementEvent, const std::string&) { ++events; });
    (void)a->worldBoundingBox();
    const int movements = static_cast<int>(a->movements().size());
    for (int i = 0; i < movements && i < 64; ++i) {
        a->playIndex(i);
        for (float dt : {0.0f, 1.0f / 60, 0.25f, 1.0f, 30.0f}) {
            a->update(dt);
            (void)a->currentFrame();
        }
        a->play(a->movementName());
    }
    a->playIndex(movements);
    a->play("");
    eng::Stage::get().shutdown();
    return 0;
}

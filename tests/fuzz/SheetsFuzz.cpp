// A sprite sheet replaced by the input: its frames go to the frame cache,
// sprites are made of them and placed, and the sheet is removed again.
#include <pugixml.hpp>

#include "engine/Sprite.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    fuzz::Sandbox& box = fuzz::Sandbox::get();
    box.reset();
    box.writeShipped("fuzz/sheet.plist", text);
    fuzz::bootStage(fuzz::kNow);
    eng::FrameAtlas& atlas = eng::frames();
    if (!atlas.addSheet("fuzz/sheet.plist")) return 0;
    // The names as the sheet gives them, read a second time: every one is found.
    pugi::xml_document doc;
    doc.load_buffer(text.data(), text.size());
    eng::Ptr<eng::Node> parent = eng::Node::create();
    for (pugi::xml_node fr : doc.child("sheet").children("frame")) {
        const std::string name = fr.attribute("name").as_string();
        if (name.empty()) continue;
        if (!atlas.find(name)) fuzz::fail("a frame of the sheet is not in the cache");
        eng::Ptr<eng::Sprite> sprite = eng::Sprite::fromFrame(name);
        if (!sprite) continue;
        parent->addChild(sprite.get());
        sprite->setPosition(400, 240);
        (void)sprite->worldBoundingBox();
    }
    atlas.removeSheet("fuzz/sheet.plist");
    if (atlas.size() != 0) fuzz::fail("removing the sheet left frames behind");
    eng::Stage::get().shutdown();
    return 0;
}

// The settings file replaced by the input: the language and the sound are
// read as the loading screen reads them, and what is then set reads back,
// also after a restart.
#include <climits>
#include <string_view>

#include "engine/Services.h"
#include "frame/save/SaveFiles.h"
#include "frame/startup/loading.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Sandbox& box = fuzz::Sandbox::get();
    box.reset();
    box.writeWritable("settings.xml", std::string_view(reinterpret_cast<const char*>(data), size));
    fuzz::bootStage(fuzz::kNow);
    const std::string path = box.writable() + "settings.xml";
    const int wanted = size > 0 ? static_cast<signed char>(data[0]) : 0;
    {
        eng::XmlFileSettings settings(path);
        const int language = loading::storedLanguage(settings.getInt(SaveFiles::kLanguageKey, 0));
        if (language < 0 || language > 2) fuzz::fail("a language outside 0..2");
        const bool sound = settings.getBool(SaveFiles::kSoundKey, false);
        for (const char* key : {"zendralang", "zendrasound", ""}) {
            (void)settings.has(key);
            (void)settings.getInt(key, INT_MIN);
        }
        settings.setInt(SaveFiles::kLanguageKey, wanted);
        settings.setBool(SaveFiles::kSoundKey, !sound);
        if (settings.getInt(SaveFiles::kLanguageKey, 0) != wanted) fuzz::fail("a set number does not read back");
        if (settings.getBool(SaveFiles::kSoundKey, sound) == sound) fuzz::fail("a set switch does not read back");
    }
    eng::XmlFileSettings again(path);
    if (again.getInt(SaveFiles::kLanguageKey, wanted + 1) != wanted) fuzz::fail("a number is lost by a restart");
    return 0;
}

#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Stage.h"

namespace platformtest {

// The windows and sound of these tests go to SDL's dummy drivers (CTest sets
// them; a direct run of the test binary gets them here).
inline void useDummyDrivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

// A fresh directory that lives as long as the object.
class TempDir {
public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "zendra-platform-XXXXXX").string();
        if (mkdtemp(tmpl.data())) path_ = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// The window tests that draw a screen's picture write it to
// $ZENDRA_SCREENSHOT_DIR when that is set (scripts/screenshots). With
// ZENDRA_SCREENSHOT_LANGUAGE=vi they show the screen in Vietnamese and the
// picture's name takes "-vi" before ".png"; otherwise in English.
inline bool vietnameseScreenshots() {
    const char* lang = std::getenv("ZENDRA_SCREENSHOT_LANGUAGE");
    return lang && std::string(lang) == "vi";
}
inline int screenshotLanguage() { return vietnameseScreenshots() ? 2 : 1; }  // the player's `language`
// The path of picture `name` ("city.png"): in $ZENDRA_SCREENSHOT_DIR, else in `scratch`.
inline std::string screenshotPath(const std::string& scratch, std::string name) {
    if (vietnameseScreenshots() && name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0)
        name.insert(name.size() - 4, "-vi");
    const char* out = std::getenv("ZENDRA_SCREENSHOT_DIR");
    return (out && *out ? std::string(out) : scratch) + "/" + name;
}

// Points the stage's asset root and writable directory at `dir`.
inline void useAssetDir(const std::string& dir) {
    eng::Stage::get().setFiles(std::make_unique<eng::Files>(std::vector<std::string>{dir + "/"}, dir + "/"));
}

}  // namespace platformtest

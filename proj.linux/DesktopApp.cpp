#include "DesktopApp.h"

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <random>
#include <system_error>
#include <thread>

#include "engine/Services.h"
#include "engine/Stage.h"
#include "frame/AppDelegate.h"

namespace {

constexpr int kMaxWindowSide = 16384;

template <class T>
bool parseNumber(const std::string& text, T& out) {
    const char* first = text.data();
    const char* last = first + text.size();
    auto [end, ec] = std::from_chars(first, last, out);
    return !text.empty() && ec == std::errc() && end == last;
}

bool parseWindow(const std::string& text, eng::Size& out) {
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    if (!parseNumber(text.substr(0, x), w) || !parseNumber(text.substr(x + 1), h)) return false;
    if (w < 1 || h < 1 || w > kMaxWindowSide || h > kMaxWindowSide) return false;
    out = {static_cast<float>(w), static_cast<float>(h)};
    return true;
}

// Shipped data: the source tree's assets, else an "assets" folder beside the
// directory that holds the binary.
std::vector<std::string> assetRoots() {
    std::vector<std::string> roots;
    std::error_code ec;
    if (std::filesystem::is_directory(ZENDRA_ASSET_DIR, ec)) roots.emplace_back(ZENDRA_ASSET_DIR);
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        std::filesystem::path beside = exe.parent_path().parent_path() / "assets";
        if (std::filesystem::is_directory(beside, ec) && beside.string() != ZENDRA_ASSET_DIR)
            roots.push_back(beside.string());
    }
    return roots;
}

}  // namespace

DesktopApp::Parsed DesktopApp::parse(const std::vector<std::string>& args) {
    Parsed r;
    Options& o = r.options;
    for (size_t i = 0; i < args.size() && r.ok(); ++i) {
        std::string arg = args[i];
        std::string value;
        bool inlineValue = false;
        if (size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inlineValue = true;
        }
        auto takesValue = [&](const char* name) {
            if (inlineValue) return true;
            if (i + 1 >= args.size()) {
                r.error = std::string(name) + " needs a value";
                return false;
            }
            value = args[++i];
            return true;
        };
        auto flag = [&](bool& target) {
            if (inlineValue) r.error = arg + " takes no value";
            else target = true;
        };

        if (arg == "--help") {
            flag(o.help);
        } else if (arg == "--headless") {
            flag(o.headless);
        } else if (arg == "--frames") {
            if (takesValue("--frames") && (!parseNumber(value, o.frames) || o.frames < 0))
                r.error = "--frames needs a whole number of 0 or more, not '" + value + "'";
        } else if (arg == "--data-dir") {
            if (takesValue("--data-dir") && value.empty()) r.error = "--data-dir needs a directory";
            else if (r.ok()) o.dataDir = value;
        } else if (arg == "--window") {
            if (takesValue("--window") && !parseWindow(value, o.window))
                r.error = "--window needs WIDTHxHEIGHT (1 to 16384 each), not '" + value + "'";
        } else if (arg == "--seed") {
            if (takesValue("--seed")) {
                if (parseNumber(value, o.seed)) o.hasSeed = true;
                else r.error = "--seed needs a whole number from 0 to 4294967295, not '" + value + "'";
            }
        } else {
            r.error = "unknown option '" + arg + "'";
        }
    }
    return r;
}

std::string DesktopApp::usage() {
    return "Usage: zendra [options]\n"
           "\n"
           "Options:\n"
           "  --help            show this help and exit\n"
           "  --headless        run without a window (no picture, no sound)\n"
           "  --frames N        run N frames of 1/60 s, then exit; without it the game\n"
           "                    runs until it is left\n"
           "  --data-dir DIR    directory for save files and settings (created when\n"
           "                    missing); default $XDG_DATA_HOME/zendra/, else\n"
           "                    ~/.local/share/zendra/\n"
           "  --window WxH      window size in pixels, default 800x480; the game scales\n"
           "                    its 800 x 480 layout to it, also when headless\n"
           "  --seed N          seed of the random numbers (default: a fresh seed)\n";
}

std::string DesktopApp::defaultDataDir(const char* xdgDataHome, const char* home) {
    if (xdgDataHome && *xdgDataHome) {
        std::string dir = xdgDataHome;
        if (dir.back() != '/') dir += '/';
        return dir + "zendra/";
    }
    if (home && *home) {
        std::string dir = home;
        if (dir.back() != '/') dir += '/';
        return dir + ".local/share/zendra/";
    }
    return {};
}

int DesktopApp::run(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    Parsed parsed = parse(args);
    if (!parsed.ok()) {
        std::cerr << "zendra: " << parsed.error << "\nTry 'zendra --help'.\n";
        return 2;
    }
    const Options& o = parsed.options;
    if (o.help) {
        std::cout << usage();
        return 0;
    }
    if (!o.headless) {
        std::cerr << "zendra: the window front-end is not built yet; use --headless\n";
        return 2;
    }

    std::string dataDir = o.dataDir.empty() ? defaultDataDir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"))
                                            : o.dataDir;
    if (dataDir.empty()) {
        std::cerr << "zendra: no data directory: set HOME or XDG_DATA_HOME, or use --data-dir\n";
        return 1;
    }
    if (dataDir.back() != '/') dataDir += '/';
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec || !std::filesystem::is_directory(dataDir, ec)) {
        std::cerr << "zendra: cannot create the data directory " << dataDir << "\n";
        return 1;
    }

    eng::Stage& stage = eng::Stage::get();
    stage.reset(o.window);
    stage.log().setEcho(true);
    stage.setFiles(std::make_unique<eng::Files>(assetRoots(), dataDir));
    stage.setSettings(std::make_unique<eng::XmlFileSettings>(dataDir + "settings.xml"));
    stage.setRandom(std::make_unique<eng::SeededRandom>(o.hasSeed ? o.seed : std::random_device{}()));
    stage.setClock(std::make_unique<eng::SystemClock>());
    stage.setAudio(std::make_unique<eng::RecordingAudio>());
    stage.setHost(std::make_unique<eng::RecordingHostBridge>());

    AppDelegate app;
    if (!app.applicationDidFinishLaunching()) {
        std::cerr << "zendra: the game did not start\n";
        stage.shutdown();
        return 1;
    }

    if (o.frames >= 0) {
        for (long i = 0; i < o.frames && !stage.quitRequested(); ++i) stage.advanceFrames(1);
    } else {
        using clock = std::chrono::steady_clock;
        const auto tick = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(stage.frameInterval()));
        auto next = clock::now();
        while (!stage.quitRequested()) {
            stage.advance(stage.frameInterval());
            next += tick;
            std::this_thread::sleep_until(next);
        }
    }
    stage.shutdown();
    return 0;
}

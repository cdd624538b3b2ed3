#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Geometry.h"

// The desktop entry: command line, services, main loop.
class DesktopApp {
public:
    struct Options {
        bool help = false;
        bool headless = false;
        long frames = -1;      // -1: run until the game asks to quit
        std::string dataDir;   // empty: the default data directory
        eng::Size window{800, 480};
        bool hasSeed = false;
        uint32_t seed = 0;
        std::string screenshot;  // PNG of the last frame (window only)
        std::string script;      // input script run instead of the free loop
        bool mute = false;       // no sound device
        bool hasClock = false;   // a clock that follows the frames
        uint32_t clockStart = 0;
    };
    struct Parsed {
        Options options;
        std::string error;  // empty when the command line is good
        bool ok() const { return error.empty(); }
    };

    // Arguments without the program name.
    static Parsed parse(const std::vector<std::string>& args);
    static std::string usage();
    // $XDG_DATA_HOME/zendra/, else $HOME/.local/share/zendra/; empty when
    // neither is set.
    static std::string defaultDataDir(const char* xdgDataHome, const char* home);
    // The model number of the running game's controller; -1 when no game runs.
    static int currentModel();
    // Runs the game; returns the process exit code.
    static int run(int argc, char** argv);
};

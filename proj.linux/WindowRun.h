#pragma once
#include <functional>
#include <iosfwd>
#include <string>

// The desktop run in a real window: opens it, installs the renderer, the
// window's input and the sound, starts the game and runs the main loop.
struct WindowRunOptions {
    int width = 800, height = 480;
    long frames = -1;        // end after this many frames; -1: run until the game quits
    std::string screenshot;  // PNG of the last frame, written when the frames have run
    std::string script;      // an input script to run instead of the free loop
    bool mute = false;       // keep the stage's recording audio instead of real sound
};

struct WindowRunHooks {
    std::function<bool()> launch;           // builds the game on the stage once window and sound exist
    std::function<void()> enterBackground;  // the application's hooks
    std::function<void()> enterForeground;
    std::function<int()> currentModel;      // for the script's expect-model
    std::function<void()> finish;           // after the loop, while sound still exists: release the game
};

// Exit code: 0; 1 when the game does not start, a script fails or the
// screenshot cannot be written; 2 when no window can be opened (one line on
// `err` says so and how to run without a window).
int runWindowed(const WindowRunOptions& options, const WindowRunHooks& hooks, std::ostream& err);

// "WxH" with both sides from 1 to 16384.
bool parseWindowSize(const std::string& text, int& width, int& height);

/*
 * Opens the desktop window and runs the game in it, either in a free loop or driven by a script,
 * and turns the outcome into an exit code. The stage is shared state: it takes its size from the
 * window and borrows the renderer as a raw pointer, so the renderer must be taken off the stage
 * before it is destroyed. One input object receives the window's events, and both ways of running
 * pump them before they advance the stage by one frame interval.
 */
#include "WindowRun.h"

#include <charconv>
#include <memory>
#include <ostream>

#include "ScriptRunner.h"
#include "engine/Stage.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlWindow.h"

// Splits at the first 'x' and writes the results only when both halves pass, so a bad text leaves
// width and height as they were. A half must be a number to its last character: "800x480" gives
// 800 and 480, while "x480", "800 x 480" and "800x480x2" fail.
bool parseWindowSize(const std::string& text, int& width, int& height) {
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    auto whole = [](const char* a, const char* b, int& out) {
        auto r = std::from_chars(a, b, out);
        return r.ec == std::errc() && r.ptr == b && out >= 1 && out <= 16384;
    };
    int w = 0, h = 0;
    if (!whole(text.data(), text.data() + x, w) || !whole(text.data() + x + 1, text.data() + text.size(), h)) return false;
    width = w;
    height = h;
    return true;
}

int runWindowed(const WindowRunOptions& o, const WindowRunHooks& hooks, std::ostream& err) {
    eng::Stage& stage = eng::Stage::get();
    std::string why;
    eng::WindowOptions wo;
    wo.width = o.width;
    wo.height = o.height;
    std::unique_ptr<eng::SdlWindow> window = eng::SdlWindow::open(wo, why);
    if (!window) {
        err << "zendra: cannot open a window: " << why << "; run `zendra --headless` to play without one\n";
        return 2;
    }
    stage.setWindowSize(window->size());
    if (!o.mute) stage.setAudio(std::make_unique<eng::SdlAudio>());
    auto renderer = std::make_unique<eng::SdlRenderer>(*window);
    stage.setRenderer(renderer.get());

    // An unattended run (counted frames, a script) keeps running when the
    // window loses focus; a player's run goes to the background.
    const bool unattended = o.frames >= 0 || !o.script.empty();
    eng::SdlInput::Hooks inputHooks;
    if (unattended) {
        inputHooks.enterBackground = [] {};
        inputHooks.enterForeground = [] {};
    } else {
        inputHooks.enterBackground = hooks.enterBackground;
        inputHooks.enterForeground = hooks.enterForeground;
    }
    eng::SdlInput input(inputHooks);

    int rc = 0;
    if (hooks.launch && !hooks.launch()) {
        err << "zendra: the game did not start\n";
        rc = 1;
    } else if (!o.script.empty()) {
        ScriptRunner runner({hooks.currentModel,
                             [&](const std::string& path) { return renderer->saveScreenshot(path); },
                             [&] {
                                 window->pumpEvents(input);
                                 stage.advance(stage.frameInterval());
                             },
                             [&] { return renderer->placeholdersDrawn(); }});
        rc = runner.runFile(o.script, err);
    } else {
        const bool paced = o.screenshot.empty();
        long done = 0;
        while (!stage.quitRequested() && (o.frames < 0 || done < o.frames)) {
            window->pumpEvents(input);
            // Pumping the events may have asked the game to quit; without this second look one
            // more frame would run.
            if (stage.quitRequested()) break;
            if (stage.looping()) {
                stage.advance(stage.frameInterval());
                // Only advanced frames count, so time spent in the background does not use up
                // o.frames.
                ++done;
                if (paced) window->waitNextFrame();
            } else {
                // In the background no game time passes; keep the picture and wait.
                if (stage.runningScene()) renderer->drawFrame(*stage.runningScene());
                window->waitEvents(input, 100);
            }
        }
    }
    // Needs the renderer, so it comes before the teardown; an earlier failure keeps its own exit
    // code and writes no picture.
    if (rc == 0 && !o.screenshot.empty() && !renderer->saveScreenshot(o.screenshot)) {
        err << "zendra: cannot write the screenshot " << o.screenshot << "\n";
        rc = 1;
    }
    // The renderer was built on the window, so it goes first.
    stage.setRenderer(nullptr);
    renderer.reset();
    window.reset();
    if (hooks.finish) hooks.finish();
    if (!o.mute) stage.setAudio(std::make_unique<eng::RecordingAudio>());  // closes the sound device
    return rc;
}

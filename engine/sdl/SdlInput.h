#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/Geometry.h"

union SDL_Event;

namespace eng {

// Turns window events into the stage's input: the left mouse button is touch
// 0 (press, drag, release); touch-screen fingers keep their own ids for as
// long as they are down (the lowest free id, so the first finger is 0);
// Escape and Backspace are the back key (code 6). While a text box has the
// focus, typed text goes to it, Backspace erases in it (and is no back key)
// and Return ends its editing. SDL's y axis points down, the engine's up.
class SdlInput {
public:
    struct Hooks {
        std::function<void()> quit;             // window closed
        std::function<void()> enterBackground;  // focus lost or minimised
        std::function<void()> enterForeground;  // back again
    };
    // Empty hooks: quit asks the stage to quit; background stops the loop and
    // pauses the music; foreground starts the loop and resumes the music.
    SdlInput();
    explicit SdlInput(Hooks hooks);

    void handle(const SDL_Event& event);
    bool inBackground() const { return background_; }
    int touchesDown() const { return static_cast<int>(fingers_.size()) + (mouseDown_ ? 1 : 0); }

    static constexpr int kBackKey = 6;

private:
    Vec2 fromWindow(float x, float y) const;
    Vec2 fromNormalised(float x, float y) const;
    int freeId() const;
    bool fingerHolds(int id) const;
    void cancelAll();
    void setBackground(bool on);

    Hooks hooks_;
    bool mouseDown_ = false;
    Vec2 mouseAt_;
    std::map<int64_t, std::pair<int, Vec2>> fingers_;  // SDL finger -> (touch id, last point)
    bool background_ = false;
};

// Puts synthetic events on SDL's queue, as the window system would; the
// coordinates are SDL window coordinates (y down).
namespace sdlevents {
void pushMouseButton(int x, int y, bool down, bool left = true);
void pushMouseMotion(int x, int y, bool leftHeld);
void pushFinger(int64_t finger, float nx, float ny, int phase);  // phase 0 down, 1 motion, 2 up
void pushKeyUp(const std::string& keyName);                      // SDL key name, e.g. "Escape"
void pushKey(const std::string& keyName, bool down);
void pushText(const std::string& utf8);                          // at most 31 bytes
void pushQuit();
void pushFocus(bool gained);
void pushMinimised(bool minimised);
}  // namespace sdlevents

}  // namespace eng

/*
 * handle() translates SDL events into touches and key releases for the Stage, edits for the
 * focused TextBox, and background switches that run the hooks. Mouse and fingers share one range
 * of touch ids: the mouse is 0, and a finger keeps the lowest id that was free when it went down.
 * Entering the background cancels the open touches first. The functions in sdlevents only put
 * made-up events on SDL's queue; they take effect once the code that drains the queue passes them
 * to handle().
 */
#include "engine/sdl/SdlInput.h"

#include <SDL.h>

#include <vector>

#include "engine/Stage.h"
#include "engine/TextBox.h"

namespace eng {

SdlInput::SdlInput() : SdlInput(Hooks{}) {}

SdlInput::SdlInput(Hooks hooks) : hooks_(std::move(hooks)) {
    // Each empty hook gets a default, so a caller may supply just some of them and the code below
    // calls them unchecked.
    if (!hooks_.quit) hooks_.quit = [] { Stage::get().requestQuit(); };
    if (!hooks_.enterBackground)
        hooks_.enterBackground = [] {
            Stage::get().stopLoop();
            audio().pauseMusic();
        };
    if (!hooks_.enterForeground)
        hooks_.enterForeground = [] {
            Stage::get().startLoop();
            audio().resumeMusic();
        };
}

Vec2 SdlInput::fromWindow(float x, float y) const {
    // SDL counts y down from the top, the stage up from the bottom: in a window 600 high, y 100
    // becomes 500.
    return {x, Stage::get().windowSize().h - y};
}

Vec2 SdlInput::fromNormalised(float x, float y) const {
    Size w = Stage::get().windowSize();
    // Finger positions are shares of the window, so 0.25, 0.25 in a window of 800 by 600 becomes
    // 200, 450.
    return {x * w.w, (1.0f - y) * w.h};
}

bool SdlInput::fingerHolds(int id) const {
    // The key is SDL's finger id; the value pairs the touch id with the last position.
    for (auto& [f, t] : fingers_)
        if (t.first == id) return true;
    return false;
}

int SdlInput::freeId() const {
    // With the mouse down and a finger on 1, the next finger gets 2. A lifted finger's id is given
    // out again.
    for (int id = 0;; ++id)
        if (!(mouseDown_ && id == 0) && !fingerHolds(id)) return id;
}

void SdlInput::cancelAll() {
    std::vector<Touch> touches;
    if (mouseDown_) touches.push_back({0, mouseAt_});
    for (auto& [f, t] : fingers_) touches.push_back({t.first, t.second});
    // State is cleared before the stage is told, from the copy made above. The releases that
    // arrive later find no open touch and are ignored.
    mouseDown_ = false;
    fingers_.clear();
    if (!touches.empty()) Stage::get().touchesCancelled(touches);
}

void SdlInput::setBackground(bool on) {
    // Losing focus and being minimised can both be reported for one departure; only the first
    // changes anything, so each hook runs once per switch.
    if (on == background_) return;
    background_ = on;
    if (on) {
        cancelAll();  // a finger held while leaving would stay down for ever
        hooks_.enterBackground();
    } else {
        hooks_.enterForeground();
    }
}

void SdlInput::handle(const SDL_Event& e) {
    Stage& stage = Stage::get();
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // SDL also makes mouse events out of touches, marked SDL_TOUCH_MOUSEID. They are
            // dropped in all three mouse cases, or a tap would count as two touches.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || mouseDown_) break;
            if (fingerHolds(0)) break;  // touch 0 is a finger's now; two touches never share an id
            mouseDown_ = true;
            mouseAt_ = fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            stage.touchesBegan({{0, mouseAt_}});
            break;
        case SDL_MOUSEMOTION:
            // A press that was turned down or cancelled leaves mouseDown_ false, so its motion and
            // release are ignored as well.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            mouseAt_ = fromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            stage.touchesMoved({{0, mouseAt_}});
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
            mouseDown_ = false;
            mouseAt_ = fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            stage.touchesEnded({{0, mouseAt_}});
            break;
        case SDL_FINGERDOWN: {
            // A repeated press of a finger already down keeps its first id and starts no second
            // touch.
            if (fingers_.count(e.tfinger.fingerId)) break;
            Vec2 p = fromNormalised(e.tfinger.x, e.tfinger.y);
            int id = freeId();
            fingers_[e.tfinger.fingerId] = {id, p};
            stage.touchesBegan({{id, p}});
            break;
        }
        case SDL_FINGERMOTION: {
            auto it = fingers_.find(e.tfinger.fingerId);
            // The finger is unknown if its touch was cancelled while it was down; it counts again
            // from its next press.
            if (it == fingers_.end()) break;
            it->second.second = fromNormalised(e.tfinger.x, e.tfinger.y);
            stage.touchesMoved({{it->second.first, it->second.second}});
            break;
        }
        case SDL_FINGERUP: {
            auto it = fingers_.find(e.tfinger.fingerId);
            if (it == fingers_.end()) break;
            Touch t{it->second.first, fromNormalised(e.tfinger.x, e.tfinger.y)};
            // Erased before the stage hears of the end, so the id is already free by then. The
            // touch was copied into t for this.
            fingers_.erase(it);
            stage.touchesEnded({t});
            break;
        }
        case SDL_TEXTINPUT:
            TextBox::typeIntoFocused(e.text.text);
            break;
        case SDL_KEYDOWN:
            // On the press, so that a held Backspace repeats.
            if (e.key.keysym.sym == SDLK_BACKSPACE) TextBox::eraseInFocused();
            break;
        case SDL_KEYUP: {
            SDL_Keycode k = e.key.keysym.sym;
            if (k == SDLK_BACKSPACE && TextBox::focusedBox()) break;  // it erased on the press
            // Acting on the release makes a held Return count once, although its press repeats.
            // Escape, Android's back button and Backspace without a focused box all reach the
            // stage as kBackKey.
            if (k == SDLK_RETURN || k == SDLK_KP_ENTER) TextBox::returnInFocused();
            else if (k == SDLK_ESCAPE || k == SDLK_BACKSPACE || k == SDLK_AC_BACK) stage.keyReleased(kBackKey);
            break;
        }
        case SDL_QUIT:
            hooks_.quit();
            break;
        // Mobile systems send these app events, desktops mainly the window events below; both lead
        // to setBackground(), which ignores repeats.
        case SDL_APP_WILLENTERBACKGROUND:
            setBackground(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            setBackground(false);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                    setBackground(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                    setBackground(false);
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

// ---- synthetic events ---------------------------------------------------------
namespace sdlevents {
namespace {
// Falls back from keyboard focus to mouse focus, then to 0 for no window. handle() does not read
// this id.
Uint32 windowId() {
    SDL_Window* w = SDL_GetKeyboardFocus();
    if (!w) w = SDL_GetMouseFocus();
    return w ? SDL_GetWindowID(w) : 0;
}
// SDL copies the event into its queue, so the callers' local variables may go out of scope.
void push(SDL_Event& e) { SDL_PushEvent(&e); }
}  // namespace

void pushMouseButton(int x, int y, bool down, bool left) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = windowId();
    // Must differ from SDL_TOUCH_MOUSEID, or handle() would drop the event.
    e.button.which = 0;
    e.button.button = left ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    push(e);
}

void pushMouseMotion(int x, int y, bool leftHeld) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = windowId();
    e.motion.which = 0;
    // handle() goes by its own mouseDown_ and not by this state, so a motion needs a pushed press
    // before it to count as a drag.
    e.motion.state = leftHeld ? SDL_BUTTON_LMASK : 0;
    e.motion.x = x;
    e.motion.y = y;
    push(e);
}

void pushFinger(int64_t finger, float nx, float ny, int phase) {
    SDL_Event e{};
    // Phase 0 presses, 1 moves and any other value lifts. The position is given as shares of the
    // window from its top left corner.
    e.type = phase == 0 ? SDL_FINGERDOWN : phase == 1 ? SDL_FINGERMOTION : SDL_FINGERUP;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = nx;
    e.tfinger.y = ny;
    e.tfinger.pressure = phase == 2 ? 0.0f : 1.0f;
    e.tfinger.windowID = windowId();
    push(e);
}

void pushKeyUp(const std::string& keyName) { pushKey(keyName, false); }

void pushKey(const std::string& keyName, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = windowId();
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    // Takes SDL's key names, such as "Escape". An unknown name gives SDLK_UNKNOWN, which handle()
    // ignores.
    e.key.keysym.sym = SDL_GetKeyFromName(keyName.c_str());
    e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
    push(e);
}

void pushText(const std::string& utf8) {
    // The zeroed event supplies the text's terminator, since copy() below adds none and leaves the
    // last byte alone.
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = windowId();
    // SDL's own events carry at most this many bytes; longer text comes in pieces.
    utf8.copy(e.text.text, sizeof e.text.text - 1);
    push(e);
}

void pushQuit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    push(e);
}

namespace {
// Sets the window event code that handle() switches on in its nested switch.
void pushWindow(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = windowId();
    e.window.event = what;
    push(e);
}
}  // namespace

// pushFocus(false) followed by pushMinimised(true) runs enterBackground once, as background_ is
// already set by then; a single pushFocus(true) then returns to the foreground.
void pushFocus(bool gained) { pushWindow(gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST); }
void pushMinimised(bool minimised) { pushWindow(minimised ? SDL_WINDOWEVENT_MINIMIZED : SDL_WINDOWEVENT_RESTORED); }
}  // namespace sdlevents

}  // namespace eng

#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Geometry.h"

struct SDL_Window;
struct SDL_Renderer;

namespace eng {

class SdlInput;

struct WindowOptions {
    int width = 800;
    int height = 480;
    std::string title = "zendra";
    bool software = false;  // skip the accelerated renderer
    // Keep the accelerated renderer even where GL draws on the processor
    // (which the window otherwise leaves for SDL's software renderer).
    bool acceleratedOnCpu = false;
};

// The desktop window and its SDL renderer. A window of fixed size; the
// renderer is accelerated when the system offers one, software otherwise.
class SdlWindow {
public:
    // Null (and a one-line reason in `error`) when no window can be opened,
    // for instance when there is no display.
    static std::unique_ptr<SdlWindow> open(const WindowOptions& options, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* sdlWindow() const { return window_; }
    SDL_Renderer* sdlRenderer() const { return renderer_; }
    Size size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    const std::string& rendererName() const { return rendererName_; }
    bool softwareRenderer() const { return software_; }
    bool vsync() const { return vsync_; }

    // Hands every pending event to the input; returns how many there were.
    int pumpEvents(SdlInput& input);
    // Waits up to `timeoutMs` for an event, then pumps what is pending.
    int waitEvents(SdlInput& input, int timeoutMs);
    // Sleeps until the next tick of a 1/60 s clock (a presenting renderer in
    // step with the display has usually spent most of the wait already).
    void waitNextFrame();

private:
    SdlWindow() = default;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    int width_ = 0, height_ = 0;
    std::string rendererName_;
    bool software_ = false;
    bool vsync_ = false;
    std::chrono::steady_clock::time_point nextTick_{};
};

}  // namespace eng

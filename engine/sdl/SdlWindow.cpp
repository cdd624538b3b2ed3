#include "engine/sdl/SdlWindow.h"

#include <SDL.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/Services.h"
#include "engine/sdl/SdlInput.h"

namespace eng {
namespace {
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;

// SDL falls back to drivers that draw nowhere when there is no display; those
// count as "no display" unless they were asked for by name.
bool headlessDriver(const char* name) {
    if (!name) return true;
    if (std::strcmp(name, "offscreen") != 0 && std::strcmp(name, "dummy") != 0) return false;
    const char* wanted = std::getenv("SDL_VIDEODRIVER");
    return !(wanted && std::strstr(wanted, name));
}

// True for a GL renderer whose driver rasterises in software (llvmpipe,
// softpipe, swrast), as under a virtual X server.
bool rasterisedOnCpu(SDL_Renderer* r) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    constexpr unsigned int kGlRenderer = 0x1F01;
    const auto* name = reinterpret_cast<const char*>(getString(kGlRenderer));
    if (!name) return false;
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (std::strstr(name, soft)) return true;
    return false;
}

// Asks a child process whether the system's GL driver rasterises on the
// processor, so that this process never loads a driver it will not use (it
// keeps its threads and tens of megabytes once loaded). False when the child
// cannot tell: the window then tries GL itself. Called before this process
// opens its display connection, which a child must not share.
bool glDrawnOnCpu() {
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        int code = 2;  // no accelerated renderer
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            SDL_Window* w = SDL_CreateWindow("probe", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
            SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED) : nullptr;
            if (r) code = rasterisedOnCpu(r) ? 1 : 0;
        }
        _exit(code);  // no clean-up: the parent's files and buffers are not ours
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

void quitVideo() {
    SDL_QuitSubSystem(kSubsystems);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}
}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowOptions& options, std::string& error) {
    if (options.width <= 0 || options.height <= 0) {
        error = "bad window size";
        return nullptr;
    }
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!(driver && *driver) && !(x11 && *x11) && !(wayland && *wayland)) {
        error = "no display available (DISPLAY and WAYLAND_DISPLAY are not set)";
        return nullptr;
    }
    // Drivers that draw nowhere have no GL to ask about.
    const bool drawsNowhere = driver && (std::strstr(driver, "dummy") || std::strstr(driver, "offscreen"));
    const bool cpuGl = !options.software && !options.acceleratedOnCpu && !drawsNowhere && glDrawnOnCpu();
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        error = std::string("no display available (") + SDL_GetError() + ")";
        return nullptr;
    }
    if (headlessDriver(SDL_GetCurrentVideoDriver())) {
        error = "no display available (neither DISPLAY nor WAYLAND_DISPLAY leads to a screen)";
        quitVideo();
        return nullptr;
    }
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    w->width_ = options.width;
    w->height_ = options.height;
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                  options.height, SDL_WINDOW_SHOWN);
    if (!w->window_) {
        error = std::string("cannot open a window (") + SDL_GetError() + ")";
        return nullptr;  // the destructor shuts video down
    }
    if (cpuGl) logf("window: the GL driver draws on the processor; using the software renderer");
    // An accelerated renderer presents in step with the display where it can.
    if (!options.software && !cpuGl)
        w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!options.software && !cpuGl && !w->renderer_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED);
    if (w->renderer_ && !options.acceleratedOnCpu && rasterisedOnCpu(w->renderer_)) {
        // GL drawn by the processor costs several times what SDL's own
        // software renderer does for our few quads. The window goes too: it
        // holds the GL library, and with it the driver's threads and memory.
        logf("window: the GL driver draws on the processor; using the software renderer");
        SDL_DestroyRenderer(w->renderer_);
        w->renderer_ = nullptr;
        SDL_DestroyWindow(w->window_);
        w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      options.width, options.height, SDL_WINDOW_SHOWN);
        if (!w->window_) {
            error = std::string("cannot open a window (") + SDL_GetError() + ")";
            return nullptr;
        }
    }
    if (!w->renderer_) {
        // The software renderer's picture goes to the window directly, not
        // through another (possibly processor-drawn) GL texture.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!w->renderer_) {
        error = std::string("cannot create a renderer (") + SDL_GetError() + ")";
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(w->renderer_, &info) == 0) {
        w->rendererName_ = info.name ? info.name : "";
        w->software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        w->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    }
    SDL_SetRenderDrawBlendMode(w->renderer_, SDL_BLENDMODE_BLEND);
    logf("window: %dx%d, renderer %s%s", options.width, options.height, w->rendererName_.c_str(),
         w->vsync_ ? ", vsync" : "");
    return w;
}

SdlWindow::~SdlWindow() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    quitVideo();
}

int SdlWindow::pumpEvents(SdlInput& input) {
    SDL_Event e;
    int n = 0;
    while (SDL_PollEvent(&e)) {
        input.handle(e);
        ++n;
    }
    return n;
}

int SdlWindow::waitEvents(SdlInput& input, int timeoutMs) {
    SDL_Event e;
    if (!SDL_WaitEventTimeout(&e, timeoutMs)) return 0;
    input.handle(e);
    return 1 + pumpEvents(input);
}

void SdlWindow::waitNextFrame() {
    using clock = std::chrono::steady_clock;
    constexpr auto step = std::chrono::nanoseconds(1'000'000'000 / 60);
    const auto now = clock::now();
    // First frame, or far behind (a stall, a debugger): start counting afresh
    // instead of rushing through the missed frames.
    if (nextTick_ == clock::time_point{} || now > nextTick_ + step * 4) nextTick_ = now;
    nextTick_ += step;
    // One sleep to the tick: the thread is idle, never spinning, until then.
    if (nextTick_ > now) std::this_thread::sleep_until(nextTick_);
}

}  // namespace eng

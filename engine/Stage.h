#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Action.h"
#include "engine/FrameAtlas.h"
#include "engine/Layer.h"
#include "engine/Scheduler.h"
#include "engine/Services.h"

namespace eng {

class Renderer;

// Hooks an application gives the stage.
class App {
public:
    virtual ~App() = default;
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

// The director: holds the running scene, the services and the frame clock.
// One frame (advance): actions, then per-frame updates, then timers, then the
// deferred deletions, then drawing when a renderer is set.
class Stage {
public:
    static Stage& get();

    // Fresh stage: no scene, default services (recording audio and host bridge,
    // memory settings, seeded random 1, fake clock, empty files).
    void reset(Size window = {800, 480});
    void shutdown();  // releases the scene and everything it holds

    Size windowSize() const { return window_; }
    void setWindowSize(Size s) { window_ = s; }
    double frameInterval() const { return interval_; }
    void setFrameInterval(double seconds) { interval_ = seconds; }

    // ---- scene and loop -----------------------------------------------------
    void run(Ptr<Scene> scene);
    Scene* runningScene() const { return scene_.get(); }
    void stopLoop() { looping_ = false; }
    void startLoop() { looping_ = true; }
    bool looping() const { return looping_; }
    void requestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

    void advance(double dt);          // no-op while the loop is stopped
    void advanceFrames(int frames);   // frames of frameInterval()
    void advanceTime(double seconds); // whole frames covering at least `seconds`
    long frameCount() const { return frames_; }
    double elapsed() const { return elapsed_; }

    // ---- input (window points, origin lower-left) -------------------------
    void touchesBegan(const std::vector<Touch>& touches);
    void touchesMoved(const std::vector<Touch>& touches);
    void touchesEnded(const std::vector<Touch>& touches);
    void touchesCancelled(const std::vector<Touch>& touches);
    void keyReleased(int keyCode);
    void tap(Vec2 window, int id = 0);                 // began + ended at one point
    void tapNode(Node* node, int id = 0);              // tap the centre of a node
    Vec2 designToWindow(Vec2 design) const;            // 800 x 480 design space
    Size designSize() const { return design_; }
    void setDesignSize(Size s) { design_ = s; }

    // ---- services -------------------------------------------------------------
    Log& log() { return log_; }
    FrameAtlas& frames() { return atlas_; }
    ActionManager& actions() { return actions_; }
    Scheduler& scheduler() { return scheduler_; }
    Settings& settings() { return *settings_; }
    Files& files() { return *files_; }
    Random& random() { return *random_; }
    Clock& clock() { return *clock_; }
    Audio& audio() { return *audio_; }
    HostBridge& host() { return *host_; }
    void setSettings(std::unique_ptr<Settings> s) { settings_ = std::move(s); }
    void setFiles(std::unique_ptr<Files> f) { files_ = std::move(f); }
    void setRandom(std::unique_ptr<Random> r) { random_ = std::move(r); }
    void setClock(std::unique_ptr<Clock> c) { clock_ = std::move(c); }
    void setAudio(std::unique_ptr<Audio> a) { audio_ = std::move(a); }
    void setHost(std::unique_ptr<HostBridge> h) { host_ = std::move(h); }

    // Engine modules added later (armatures, fonts, HTTP) keep their state here,
    // so reset() clears them too.
    struct Module {
        virtual ~Module() = default;
        virtual void beginFrame(double /*dt*/) {}  // before actions
        virtual void endFrame(double /*dt*/) {}    // after timers
        // A touch began; `owner` is the node that took it, null when none did.
        virtual void touchBegan(Node* /*owner*/) {}
    };
    template <class M>
    M& module() {
        auto& slot = modules_[typeKey<M>()];
        if (!slot) slot = std::make_unique<M>();
        return static_cast<M&>(*slot);
    }

    void setRenderer(Renderer* r) { renderer_ = r; }
    Renderer* renderer() const { return renderer_; }

    // ---- inspection -------------------------------------------------------------
    Node* find(const std::function<bool(Node*)>& pred) const;
    std::string dump() const;

private:
    Stage() = default;
    template <class M>
    static const void* typeKey() { static const char k = 0; return &k; }
    void dispatchTouches(int phase, const std::vector<Touch>& touches);
    std::vector<Layer*> touchLayers() const;

    Size window_{800, 480};
    Size design_{800, 480};
    double interval_ = 1.0 / 60.0;
    Ptr<Scene> scene_;
    bool looping_ = true;
    bool quit_ = false;
    long frames_ = 0;
    double elapsed_ = 0;
    Log log_;
    FrameAtlas atlas_;
    ActionManager actions_;
    Scheduler scheduler_;
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<Files> files_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<Clock> clock_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<HostBridge> host_;
    std::map<const void*, std::unique_ptr<Module>> modules_;
    std::map<int, Ptr<Node>> touchOwners_;  // touch id -> claiming node
    Renderer* renderer_ = nullptr;
};

// Shortcuts.
inline Stage& stage() { return Stage::get(); }
inline Log& logger() { return Stage::get().log(); }
inline FrameAtlas& frames() { return Stage::get().frames(); }
inline Settings& settings() { return Stage::get().settings(); }
inline Files& files() { return Stage::get().files(); }
inline Random& random() { return Stage::get().random(); }
inline Clock& clock() { return Stage::get().clock(); }
inline Audio& audio() { return Stage::get().audio(); }
inline HostBridge& host() { return Stage::get().host(); }

// Draws the running scene; implemented by a window front-end.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void drawFrame(Scene& scene) = 0;
};

}  // namespace eng

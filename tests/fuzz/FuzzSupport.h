#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Stage.h"
#include "frame/control/GameControl.h"
#include "frame/control/RankDelegate.h"
#include "frame/records/PlayerClass.h"

// What the fuzz targets share: one scratch place per process, where the
// writable directory and a folder of replacement shipped files are laid anew
// for every input, and the real game booted on them headless (seeded random,
// fake clock) as the loading screen and the save-slot screen drive it.
//
// A target that finds a broken promise (a file that could not be read was
// written over, a setting does not read back) calls `fail`, which aborts so
// libFuzzer keeps the input.
namespace fuzz {

// The input split into a selector byte and the rest.
struct Input {
    Input(const uint8_t* data, size_t size);
    uint8_t selector = 0;
    std::string bytes;
};

[[noreturn]] void fail(const char* what);

class Sandbox {
public:
    static Sandbox& get();

    const std::string& writable() const { return writable_; }  // ends with '/'
    const std::string& shipped() const { return shipped_; }    // ends with '/'

    // Empties both folders, then lays the writable one out as `files` (name -> bytes).
    void reset(const std::map<std::string, std::string>& files = {});
    void writeWritable(const std::string& name, std::string_view bytes) const;
    // A replacement for a shipped file (its asset name may hold folders).
    void writeShipped(const std::string& asset, std::string_view bytes) const;
    std::string readWritable(const std::string& name) const;
    bool existsWritable(const std::string& name) const;
    // Every file of the writable folder, name -> bytes.
    std::map<std::string, std::string> snapshot() const;

private:
    Sandbox();
    std::string writable_;
    std::string shipped_;
};

// A fresh stage on the sandbox: shipped files from the replacement folder
// first, then the game's assets.
void bootStage(uint32_t now);

// The ranking's delegate, as the save-slot screen is.
class ForwardingRankDelegate : public RankDelegate {
public:
    explicit ForwardingRankDelegate(GameplayDelegate* control) : control_(control) {}
    int getExp(int level) override { return control_->getExp(level); }
    int getCountHero() override { return control_->getCountHero(); }

private:
    GameplayDelegate* control_;
};

// One launch of the game: the controller with its player, the save slots read.
class Launch {
public:
    explicit Launch(uint32_t now);
    ~Launch();  // the controller's exit, which saves a loaded game
    Launch(const Launch&) = delete;
    Launch& operator=(const Launch&) = delete;

    PlayerClass& player() const { return *control_->player; }
    GameControl& control() const { return *control_; }
    // Starts slot `slot` (from 1) when the slot file has it; true when started.
    bool start(int slot);
    // Every save the screens can ask for, in the controller's order.
    void saveAll();

private:
    eng::Ptr<eng::Scene> scene_;
    eng::Ptr<GameControl> control_;
    std::unique_ptr<ForwardingRankDelegate> ranking_;
};

// The writable folder after a first start of slots 1 and 2 from the shipped
// data: every save file a played game has. Made once per process.
const std::map<std::string, std::string>& playedGame();

constexpr uint32_t kNow = 1700000000u;

}  // namespace fuzz

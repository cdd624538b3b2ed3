#pragma once
#include <cstddef>
#include <string>

#include "engine/Label.h"
#include "engine/Menu.h"
#include "frame/control/GameLayer.h"
#include "frame/control/RankDelegate.h"

// The save-slot screen (model 2): three slot buttons, the chosen character
// with its armature, a dragon, its name, level and VIP badge, a start button
// that loads the game and that character and opens the city, a sound switch
// and a close button back to the title menu (the Back key acts as close).
// While the start runs it serves the ranking generator.
class createchar : public GameLayer, public RankDelegate {
public:
    static constexpr int kSlots = 3;
    static constexpr int kBackgroundTag = 30;
    static constexpr int kPanelTag = 30;
    static constexpr int kMenuTag = 6;
    static constexpr int kNameTag = 10;
    static constexpr int kLevelTag = 11;
    static constexpr int kVipTag = 12;
    static constexpr int kBadgeTag = 89;
    static constexpr int kDragonTag = 48;
    static constexpr int kCharacterTag = 49;
    static constexpr int kStartLabelTag = 10;
    static constexpr std::size_t kTextCapacity = 70;

    static eng::Ptr<createchar> create();
    bool init() override;
    ~createchar() override;

    void setPlayer(PlayerClass* p) override;
    // Switches the menu and the Back key; advertisements stay as they are.
    void setEnable(bool on) override;
    void onKeyReleased(int keyCode) override;

    // ---- RankDelegate (forwarded to the controller) --------------------------
    int getExp(int level) override;
    int getCountHero() override;

    void menuHero1Callback(eng::Node* sender);
    void menuHero2Callback(eng::Node* sender);
    void menuHero3Callback(eng::Node* sender);
    // Makes that slot's character the current one and shows it.
    void openHero(int slot);
    void menuStartCallback(eng::Node* sender);
    void menuSoundCallback(eng::Node* sender);
    void menuCloseCallback(eng::Node* sender);

    eng::MenuItem* slotButton(int slot) const { return slot >= 1 && slot <= kSlots ? slots_[slot - 1] : nullptr; }
    eng::MenuItem* startButton() const { return start_; }
    eng::MenuItem* soundButton() const { return sound_; }
    eng::MenuItem* closeButton() const { return close_; }
    int chosenSlot() const { return chosen_; }

    std::string className() const override { return "createchar"; }

private:
    void chooseSlot(int slot);
    void setLine(int tag, const std::string& text, float y);

    eng::MenuItem* slots_[kSlots] = {nullptr, nullptr, nullptr};
    eng::MenuItem* start_ = nullptr;
    eng::MenuItem* sound_ = nullptr;
    eng::MenuItem* close_ = nullptr;
    int chosen_ = 0;  // 0 while no character is chosen
};

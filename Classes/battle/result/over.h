#pragma once
#include <cstddef>
#include <string>

#include "engine/Label.h"
#include "engine/Menu.h"
#include "frame/control/GameLayer.h"

class ControlObject;
class HeroObject;
class ItemObject;
class ItemObjectOpen;
class LevelObject;
class ListApp;

// The result of a battle (model 31), added on top of the frozen battle, which
// stays under its dimming backdrop until this screen leaves.
//
// setPlayer builds everything and plays the result through in this order:
// the stage hero on a won campaign fight (waits for its button), the outcome
// with the win or loss counted and, on a won campaign fight, the campaign
// advanced and the levels saved; then the chests (waits until they are all
// opened); then character, heroes and items are saved and continue, more and
// close appear with the Back key. Continue, close and Back go through the
// curtain (once: later presses are ignored) to the hunting map after a
// campaign fight (mode 0), else to the city, removing the battle (30) and
// this screen.
//
// Ids from the saves (the stage hero's catalogue id, the level index, the
// reward items) go through checked look-ups: a stage hero that names no
// entry is not given, a level that does not exist advances nothing and its
// chests give gold.
class over : public GameLayer {
public:
    static constexpr int kBackdropTag = 552;
    static constexpr int kLightTag = 1;
    static constexpr int kBannerTag = 0;
    static constexpr int kChestMenuTag = 2;
    static constexpr int kChestLabelTag = 3;
    static constexpr int kChestIconTag = 10;
    static constexpr int kRewardBannerTag = 48;
    static constexpr int kHeroArmatureTag = 49;
    static constexpr int kStatListTag = 52;
    static constexpr int kRewardMenuTag = 53;
    static constexpr int kHeroMenuTag = 111;
    static constexpr int kLevelLabelTag = 112;
    static constexpr int kBarBackTag = 113;
    static constexpr int kBarTag = 114;
    static constexpr int kExitMenuTag = 120;
    static constexpr int kChests = 3;
    static constexpr std::size_t kTextCapacity = 120;

    static eng::Ptr<over> create();
    bool init() override;
    ~over() override;

    void setPlayer(PlayerClass* p) override;
    void onKeyReleased(int keyCode) override;
    void menuOverBegin() override;
    void menuPlayLoad(int step) override;

    void openStar();
    void openInfo(HeroObject* hero);
    void openHeroInfo(int row, int textId, int stat);
    void menuGetHeroCallback(eng::Node* sender);
    void addHero(int index, HeroObject* hero, float x, float y);
    void menuHeroCallback(ControlObject* button);
    void onOpenGilf(int count);
    void menuOpenGiftCallback(ControlObject* chest);
    void onOpenGilfFinish(eng::Node* node);
    void menuBonusFinish();
    void menuAgainCallback(eng::Node* sender);
    void menuMoreCallback(eng::Node* sender);
    void menuCloseCallback(eng::Node* sender);

    // First match, or null.
    HeroObject* getHeroById(int id) const;
    ItemObjectOpen* getItemOpenById(int id) const;
    ItemObject* getItemById(int id) const;

    // ---- inspection ------------------------------------------------------------
    int chestsRemaining() const { return chestsLeft; }
    ControlObject* chest(int i) const { return i >= 0 && i < kChests ? chests_[i] : nullptr; }
    const eng::RefList<ControlObject>& heroes() const { return heroButtons; }
    HeroObject* selected() const { return selectedHero; }
    eng::MenuItem* rewardButton() const { return rewardButton_; }
    eng::MenuItem* againButton() const { return continueButton; }
    eng::MenuItem* moreButton() const { return moreButton_; }
    eng::MenuItem* exitButton() const { return closeButton; }
    bool leaving() const { return leaving_; }

    std::string className() const override { return "over"; }

private:
    LevelObject* campaignLevel() const;
    // Gold for a chest: `base` plus int(r * spread), kept inside the int range.
    void addGold(int base, float spread);
    void setChestLabel(int count);
    void leave();
    // A "btnormal.png" button with that text centred on it.
    eng::Ptr<eng::MenuItem> textButton(int textId, eng::NodeFn press, float x, float y);

    int chestsLeft = 0;
    HeroObject* selectedHero = nullptr;  // an element of the owned heroes
    ListApp* statList = nullptr;         // child, while the stage hero is shown
    eng::RefList<ControlObject> heroButtons;
    eng::MenuItem* continueButton = nullptr;  // child of the exit menu
    eng::MenuItem* closeButton = nullptr;     // child of the exit menu
    eng::MenuItem* moreButton_ = nullptr;     // child of the exit menu
    eng::MenuItem* rewardButton_ = nullptr;   // child, while the stage hero is shown
    ControlObject* chests_[kChests] = {nullptr, nullptr, nullptr};  // children of the chest menu
    bool leaving_ = false;
};

#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Menu.h"
#include "frame/control/ActionDelegate.h"
#include "frame/control/GameLayer.h"
#include "frame/control/Models.h"

class HeroObject;
class HeroObjectOpen;
class ItemObject;
class ListApp;
class MapHome;
class MonterObject;
class RuneCircleClass;

// The dragon home (model 16): the player's team dragons walk on the home map;
// the row along the bottom holds every owned dragon (a tap joins or leaves
// the team, code 50), the row along the top the food items (a tap drops one
// unit on the map, code 60). Hungry or thirsty dragons walk to the nearest
// food they may eat and eat it, which sets their next meal time. The screen
// saves nothing; food still on the ground goes back to the bag when it goes.
class homedragon : public GameLayer, public ActionDelegate {
public:
    static constexpr int kModel = models::kDragonHome;
    static constexpr int kRingTag = 63;
    static constexpr int kCountTag = 64;
    static constexpr int kPowerTag = 65;
    static constexpr int kMenuTag = 76;
    static constexpr int kMaskTag = 552;
    static constexpr int kLevelLabelTag = 1;
    static constexpr int kMemberBadgeTag = 33;
    static constexpr int kFoodCountTag = 10;
    static constexpr int kDragonCode = 50;
    static constexpr int kFoodCode = 60;
    static constexpr int kMostMembers = 5;
    static constexpr int kRice = 110;
    static constexpr int kWater = 111;
    static constexpr int kFoodType = 11;
    static constexpr float kEatDistance = 100;
    static constexpr int kTapTolerance = 20;

    static eng::Ptr<homedragon> create();
    bool init() override;
    ~homedragon() override;

    void setPlayer(PlayerClass* p) override;
    void setEnable(bool on) override;
    void updateBegin(eng::Node* mask);
    void update(float dt) override;
    void updateSecond(float dt);

    void actionDelegate(int code, int value) override;
    std::string getText(int id) override;
    virtual void menuCloseCallback(eng::Node* sender);
    void onKeyReleased(int keyCode) override;
    void onTouchesBegan(const std::vector<eng::Touch>& touches) override;
    void onTouchesMoved(const std::vector<eng::Touch>& touches) override;
    void onTouchesEnded(const std::vector<eng::Touch>& touches) override;
    void onTouchesCancelled(const std::vector<eng::Touch>&) override {}

    ItemObject* getItemByItid(int itid) const;
    ItemObject* getItemById(int id) const;
    HeroObject* getHeroByHoid(int hoid) const;
    // The first free guard post of hero type t (3t - 2, 3t - 1, 3t); 0 when none.
    int getStatus(int type) const;
    void addAppItem();
    void addAppItemUse();

    MapHome* field() const { return homeField.get(); }
    RuneCircleClass* ring() const;
    std::string className() const override { return "homedragon"; }

    HeroObject* tappedHero = nullptr;
    HeroObjectOpen* tappedEntry = nullptr;
    MonterObject* foodTarget = nullptr;
    MonterObject* currentFood = nullptr;
    MonterObject* currentDragon = nullptr;
    uint32_t clockNow = 0;
    ListApp* dragonList = nullptr;  // child of the screen
    ListApp* foodList = nullptr;    // child of the screen
    std::unique_ptr<MapHome> homeField;

protected:
    // The map field, the menu (close only here), the ring, labels, rows, mask.
    void buildHome(bool withFight);
    // Hooks for the team screen: the fight item, added to the close menu.
    virtual void addFightItem(eng::Menu*) {}
    // The reward slots and tips of the team screen, after the rows.
    virtual void addExtras() {}
    // Food on the ground back into the bag (in memory).
    void returnFood();
    void leaveTeam(HeroObject* hero, MonterObject* dragon);
    void showCount();
    void showPower();
    HeroObjectOpen* entryOf(const HeroObject* hero) const;
    const char* removeLine_ = "remove homedragon game";
    int model_ = kModel;
};

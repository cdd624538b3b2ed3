#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Menu.h"
#include "frame/control/ActionDelegate.h"
#include "frame/control/GameLayer.h"
#include "frame/control/Models.h"

class LevelObject;
class ListApp;
class MapClassAttack;
class MapObject;
class MonterObject;

// The hunting map (model 4): the list of campaign levels along the bottom
// (code 13), the chosen level's map with its numbered attack points and the
// gift egg. A tap on an open point fills the player's enemyTeam with the
// fight's nine units (waves 1, 1, 1, 2, 2, 2, 3, 3, 3, the boss last), writes
// the hand-over fields and opens the team screen (model 12). A tap on an egg
// opens the gift popup (tag 335); the egg is spent once the popup opens it.
// Close leads to the city.
class mapattack : public GameLayer, public ActionDelegate {
public:
    static constexpr int kModel = models::kHuntingMap;
    static constexpr int kTitleTag = 5;
    static constexpr int kProgressTag = 333;
    static constexpr int kMenuTag = 76;
    static constexpr int kMaskTag = 552;
    static constexpr int kGiftTag = 335;
    static constexpr int kHighlightTag = 49;
    static constexpr int kRowIconTag = 5;
    static constexpr int kLevelCode = 13;
    static constexpr int kTapTolerance = 20;
    static constexpr float kHolderY = 330;

    static eng::Ptr<mapattack> create();
    bool init() override;
    ~mapattack() override;

    void setPlayer(PlayerClass* p) override;
    void setEnable(bool on) override;
    void updateBegin(eng::Node* mask);
    void updateSecond(float) {}
    void openlistmap();
    void actionDelegate(int code, int value) override;
    std::string getText(int id) override;
    void menuCloseCallback(eng::Node* sender);
    void onKeyReleased(int keyCode) override;
    void onTouchesBegan(const std::vector<eng::Touch>& touches) override;
    void onTouchesMoved(const std::vector<eng::Touch>& touches) override;
    void onTouchesEnded(const std::vector<eng::Touch>& touches) override;
    void onTouchesCancelled(const std::vector<eng::Touch>&) override {}
    static bool sortMapByY(const MapObject* a, const MapObject* b);
    void movefinish(eng::Node* node);

    MapClassAttack* field() const { return mapField.get(); }
    std::string className() const override { return "mapattack"; }

    std::unique_ptr<MapClassAttack> mapField;
    MonterObject* pointMonster = nullptr;
    MapObject* point = nullptr;
    int32_t now = 0;
    ListApp* mapList = nullptr;  // child of the screen

private:
    // The holder's place, the decor and the points of the current map.
    void loadPage();
    // The page build, the camera and the egg of the current level.
    void buildLevel();
    void placeGift();
    LevelObject* currentLevel() const;
    // The opened egg leaves the level, saved with its reward.
    void spendEgg();
    void showProgress(int amount);
    void attack(MapObject* tapped);
};

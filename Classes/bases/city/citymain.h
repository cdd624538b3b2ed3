#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Menu.h"
#include "frame/control/ActionDelegate.h"
#include "frame/control/GameLayer.h"
#include "frame/control/Models.h"

class ControlMoveClass;
class ControlSkillClass;
class GameClass;
class HeroObject;
class MapClass;
class MonterObject;

// The city (model 3), the hub of the game: the walkable map field with the
// player's character, the service characters and the walkers, and over it
// the pad, the item bar, the main hero's bars, the currencies and the menu
// that leads to the other screens. Popups (name, item picker, gold exchange,
// world list, talk bubbles) are children with fixed tags and answer through
// actionDelegate; the city is disabled while one stands.
//
// The live loop starts when the entry mask has faded (updateBegin): every
// frame the world steps, the character's position is written into the
// character (`__x`, `__y`), the camera follows, walkers walk, stand and leave
// and service characters open their bubble when the character comes near;
// once a second a new walker may come.
class citymain : public GameLayer, public ActionDelegate {
public:
    static constexpr int kModel = models::kCity;
    static constexpr int kLevelTag = 69;
    static constexpr int kMoneyTag = 70;
    static constexpr int kGoldTag = 71;
    static constexpr int kMenuTag = 76;
    static constexpr int kPickerTag = 88;
    static constexpr int kWorldsTag = 222;
    static constexpr int kExchangeTag = 333;
    static constexpr int kNameTag = 334;
    static constexpr int kBubbleTag = 444;
    static constexpr int kMaskTag = 552;
    static constexpr int kTalkIconTag = 31;
    static constexpr float kTalkDistance = 120;
    static constexpr int kMostWalkers = 10;  // a new walker comes only while there are at most this many
    static constexpr int kTapTolerance = 20;
    static constexpr int kTopUpLevel = 3;

    static eng::Ptr<citymain> create();
    bool init() override;
    ~citymain() override;

    void setPlayer(PlayerClass* p) override;
    void setEnable(bool on) override;
    // 1: the money and gold counters show the character's currencies again.
    void setModel(int what);

    // ---- ActionDelegate ------------------------------------------------------
    void actionDelegate(int code, int value) override;
    std::string getText(int id) override;

    // ---- menu ----------------------------------------------------------------
    void menuAtkHeroCallback(eng::Node* sender);
    void menuAtkBuildCallback(eng::Node* sender);
    void menuAtkMapCallback(eng::Node* sender);
    void menuVIPCallback(eng::Node* sender);
    void menuNaptheCallback(eng::Node* sender);
    void menuQuestCallback(eng::Node* sender);
    void menuSilverCallback(eng::Node* sender);
    void menuPutnameCallback(eng::Node* sender);
    void menuCloseCallback(eng::Node* sender);
    void menuSoundCallback(eng::Node* sender);
    void onKeyReleased(int keyCode) override;
    void movefinish(eng::Node* node);
    void removefinish(eng::Node* node);

    // ---- live loop -----------------------------------------------------------
    void updateBegin(eng::Node* mask);
    void update(float dt) override;
    void updateSecond(float dt);
    void onTouchesBegan(const std::vector<eng::Touch>& touches) override;
    void onTouchesMoved(const std::vector<eng::Touch>& touches) override;
    void onTouchesEnded(const std::vector<eng::Touch>& touches) override;
    void onTouchesCancelled(const std::vector<eng::Touch>&) override {}

    MapClass* field() const { return mapField.get(); }
    GameClass* state() const { return mapState.get(); }
    ControlMoveClass* moveControl() const { return pad.get(); }
    ControlSkillClass* skillControl() const { return itemBar.get(); }
    eng::Menu* mainMenu() const;
    std::string className() const override { return "citymain"; }

    std::unique_ptr<MapClass> mapField;
    std::unique_ptr<GameClass> mapState;  // its spawnTimer is the walker spawn countdown (seconds)
    std::unique_ptr<ControlMoveClass> pad;
    std::unique_ptr<ControlSkillClass> itemBar;
    MonterObject* currentActor = nullptr;  // the actor the loop handles now
    HeroObject* mainHero = nullptr;        // ownedHeroes[0]; not owned
    eng::MenuItem* soundItem = nullptr;

private:
    void buildBanner();
    void placeCamera();
    void buildHud();
    void buildMenu();
    // addModel(model, argument) and removeModel(kModel).
    void leaveFor(int model, int argument = 0);
    // The screen disables itself and plays the click; false when it was disabled.
    bool pressed();
    void openBubbleFor(MonterObject* npc);
    void walkerStep(MonterObject* w, float distance);
    bool firstTouch(const std::vector<eng::Touch>& touches, eng::Vec2& p, int& id) const;
};

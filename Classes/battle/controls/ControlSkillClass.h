#pragma once
#include <string>

#include "engine/Ref.h"

class ActionDelegate;
class DataObject;
class HeroObject;
class ItemObject;
class PlayerClass;
class RuneClass;
namespace eng {
class Menu;
class MenuItem;
class Node;
class Sprite;
}

// The action bar of the battle screens: the attack button, the main hero's
// three skills and the power on an arc round it, and four potion quick-slots
// along the bottom. The city builds the same bar with only the four slots,
// where a press chooses which owned item sits in the slot.
//
// A plain object owned by its screen. Call order: setDelegate, setPlayer,
// then addBgSkill once. The bar fires nothing itself: it reports presses to
// the delegate with actionDelegate(87, 0 | skill id | 1000) and (88, the
// used item's catalogue id) in battle, (88, 2) in the city, and the screen
// does the rest; the screen tells it MP and PP through checkMp / checkPp.
//
// Each button is a menu item whose normal image is a RuneClass gauge used as
// the button's store: `id` (0 attack, skill id, 1000 power; a slot's itid,
// 0 empty), `type` (100 for skill buttons, the slot number 0..3 for slots),
// `value` (the State below) and `max` (cool-down seconds; a slot's count).
// The gauge's fill is the button's cover, its stencil's vertical scale how
// much of the button it covers (1 full, 0 clear).
//
// Bad input: a skill or a main hero that names no catalogue entry gives a
// skill button that never becomes usable; a slot whose itid names no owned
// item (or, in battle, an item without a catalogue entry) is built empty.
// While the bar is disabled (setEnable(false): the scene is frozen or under
// a popup) every press is ignored, so no potion is lost to a scene that
// would not apply it.
//
// The buttons live in the screen's node tree; the bar keeps a reference to
// each and, when destroyed first, stops their cool-downs and call-backs.
class ControlSkillClass {
public:
    enum State { kUnusable = 0, kReady = 1, kCooling = 2, kCoolingUnusable = 3 };

    static constexpr int kPressCode = 87;
    static constexpr int kItemCode = 88;
    static constexpr int kCityAsk = 2;  // value of the city's (88, 2)
    static constexpr int kAttackId = 0;
    static constexpr int kPowerId = 1000;
    static constexpr int kSkillType = 100;
    static constexpr int kPowerCost = 80;
    static constexpr int kMenuTag = 112;
    static constexpr int kMenuZ = 90;
    static constexpr int kGlowTag = 300;
    static constexpr int kSkillIconTag = 10;  // on the gauge
    static constexpr int kSlotIconTag = 5;    // on the gauge
    static constexpr int kCountTag = 10;      // on the menu item
    static constexpr int kSlots = 4;
    static constexpr float kSlotCoolDown = 2;
    // Indexes of `buttons` on a battle bar; the city's holds slots 0..3 only.
    static constexpr int kAttack = 0;
    static constexpr int kPower = 4;
    static constexpr int kFirstSlot = 5;

    ControlSkillClass() = default;
    ~ControlSkillClass();
    ControlSkillClass(const ControlSkillClass&) = delete;
    ControlSkillClass& operator=(const ControlSkillClass&) = delete;

    void setDelegate(ActionDelegate* d) { delegate = d; }
    void setPlayer(PlayerClass* p) { player = p; }
    // Builds the bar on `screen` (a menu, z 90, tag 112). `character` holds
    // the slots' itids in it1..it4 and is kept: the bar writes it back.
    void addBgSkill(eng::Node* screen, DataObject* character, HeroObject* mainHero, bool cityMode);

    // Battle bar only. Grey or free the skills by their real mana cost.
    void checkMp(int mp);
    // Grey or free the power: usable from 80 PP.
    void checkPp(int pp);
    // Auto mode, no report: 1 when the power was ready and pp > 79 (its
    // cool-down has started), else 0.
    int getPower(int pp);
    // Auto mode, no report: draws skill 1 (40 %), 2 (20 %) or 3 (40 %);
    // starts it and answers 1..3 when it is ready and affordable, else starts
    // the attack and answers 0, or answers -1 when the attack cools too.
    int getSkill(int mp);

    // City bar only: puts the owned item `itid` (0: none) into the slot
    // pressed last and into the character's matching it1..it4.
    void updateItem(int itid);
    // First owned item with that itid; null for 0 or none.
    ItemObject* getItemByItid(int itid) const;

    // The bar's own switch; presses do nothing while it is off.
    void setEnable(bool on);
    bool enabled() const { return enabled_; }

    static RuneClass* gauge(eng::MenuItem* button);
    eng::MenuItem* button(int index) const { return buttons.atInt(index); }
    eng::Menu* menu() const { return menu_; }

    eng::MenuItem* lastPressed = nullptr;  // slot pressed last; one of `buttons`
    std::string buffer;
    ActionDelegate* delegate = nullptr;    // the owner screen; not owned
    PlayerClass* player = nullptr;         // not owned
    eng::RefList<eng::MenuItem> buttons;   // in the order of the indexes above

private:
    void addSkill(int id, int coolDown, float x, float y, bool usable);
    void addHMP(int slot, int catalogueId, int count, int itid, float x, float y, bool cityMode);
    void menuSkillCallback(eng::Node* sender);
    void menuHMPCallback(eng::Node* sender);
    void menuShopCallback(eng::Node* sender);
    void onMenuItemFinish(eng::Node* node);
    void onMenuRuneFinish(eng::Node* stencil);

    void startCoolDown(eng::MenuItem* item);
    void greyOut(eng::MenuItem* item, bool power);
    void makeUsable(eng::MenuItem* item, bool power);
    void addGlow(eng::MenuItem* item);
    static void removeGlow(eng::MenuItem* item);
    static void coverFull(RuneClass* g);
    static void coverClear(RuneClass* g);
    static void setSlotLook(eng::MenuItem* item, const std::string& iconFrame, int count);
    // Mana of the skill, or a cost no MP pays when the skill is unknown.
    int skillCost(int skillId) const;
    int* slotField(int slot) const;
    bool isBattleBar() const { return buttons.count() > kPower; }

    DataObject* character_ = nullptr;  // not owned
    eng::Menu* menu_ = nullptr;        // in the screen's tree
    bool enabled_ = true;
};

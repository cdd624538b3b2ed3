/*
 * Builds the action buttons and moves them between ready, cooling and unusable. startCoolDown,
 * used by skill presses and by getPower and getSkill, disables a button and runs two timed
 * sequences, one on the menu item and one on its gauge's stencil. onMenuItemFinish then decides
 * from the gauge's `value` whether the button comes back. checkMp and checkPp may change that
 * `value` in between, so a button that becomes too dear while cooling ends up grey. Quick-slots
 * also write the player's item counts and the character's slot fields.
 */
#include "battle/controls/ControlSkillClass.h"

#include <climits>
#include <cmath>
#include <numbers>

#include "engine/Action.h"
#include "engine/Armature.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "frame/control/ActionDelegate.h"
#include "frame/records/Catalogue.h"
#include "frame/records/DataObject.h"
#include "frame/records/HeroObject.h"
#include "frame/records/HeroObjectOpen.h"
#include "frame/records/ItemObject.h"
#include "frame/records/ItemObjectOpen.h"
#include "frame/records/PlayerClass.h"
#include "frame/records/SkillObject.h"
#include "frame/widgets/RuneClass.h"

namespace {

constexpr float kAttackX = 690;
constexpr float kAttackY = 110;
constexpr float kArcRadius = 95;
constexpr float kPulse = 0.5f;
constexpr float kPulseHalf = 0.15f;
constexpr float kSkillScale = 0.8f;
constexpr float kSlotScale = 0.7f;
constexpr float kIconCentre = 37.5f;
constexpr int kIconZ = -5;
constexpr const char* kLockFrame = "mvitemlock.png";
constexpr const char* kGlowArmature = "guangquan";

// The skills and the power on the arc round the attack button.
struct ArcButton {
    float degrees;
    int coolDown;
};
// Angles run clockwise from straight up, because x takes the sine and y the cosine. After
// truncation 250 lands at (600, 77) and 385, the same as 25, at (730, 196). The entries follow
// button indexes 1 to 4.
constexpr ArcButton kArc[] = {{250, 3}, {295, 5}, {340, 30}, {385, 10}};
constexpr int kAttackCoolDown = 1;

// Slots 0..3 along the bottom edge.
constexpr float kSlotX0 = 310;
constexpr float kSlotStep = 60;
constexpr float kSlotY = 45;

std::string itemIcon(int catalogueId) { return "itemicon" + std::to_string(catalogueId) + ".png"; }

}  // namespace

ControlSkillClass::~ControlSkillClass() {
    // The buttons may outlive the bar in the screen's tree: nothing of theirs
    // may call back into it afterwards.
    for (eng::MenuItem* item : buttons) {
        item->stopAllActions();
        item->setCallback({});
        // The cover's shrink is a separate action on the stencil whose closing call also holds
        // this bar, so stopping the item alone is not enough.
        if (RuneClass* g = gauge(item); g && g->stencil) g->stencil->stopAllActions();
    }
    buttons.clear();
}

RuneClass* ControlSkillClass::gauge(eng::MenuItem* button) {
    return button ? dynamic_cast<RuneClass*>(button->normalImage()) : nullptr;
}

// ---- building ------------------------------------------------------------------

void ControlSkillClass::addBgSkill(eng::Node* screen, DataObject* character, HeroObject* mainHero, bool cityMode) {
    if (!screen || !player) return;
    character_ = character;

    if (!cityMode) {
        HeroObjectOpen* hero = mainHero ? Catalogue::hero(*player, mainHero->id) : nullptr;
        const int skills[3] = {hero ? hero->km1 : 0, hero ? hero->km2 : 0, hero ? hero->km3 : 0};
        // Attack, skills, power and then slots must be made in this order, since checkMp, checkPp,
        // getPower and getSkill find their buttons by index.
        addSkill(kAttackId, kAttackCoolDown, kAttackX, kAttackY, true);
        for (int i = 0; i < 4; ++i) {
            const double a = kArc[i].degrees * std::numbers::pi / 180.0;
            const float x = static_cast<float>(static_cast<int>(kAttackX + kArcRadius * std::sin(a)));
            const float y = static_cast<float>(static_cast<int>(kAttackY + kArcRadius * std::cos(a)));
            if (i < 3) addSkill(skills[i], kArc[i].coolDown, x, y, Catalogue::skill(*player, skills[i]) != nullptr);
            else addSkill(kPowerId, kArc[i].coolDown, x, y, true);
        }
    }

    const int saved[kSlots] = {character ? character->it1 : 0, character ? character->it2 : 0,
                               character ? character->it3 : 0, character ? character->it4 : 0};
    for (int slot = 0; slot < kSlots; ++slot) {
        ItemObject* item = getItemByItid(saved[slot]);
        // A use in battle has to report a catalogue id, so an item without an entry leaves the
        // slot empty there.
        if (item && !cityMode && !Catalogue::item(*player, item->id)) item = nullptr;
        const float x = kSlotX0 + kSlotStep * static_cast<float>(slot);
        if (item) addHMP(slot, item->id, item->count, item->itid, x, kSlotY, cityMode);
        else addHMP(slot, 0, 0, 0, x, kSlotY, cityMode);
    }
    eng::logf("item id 1 = %d", saved[0]);
    if (getItemByItid(saved[0])) eng::logf("item id 2");

    eng::Ptr<eng::Menu> m = eng::Menu::create();
    m->setPosition(0, 0);
    for (eng::MenuItem* item : buttons) m->addChild(item);
    // setEnable may have been called before there was a menu, so the stored switch is applied
    // here.
    m->setEnabled(enabled_);
    screen->addChild(m, kMenuZ, kMenuTag);
    menu_ = m.get();
}

void ControlSkillClass::addSkill(int id, int coolDown, float x, float y, bool usable) {
    eng::Ptr<RuneClass> g = RuneClass::create();
    g->setPro(id, id == kPowerId ? "mvitemshop3.png" : "mvitemshop2.png", "mvitemshop1_dis.png", "mvitem_time.png",
              75, 75, 0, 0, 0);
    g->max = coolDown;
    g->value = kReady;
    g->id = id;
    g->type = kSkillType;
    coverClear(g);

    eng::Ptr<eng::MenuItem> item =
        eng::MenuItem::create(g, nullptr, nullptr, [this](eng::Node* sender) { menuSkillCallback(sender); });
    item->setPosition(x, y);
    eng::Ptr<eng::Sprite> icon = eng::Sprite::fromFrame("skillicon" + std::to_string(id) + ".png");
    icon->setPosition(kIconCentre, kIconCentre);
    icon->setScale(kSkillScale);
    g->addChild(icon, kIconZ, kSkillIconTag);
    if (id > kAttackId) item->setScale(kSkillScale);
    if (id == kPowerId) addGlow(item);
    if (!usable) {
        // Nothing to fire: greyed for good (its cost is more than any MP).
        g->value = kUnusable;
        item->setEnabled(false);
        coverFull(g);
    }
    buttons.push(item.get());
}

void ControlSkillClass::addHMP(int slot, int catalogueId, int count, int itid, float x, float y, bool cityMode) {
    eng::Ptr<RuneClass> g = RuneClass::create();
    g->setPro(itid, "mvitem1.png", "mvitem0.png", "mvitem_time.png", 76, 76, 0, 0, 0);
    g->value = kReady;
    g->id = itid;
    g->max = count;
    // updateItem hands this slot number to slotField, and menuHMPCallback tells slots from skill
    // buttons by it.
    g->type = slot;

    eng::Ptr<eng::MenuItem> item = eng::MenuItem::create(g);
    if (cityMode) {
        item->setCallback([this](eng::Node* sender) { menuShopCallback(sender); });
        // A city slot can be pressed even when empty, because the press only asks for an item to
        // put in it.
        coverClear(g);
    } else {
        item->setCallback([this](eng::Node* sender) { menuHMPCallback(sender); });
        if (count > 0) {
            coverClear(g);
        } else {
            g->value = kUnusable;
            item->setEnabled(false);
            coverFull(g);
        }
    }
    eng::Ptr<eng::Sprite> icon = eng::Sprite::fromFrame(catalogueId == 0 ? kLockFrame : itemIcon(catalogueId));
    icon->setPosition(kIconCentre, kIconCentre);
    g->addChild(icon, kIconZ, kSlotIconTag);

    item->setPosition(x, y);
    item->setScale(kSlotScale);
    eng::Ptr<eng::Label> label = eng::Label::create(std::to_string(count));
    label->setPosition(38, 20);
    item->addChild(label, 100, kCountTag);
    buttons.push(item.get());
}

// ---- covers and glow -----------------------------------------------------------

void ControlSkillClass::coverFull(RuneClass* g) {
    if (g && g->stencil) g->stencil->setScale(1, 1);
}

void ControlSkillClass::coverClear(RuneClass* g) {
    if (g && g->stencil) g->stencil->setScale(1, 0);
}

void ControlSkillClass::addGlow(eng::MenuItem* item) {
    eng::Ptr<eng::Armature> glow = eng::Armature::create(kGlowArmature);
    glow->setPosition(kIconCentre, kIconCentre);
    glow->setScale(0.65f);
    item->addChild(glow, kGlowTag, kGlowTag);
    glow->playIndex(0);
}

// Clears all glows under the tag. onMenuItemFinish and makeUsable call it before addGlow, so the
// power carries one at most.
void ControlSkillClass::removeGlow(eng::MenuItem* item) {
    while (item->childByTag(kGlowTag)) item->removeChildByTag(kGlowTag);
}

// ---- skill, attack and power buttons ---------------------------------------------

void ControlSkillClass::startCoolDown(eng::MenuItem* item) {
    // The state is not checked here: callers pass an enabled button at its resting scale, since
    // `s` below is the size the pulse returns to.
    RuneClass* g = gauge(item);
    const float coolDown = static_cast<float>(g->max);
    item->setEnabled(false);
    item->stopAllActions();
    const float s = item->scale();
    // The pulse is taken out of the wait so that the whole sequence lasts `coolDown`, in step with
    // the cover's shrink: for the attack 0.15 + 0.15 + 0.7 = 1 second.
    item->runAction(eng::act::sequence({
        eng::act::scaleTo(kPulseHalf, s + kPulse),
        eng::act::scaleTo(kPulseHalf, s),
        eng::act::delay(coolDown - 2 * kPulseHalf),
        eng::act::call([this](eng::Node* n) { onMenuItemFinish(n); }),
    }));
    g->value = kCooling;
    g->stencil->stopAllActions();
    coverFull(g);
    g->stencil->runAction(eng::act::sequence({
        eng::act::scaleTo(coolDown, 1, 0),
        eng::act::call([this](eng::Node* n) { onMenuRuneFinish(n); }),
    }));
    if (g->id == kPowerId) removeGlow(item);
}

void ControlSkillClass::menuSkillCallback(eng::Node* sender) {
    auto* item = dynamic_cast<eng::MenuItem*>(sender);
    if (!enabled_ || !item) return;
    // The cool-down starts before the report, so if the delegate answers with checkMp or checkPp
    // at once, the button is already kCooling and is only marked, not stopped.
    startCoolDown(item);
    const int id = gauge(item)->id;
    if (delegate) delegate->actionDelegate(kPressCode, id);
}

// Ends the wait of skill buttons and battle slots alike. kCooling goes back to kReady;
// kCoolingUnusable, set by greyOut meanwhile, becomes kUnusable and stays covered until makeUsable
// frees it.
void ControlSkillClass::onMenuItemFinish(eng::Node* node) {
    auto* item = dynamic_cast<eng::MenuItem*>(node);
    RuneClass* g = gauge(item);
    if (!g) return;
    item->stopAllActions();
    g->stencil->stopAllActions();
    if (g->value == kReady || g->value == kCooling) {
        g->value = kReady;
        item->setEnabled(true);
        coverClear(g);
        // The type is checked too because a slot's id is an itid, which could also be 1000.
        if (g->type == kSkillType && g->id == kPowerId) {
            removeGlow(item);
            addGlow(item);
        }
    } else {
        g->value = kUnusable;
        item->setEnabled(false);
        coverFull(g);
    }
}

void ControlSkillClass::onMenuRuneFinish(eng::Node* stencil) { stencil->stopAllActions(); }

// Withdraws a button for lack of MP or PP without breaking a running cool-down: kReady turns grey
// at once, while kCooling only becomes kCoolingUnusable and its timers run on. The other two
// states are left alone, so repeated calls change nothing.
void ControlSkillClass::greyOut(eng::MenuItem* item, bool power) {
    RuneClass* g = gauge(item);
    if (g->value == kReady) {
        g->value = kUnusable;
        item->stopAllActions();
        item->setScale(kSkillScale);
        item->setEnabled(false);
        g->stencil->stopAllActions();
        coverFull(g);
        if (power) removeGlow(item);
    } else if (g->value == kCooling) {
        g->value = kCoolingUnusable;
    }
}

// Mirror of greyOut: a kCoolingUnusable button returns to kCooling and still has to finish its
// wait, so regaining MP does not shorten it. With a cost of 20 and MP going to 10 and then 30
// during the wait, `value` runs kCooling, kCoolingUnusable, kCooling, and kReady at the end.
void ControlSkillClass::makeUsable(eng::MenuItem* item, bool power) {
    RuneClass* g = gauge(item);
    if (g->value == kUnusable) {
        g->value = kReady;
        item->setEnabled(true);
        coverClear(g);
        if (power) {
            removeGlow(item);
            addGlow(item);
        }
    } else if (g->value == kCoolingUnusable) {
        g->value = kCooling;
    }
}

int ControlSkillClass::skillCost(int skillId) const {
    const SkillObject* skill = player ? Catalogue::skill(*player, skillId) : nullptr;
    return skill ? skill->mana : INT_MAX;
}

void ControlSkillClass::checkMp(int mp) {
    // On a city bar indexes 1 to 3 are quick-slots, whose gauge id is an itid and not a skill id,
    // so they must not reach skillCost.
    if (!isBattleBar()) return;
    // The real cost applies at every MP, 0 included: an empty pool buys
    // only skills that cost nothing.
    for (int i = 1; i <= 3; ++i) {
        eng::MenuItem* item = buttons.atInt(i);
        if (mp < skillCost(gauge(item)->id)) greyOut(item, false);
        else makeUsable(item, false);
    }
}

void ControlSkillClass::checkPp(int pp) {
    if (!isBattleBar()) return;
    eng::MenuItem* power = buttons.atInt(kPower);
    if (pp >= kPowerCost) makeUsable(power, true);
    else greyOut(power, true);
}

int ControlSkillClass::getPower(int pp) {
    if (!isBattleBar()) return 0;
    eng::MenuItem* power = buttons.atInt(kPower);
    // The enabled flag stands for readiness, as cooling and greyed buttons are both disabled. `pp`
    // is tested as well, since checkPp may last have run with another amount.
    if (!power->enabled() || pp < kPowerCost) return 0;
    startCoolDown(power);
    return 1;
}

int ControlSkillClass::getSkill(int mp) {
    if (!isBattleBar()) return -1;
    // Truncation gives 0, 1 or 2. A draw of 0.2 makes 0.5, so 0, which stands for skill 3; 0.5
    // makes 1.25, skill 1; 0.9 makes 2.25, skill 2. If the drawn skill cannot start, the other two
    // are not tried.
    int k = static_cast<int>(eng::random().next01() * 2.5f);
    if (k == 0) k = 3;
    eng::MenuItem* skill = buttons.atInt(k);
    if (skill->enabled() && mp >= skillCost(gauge(skill)->id)) {
        startCoolDown(skill);
        return k;
    }
    eng::MenuItem* attack = buttons.atInt(kAttack);
    if (!attack->enabled()) return -1;
    startCoolDown(attack);
    return 0;
}

// ---- quick-slots -------------------------------------------------------------------

ItemObject* ControlSkillClass::getItemByItid(int itid) const {
    if (itid == 0 || !player) return nullptr;
    for (ItemObject* item : player->ownedItems)
        if (item->itid == itid) return item;
    return nullptr;
}

// Gives the address of the character's field so that it can be read and written alike. Callers
// must test for null: there may be no character.
int* ControlSkillClass::slotField(int slot) const {
    if (!character_) return nullptr;
    switch (slot) {
        case 0: return &character_->it1;
        case 1: return &character_->it2;
        case 2: return &character_->it3;
        case 3: return &character_->it4;
        default: return nullptr;
    }
}

void ControlSkillClass::setSlotLook(eng::MenuItem* item, const std::string& iconFrame, int count) {
    // The icon hangs on the gauge and the count label on the menu item, so the two lookups start
    // from different parents.
    if (auto* icon = dynamic_cast<eng::Sprite*>(gauge(item)->childByTag(kSlotIconTag))) icon->setFrame(iconFrame);
    if (auto* label = dynamic_cast<eng::Label*>(item->childByTag(kCountTag))) label->setText(std::to_string(count));
}

void ControlSkillClass::menuHMPCallback(eng::Node* sender) {
    auto* pressed = dynamic_cast<eng::MenuItem*>(sender);
    if (!enabled_ || !pressed) return;
    lastPressed = pressed;
    ItemObject* owned = getItemByItid(gauge(pressed)->id);
    if (!owned) return;
    const ItemObjectOpen* entry = Catalogue::item(*player, owned->id);
    if (!entry) return;

    // Both ids are copied now because `owned` leaves the player's list below when the stack is
    // used up, and the report comes after that.
    const int itid = owned->itid;
    const int catalogueId = entry->id;
    const int left = --owned->count;
    for (eng::MenuItem* item : buttons) {
        RuneClass* g = gauge(item);
        // Slots naming the same stack move together, or a second one could use it again during the
        // wait. With itid 7 in two slots and a count of 3, one press shows 2 on both and cools
        // both for 2 seconds. Skill buttons are skipped because a skill id may equal the itid.
        if (g->type == kSkillType || g->id != itid) continue;
        g->max = left;
        setSlotLook(item, itemIcon(catalogueId), left);
        g->stencil->stopAllActions();
        item->stopAllActions();
        item->setEnabled(false);
        if (left > 0) {
            g->value = kCooling;
            auto finish = eng::act::call([this](eng::Node* n) { onMenuItemFinish(n); });
            if (item == pressed) {
                const float s = item->scale();
                // Only the pressed slot pulses; 0.15 + 0.15 + 1.7 equals the plain 2-second delay
                // of the others, so they come back together.
                item->runAction(eng::act::sequence({eng::act::scaleTo(kPulseHalf, s + kPulse),
                                                    eng::act::scaleTo(kPulseHalf, s),
                                                    eng::act::delay(kSlotCoolDown - 2 * kPulseHalf), finish}));
            } else {
                item->runAction(eng::act::sequence({eng::act::delay(kSlotCoolDown), finish}));
            }
            coverFull(g);
            g->stencil->runAction(eng::act::sequence({
                eng::act::scaleTo(kSlotCoolDown, 1, 0),
                eng::act::call([this](eng::Node* n) { onMenuRuneFinish(n); }),
            }));
        } else {
            // From now on getItemByItid answers null for this slot. The loop compares with the
            // copied `itid`, so other slots of the stack are still found.
            g->id = 0;
            setSlotLook(item, kLockFrame, left);
            g->value = kUnusable;
            coverFull(g);
        }
    }
    if (left <= 0) {
        // A used-up stack leaves no slot naming it.
        player->removeOwnedItem(owned);
        for (int slot = 0; slot < kSlots; ++slot)
            if (int* field = slotField(slot); field && *field == itid) *field = 0;
    }
    // Reported last, when the count, the slots and the character's fields already agree.
    if (delegate) delegate->actionDelegate(kItemCode, catalogueId);
}

void ControlSkillClass::menuShopCallback(eng::Node* sender) {
    auto* item = dynamic_cast<eng::MenuItem*>(sender);
    if (!enabled_ || !item) return;
    lastPressed = item;
    RuneClass* g = gauge(item);
    // No timer is started here: the slot stays covered and disabled until updateItem frees
    // lastPressed.
    g->value = kCooling;
    item->setEnabled(false);
    item->stopAllActions();
    g->stencil->stopAllActions();
    coverFull(g);
    if (delegate) delegate->actionDelegate(kItemCode, kCityAsk);
}

void ControlSkillClass::updateItem(int itid) {
    eng::logf("Chon item = %d", itid);
    // gauge answers null while lastPressed is null, so a call before any press only logs.
    RuneClass* g = gauge(lastPressed);
    if (!g) return;
    const ItemObject* owned = getItemByItid(itid);
    // An itid that names no owned item would only wait for a later item to
    // take it over: the slot is emptied instead.
    if (!owned) itid = 0;
    if (int* field = slotField(g->type)) *field = itid;
    g->value = kReady;
    lastPressed->setEnabled(true);
    lastPressed->stopAllActions();
    g->stencil->stopAllActions();
    coverClear(g);
    g->id = itid;
    g->max = 0;
    if (!owned) {
        setSlotLook(lastPressed, kLockFrame, 0);
    } else {
        g->max = owned->count;
        setSlotLook(lastPressed, itemIcon(owned->id), owned->count);
    }
}

// The flag is kept besides the menu's own switch because the press callbacks test it. It gates
// presses only: getPower and getSkill do not read it, and a running cool-down is not stopped here.
void ControlSkillClass::setEnable(bool on) {
    enabled_ = on;
    if (menu_) menu_->setEnabled(on);
}

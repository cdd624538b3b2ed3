/*
 * Builds the hero roster screen and carries out what the player does on it. setPlayer lays out the
 * fixed parts, then the slots, list and first panel, and selectHero repaints them for one hero.
 * List, panels and popups all report back through actionDelegate, which reads the same code
 * differently while the screen is enabled and while a popup has disabled it. Items and heroes are
 * tied only by hoid: an owned item with a positive hoid is worn by the hero with that hoid.
 * Changes go through updateherodis, which keeps stats, power, the item's hoid and its slot in
 * step, and are then saved.
 */
#include "frame/control/Models.h"
#include "heroes/screens/herolist.h"

#include <climits>

#include "Constants/TextCap.h"
#include "engine/Action.h"
#include "engine/Armature.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "frame/control/GameplayDelegate.h"
#include "frame/control/InterfaceJNI.h"
#include "frame/records/Catalogue.h"
#include "frame/records/PlayerClass.h"
#include "frame/widgets/AppObject.h"
#include "frame/widgets/ListApp.h"
#include "frame/widgets/OpenDialog.h"
#include "frame/widgets/RuneClass.h"
#include "frame/widgets/ScreenChrome.h"
#include "heroes/PanelText.h"
#include "heroes/StatBlock.h"
#include "heroes/panels/HeroBag.h"
#include "heroes/panels/HeroInfo.h"
#include "heroes/panels/HeroSkill.h"
#include "heroes/panels/HeroUpgrade.h"
#include "heroes/popups/ItemView.h"

namespace {
constexpr float kPlusScale = 1;  // an item's level: 14 px on a slot drawn at 0.7, pink on gold reads at that size

constexpr const char* kClick = "sound/click.ogg";
constexpr int kTextTitle = 13, kTextPower = 6, kTextDismiss = 76, kTextBag = 34, kTextTab1 = 31;
constexpr int kTextBagFull = 66, kTextConfirm = 77, kTextSouls = 78, kTextUnwearFirst = 79, kTextInTeam = 80,
              kTextTooFew = 81, kTextNotDismissable = 82, kTextConfirmButton = 40;
constexpr int kQuestEquip = 2, kQuestSell = 6, kQuestSkill = 7, kQuestPoint = 8, kQuestUpgrade = 9;
constexpr int kBagFull = 100;  // what the controller answers for a full bag
// Dismissal is refused at this count or below, so with 5 heroes one can go and with 4 none can.
constexpr int kMinHeroesKept = 4;
// Added to a hero's catalogue id to get the id of its soul item: hero 7 gives item 67.
constexpr int kSoulOffset = 60;
// Types 1 to 6 are equipment and match the slot numbers; a higher type is treated as goods, which
// stack and cannot be worn.
constexpr int kLastEquipmentType = 6;
constexpr int kStats = 8;
constexpr std::size_t kTextCapacity = 70;
constexpr eng::Rgb kMagenta{255, 190, 255}, kOrange{255, 176, 64};

// Stars outside 2 to 5 come out grey, including the 0 that selectHero passes for a hero without a
// catalogue entry.
eng::Rgb nameColour(int star) {
    switch (star) {
        case 2: return {0, 255, 0};
        case 3: return {132, 255, 0};
        case 4: return {255, 190, 255};
        case 5: return {255, 255, 0};
        default: return {126, 126, 126};
    }
}

// The star armature a slot carries, "" for none.
std::string starGlow(int star) {
    // The numbers run against the stars: 6 stars take ronglian0 and 4 take ronglian2. Any other
    // value, including the 0 used for a missing entry, means no glow, and updateitem stops before
    // it creates an armature.
    switch (star) {
        case 6: return "ronglian0";
        case 5: return "ronglian1";
        case 4: return "ronglian2";
        default: return {};
    }
}

// Adds in 64 bits and then limits the result to the int range, so a total near the top stays there
// instead of wrapping: INT_MAX plus 5 gives INT_MAX. The second operand is 64 bits wide so that a
// negated int fits whatever its value.
int addClamped(int a, long long b) {
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : sum);
}

}  // namespace

eng::Ptr<herolist> herolist::create() { return eng::createNode<herolist>(); }

bool herolist::init() {
    if (!GameLayer::init()) return false;
    enabled = true;
    textBuffer.reserve(kTextCapacity);
    slots_.clear();
    // 0 means that no panel exists yet. The tab checks in selectHero and setEnable skip the panel
    // until openTab has set a real tab.
    tab_ = 0;
    hero_ = nullptr;
    InterfaceJNI::removeAds();
    return true;
}

herolist::~herolist() {
    slots_.clear();
    unscheduleAll();
    setTouchEnabled(false);
    setKeypadEnabled(false);
    textBuffer.clear();
    eng::logf("remove herolist game");
}

std::string herolist::getText(int id) { return delegate ? delegate->getText(id) : std::string(); }

eng::Label* herolist::label(int tag) const { return dynamic_cast<eng::Label*>(childByTag(tag)); }

// Null until openTab has added a panel. openTab sets tab_ and adds the matching panel together, so
// code that has checked tab_ may rely on the panel being there and on its class.
HeroPanel* herolist::panel() const { return dynamic_cast<HeroPanel*>(childByTag(HeroPanel::kPanelTag)); }

ItemObjectOpen* herolist::entryOf(const ItemObject* item) const {
    return item ? Catalogue::item(*player, item->id) : nullptr;
}

// ---- building -------------------------------------------------------------------------
void herolist::setPlayer(PlayerClass* p) {
    player = p;
    if (eng::Ptr<eng::Sprite> title = getSprite(kTitleTag, "mvtitle.png", 200, 450)) {
        eng::Ptr<eng::Label> caption = eng::Label::create(capText(getText(kTextTitle), kTextCapacity));
        caption->setPosition(102, 32);
        title->addChild(caption, 100, ScreenChrome::kTitleLabelTag);
        addChild(title, 20, kTitleTag);
    }
    ScreenChrome::addBackdrop(*this, 0);
    if (eng::Ptr<eng::Sprite> left = getSprite(kLeftPanelTag, "formtype.png", 145, 240)) addChild(left, 15, kLeftPanelTag);
    if (eng::Ptr<eng::Sprite> right = getSprite(0, "bgform_rightct.png", 580, 240)) addChild(right, 5, 0);

    buildButtons();

    if (eng::Ptr<eng::Sprite> type = getSprite(kTypeIconTag, "herotype1.png", 110, 400)) {
        type->setScale(0.6f);
        addChild(type, 600, kTypeIconTag);
    }
    eng::Ptr<eng::Label> name = eng::Label::create("");
    name->setScale(0.9f);
    name->setPosition(200, 405);
    addChild(name, 600, kNameTag);

    eng::Ptr<RuneClass> bar = RuneClass::create();
    bar->setPro(1, "mvexpct.png", "mvexp.png", "mvexpmask.png", 150, 13, 245, 140, 1);
    addChild(bar, 500, kExpBarTag);
    bar->setMax(100);
    bar->setValue(100);
    expBar_ = bar.get();

    eng::Ptr<eng::Label> level = eng::Label::create("");
    level->setScale(0.7f);
    level->setColor(kMagenta);
    level->setPosition(130, 145);
    addChild(level, 600, kLevelTag);
    eng::Ptr<eng::Label> power = eng::Label::create("");
    power->setScale(0.7f);
    power->setColor(kOrange);
    power->setPosition(235, 120);
    addChild(power, 600, kPowerTag);

    // The order matters from here on. Selecting a hero writes to the labels, the experience bar
    // and the slots, so these must exist before the list is built; the first tab opens last
    // because openTab hands the current hero to its new panel.
    buildSlots();
    openlistmap();
    menuTab1Callback(nullptr);
    ScreenChrome::startMask(*this, [this] { updateBegin(); });
}

void herolist::buildButtons() {
    // Must come first: the buttons below are added to this menu, which then holds them, so the raw
    // pointers kept in the members stay valid after the local references are gone.
    menu_ = ScreenChrome::addCloseMenu(*this, [this](eng::Node* s) { menuCloseCallback(s); });
    auto captioned = [this](const std::string& frame, const std::string& disabled, float x, float y, int textId,
                            float labelY, eng::NodeFn press) {
        eng::Ptr<eng::MenuItem> item = eng::MenuItem::fromFrames(frame, "", disabled, std::move(press));
        item->setPosition(x, y);
        eng::Ptr<eng::Label> caption = eng::Label::create(capText(getText(textId), kTextCapacity));
        caption->setPosition(75, labelY);
        item->addChild(caption, 10, 0);
        menu_->addChild(item);
        return item.get();
    };
    dismissItem_ = captioned("btnormal.png", "", 700, 40, kTextDismiss, 38, [this](eng::Node* s) { menuSoudCallback(s); });
    bagItem_ = captioned("btnormal.png", "", 540, 40, kTextBag, 38, [this](eng::Node* s) { menuBagCallback(s); });

    const eng::NodeFn opens[3] = {[this](eng::Node* s) { menuTab1Callback(s); },
                                  [this](eng::Node* s) { menuTab2Callback(s); },
                                  [this](eng::Node* s) { menuTab3Callback(s); }};
    for (int k = 0; k < 3; ++k) {
        // The picture names look swapped, but the open tab is the one openTab disables, so the
        // disabled picture shows the selected state. Captions use text ids 31, 32 and 33, and x
        // runs 460, 570, 680.
        eng::MenuItem* tab = captioned("bttab_dis.png", "bttab.png", 460.0f + 110 * k, 423, kTextTab1 + k, 25, opens[k]);
        tab->setScale(0.7f);
        tabItems_[static_cast<size_t>(k)] = tab;
    }
    const eng::Vec2 sides[3] = {{75, 340}, {55, 240}, {75, 140}};
    for (int k = 0; k < 3; ++k) {
        // The side buttons share the handlers of the tabs above, so both rows open the same panels
        // and openTab has to switch them together.
        eng::Ptr<eng::MenuItem> side =
            eng::MenuItem::fromFrames("mvitemshop1_dis.png", "", "mvitemshop1.png", opens[k]);
        side->setPosition(sides[k].x, sides[k].y);
        if (eng::Ptr<eng::Sprite> icon =
                getSprite(10, "tiemnangicon" + std::to_string(k + 1) + ".png", 37.5f, 37.5f))
            side->addChild(icon, 10, 10);
        menu_->addChild(side);
        sideItems_[static_cast<size_t>(k)] = side.get();
    }
}

void herolist::buildSlots() {
    eng::Ptr<eng::Menu> menu = eng::Menu::create();
    menu->setPosition(0, 0);
    for (int i = 0; i < kSlots; ++i) {
        eng::Ptr<ControlObject> s = ControlObject::create();
        // Two columns and three rows, filled left to right: slot 1 lies at (280, 340), slot 2 at
        // (340, 340) and slot 6 at (340, 200).
        s->setPro(i + 1, "mvitem0.png", "mvitem0.png", nullptr, [this](ControlObject* c) { menuItemCallback(c); },
                  280 + (i % 2) * 60, 340 - (i / 2) * 70);
        s->setContentSize({75, 75});
        s->setAnchor({0.5f, 0.5f});
        s->setScale(0.7f);
        s->setDisabledImage(eng::Sprite::fromFrame("mvitem0.png"));
        s->setEnabled(true);
        // The slot number doubles as the item type it takes. It stays fixed, while value2 and
        // value3 change with the piece worn.
        s->value1 = i + 1;
        s->value2 = 0;
        s->value3 = 0;
        s->icon = eng::Sprite::fromFrame("mvitemlock.png");
        s->icon->setPosition(37.5f, 37.5f);
        s->addChild(s->icon, -5);
        s->label = eng::Label::create("");
        s->label->setScale(kPlusScale);
        s->label->setColor(kMagenta);
        // Half the text width is taken off so that a longer text starts further left: a width of
        // 20 gives x 60, a width of 30 gives 55. updateitem repeats this after each text change
        // because the width is then different.
        s->label->setPosition(70 - s->label->contentSize().w / 2, 60);
        s->addChild(s->label, 10, 1);
        menu->addChild(s);
        slots_.push(s.get());
    }
    addChild(menu, 100, kSlotMenuTag);
    slotMenu_ = menu.get();
}

void herolist::updateBegin() { ScreenChrome::endMask(*this); }

// ---- the hero list and the selection ----------------------------------------------------
void herolist::openlistmap() {
    eng::Ptr<ListApp> list = ListApp::create();
    list->setScale(0.85f);
    list->setDelegate(this);
    list->setTable(388, 80, 22, 22, 80, 80, false, kListCode, false);
    addChild(list, 20);
    list_ = list.get();
    for (HeroObject* h : player->ownedHeroes) {
        const HeroObjectOpen* entry = Catalogue::hero(*player, h->id);
        eng::Ptr<AppObject> cell = AppObject::create();
        // The cell answers with the hero's hoid and not its catalogue id, so two owned heroes of
        // the same kind remain distinct.
        cell->value = h->hoid;
        cell->setPro("mvitem" + std::to_string(entry ? entry->star : 0) + ".png", 0, 0);
        if (eng::Ptr<eng::Sprite> icon = getSprite(5, "heroicon" + std::to_string(h->id) + ".png", 37.5f, 37.5f)) {
            cell->icon = icon;
            cell->addChild(icon, -5, 5);
        }
        // A status above 0 marks a team member; such a hero gets the badge here, shares its power
        // changes with the character and cannot be dismissed.
        if (h->status > 0)
            if (eng::Ptr<eng::Sprite> badge = getSprite(kBadgeTag, "mvattackstatus.png", 60, 60))
                cell->addChild(badge, 5, kBadgeTag);
        cell->setDelegate(this, 13);
        list_->items.push(cell.get());
    }
    list_->setPro(true);
}

void herolist::selectHero(int hoid) {
    // Choosing the shown hero again does nothing, which also keeps its portrait from restarting.
    // An unknown hoid returns below before anything on screen has changed.
    if (hero_ && hero_->hoid == hoid) return;
    HeroObject* chosen = getHeroByItid(hoid);
    if (!chosen) return;
    removeChildByTag(kPortraitTag, true);
    hero_ = chosen;
    const HeroObjectOpen* entry = Catalogue::hero(*player, hero_->id);

    // Without a catalogue entry there is no portrait and the type icon keeps its last frame; the
    // name becomes empty and grey, while level, power and slots are still filled from the hero
    // itself.
    if (entry) {
        eng::Ptr<eng::Armature> portrait = eng::Armature::create(entry->aname);
        portrait->setPosition(160, 180);
        addChild(portrait, 10, kPortraitTag);
        portrait->play("attack1");
        portrait->setMovementHandler(&GameLayer::onMovementEvent);
    }
    eng::Ptr<eng::Armature> effect = eng::Armature::create("ui_dachenggong");
    effect->setPosition(150, 180);
    effect->setAnchor({0.5f, 0.1f});
    addChild(effect, 10);
    effect->playIndex(0);
    effect->setMovementHandler(&GameLayer::onMovementEvent33);

    if (auto* type = dynamic_cast<eng::Sprite*>(childByTag(kTypeIconTag)); type && entry)
        type->setFrame("herotype" + std::to_string(entry->type) + ".png");
    if (eng::Label* name = label(kNameTag)) {
        name->setText(entry ? entry->name : std::string());
        name->setPosition(name->contentSize().w / 2 + 125, 405);
        name->setColor(nameColour(entry ? entry->star : 0));
    }
    expBar_->setMax(delegate->getExp(hero_->lv));
    expBar_->setValue(hero_->exp);
    if (eng::Label* level = label(kLevelTag)) {
        level->setText("Lv." + std::to_string(hero_->lv));
        level->setPosition(170 - level->contentSize().w / 2, 145);
    }
    showPower();

    // All slots are emptied first, because the loop below visits only pieces the new hero wears
    // and would leave the previous hero's items in the others.
    for (ControlObject* s : slots_) {
        s->value2 = 0;
        s->value3 = 0;
        updateitem(s, nullptr, nullptr);
    }
    for (ItemObject* it : player->ownedItems) {
        // Unworn items have hoid 0, so the first test keeps a hero whose own hoid is 0 from
        // appearing to wear the whole bag.
        if (it->hoid <= 0 || it->hoid != hero_->hoid) continue;
        ItemObjectOpen* e = entryOf(it);
        ControlObject* s = e ? slot(e->type) : nullptr;
        if (!s) continue;
        s->value2 = it->id;
        s->value3 = it->addition;
        updateitem(s, it, e);
    }
    // Only the stats, skills and upgrade panels are told about the new hero here; an open bag
    // panel is left as it is.
    if (tab_ >= kStatsTab && tab_ <= kUpgradeTab)
        if (HeroPanel* p = panel()) p->updateHero(hero_);
}

void herolist::showPower() {
    if (eng::Label* power = label(kPowerTag); power && hero_)
        power->setText(paneltext::captioned(getText(kTextPower), hero_->lc));
}

void herolist::updateitem(ControlObject* s, ItemObject*, ItemObjectOpen* entry) {
    if (!s) return;
    // Removed before anything else so that repeated redraws do not stack glows and an emptied slot
    // does not keep one.
    s->removeChildByTag(kStarGlowTag, true);
    // The drawing follows the slot's own fields, so callers must set value2 and value3 before the
    // call. An empty slot is disabled, and pressing it opens no popup.
    if (s->value2 == 0) {
        s->setIcon("itemtype" + std::to_string(s->value1) + ".png");
        s->setNormal("mvitem0.png");
        s->label->setText("");
        s->label->setPosition(70 - s->label->contentSize().w / 2, 60);
        s->setEnabled(false);
        return;
    }
    s->label->setText(s->value3 >= 1 ? paneltext::plus(s->value3) : std::string());
    s->label->setPosition(70 - s->label->contentSize().w / 2, 60);
    // If the catalogue entry is missing, the id stored in the slot still picks the icon, and the
    // frame falls back to star 0.
    s->setIcon("itemicon" + std::to_string(entry ? entry->id : s->value2) + ".png");
    s->setNormal("mvitem" + std::to_string(entry ? entry->star : 0) + ".png");
    s->setEnabled(true);
    const std::string glowName = starGlow(entry ? entry->star : 0);
    if (glowName.empty()) return;
    eng::Ptr<eng::Armature> glow = eng::Armature::create(glowName);
    glow->setScale(0.9f);
    glow->setPosition(36, 36);
    s->addChild(glow, 50, kStarGlowTag);
    glow->playIndex(0);
    glow->setMovementHandler(&GameLayer::onMovementEvent);
}

// ---- tabs -----------------------------------------------------------------------------------
void herolist::menuTab1Callback(eng::Node*) { openTab(kStatsTab); }
void herolist::menuTab2Callback(eng::Node*) { openTab(kSkillsTab); }
void herolist::menuTab3Callback(eng::Node*) { openTab(kUpgradeTab); }

void herolist::menuBagCallback(eng::Node*) {
    // The bag button needs its own test for the open tab, because openTab disables only the three
    // tab buttons and their side twins.
    if (!enabled || tab_ == kBagTab) return;
    openTab(kBagTab);
}

void herolist::openTab(int k) {
    if (!enabled) return;
    tab_ = k;
    // Opening the bag (4) matches none of these numbers, so all three tabs become pressable again.
    for (int i = 1; i <= 3; ++i) {
        tabItem(i)->setEnabled(i != k);
        sideItem(i)->setEnabled(i != k);
    }
    // Panels are not kept between tabs: the old one is removed and a new one is built, so any
    // state that must last has to live in the player's data or in this screen.
    removeChildByTag(HeroPanel::kPanelTag, true);
    eng::Ptr<HeroPanel> p;
    switch (k) {
        case kStatsTab: p = HeroInfo::create().get(); break;
        case kSkillsTab: p = HeroSkill::create().get(); break;
        case kUpgradeTab: p = HeroUpgrade::create().get(); break;
        default: p = HeroBag::create().get(); break;
    }
    p->setContentSize({420, 352});
    p->setAnchor({0.5f, 0.5f});
    p->setPosition(580, 240);
    p->setDelegate(this);
    p->setPlayer(player);
    p->setHero(hero_);
    addChild(p, HeroPanel::kPanelZ, HeroPanel::kPanelTag);
}

// ---- enabling and closing ---------------------------------------------------------------
void herolist::setEnable(bool on) {
    GameLayer::setEnable(on);
    // The parts are tested for null because they do not exist before setPlayer has built them.
    if (menu_) menu_->setEnabled(on);
    if (slotMenu_) slotMenu_->setEnabled(on);
    if (list_) list_->setEnable(on);
    if (tab_ >= kStatsTab && tab_ <= kBagTab)
        if (HeroPanel* p = panel()) p->setEnable(this, on);
    if (on) InterfaceJNI::removeAds();
}

void herolist::onKeyReleased(int keyCode) {
    if (keyCode == static_cast<int>(eng::Key::Back)) menuCloseCallback(nullptr);
}

void herolist::menuCloseCallback(eng::Node*) {
    // The Back key comes through here too, so the same test applies to it. Disabling the screen at
    // once keeps a second press from asking for the city again.
    if (!enabled) return;
    setEnable(false);
    delegate->openSound(kClick);
    delegate->addModel(models::kCity, 0);
    delegate->removeModel(kModel);
}

// ---- answers ---------------------------------------------------------------------------------
void herolist::actionDelegate(int code, int value) {
    eng::logf("action %d=%d", code, value);
    // The enabled state tells apart two meanings of code 100: while enabled it comes from a bag
    // cell and value is an item's itid; while disabled it comes from the item popup and value is
    // the button's mode.
    if (enabled) {
        delegate->openSound(kClick);
        switch (code) {
            case kListCode: selectHero(value); break;
            case kSkillCode:
            case kPointCode:
            case kUpgradeCode: bonus(code, value); break;
            case kItemCode: openItemPopup(getItemByItid(value), -1); break;
            case kShopCode:
                setEnable(false);
                delegate->addModel(models::kShop, value);
                delegate->removeModel(kModel);
                break;
            default: break;
        }
        return;
    }
    if (code == kConfirmCode) answerDismissal(value);
    else if (code == kItemCode) answerItemPopup(value);
}

void herolist::bonus(int code, int value) {
    if (!hero_) return;
    // A level-up the skills panel refuses (the balance no longer covers its
    // price) earns nothing.
    if (code == kSkillCode && tab_ == kSkillsTab)
        if (auto* skills = dynamic_cast<HeroSkill*>(panel()); skills && !skills->upgradeSkill(value)) return;
    hero_->lc = addClamped(hero_->lc, kPowerBonus);
    showPower();
    // A team member's power is part of the character's total, so both rise by the same 5: a hero
    // going from 120 to 125 lifts a total of 900 to 905.
    if (hero_->status > 0 && player->currentData)
        player->currentData->lc = addClamped(player->currentData->lc, kPowerBonus);
    delegate->openQuest(code == kSkillCode ? kQuestSkill : code == kPointCode ? kQuestPoint : kQuestUpgrade);
    delegate->saveAll();
}

// ---- item popups -------------------------------------------------------------------------------
// mode -1: from a bag cell, equip for equipment and no action for goods.
void herolist::openItemPopup(ItemObject* item, int mode) {
    if (!item) return;
    // Disabling the screen also routes the popup's answer to answerItemPopup. item_ and entry_
    // remember what the popup is about, since the answer carries only the mode.
    setEnable(false);
    item_ = item;
    entry_ = entryOf(item);
    if (mode < 0) mode = entry_ && entry_->type <= kLastEquipmentType ? ItemView::kEquip : 0;
    eng::Ptr<ItemView> view = ItemView::create();
    view->setDelegate(this);
    view->setPlayer(player);
    view->setItem(item, mode);
    addChild(view, ItemPopup::kPopupZ, kItemPopupTag);
}

void herolist::menuItemCallback(ControlObject* s) {
    if (!enabled || !s || !hero_) return;
    // A slot stores only the catalogue id of its piece, which several owned items may share, so
    // the worn one is found by the hero's hoid and the slot's type.
    for (ItemObject* it : player->ownedItems) {
        const ItemObjectOpen* e = entryOf(it);
        if (it->hoid > 0 && it->hoid == hero_->hoid && e && e->type == s->value1) {
            openItemPopup(it, ItemView::kUnequip);
            return;
        }
    }
}

void herolist::answerItemPopup(int value) {
    removeChildByTag(kItemPopupTag, true);
    // Enabled before the action runs, because unequip may open a message box; enabling afterwards
    // would wake the roster beneath it.
    setEnable(true);
    // A value below 1 is a plain close. The null tests cover an item that an earlier sale removed
    // and a roster with no hero selected.
    if (value < 1 || !item_ || !entry_ || !hero_) return;
    switch (value) {
        case ItemView::kSell: sell(); break;
        case ItemView::kEquip: equip(); break;
        case ItemView::kUnequip: unequip(); break;
        default: return;
    }
    delegate->saveAll();
}

void herolist::sell() {
    eng::Ptr<ItemObject> item(item_);  // kept while it leaves the owned items
    DataObject* data = player->currentData;
    // The price is paid for one piece. Selling from a stack of 3 at price 50 adds 50 gold and
    // leaves 2.
    if (data) data->gold = addClamped(data->gold, entry_->price);
    if (entry_->type <= kLastEquipmentType) {
        if (item->hoid > 0) {
            // A worn piece must first give back its stats and power and clear its slot, since
            // these are worked out from the item before it leaves the owned items.
            updateherodis(hero_, item.get(), entry_, -1);
            if (tab_ == kStatsTab) panel()->updateHero(hero_);
        } else if (item->indexbag >= 0 && item->indexbag < HeroBag::kCells && tab_ == kBagTab) {
            static_cast<HeroBag*>(panel())->updateHero(hero_, HeroBag::kLeft, item.get());
        }
        player->removeOwnedItem(item.get());
        item_ = nullptr;
    } else {
        --item->count;
        // The bag is told after the count has dropped but before an empty stack leaves the owned
        // items, so it can still look at the item with its new count, 0 included.
        if (tab_ == kBagTab) static_cast<HeroBag*>(panel())->removeControlBag(item.get());
        if (item->count <= 0) {
            player->removeOwnedItem(item.get());
            item_ = nullptr;
        }
    }
    delegate->openQuest(kQuestSell);
}

void herolist::equip() {
    // A piece put on a hero without an instance id would be neither worn nor
    // in the bag. The hero file's reader gives every hero one; this is the
    // last guard.
    if (!hero_ || hero_->hoid < 1) return;
    // Only an unworn piece of types 1 to 6 goes on.
    if (item_->hoid >= 1 || entry_->type > kLastEquipmentType || entry_->type < 1) return;
    // The old piece must come off before the new one goes on, because taking off blanks the slot
    // that putting on fills. With power 500, an old piece worth 40 and a new one worth 70, power
    // goes to 460 and then 530.
    checkherodis(hero_, item_, entry_);
    updateherodis(hero_, item_, entry_, 1);
    if (tab_ == kBagTab) static_cast<HeroBag*>(panel())->updateHero(hero_, HeroBag::kPutOn, item_);
    if (tab_ == kStatsTab) panel()->updateHero(hero_);
    // Cleared only now: checkherodis may hand this cell to the old piece, and the bag panel is
    // updated while the item still names the cell it leaves.
    item_->indexbag = -1;
    delegate->openQuest(kQuestEquip);
    eng::logf("mac do");
}

void herolist::unequip() {
    if (item_->hoid <= 0) return;
    // The free cell is looked up before anything changes, so with a full bag the piece stays on
    // and the hero's stats are untouched.
    const int cell = delegate->getItIndexBag();
    if (cell == kBagFull) {
        dialogLine(kTextBagFull);
        return;
    }
    updateherodis(hero_, item_, entry_, -1);
    item_->indexbag = cell;
    if (tab_ == kBagTab) static_cast<HeroBag*>(panel())->updateHero(hero_, HeroBag::kCameBack, item_);
    if (tab_ == kStatsTab) panel()->updateHero(hero_);
}

void herolist::updateherodis(HeroObject* h, ItemObject* item, ItemObjectOpen* entry, int sign) {
    if (!h || !item) return;
    // Each stat is widened before the sign is applied, so negating it cannot overflow, and the sum
    // is then limited to the int range.
    for (int k = 1; k <= kStats; ++k)
        if (statOf(*h, k) > 0) statOf(*h, k) = addClamped(statOf(*h, k), static_cast<long long>(sign) * statOf(*item, k));
    const long long change = static_cast<long long>(sign) * item->lc;
    h->lc = addClamped(h->lc, change);
    if (h->status > 0 && player->currentData) player->currentData->lc = addClamped(player->currentData->lc, change);
    showPower();
    ControlObject* s = entry ? slot(entry->type) : nullptr;
    if (sign > 0) {
        // Setting hoid is what makes the item worn; the slot below only shows it. The bag cell,
        // indexbag, is left to the callers.
        item->hoid = h->hoid;
        if (s) {
            s->value2 = item->id;
            s->value3 = item->addition;
            updateitem(s, item, entry);
        }
    } else {
        item->hoid = 0;
        if (s) {
            s->value2 = 0;
            s->value3 = 0;
            updateitem(s, nullptr, nullptr);
        }
    }
}

bool herolist::checkherodis(HeroObject* h, ItemObject* item, ItemObjectOpen* entry) {
    if (!h || !item || !entry) return false;
    ItemObject* old = nullptr;
    for (ItemObject* it : player->ownedItems) {
        const ItemObjectOpen* e = entryOf(it);
        // The item about to be put on is excluded, so the search finds only another piece of the
        // same type on this hero.
        if (it != item && it->hoid > 0 && it->hoid == h->hoid && e && e->type == entry->type) {
            old = it;
            break;
        }
    }
    if (!old) return false;
    updateherodis(h, old, entryOf(old), -1);
    int cell = delegate->getItIndexBag();
    // The cell of the incoming item is about to become free, so it counts as a candidate. With the
    // first free cell 7 and the item in cell 4, the old piece gets 4; with a full bag the answer
    // is 100 and the item's own cell wins, so a swap needs no spare room.
    if (item->indexbag >= 0 && item->indexbag < cell) cell = item->indexbag;
    old->indexbag = cell;
    if (tab_ == kBagTab) static_cast<HeroBag*>(panel())->updateHero(h, HeroBag::kCameBack, old);
    return true;
}

// ---- dismissal ----------------------------------------------------------------------------------
void herolist::dialogLine(int textId, const std::string& second) { delegate->openDialog(1, getText(textId), second); }

void herolist::menuSoudCallback(eng::Node*) {
    if (!enabled || !hero_) return;
    // The first failing condition ends the check, so the player sees one reason at a time and the
    // confirm popup opens only when none applies.
    if (hero_->id > delegate->getCountHero()) return dialogLine(kTextNotDismissable);
    if (wearsItems(*hero_)) return dialogLine(kTextUnwearFirst);
    if (delegate->getItIndexBag() == kBagFull) return dialogLine(kTextUnwearFirst);
    if (hero_->status > 0) return dialogLine(kTextInTeam);
    if (player->ownedHeroes.count() <= kMinHeroesKept) return dialogLine(kTextTooFew);

    setEnable(false);
    eng::Ptr<OpenDialog> confirm = OpenDialog::create();
    confirm->setDelegate(this);
    confirm->setPlayer(player);
    // The hero's hoid travels through the popup and returns as the answer's value, so the
    // dismissal does not depend on which hero is selected by then.
    confirm->setOpenDialog(kConfirmCode, hero_->hoid, getText(kTextConfirm), "", kTextConfirmButton);
    addChild(confirm, 1000, kConfirmTag);
}

void herolist::answerDismissal(int hoid) {
    removeChildByTag(kConfirmTag, true);
    setEnable(true);
    if (hoid < 1) return;
    eng::Ptr<HeroObject> gone(getHeroByItid(hoid));  // kept until it leaves the owned heroes
    if (!gone) return;
    if (wearsItems(*gone)) return dialogLine(kTextUnwearFirst);

    // The draw becomes a whole number from 0 up to 29: 0 to 14 give one soul, 15 to 24 two and 25
    // or more three. Evenly spread draws make that a half, a third and a sixth.
    const int r = static_cast<int>(eng::random().next01() * 30.0f);
    const int n = r <= 14 ? 1 : r <= 24 ? 2 : 3;
    ItemObjectOpen* soulEntry = Catalogue::item(*player, gone->id + kSoulOffset);
    if (!soulEntry) return dialogLine(kTextNotDismissable);  // a hero without a soul item keeps its place
    // Souls stack on one owned item: 5 already held plus 2 make 7. A new item is made only when
    // there is none, and the failures that end the dismissal come before anything is changed.
    ItemObject* soul = getItemById(soulEntry->id);
    if (soul) {
        soul->count = addClamped(soul->count, n);
    } else {
        eng::Ptr<ItemObject> made = delegate->getItem(soulEntry);
        if (!made) return dialogLine(kTextUnwearFirst);
        made->count = n;
        player->ownedItems.push(made.get());
        soul = made.get();
    }
    dialogLine(kTextSouls, "+" + std::to_string(n) + " " + soulEntry->name);
    if (tab_ == kBagTab) static_cast<HeroBag*>(panel())->addControlBag(soul);

    // Cells are matched by hoid, and the loop stops right after the removal because the later
    // indexes have shifted.
    for (int i = 0; i < list_->items.count(); ++i)
        if (list_->items.atInt(i)->value == gone->hoid) {
            list_->items.removeAt(static_cast<size_t>(i));
            break;
        }
    eng::logf("--2");
    list_->setPro(false);
    eng::logf("--3");
    // Selecting the first remaining hero moves hero_ and the display away from the dismissed one.
    // An empty list has no front cell, so nothing is selected.
    if (AppObject* first = list_->items.front()) {
        list_->selected = first;
        selectHero(first->value);
    }
    // Still equal only if no other hero could be selected. Cleared before the removal below so
    // that hero_ does not point at a hero who is no longer owned.
    if (hero_ == gone.get()) hero_ = nullptr;
    player->ownedHeroes.remove(gone.get());
    delegate->saveAll();
}

// ---- look-ups ----------------------------------------------------------------------------------
ItemObject* herolist::getItemByItid(int itid) const {
    // itid picks out a particular owned item, unlike the catalogue id used by getItemById. Null
    // when nothing matches, which openItemPopup accepts by doing nothing.
    for (ItemObject* it : player->ownedItems)
        if (it->itid == itid) return it;
    return nullptr;
}

HeroObject* herolist::getHeroByItid(int hoid) const {
    for (HeroObject* h : player->ownedHeroes)
        if (h->hoid == hoid) return h;
    return nullptr;
}

ItemObject* herolist::getItemById(int id) const {
    for (ItemObject* it : player->ownedItems)
        if (it->id == id) return it;
    return nullptr;
}

bool herolist::wearsItems(const HeroObject& h) const {
    // The test for a positive hoid matters here as well: without it a hero with hoid 0 would seem
    // to wear each unworn item and could not be dismissed.
    for (ItemObject* it : player->ownedItems)
        if (it->hoid > 0 && it->hoid == h.hoid) return true;
    return false;
}

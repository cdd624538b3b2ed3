/*
 * Builds the hero upgrade panel and carries out the upgrade on the player's own records. setHero
 * creates the children, largely blank, and showHero and showSoul then fill them by tag, so both
 * can run again after a change. A press on the button reaches menuUpgradeCallback, which spends a
 * soul, alters the hero in place, refreshes through updateHero and last tells the delegate. The
 * soul cell carries the soul's id from showSoul to that callback. Delegate and player have to be
 * set before setHero, which hands the delegate to the list and reads the catalogue through the
 * player.
 */
#include "heroes/panels/HeroUpgrade.h"

#include <tuple>

#include "engine/Label.h"
#include "engine/Stage.h"
#include "frame/control/ActionDelegate.h"
#include "frame/records/Catalogue.h"
#include "frame/records/HeroObject.h"
#include "frame/records/HeroObjectOpen.h"
#include "frame/records/ItemObject.h"
#include "frame/records/ItemObjectOpen.h"
#include "frame/records/PlayerClass.h"
#include "heroes/PanelText.h"
#include "heroes/StatBlock.h"

namespace {
constexpr int kCountCaption = 8;
constexpr int kButtonText = 14;
constexpr int kFirstStatName = 40;
constexpr int kStats = 8;
constexpr float kScale = 0.8f;
constexpr int kRowLabelZ = 600;
constexpr const char* kEmptyFrame = "mvitem0.png";

std::string starFrame(int star) { return "mvitem" + std::to_string(star) + ".png"; }

// int(float(v + add) + spread * r), truncated toward zero, in single precision.
int grow(int v, int add, float spread) {
    // With v = 10, add = 3, spread = 2 and a draw of 0.75, the sum is 13 + 1.5 = 14.5 and the
    // result 14.
    return static_cast<int>(static_cast<float>(v + add) + spread * eng::random().next01());
}
}  // namespace

eng::Ptr<HeroUpgrade> HeroUpgrade::create() { return eng::createNode<HeroUpgrade>(); }

bool HeroUpgrade::init() { return eng::Sprite::init(); }

// The bounds repeat the add and spread that menuUpgradeCallback passes to grow (3 and 3 + 2, 10
// and 10 + 5), so both places have to change together. For v = 20, stat 1 reads "23-25", stat 3
// "30-35" and stat 4 just "20".
std::string HeroUpgrade::rangeText(int k, int v) {
    if (k == 1 || k == 2) return std::to_string(v + 3) + "-" + std::to_string(v + 5);
    if (k == 3) return std::to_string(v + 10) + "-" + std::to_string(v + 15);
    return std::to_string(v);
}

ItemObject* HeroUpgrade::getItemById(int id) const {
    if (!player) return nullptr;
    for (ItemObject* item : player->ownedItems)
        if (item->id == id) return item;
    return nullptr;
}

// Adds a fresh set of children on each call, so later changes go through updateHero instead. With
// a null hero nothing is built, and updateHero then returns early as well.
void HeroUpgrade::setHero(HeroObject* h) {
    hero = h;
    if (!hero) return;
    for (auto [x, starTag, portraitTag, labelTag] :
         {std::tuple{100, kStarTag, kPortraitTag, kAdditionTag}, {320, kNextStarTag, kNextPortraitTag, kNextAdditionTag}}) {
        eng::Ptr<eng::Sprite> star = getSprite(starTag, kEmptyFrame, static_cast<float>(x), 290);
        addChild(star, 10, starTag);
        eng::Ptr<eng::Sprite> portrait = eng::Sprite::create();
        portrait->setPosition(static_cast<float>(x), 290);
        addChild(portrait, 5, portraitTag);
        paneltext::add(this, "", kScale, paneltext::kMagenta, 100, labelTag)->setPosition(static_cast<float>(x + 20), 270);
    }

    eng::Ptr<ListApp> list = ListApp::create();
    list->setDelegate(delegate);
    list->setTable(380, 150, 20, 90, 380, 30, true, kListCode, false);
    addChild(list, 10, kListTag);
    // The raw pointer stays valid because the panel holds the list as its child. It has to be set
    // before buildRows, which does nothing while it is null.
    previewList = list.get();
    buildRows();

    eng::Ptr<ControlObject> cell = ControlObject::create();
    cell->setPro(1, kEmptyFrame, kEmptyFrame, this, [this](ControlObject* s) { menuTiemnangCallback(s); }, 60, 50);
    cell->setContentSize({75, 75});
    cell->setAnchor({0.5f, 0.5f});
    cell->setScale(kScale);
    cell->setDisabledImage(eng::Sprite::fromFrame(kEmptyFrame));
    cell->icon = eng::Sprite::create();
    // Half of the 75 by 75 content size, which centres the icon in the cell.
    cell->icon->setPosition(37.5f, 37.5f);
    cell->addChild(cell->icon, -5, 10);
    cell->value1 = 1;
    paneltext::add(cell, "", kScale, paneltext::kWhite, 10, kSoulNameTag);
    cell->label = paneltext::add(cell, "", 1, paneltext::kRed, 10, kSoulCountTag);
    // showSoul and menuUpgradeCallback reach the cell through this list, so the push has to come
    // before the first showSoul below.
    soulCells.push(cell);
    eng::Ptr<eng::Menu> cells = eng::Menu::create();
    cells->setPosition(0, 0);
    cells->addChild(cell);
    addChild(cells, 0, kSoulMenuTag);

    eng::Ptr<eng::MenuItem> button = eng::MenuItem::fromFrames("btsmall.png", "", "btsmall_dis.png",
                                                               [this](eng::Node* s) { menuUpgradeCallback(s); });
    button->setPosition(335, 50);
    paneltext::add(button, text(kButtonText), kScale, paneltext::kWhite, 20, 0)->setPosition(60, 33);
    upgradeButton = button.get();
    eng::Ptr<eng::Menu> buttons = eng::Menu::create();
    buttons->setPosition(0, 0);
    buttons->addChild(button);
    addChild(buttons, 5, kButtonMenuTag);

    showHero();
    showSoul();
}

void HeroUpgrade::updateHero(HeroObject* h) {
    if (!h || !hero) return;
    // Heroes are compared by hoid, not by pointer. On a match the panel keeps the record it
    // already holds and reads the new values from that one, not from h.
    if (h->hoid == hero->hoid) {
        updateherodis();
    } else {
        hero = h;
        buildRows();
    }
    showHero();
    showSoul();
}

void HeroUpgrade::setEnable(eng::Node*, bool on) {
    if (previewList) previewList->setEnable(on);
    // Switches the two menus rather than upgradeButton, whose own state showSoul derives from the
    // soul count.
    for (int tag : {kSoulMenuTag, kButtonMenuTag})
        if (auto* menu = dynamic_cast<eng::Menu*>(childByTag(tag))) menu->setEnabled(on);
}

AppObject* HeroUpgrade::openHeroUpgrade(int k, int textId, int v, int addition) {
    // A stat of 0 gets no row, so a row's position in the list says nothing about its stat;
    // updateherodis relies on the k stored in `value`.
    if (v == 0 || !previewList) return nullptr;
    eng::Ptr<AppObject> row = AppObject::create();
    row->setPro("mvlistinfo.png", 0, 0);
    row->value = k;
    row->amount = v;
    row->subValue = addition;
    paneltext::placeLeft(paneltext::add(row, std::to_string(v), kScale, paneltext::kGreen, kRowLabelZ, kValueTag), 10,
                         20);
    paneltext::add(row, text(textId), kScale, paneltext::kWhite, kRowLabelZ, kNameTag)->setPosition(190, 20);
    paneltext::placeRight(paneltext::add(row, rangeText(k, v), kScale, paneltext::kRed, kRowLabelZ, kRangeTag), 365,
                          20);
    previewList->items.push(row);
    return row.get();
}

void HeroUpgrade::buildRows() {
    if (!previewList) return;
    previewList->items.clear();
    // Stat k takes its name from text id 40 + k, so the eight stats use ids 41 to 48.
    for (int k = 1; k <= kStats; ++k) openHeroUpgrade(k, kFirstStatName + k, statOf(*hero, k), hero->addition);
    previewList->setPro(false);
}

// Refreshes the existing rows in place. It adds and drops none, so a stat that was 0 when the rows
// were built stays without one until buildRows runs again.
void HeroUpgrade::updateherodis() {
    if (!previewList || !hero) return;
    for (AppObject* row : previewList->items) {
        row->amount = statOf(*hero, row->value);
        row->subValue = hero->addition;
        if (auto* v = dynamic_cast<eng::Label*>(row->childByTag(kValueTag))) {
            v->setText(std::to_string(row->amount));
            // The new text may be wider, as when 99 becomes 102, so the label is aligned again;
            // the range below needs the same.
            paneltext::placeLeft(v, 10, 20);
        }
        if (auto* range = dynamic_cast<eng::Label*>(row->childByTag(kRangeTag))) {
            range->setText(rangeText(row->value, row->amount));
            paneltext::placeRight(range, 365, 20);
        }
    }
}

void HeroUpgrade::showHero() {
    const HeroObjectOpen* entry = player ? Catalogue::hero(*player, hero->id) : nullptr;
    // Star 0 names "mvitem0.png", the same empty frame the sprites were created with, so a missing
    // entry simply shows as blank.
    for (int tag : {kStarTag, kNextStarTag})
        if (auto* s = dynamic_cast<eng::Sprite*>(childByTag(tag))) s->setFrame(starFrame(entry ? entry->star : 0));
    // A hero whose catalogue id is unknown shows no portrait.
    if (entry)
        for (int tag : {kPortraitTag, kNextPortraitTag})
            if (auto* s = dynamic_cast<eng::Sprite*>(childByTag(tag)))
                s->setFrame("heroicon" + std::to_string(entry->id) + ".png");
    if (auto* l = dynamic_cast<eng::Label*>(childByTag(kAdditionTag))) l->setText(std::to_string(hero->addition));
    if (auto* l = dynamic_cast<eng::Label*>(childByTag(kNextAdditionTag)))
        l->setText(std::to_string(hero->addition + 1));
}

void HeroUpgrade::showSoul() {
    ControlObject* cell = soulCell();
    if (!cell) return;
    // A hero with catalogue id 12 has its soul at item id 72.
    const int soulId = hero->id + kSoulOffset;
    const ItemObjectOpen* entry = player ? Catalogue::item(*player, soulId) : nullptr;
    const ItemObject* owned = getItemById(soulId);
    cell->value2 = soulId;
    cell->value3 = owned ? owned->count : 0;
    // Without a catalogue entry the cell stays an empty frame; the shop is still one tap away.
    cell->setNormal(starFrame(entry ? entry->star : 0));
    if (entry) cell->setIcon("itemicon" + std::to_string(soulId) + ".png");
    cell->setEnabled(true);
    if (auto* name = dynamic_cast<eng::Label*>(cell->childByTag(kSoulNameTag))) {
        name->setText(entry ? entry->name : std::string());
        // Half the width plus 90 keeps the left edge at 90 whatever the text: a name 60 wide is
        // centred at 120 and spans 90 to 150.
        name->setPosition(name->contentSize().w / 2 + 90, 60);
    }
    cell->label->setText(paneltext::captioned(text(kCountCaption), cell->value3));
    cell->label->setPosition(cell->label->contentSize().w / 2 + 90, 30);
    cell->label->setColor(cell->value3 == 0 ? paneltext::kRed : paneltext::kGreen);
    if (upgradeButton) upgradeButton->setEnabled(cell->value3 > 0);
}

void HeroUpgrade::menuUpgradeCallback(eng::Node*) {
    ControlObject* cell = soulCell();
    ItemObject* soul = cell ? getItemById(cell->value2) : nullptr;
    // The count is checked again here rather than trusting the button's state. A soul found also
    // proves that player is set, since getItemById returns null without one, so the removal below
    // can use it.
    if (!hero || !soul || soul->count < 1) return;
    // The delegate may drop the panel while it handles the report at the end; this reference keeps
    // the object alive until the method returns.
    eng::Ptr<HeroUpgrade> keep(this);
    cell->value3 = --soul->count;
    // When the last soul goes, the lookup in showSoul finds nothing, so the count turns to a red 0
    // and the button is disabled. The soul pointer is not used after this.
    if (soul->count < 1) player->removeOwnedItem(soul);

    HeroObject& h = *hero;
    ++h.addition;
    // A stat at 0 or below does not grow, so an upgrade never gives the hero a stat it lacks.
    if (h.upc1 > 0) h.upc1 = grow(h.upc1, 3, 2);
    if (h.upc2 > 0) h.upc2 = grow(h.upc2, 3, 2);
    if (h.upc3 > 0) h.upc3 = grow(h.upc3, 10, 5);
    // Has to follow the growth, because the labels are rewritten from the hero's fields. The hoid
    // matches itself, so the rows are updated in place and not rebuilt.
    updateHero(hero);
    // Told only once the soul was spent, so the owner's power bonus and quest
    // follow a real upgrade.
    if (delegate) delegate->actionDelegate(kUpgradedCode, 0);
}

void HeroUpgrade::menuTiemnangCallback(ControlObject*) {
    if (delegate) delegate->actionDelegate(kShopCode, kShopSoulTab);
}

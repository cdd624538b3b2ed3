/*
 * Builds the ranking frame once with empty widgets, then refills those same widgets for each entry
 * shown. buildFrame creates the labels, the bar, nine cells and six slots; showEntry finds the
 * labels and the bar again by tag and the cells and slots through cells_ and slots_. A cell's or
 * slot's value fields carry its state: value2 is the hero or item id, with 0 for empty. The
 * delegate must be set before buildFrame, which already asks it for texts, and the player before
 * showEntry, which reads its catalogues.
 */
#include "ranking/RankView.h"

#include <cstdio>

#include "Constants/TextCap.h"
#include "engine/Action.h"
#include "engine/Armature.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "frame/control/GameplayDelegate.h"
#include "frame/control/InterfaceJNI.h"
#include "frame/records/PlayerClass.h"
#include "frame/widgets/ControlObject.h"
#include "frame/widgets/RuneClass.h"
#include "frame/widgets/ScreenChrome.h"

namespace {
constexpr float kPlusScale = 0.9f;  // an item's level: 14 px on a slot drawn at 0.8, pink on gold reads at that size

// The ranking's title, and the opponent view's own.
constexpr int kTextTitle = 27, kTextOpponentTitle = 173, kTextPower = 6;
constexpr eng::Vec2 kArmatureAt{200, 230};
constexpr eng::Rgb kMagenta{255, 190, 255}, kOrange{255, 176, 64};
constexpr int kExpMax = 100;
// Star 6, 5 and 4 items glow with these effects; lower stars do not.
const char* glowOf(int star) {
    switch (star) {
        case 6: return "ronglian0";
        case 5: return "ronglian1";
        case 4: return "ronglian2";
        default: return nullptr;
    }
}

// Null for a missing child as well as for a child of another type, so callers test the result and
// skip that label.
eng::Label* labelOf(eng::Node* node) { return dynamic_cast<eng::Label*>(node); }

}  // namespace

bool RankView::init() {
    if (!GameLayer::init()) return false;
    enabled = true;
    textBuffer.reserve(kTextCapacity);
    cells_.clear();
    slots_.clear();
    InterfaceJNI::removeAds();
    return true;
}

RankView::~RankView() {
    setKeypadEnabled(false);
    removeAllChildren(true);
    cells_.clear();
    slots_.clear();
    textBuffer.clear();
}

std::string RankView::text(int id) { return capText(delegate->getText(id), kTextCapacity); }

// `pattern` must hold exactly one %d. The result is cut to 69 characters, as snprintf keeps the
// last byte of the buffer for the terminator.
std::string RankView::formatted(const char* pattern, int n) const {
    char buffer[kTextCapacity];
    std::snprintf(buffer, sizeof buffer, pattern, n);
    return buffer;
}

// ---- frame -----------------------------------------------------------------------
void RankView::buildFrame(bool mirrored) {
    // Kept because showHero needs the direction later, long after the frame is built.
    mirrored_ = mirrored;
    ScreenChrome::addTitle(*this, text(mirrored ? kTextOpponentTitle : kTextTitle), 200);
    ScreenChrome::addBackdrop(*this, eng::kNoTag);
    closeMenu_ = ScreenChrome::addCloseMenu(*this, [this](eng::Node* s) { menuCloseCallback(s); });

    if (eng::Ptr<eng::Sprite> vip = getSprite(kVipTag, "herotype1.png", 120, 400)) addChild(vip, 600, kVipTag);
    eng::Ptr<eng::Label> name = eng::Label::create("");
    name->setScale(0.9f);
    name->setPosition(200, 405);
    addChild(name, 600, kNameTag);

    eng::Ptr<RuneClass> bar = RuneClass::create();
    bar->setPro(0, "mvexpct.png", "mvexp.png", "mvexpmask.png", 150, 13, 215, 175, 1);
    // A full bar of 100 out of 100 is only the starting look; showEntry replaces both numbers.
    bar->setMax(kExpMax);
    bar->setValue(kExpMax);
    addChild(bar, 500, kExpTag);

    eng::Ptr<eng::Label> level = eng::Label::create("");
    level->setScale(0.7f);
    level->setColor(kMagenta);
    level->setPosition(100, 180);
    addChild(level, 600, kLevelTag);
    eng::Ptr<eng::Label> power = eng::Label::create("");
    power->setScale(0.7f);
    power->setColor(kOrange);
    power->setPosition(200, 200);
    addChild(power, 600, kPowerTag);

    eng::Ptr<eng::Menu> cellMenu = eng::Menu::create();
    cellMenu->setPosition(0, 0);
    for (int i = 0; i < kCells; ++i) {
        // Cells are numbered down each column of three. For i = 4, column and row are both 1, so y
        // is 265 and x is 570, or 580 when mirrored. The two x formulas add up to 1150 for every
        // cell, which makes one grid the reflection of the other about x = 575.
        const int column = i / 3, row = i % 3;
        const int x = mirrored ? 430 + column * 100 + row * 50 : 720 - column * 100 - row * 50;
        const int y = 330 - row * 65;
        eng::Ptr<ControlObject> c = ControlObject::create();
        c->setPro(i + 1, "mvnpcstand.png", "mvnpcstand.png", nullptr, [](ControlObject*) {}, x, y);
        c->setContentSize({80, 120});
        c->setAnchor({0.5f, 0.2f});
        c->setEnabled(false);
        // value1 is the column 1..3 and value3 the cell number 1..9, both fixed from here on.
        // value2 is the hero standing here, and showEntry relies on 0 meaning that the cell has no
        // armature to remove.
        c->value1 = column + 1;
        c->value2 = 0;
        c->value3 = i + 1;
        cellMenu->addChild(c, 0, i + 1);
        cells_.push(c.get());
    }
    // Nearer cells (lower on the screen) stand in front.
    for (int i = 0; i < cells_.count(); ++i) cells_.atInt(i)->setLocalZ(static_cast<int>(1000 - cells_.atInt(i)->position().y));
    addChild(cellMenu, 100, kCellMenuTag);
    cellMenu_ = cellMenu.get();

    eng::Ptr<eng::Menu> slotMenu = eng::Menu::create();
    slotMenu->setPosition(0, 0);
    for (int k = 0; k < kSlots; ++k) {
        eng::Ptr<ControlObject> s = ControlObject::create();
        // Two columns of three slots, numbered left to right and then down: k = 3 lands at x 330,
        // y 300.
        s->setPro(k + 1, "mvitem0.png", "mvitem0.png", nullptr, [](ControlObject*) {}, (k % 2) * 270 + 60,
                  375 - (k / 2) * 75);
        s->setContentSize({75, 75});
        s->setAnchor({0.5f, 0.5f});
        s->setScale(0.8f);
        s->setDisabledImage(eng::Sprite::fromFrame("mvitem0.png"));
        s->setEnabled(true);
        // The slot's type number, which showItem uses to choose the picture of an empty slot.
        s->value1 = k + 1;
        s->value2 = 0;
        s->value3 = 0;
        s->icon = eng::Sprite::fromFrame("mvitemlock.png");
        s->icon->setPosition(37.5f, 37.5f);
        s->addChild(s->icon, -5);
        s->label = eng::Label::create("");
        s->label->setScale(kPlusScale);
        s->label->setColor(kMagenta);
        // Shifting by half the width makes a longer text grow to the left, away from the slot's
        // right edge. showItem repeats this after each change of text.
        s->label->setPosition(70 - s->label->contentSize().w / 2, 60);
        s->addChild(s->label, 10, kSlotLabelTag);
        slotMenu->addChild(s, 0, k + 1);
        slots_.push(s.get());
    }
    addChild(slotMenu, 100, kSlotMenuTag);
    slotMenu_ = slotMenu.get();
}

// The call goes through the virtual updateBegin, so a derived screen's override runs when the mask
// ends.
void RankView::startMask() { ScreenChrome::startMask(*this, [this] { updateBegin(); }); }

void RankView::updateBegin() { ScreenChrome::endMask(*this); }

void RankView::setEnable(bool on) {
    GameLayer::setEnable(on);
    // The menus are null until buildFrame has run, hence the test on each.
    for (eng::Menu* menu : {closeMenu_, cellMenu_, slotMenu_})
        if (menu) menu->setEnabled(on);
    if (on) InterfaceJNI::removeAds();
}

void RankView::onKeyReleased(int keyCode) {
    // The Back key has no sender, so every override of menuCloseCallback has to accept null.
    if (keyCode == static_cast<int>(eng::Key::Back)) menuCloseCallback(nullptr);
}

// Numbers start at 1 and the list at 0. A number such as 0, which can come from an entry, becomes
// index -1, and callers check the result for null.
ControlObject* RankView::cell(int number) const { return cells_.atInt(number - 1); }
ControlObject* RankView::slot(int number) const { return slots_.atInt(number - 1); }

HeroObjectOpen* RankView::getHeroById(int id) const {
    for (size_t i = 0; i < player->heroCatalogue.size(); ++i)
        if (player->heroCatalogue.at(i)->id == id) return player->heroCatalogue.at(i);
    return nullptr;
}

ItemObjectOpen* RankView::getItemById(int id) const {
    for (size_t i = 0; i < player->itemCatalogue.size(); ++i)
        if (player->itemCatalogue.at(i)->id == id) return player->itemCatalogue.at(i);
    return nullptr;
}

// ---- detail panel ------------------------------------------------------------------
void RankView::showEntry(const RankObject& entry) {
    // Without this a second entry would stack its class armature on the first. The cells and slots
    // use the same tag for their own children, and each of them is cleared separately below.
    removeChildByTag(kArmatureTag, true);
    // Types start at 1, so type 1 reads index 0. A type without a character leaves the place empty
    // while the rest of the panel is still filled.
    if (DataObject* character = player->characters.atInt(entry.type - 1)) {
        eng::Ptr<eng::Armature> look = eng::Armature::create(character->role);
        look->setPosition(kArmatureAt);
        addChild(look, 10, kArmatureTag);
        look->play("attack1");
        look->setMovementHandler(&GameLayer::onMovementEvent);
    }
    // Added without a tag, unlike the class armature, so the removal by tag at the top of the next
    // call does not touch it.
    eng::Ptr<eng::Armature> flash = eng::Armature::create("ui_dachenggong");
    flash->setPosition(kArmatureAt);
    flash->setAnchor({0.5f, 0.1f});
    addChild(flash, 10);
    flash->playIndex(0);
    flash->setMovementHandler(&GameLayer::onMovementEvent33);

    if (auto* vip = dynamic_cast<eng::Sprite*>(childByTag(kVipTag))) vip->setFrame(formatted("vip%d.png", entry.vip));
    if (eng::Label* name = labelOf(childByTag(kNameTag))) {
        name->setText(capText(entry.name, kTextCapacity));
        // Half the width is added so that the text starts near x 145 whatever its length: a width
        // of 110 puts the label at 200.
        name->setPosition(name->contentSize().w / 2 + 145, name->position().y);
    }
    if (auto* bar = dynamic_cast<RuneClass*>(childByTag(kExpTag))) {
        // The bar's range depends on the level, so it has to change together with the value; the
        // old maximum would show the wrong share.
        bar->setMax(delegate->getExp(entry.lv));
        bar->setValue(entry.exp);
    }
    if (eng::Label* level = labelOf(childByTag(kLevelTag))) {
        level->setText(formatted("Lv.%d", entry.lv));
        level->setPosition(140 - level->contentSize().w / 2, level->position().y);
    }
    if (eng::Label* power = labelOf(childByTag(kPowerTag)))
        power->setText(capText(text(kTextPower) + ": " + std::to_string(entry.lc), kTextCapacity));

    // Empties the grid before the new team is placed. showHero removes nothing itself, so a hero
    // put on an occupied cell without this pass would be drawn over the old one.
    for (int i = 0; i < cells_.count(); ++i) {
        ControlObject* c = cells_.atInt(i);
        if (c->value2 == 0) continue;
        c->setEnabled(false);
        c->value2 = 0;
        c->removeChildByTag(kArmatureTag, true);
    }
    // The two arrays are read in pairs: hero k stands in the cell given at the same index.
    const int heroes[5] = {entry.ho1, entry.ho2, entry.ho3, entry.ho4, entry.ho5};
    const int at[5] = {entry.host1, entry.host2, entry.host3, entry.host4, entry.host5};
    for (int k = 0; k < 5; ++k) showHero(heroes[k], at[k]);
    const int items[kSlots] = {entry.it1, entry.it2, entry.it3, entry.it4, entry.it5, entry.it6};
    const int plus[kSlots] = {entry.itad1, entry.itad2, entry.itad3, entry.itad4, entry.itad5, entry.itad6};
    for (int k = 0; k < kSlots; ++k) showItem(items[k], plus[k], k + 1);
}

void RankView::showHero(int heroId, int cellNumber) {
    if (heroId == 0) return;
    HeroObjectOpen* hero = getHeroById(heroId);
    ControlObject* c = cell(cellNumber);
    // Both lookups must succeed before value2 is written, so that a non-zero value2 stands for a
    // cell that was really filled.
    if (!hero || !c) return;
    c->value2 = heroId;
    eng::Ptr<eng::Armature> look = eng::Armature::create(hero->aname);
    look->setPosition(40, 22);
    // Hero ids above getCountHero() are drawn at full size, the others at 0.6.
    const float scale = heroId > delegate->getCountHero() ? 1.0f : 0.6f;
    // A negative horizontal scale flips the armature to face left or right without changing its
    // height.
    look->setScale(mirrored_ ? -scale : scale, scale);
    c->addChild(look, 10, kArmatureTag);
    look->playIndex(0);
    look->setMovementHandler(&GameLayer::onMovementEvent);
    c->setEnabled(true);
}

void RankView::showItem(int itemId, int plus, int slotNumber) {
    ControlObject* s = slot(slotNumber);
    if (!s) return;
    // Stored as given in the entry, before the lookup, so value2 can hold an id even where the
    // empty look is shown.
    s->value2 = itemId;
    s->value3 = plus;
    // The old glow goes first in every case; otherwise it would remain on a slot that becomes
    // empty or gets an item of a lower star. This also lets the method be called again for a
    // filled slot.
    s->removeChildByTag(kArmatureTag, true);
    ItemObjectOpen* item = itemId != 0 ? getItemById(itemId) : nullptr;
    if (!item) {
        s->setIcon(formatted("itemtype%d.png", s->value1));
        s->setNormal("mvitem0.png");
        if (s->label) s->label->setText("");
        s->setEnabled(false);
    } else {
        // A plus of 0 shows no text at all instead of "+0".
        if (s->label) s->label->setText(plus >= 1 ? formatted("+%d", plus) : "");
        s->setIcon(formatted("itemicon%d.png", item->id));
        s->setNormal(formatted("mvitem%d.png", item->star));
        s->setEnabled(true);
        if (const char* glow = glowOf(item->star)) {
            eng::Ptr<eng::Armature> effect = eng::Armature::create(glow);
            effect->setScale(0.9f);
            effect->setPosition(36, 36);
            s->addChild(effect, 50, kArmatureTag);
            effect->playIndex(0);
            effect->setMovementHandler(&GameLayer::onMovementEvent);
        }
    }
    // The width has changed with the text, so the label is placed anew; its height on the slot
    // stays as buildFrame set it.
    if (s->label) s->label->setPosition(70 - s->label->contentSize().w / 2, s->label->position().y);
}

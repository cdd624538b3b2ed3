/*
 * Shows a hero's type and stats and turns presses on four buttons into spent points that raise
 * those stats. setHero builds the children; from then on updateHero refreshes them, and
 * menuTiemnangCallback changes the hero itself. The hero is the source of the numbers: rows and
 * buttons hold copies in `amount` and `value3`, which must be brought up to date after a change.
 * showPoints needs current counts, because it adds up the buttons' copies to decide whether they
 * may still be pressed.
 */
#include "heroes/panels/HeroInfo.h"

#include "engine/Stage.h"
#include "frame/control/ActionDelegate.h"
#include "frame/records/Catalogue.h"
#include "frame/records/HeroObject.h"
#include "frame/records/HeroObjectOpen.h"
#include "frame/records/PlayerClass.h"
#include "heroes/PanelText.h"
#include "heroes/StatBlock.h"

namespace {
constexpr int kPointsCaption = 7;
constexpr int kFirstStatName = 40;  // stat k is named by text 40 + k
constexpr int kFirstTypeText = 50;  // type t is named by text 50 + t
constexpr float kScale = 0.8f;
constexpr float kTypeIconScale = 0.6f;  // as in the roster's left panel: clear of the first stat row
constexpr int kTextZ = 100;
constexpr int kRowLabelZ = 600;
constexpr const char* kButtonFrame = "bttiemnang.png";
constexpr const char* kButtonOffFrame = "bttiemnang_dis.png";

// Returns a reference, so that ++ on the result in menuTiemnangCallback writes the hero's own
// count. A kind outside 1..3 falls to km4.
int& spent(HeroObject& h, int kind) {
    switch (kind) {
        case 1: return h.km1;
        case 2: return h.km2;
        case 3: return h.km3;
        default: return h.km4;
    }
}

// int(float(v + add) + spread * r), truncated toward zero, in single precision.
int grow(int v, int add, float spread, float r) {
    // The fraction is dropped: v 100, add 5, spread 5 and r 0.5 give 107.5, so the result is 107.
    return static_cast<int>(static_cast<float>(v + add) + spread * r);
}
}  // namespace

eng::Ptr<HeroInfo> HeroInfo::create() { return eng::createNode<HeroInfo>(); }

bool HeroInfo::init() { return eng::Sprite::init(); }

// Meant for one call per panel, as it adds children and pushes buttons without removing earlier
// ones. After a null hero on a new panel, updateHero and setEnable find nothing to change.
void HeroInfo::setHero(HeroObject* h) {
    hero = h;
    if (!hero) return;
    eng::Ptr<eng::Sprite> typeIcon = eng::Sprite::create();
    typeIcon->setPosition(60, 305);
    typeIcon->setScale(kTypeIconScale);
    addChild(typeIcon, kTextZ, kTypeIconTag);
    eng::Ptr<eng::Label> typeText = eng::Label::create("", eng::Label::kDefaultFont, 380);
    typeText->setScale(kScale);
    typeText->setColor(paneltext::kMagenta);
    addChild(typeText, kTextZ, kTypeTextTag);
    showType();

    eng::Ptr<ListApp> list = ListApp::create();
    list->setDelegate(delegate);
    list->setTable(380, 157, 20, 117, 380, 30, true, kListCode, true);
    addChild(list, 10, kListTag);
    // Set before buildRows, which returns at once while statList is null.
    statList = list.get();
    buildRows();

    eng::Ptr<eng::Menu> menu = eng::Menu::create();
    menu->setPosition(0, 0);
    for (int k = 1; k <= kKinds; ++k) {
        eng::Ptr<ControlObject> b = ControlObject::create();
        b->setPro(k, kButtonFrame, kButtonFrame, this, [this](ControlObject* s) { menuTiemnangCallback(s); },
                  85 + 91 * (k - 1), 35);
        b->setContentSize({75, 75});
        b->setAnchor({0.5f, 0.5f});
        b->setDisabledImage(eng::Sprite::fromFrame(kButtonOffFrame));
        b->value1 = b->value2 = k;
        b->icon = getSprite(0, "tiemnangicon" + std::to_string(k) + ".png", -5, 33);
        b->addChild(b->icon, -5, 0);
        b->label = paneltext::add(b, "", 0.7f, paneltext::kWhite, 10, 1);
        b->label->setPosition(27.5f, 20);
        // Pushed in order of kind, since button(kind) reads position kind - 1.
        buttons.push(b);
        menu->addChild(b);
    }
    addChild(menu, 0, kButtonMenuTag);

    eng::Ptr<eng::Label> points = eng::Label::create("");
    points->setScale(kScale);
    points->setColor(paneltext::kMagenta);
    addChild(points, kTextZ, kPointsTag);
    showPoints(true);
}

void HeroInfo::updateHero(HeroObject* h) {
    if (!h || !hero) return;
    // Rows exist just for the stats that were not 0 when they were built, so another hero, who may
    // have a different set, needs new rows.
    if (h->hoid == hero->hoid) {
        updateherodis();
    } else {
        hero = h;
        buildRows();
    }
    showType();
    showPoints(true);
}

void HeroInfo::setEnable(eng::Node*, bool on) {
    if (statList) statList->setEnable(on);
    // Switches the menu as a whole; the state of each button, which showPoints sets by the points
    // left, is not touched here.
    if (auto* menu = dynamic_cast<eng::Menu*>(childByTag(kButtonMenuTag))) menu->setEnabled(on);
}

eng::Ptr<AppObject> HeroInfo::statRow(ActionDelegate* texts, int k, int textId, int value) {
    if (value == 0) return nullptr;
    eng::Ptr<AppObject> row = AppObject::create();
    row->setPro("mvlistinfo.png", 0, 0);
    row->value = k;
    row->amount = value;
    eng::Label* name =
        paneltext::add(row, texts ? texts->getText(textId) : std::string(), kScale, paneltext::kWhite, kRowLabelZ,
                       kStatNameTag);
    paneltext::placeLeft(name, 10, 20);
    eng::Label* number = paneltext::add(row, std::to_string(value), kScale, paneltext::kOrange, kRowLabelZ,
                                        kStatValueTag);
    paneltext::placeRight(number, 365, 20);
    return row;
}

AppObject* HeroInfo::openHeroInfo(int k, int textId, int value) {
    eng::Ptr<AppObject> row = statRow(delegate, k, textId, value);
    if (row && statList) statList->items.push(row);
    return row.get();
}

void HeroInfo::buildRows() {
    if (!statList) return;
    statList->items.clear();
    // Stats of 0 are skipped, so a row's position is not its stat number: with stats 1 and 3 alone
    // present, the second row has `value` 3. updateherodis therefore goes by `value`.
    for (int k = 1; k <= kStats; ++k) openHeroInfo(k, kFirstStatName + k, statOf(*hero, k));
    statList->setPro(false);
}

void HeroInfo::updateherodis() {
    if (!statList || !hero) return;
    for (AppObject* row : statList->items) {
        row->amount = statOf(*hero, row->value);
        if (auto* number = dynamic_cast<eng::Label*>(row->childByTag(kStatValueTag))) {
            number->setText(std::to_string(row->amount));
            // New digits can change the label's width, so it is placed again to keep its right
            // edge at 365.
            paneltext::placeRight(number, 365, 20);
        }
    }
}

void HeroInfo::showType() {
    const HeroObjectOpen* entry = player ? Catalogue::hero(*player, hero->id) : nullptr;
    auto* icon = dynamic_cast<eng::Sprite*>(childByTag(kTypeIconTag));
    auto* label = dynamic_cast<eng::Label*>(childByTag(kTypeTextTag));
    if (!icon || !label) return;
    // A hero whose catalogue id is unknown shows no type.
    if (entry) icon->setFrame("herotype" + std::to_string(entry->type) + ".png");
    label->setText(entry ? text(kFirstTypeText + entry->type) : std::string());
    const eng::Size s = label->contentSize();
    // Depends on the size of the text just set, so it has to follow setText.
    label->setPosition(s.w / 2 + 65, 345 - s.h / 2);
}

// Counts from the hero, not from the buttons: level 10 with 3, 2, 0 and 1 points spent leaves 4.
int HeroInfo::pointsLeft() const {
    if (!hero) return 0;
    return hero->lv - (hero->km1 + hero->km2 + hero->km3 + hero->km4);
}

eng::Label* HeroInfo::pointsLabel() const { return dynamic_cast<eng::Label*>(childByTag(kPointsTag)); }

void HeroInfo::showPoints(bool refreshCounts) {
    int sum = 0;
    for (ControlObject* b : buttons) {
        if (refreshCounts) {
            b->value3 = spent(*hero, b->value1);
            b->label->setText(std::to_string(b->value3));
            b->setEnabled(true);
        }
        sum += b->value3;
    }
    if (eng::Label* points = pointsLabel()) {
        points->setText(paneltext::captioned(text(kPointsCaption), hero->lv - sum));
        points->setPosition(points->contentSize().w * kScale / 2 + 20, 97);
    }
    // Must follow the loop above, which enables every button when it refreshes. After a press
    // refreshCounts is false, so buttons can be switched off here but not on again.
    if (sum >= hero->lv)
        for (ControlObject* b : buttons) b->setEnabled(false);
}

// The points left are not checked here: the limit is kept by showPoints disabling the buttons, so
// a direct caller has to look at pointsLeft first.
void HeroInfo::menuTiemnangCallback(ControlObject* b) {
    if (!hero) return;
    // Holds a reference until the method returns, because the delegate called at the end may let
    // go of the panel.
    eng::Ptr<HeroInfo> keep(this);
    const float r = eng::random().next01();
    // The button's copy and the hero's count rise together; showPoints(false) below sums the
    // copies without reading the hero again.
    ++b->value3;
    b->label->setText(std::to_string(b->value3));
    HeroObject& h = *hero;
    const int kind = b->value1;
    const int now = ++spent(h, kind);
    switch (kind) {
        case 1:
        case 2: {
            int& attack = statOf(h, kind);
            // Presses 1, 4, 7 and so on of this kind add 1. A hero whose stat is 0 does not gain
            // it this way, which matches its missing row.
            if (attack > 0 && now % 3 == 1) attack += 1;
            h.upc3 = grow(h.upc3, 2, 2, r);
            break;
        }
        case 3:
            h.upc3 = grow(h.upc3, 5, 5, r);
            break;
        default:
            // Odd presses count: the first and third raise both values, the second and fourth
            // neither. The random number is not used for this kind.
            if (now % 2 == 1) {
                h.upc4 += 1;
                h.upc5 += 1;
            }
            break;
    }
    updateherodis();
    showPoints(false);
    // Told once the point is spent: the owner's power bonus and its save then
    // hold the spent point too, so the files never keep the one without the other.
    if (delegate) delegate->actionDelegate(kSpentCode, 0);
}

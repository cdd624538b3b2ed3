/*
 * Fills the ranking screen's list and opens the details of a tapped entry. setPlayer starts it
 * all: it stores the player, builds the frame and creates the list, and updateAppItem then turns
 * the player's rankEntries into cells. A cell and its entry share one index, counted from 0, and
 * actionDelegate uses such an index to find the entry again. The order of rankEntries is therefore
 * the order of places shown.
 */
#include "frame/control/Models.h"
#include "ranking/openrank.h"

#include <algorithm>

#include "Constants/TextCap.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "frame/control/GameplayDelegate.h"
#include "frame/records/PlayerClass.h"
#include "frame/widgets/AppObject.h"
#include "frame/widgets/ListApp.h"

namespace {

constexpr int kTextNameless = 1;
constexpr std::size_t kShortName = 3;  // a name of at most this many bytes shows text 1 in the list
constexpr int kOwnEntry = -1;
constexpr int kOwnBadges = 3;  // places 1..3 have badges of their own
constexpr eng::Rgb kOwnName{255, 160, 150}, kOtherName{255, 200, 0}, kMagenta{255, 190, 255};
constexpr float kNameScale = 0.8f;
constexpr float kNameLeft = 44;     // a card's name starts right of the 40-pixel place badge
constexpr float kCardRight = 146;   // and ends inside the 150-pixel card
constexpr float kPlatePadding = 10;  // pixels of plate beside the name, both sides together
constexpr int kNamePlateZ = 16;     // over the cup, under the place badge

}  // namespace

eng::Ptr<openrank> openrank::create() { return eng::createNode<openrank>(); }

openrank::~openrank() { eng::logf("remove openrank game"); }

// The player is stored first because addAppItem reads its rankEntries before this method returns.
void openrank::setPlayer(PlayerClass* p) {
    player = p;
    buildFrame(false);
    addAppItem();
    startMask();
}

void openrank::addAppItem() {
    eng::Ptr<ListApp> list = ListApp::create();
    list->setDelegate(this);
    list->setTable(760, 144, 20, 15, 155, 144, false, kListCode, false);
    // The list joins the tree before the local Ptr ends; list_ is a plain pointer that does not
    // keep it alive.
    addChild(list, 10, kListTag);
    list_ = list.get();
    updateAppItem();
}

// Rebuilds all cells from scratch, so it can run again after the ranking changes, but not before
// addAppItem has set list_.
void openrank::updateAppItem() {
    list_->items.clear();
    for (int i = 0; i < player->rankEntries.count(); ++i) openHeroInfo(i, player->rankEntries.atInt(i));
    list_->setPro(true);
}

// Appends the cell at the end of the list, so calls must come in rising index order on a cleared
// list for cell and entry to match.
void openrank::openHeroInfo(int index, RankObject* entry) {
    eng::Ptr<AppObject> cell = AppObject::create();
    cell->setPro("mvshop1.png", 0, 0);
    cell->setAnchor({0, 0});
    cell->value = index;

    // Class icons are numbered after the heroes: with 40 heroes, type 2 takes heroicon42.png.
    cell->icon = eng::Sprite::fromFrame(formatted("heroicon%d.png", delegate->getCountHero() + entry->type));
    cell->icon->setPosition(80, 75);
    cell->addChild(cell->icon);

    const std::string shownName = entry->name.size() > kShortName ? entry->name : text(kTextNameless);
    eng::Ptr<eng::Label> name = eng::Label::create(capText(shownName, kTextCapacity));
    name->setScale(kNameScale);
    name->setColor(entry->id == kOwnEntry ? kOwnName : kOtherName);
    // The name stands on a plate of its own right of the place badge, over
    // the cup, which would otherwise show through it.
    const float nameW = kNameScale * name->contentSize().w;
    // The name is centred on nameX and starts at 44 while it fits. A width of 60 gives min(74,
    // 116) = 74 and spans 44 to 104; a width of 120 gives min(104, 86) = 86 and spans 26 to 146,
    // so a long name grows left over the badge and not out of the card.
    const float nameX = std::min(kNameLeft + nameW / 2, kCardRight - nameW / 2);
    name->setPosition(nameX, 25);
    cell->addChild(name, 600, kCellNameTag);
    if (eng::Ptr<eng::Sprite> plate = eng::Sprite::fromFrame("mvnamechar.png")) {
        plate->setScaleX((nameW + kPlatePadding) / plate->contentSize().w);
        plate->setPosition(nameX, 25);
        cell->addChild(plate, kNamePlateZ);
    }

    eng::Ptr<eng::Label> level = eng::Label::create(formatted("Lv.%d", entry->lv));
    level->setScale(0.8f);
    level->setColor(kMagenta);
    // Keeps the right edge at 140 for any level: a label 50 wide is 40 after scaling, so its
    // centre goes to 120.
    level->setPosition(140 - 0.8f * level->contentSize().w / 2, 125);
    cell->addChild(level, 600, kCellLevelTag);

    std::string iconName;
    if (index < kOwnBadges) {
        if (eng::Ptr<eng::Sprite> badge = eng::Sprite::fromFrame(formatted("rankchar%d.png", index + 1))) {
            badge->setPosition(20, 20);
            cell->addChild(badge, 17);
        }
        iconName = formatted("rankicon%d.png", index + 1);
    } else {
        if (eng::Ptr<eng::Sprite> badge = eng::Sprite::fromFrame("rankchar4.png")) {
            badge->setPosition(20, 20);
            cell->addChild(badge, 17);
        }
        // Places from the fourth on share one badge picture, so the number is written out: index 3
        // shows 4.
        eng::Ptr<eng::Label> place = eng::Label::create(std::to_string(index + 1));
        place->setScale(0.8f);
        place->setPosition(30, 127);
        cell->addChild(place, 600);
        iconName = "rankicon4.png";
    }
    if (eng::Ptr<eng::Sprite> icon = eng::Sprite::fromFrame(iconName)) {
        icon->setPosition(120, 30);
        cell->addChild(icon);
    }
    list_->items.push(cell.get());
}

// `code` is only logged; `value` alone picks the entry. The click sounds after the entry is found,
// so an ignored tap stays silent.
void openrank::actionDelegate(int code, int value) {
    eng::logf("action %d=%d", code, value);
    if (!enabled) return;
    RankObject* entry = player->rankEntries.atInt(value);
    if (!entry) return;
    delegate->openSound("sound/click.ogg");
    openRankInfo(entry);
}

// shown_ does not own the entry and is valid only as long as the ranking keeps it.
void openrank::openRankInfo(RankObject* entry) {
    shown_ = entry;
    showEntry(*entry);
}

void openrank::menuCloseCallback(eng::Node*) { leaveTo(models::kCity, models::kRanking); }

std::string openrank::getText(int id) { return delegate->getText(id); }

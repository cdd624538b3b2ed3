/*
 * Shows one opponent and, on a fight, turns it into the enemy team. setPlayer must come first, as
 * it builds the frame and the button; openChar then finds the opponent in the ranking or rolls
 * one, and openheroInfo records it in shown_ and draws it. menuFightCallback reads shown_ alone,
 * writes the target and the foes into the player, and swaps this screen for the team screen. The
 * player object is thus the channel between the screens on both sides.
 */
#include "frame/control/Models.h"
#include "ranking/openhero.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "Constants/TextCap.h"
#include "engine/Armature.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "frame/control/GameplayDelegate.h"
#include "frame/records/Catalogue.h"
#include "frame/records/PlayerClass.h"
#include "ranking/RankClass.h"

namespace {

constexpr int kTextLevel = 5, kTextFight = 35, kTextPlace = 115;
constexpr int kFoes = 5;
// Places 1 to 3 have a badge picture and colours of their own; all later places share one set.
constexpr int kOwnBadges = 3;
constexpr eng::Rgb kFightRed{255, 235, 150}, kLevelGold{255, 180, 0};
constexpr eng::Rgb kTopNumber{255, 190, 255}, kTopTitle{255, 190, 255};
constexpr eng::Rgb kOtherNumber{0, 255, 255}, kOtherTitle{0, 246, 255};
constexpr eng::Vec2 kBadgeAt{275, 35};
constexpr int kOverBadgeZ = 6;

float draw() { return eng::random().next01(); }

// Levels and stats come from the ranking file: keep them inside the int range.
int clampInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

// A stat of a foe by the level band of its opponent: attack, hit points or defence.
enum class Stat { Attack, Hp, Defence };

// int(f), truncating, kept inside the int range.
int truncFloat(float f) {
    // Converting a float outside the int range is undefined in C++, so the limits are tested
    // before the cast. 2147483648 is used because a float can hold it exactly, which is not true
    // of INT_MAX.
    if (f >= 2147483648.0f) return INT_MAX;
    if (f <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(f);
}

// Combines the catalogue stat `o` with a bonus that grows with level. The bands are tested in
// rising order and the first match wins, so their order matters. For o = 100 and hit points, level
// 8 gives 100 / 2 + 15 * 8 = 170 and level 30 gives 100 + 50 * 30 = 1600. The sums run in 64 bits
// so that a huge level is clamped at the end instead of overflowing on the way.
int banded(int o, int L, Stat stat) {
    const int64_t v = o, l = L;
    auto pick = [stat](int64_t a, int64_t h, int64_t d) { return stat == Stat::Attack ? a : stat == Stat::Hp ? h : d; };
    if (L <= 4) return clampInt(v / 3 + pick(l, 15 * l, l));
    if (L <= 9) return clampInt(v / 2 + pick(l, 15 * l, l));
    if (L <= 16) {
        // This band divides by 1.5, so it works in float and truncates once at the end: attack 100
        // at level 12 is 66.67 + 36, giving 102.
        const float f = static_cast<float>(o) / 1.5f + static_cast<float>(pick(3 * l, 30 * l, 2 * l));
        return truncFloat(f);
    }
    if (L <= 22) return clampInt(v + pick(5 * l, 30 * l, 3 * l));
    if (L <= 28) return clampInt(v + pick(7 * l, 40 * l, 4 * l));
    if (L <= 34) return clampInt(v + pick(8 * l, 50 * l, 5 * l));
    if (L <= 39) return clampInt(v + pick(10 * l, 60 * l, 6 * l));
    if (L <= 49) return clampInt(v + pick(13 * l, 70 * l, 7 * l));
    return clampInt(v + pick(15 * l, 100 * l, 7 * l));
}

// Truncates after multiplying: 102 by 1.2 gives 122.
int scaled(int value, float factor) { return truncFloat(static_cast<float>(value) * factor); }

}  // namespace

eng::Ptr<openhero> openhero::create() { return eng::createNode<openhero>(); }

openhero::~openhero() { eng::logf("remove openhero game"); }

void openhero::setPlayer(PlayerClass* p) {
    player = p;
    // Has to precede the button, which is added to closeMenu_; that pointer is null until the
    // frame is built.
    buildFrame(true);
    eng::Ptr<eng::MenuItem> fight =
        eng::MenuItem::fromFrames("btnormal.png", "", "btnormal_dis.png", [this](eng::Node* s) { menuFightCallback(s); });
    fight->setPosition(700, 60);
    fight->setScaleY(1.2f);
    eng::Ptr<eng::Label> caption = eng::Label::create(text(kTextFight));
    caption->setColor(kFightRed);
    caption->setPosition(75, 38);
    fight->addChild(caption, 10, kFightLabelTag);
    // As a child of the close menu, the button needs no handling of its own in setEnable.
    closeMenu_->addChild(fight);
    fight_ = fight.get();
    startMask();
}

// ---- the opponent --------------------------------------------------------------------
void openhero::openChar(int id) {
    for (int i = 0; i < player->rankEntries.count(); ++i) {
        RankObject* entry = player->rankEntries.atInt(i);
        if (entry->id == id) {
            // The list is in ranking order, so the index plus one is the place.
            openheroInfo(entry, i + 1);
            return;
        }
    }
    RankClass rank;
    rank.setDelegate(this);
    rank.setPlayer(player);
    // The rolled entry is not in rankEntries, so rolled_ keeps it alive while shown_ points to it.
    rolled_ = RankObject::create();
    // Here battleMode carries the opponent's class and battleTargetLevel its level.
    // menuFightCallback overwrites both, so the roll has to happen before the fight is started.
    rank.getNewRank(rolled_.get(), id, player->battleTargetLevel, player->battleMode);
    // Place 0 stands for an opponent outside the ranking; addPlaceBar then leaves number and title
    // empty and greys the badge.
    openheroInfo(rolled_.get(), 0);
}

void openhero::openheroInfo(RankObject* entry, int place) {
    if (!entry) return;
    shown_ = entry;
    place_ = place;
    addPlaceBar(*entry, place);
    showEntry(*entry);
}

void openhero::addPlaceBar(const RankObject& entry, int place) {
    // The bar is rebuilt for each opponent; removing it takes its icon, labels and badge along.
    if (placeBar_) removeChild(placeBar_, true);
    eng::Ptr<eng::Sprite> bar = eng::Sprite::fromFrame("mvlist.png");
    bar->setContentSize({308, 70});
    bar->setPosition(400, 80);
    addChild(bar, 5);
    placeBar_ = bar.get();

    if (eng::Ptr<eng::Sprite> icon =
            getSprite(kBarIconTag, formatted("heroicon%d.png", delegate->getCountHero() + entry.type), 35, 35)) {
        icon->setScale(0.7f);
        bar->addChild(icon, 5, kBarIconTag);
    }
    eng::Ptr<eng::Label> name = eng::Label::create(capText(entry.name, kTextCapacity));
    // A little under the bar's top edge: a line of text at 60 would cross it.
    name->setPosition(name->contentSize().w / 2 + 75, 56);
    bar->addChild(name, 5, kBarIconTag);
    eng::Ptr<eng::Label> level = eng::Label::create(capText(text(kTextLevel) + ": " + std::to_string(entry.lv), kTextCapacity));
    level->setColor(kLevelGold);
    level->setPosition(level->contentSize().w / 2 + 75, 30);
    bar->addChild(level, 5, kBarTextTag);

    const bool ranked = place > 0;
    eng::Ptr<eng::Label> number = eng::Label::create(ranked ? std::to_string(place) : "");
    number->setScale(0.8f);
    number->setPosition(275, 30);
    eng::Ptr<eng::Label> title = eng::Label::create(ranked ? text(kTextPlace) : "");
    title->setScale(0.8f);
    title->setPosition(275, 50);
    if (ranked) {
        number->setColor(place <= kOwnBadges ? kTopNumber : kOtherNumber);
        title->setColor(place <= kOwnBadges ? kTopTitle : kOtherTitle);
    }
    // Over the badge and its shine, which share their place.
    bar->addChild(number, kOverBadgeZ, kBarTextTag);
    bar->addChild(title, kOverBadgeZ, kBarTextTag);

    if (ranked) {
        eng::Ptr<eng::Armature> shine = eng::Armature::create("ui_qianghua");
        shine->setPosition(kBadgeAt);
        bar->addChild(shine, 5);
        shine->playIndex(0);
        shine->setMovementHandler(&GameLayer::onMovementEvent);
    }
    // Place 2 gives rankicon2.png, place 7 gives rankicon4.png and place 0 gives
    // rankicon4_dis.png.
    const std::string badgeFrame =
        !ranked ? "rankicon4_dis.png" : place <= kOwnBadges ? formatted("rankicon%d.png", place) : "rankicon4.png";
    if (eng::Ptr<eng::Sprite> badge = getSprite(kBarIconTag, badgeFrame, kBadgeAt.x, kBadgeAt.y))
        bar->addChild(badge, 5, kBarIconTag);
}

// ---- the challenge ---------------------------------------------------------------------
void openhero::menuFightCallback(eng::Node*) {
    // setEnable(false) below clears the flag, so a second tap during the change of screens stops
    // here and does not build the team twice.
    if (!enabled || !shown_) return;
    eng::logf("-----1------");
    setEnable(false);
    eng::logf("-----2------");
    eng::logf("-----2------%d", shown_->id);

    player->battleTargetId = shown_->id;
    player->battleTargetLevel = shown_->lv;
    player->battleMode = kModeOpponent;
    player->battleMapIndex = 1;

    // Foes of an earlier fight would otherwise stay in the list beside the new ones.
    player->enemyTeam.clear();
    const int heroes[kFoes] = {shown_->ho1, shown_->ho2, shown_->ho3, shown_->ho4, shown_->ho5};
    const int cells[kFoes] = {shown_->host1, shown_->host2, shown_->host3, shown_->host4, shown_->host5};
    // The first hero is the leader. Empty places and unknown heroes return null and are skipped,
    // so the team can have fewer than five foes.
    for (int k = 0; k < kFoes; ++k)
        if (eng::Ptr<MonterObject> foe = getMonterInfo(heroes[k], shown_->lv, cells[k], k == 0))
            player->enemyTeam.push(foe.get());

    // The enemy team and target must be complete before the team screen is added. Removing this
    // screen comes last, and no member should be used after it.
    delegate->addModel(models::kTeam, 0);
    delegate->removeModel(models::kOpponent);
}

eng::Ptr<MonterObject> openhero::getMonterInfo(int heroId, int level, int cell, bool leader) {
    if (heroId == 0) return nullptr;
    HeroObjectOpen* o = Catalogue::hero(*player, heroId);
    if (!o) return nullptr;
    eng::Ptr<MonterObject> foe = MonterObject::create();
    foe->typeId = heroId;
    // Adds a random part and truncates: level 10 with a draw of 0.5 gives 11. The stats below are
    // computed from `level`, not from this rolled value, so foes of one hero differ in shown level
    // but not in banded stats.
    foe->lv = clampInt(static_cast<int64_t>(static_cast<double>(level) + 3.0 * draw()));
    foe->wait = 1;
    foe->unitKind = cell;
    foe->marked = leader;

    // A hero without one of the two attacks must not gain it through the level bonus, so banded is
    // skipped when the catalogue value is not positive.
    if (o->upc1 > 0) foe->upc1 = banded(o->upc1, level, Stat::Attack);
    if (o->upc2 > 0) foe->upc2 = banded(o->upc2, level, Stat::Attack);
    foe->upc3 = banded(o->upc3, level, Stat::Hp);
    foe->upc4 = banded(o->upc4, level, Stat::Defence);
    foe->upc5 = banded(o->upc5, level, Stat::Defence);
    foe->upc6 = o->upc6;
    foe->upc7 = o->upc7;
    // Lowered by a random amount of up to 5 and truncated: 30 with a draw of 0.5 gives 27.
    foe->upc8 = truncFloat(static_cast<float>(o->upc8) - 5 * draw());

    if (draw() < 0.1f) {  // an elite
        foe->upc1 = scaled(foe->upc1, 1.2f);
        foe->upc2 = scaled(foe->upc2, 1.2f);
        foe->upc3 = scaled(foe->upc3, 1.2f);
    }
    // Applied on top of the elite factors. Hit points of 100 become 120 for an elite and 240 for
    // an elite leader; an attack of 100 becomes 120 and then 180.
    if (leader) {
        foe->upc1 = scaled(foe->upc1, 1.5f);
        foe->upc2 = scaled(foe->upc2, 1.5f);
        foe->upc3 = scaled(foe->upc3, 2.0f);
    }
    return foe;
}

void openhero::menuCloseCallback(eng::Node*) { leaveTo(models::kCity, models::kOpponent); }

void openhero::actionDelegate(int code, int value) {
    eng::logf("action %d=%d", code, value);
    if (enabled) delegate->openSound("sound/click.ogg");
}

// These three pass the question on to this screen's own delegate. RankClass receives the screen as
// its RankDelegate in openChar, so its questions take the same way.
std::string openhero::getText(int id) { return delegate->getText(id); }
int openhero::getExp(int level) { return delegate->getExp(level); }
int openhero::getCountHero() { return delegate->getCountHero(); }

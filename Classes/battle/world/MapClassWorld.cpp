/*
 * Fills a field with a second layer of decor and with rivals, and prepares monster records. For
 * both kinds of unit the level comes first, picks a band of attack, hit points and defence, and
 * random draws then fill in the remaining stats. A rival is also named from the shared nameIds
 * pool, and that id decides whether it copies a ranking entry or gets a drawn look. Rivals go
 * straight into the container and heroUnits, while a monster is only returned to the caller.
 */
#include "battle/world/MapClassWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Constants/FieldConstants.h"
#include "engine/Label.h"
#include "engine/Stage.h"
#include "engine/TileMap.h"
#include "frame/records/DataObject.h"
#include "frame/records/PlayerClass.h"
#include "frame/records/RankObject.h"
#include "frame/widgets/RuneClass.h"

using namespace field;

namespace {

constexpr const char* kRivalFrame = "mvnpcstand.png";
constexpr int kBarZ = 15;
constexpr int kLabelZ = 17;
constexpr int kArmatureZ = 10;
constexpr int kTopWingValue = 9;  // an unranked rival never draws it

float r01() { return eng::random().next01(); }

// A drawn number in [0, n); a product that rounds up to n counts as 0.
int pick(int n) {
    const int k = static_cast<int>(r01() * static_cast<float>(n));
    return k >= n || k < 0 ? 0 : k;
}

// Entry `index` (0-based) of the character list, clamped into it; null when empty.
DataObject* characterAt(const PlayerClass& p, int index) {
    const int n = p.characters.count();
    if (n == 0) return nullptr;
    return p.characters.atInt(std::clamp(index, 0, n - 1));
}

}  // namespace

// ---- decor ------------------------------------------------------------------------------

void MapClassWorld::addObject() {
    MapClassPlay::addObject();
    const eng::TileLayer* cells = tiledMap ? tiledMap->layerNamed("Object") : nullptr;
    const eng::TileLayer* layer = tiledMap ? tiledMap->layerNamed("Object2") : nullptr;
    // The inherited decor is already in place here, so a map lacking either layer just goes
    // without the extra pieces.
    if (!cells || !layer || !container) return;
    // Walked over the cells of "Object" (both layers have one size); a
    // smaller "Object2" reads nothing outside itself.
    const int rows = std::min(cells->height, layer->height);
    const int columns = std::min(cells->width, layer->width);
    for (int ty = 0; ty < rows; ++ty) {
        for (int tx = 0; tx < columns; ++tx) {
            const uint32_t gid = layer->gidAt(tx, ty);
            if (gid == 0) continue;
            // A gid of 0 is an empty cell and picture names count from 0, so gid 5 shows
            // mapobj2_4.png.
            textBuffer = "mapobj2_" + std::to_string(static_cast<int>(gid) - 1) + ".png";
            const float x = static_cast<float>((tx + 1) * kGrid);
            // Map rows run downwards but y grows upwards. In a map 10 cells high, row 0 lands at
            // 10 * kGrid and row 9 at kGrid. The full height of "Object" is used, not `rows`, so a
            // shorter second layer stays aligned to the top.
            const float y = static_cast<float>((cells->height - 1 - ty) * kGrid + kGrid);
            container->addChild(getSprite(0, textBuffer, x, y).get(), 0);
        }
    }
}

void MapClassWorld::monterMoveToEp(MonterObject* unit, MonterObject* target, bool stop) {
    // The inherited move runs even for a null unit or target; only the facing below is guarded. A
    // targetX of exactly 0 counts as not negative.
    MapClassPlay::monterMoveToEp(unit, target, stop);
    // No unit of the world is drawn at half size.
    if (unit && target && !stop) face(*unit, !(unit->targetX < 0), 1.0f);
}

// ---- bands ------------------------------------------------------------------------------

MapClassWorld::Band MapClassWorld::rivalBand(int L) {
    // Level 5 falls in the row up to 6: attack 15 * 6 = 90, hit points 150 * 5 + 100 = 850,
    // defence 2 * 5 + 5 = 15.
    struct Row {
        int upTo;
        int attack;  // times (L + 1)
        int hp;      // times L, plus 100
    };
    static constexpr Row rows[] = {{1, 5, 100},   {3, 10, 120},  {6, 15, 150},  {10, 20, 200},
                                   {14, 25, 250}, {19, 30, 300}, {24, 35, 350}, {INT32_MAX, 40, 400}};
    // Takes the first row whose upTo reaches L, so rows must stay in rising order; the INT32_MAX
    // in the last one guarantees that the search ends.
    const Row* row = rows;
    while (L > row->upTo) ++row;
    return {row->attack * (L + 1), row->hp * L + 100, 2 * L + 5};
}

// The chain turns the level into a case number, each limit belonging to the lower band, and levels
// below 1 share case 0. Level 5 is case 2: attack 36, hit points 150, defence 21.
MapClassWorld::Band MapClassWorld::monsterBand(int L) {
    switch (L <= 1 ? 0 : L <= 3 ? 1 : L <= 6 ? 2 : L <= 10 ? 3 : L <= 14 ? 4 : L <= 19 ? 5 : L <= 24 ? 6
                                                                                  : L <= 29 ? 7 : L <= 34 ? 8
                                                                                  : L <= 39 ? 9 : 10) {
        case 0: return {2 * (L + 1), 10 * (L + 1), L + 2};
        case 1: return {4 * (L + 1), 15 * (L + 1), 2 * (L + 2)};
        case 2: return {6 * (L + 1), 25 * (L + 1), 3 * L + 6};
        case 3: return {8 * (L + 1), 35 * (L + 1), 4 * (L + 2)};
        case 4: return {10 * (L + 1), 45 * (L + 1), 5 * L + 10};
        case 5: return {12 * (L + 1), 55 * (L + 1), 6 * L + 12};
        case 6: return {14 * (L + 1), 65 * (L + 1), 7 * L + 14};
        case 7: return {15 * (L + 1), 70 * (L + 1), 8 * L + 15};
        case 8: return {20 * (L + 1), 80 * (L + 1), 10 * L + 20};
        case 9: return {25 * (L + 1), 90 * (L + 1), 13 * L + 25};
        default: return {30 * (L + 1), 100 * (L + 1), 15 * L + 30};
    }
}

// ---- rivals -----------------------------------------------------------------------------

int MapClassWorld::lowestRankLevel() const {
    if (!player) return 1;
    if (player->rankEntries.empty()) {
        // Without a ranking, the character's own level bounds the draw.
        const int own = player->currentData ? player->currentData->lv : 1;
        return std::max(1, own);
    }
    // The list is not empty here, so an entry's level always replaces this starting value. The
    // result may still be below 1; addHeroEp raises its own draw to 1.
    int lowest = INT32_MAX;
    for (RankObject* e : player->rankEntries) lowest = std::min(lowest, e->lv);
    return lowest;
}

MonterObject* MapClassWorld::addHeroEp(int dataIndex, eng::Vec2 pos) {
    const eng::Vec2 at{std::trunc(pos.x), std::trunc(pos.y)};
    eng::Ptr<MonterObject> u = newUnit(kRivalFrame, at, false);
    u->lifetime = static_cast<int>(r01() * 30000 + 50000);
    u->powerBonus = static_cast<int>(-100 - r01() * 1000);
    // 0 marks a rival without a name yet; the fallback to getNameId below depends on it.
    u->nameId = 0;

    // Name: sometimes a ranking entry, when its id is free in the pool.
    if (r01() < kRankedChance && player && !player->rankEntries.empty()) {
        const int id = player->rankEntries.atInt(pick(player->rankEntries.count()))->id;
        // A ranked id that is no longer in the pool is not drawn again; the rival takes an
        // ordinary name instead. A found id is erased so that this pool entry cannot serve a
        // second rival.
        if (auto it = std::find(nameIds.begin(), nameIds.end(), id); it != nameIds.end()) {
            u->nameId = id;
            nameIds.erase(it);
        }
    }
    if (u->nameId == 0) u->nameId = getNameId();

    eng::Ptr<RuneClass> bar = RuneClass::create();
    bar->setPro(1, "mvnamechar.png", "mvnamecharhp.png", "mvnamecharhp.png", 80, 21, 40, 145, 1);
    u->addChild(bar.get(), kBarZ, kGaugeTag);

    // Name ids count from 1 and the name list from 0; an id outside the list gives an empty label
    // rather than a read past its end.
    const int nameIndex = u->nameId - 1;
    const bool named = player && nameIndex >= 0 && nameIndex < static_cast<int>(player->opponentNames.size());
    eng::Ptr<eng::Label> label = eng::Label::create(named ? player->opponentNames[nameIndex] : std::string());
    label->setScale(0.85f);  // 12 px on a unit drawn at 0.7
    label->setPosition(40, 150);
    u->addChild(label.get(), kLabelZ);

    // Look, type, level and wings: the ranking entry it stands for, or a character of the list.
    int place = 0;
    // The search goes by the final nameId, so an id from getNameId that matches a ranking entry
    // also takes that entry's look, level and wings.
    RankObject* entry = nullptr;
    if (player) {
        for (int i = 0; i < player->rankEntries.count(); ++i) {
            if (player->rankEntries.atInt(i)->id == u->nameId && u->nameId != 0) {
                entry = player->rankEntries.atInt(i);
                place = i + 1;
                break;
            }
        }
    }
    DataObject* look = nullptr;
    int wings = 0;
    if (entry) {
        // characterAt clamps the index, so a type beyond the list shows the last character, while
        // typeId keeps the entry's own number.
        look = characterAt(*player, entry->type - 1);
        u->typeId = entry->type;
        u->lv = entry->lv;
        wings = entry->vip;
        label->setColor(place <= 3 ? eng::Rgb{255, 190, 255} : eng::Rgb{0, 144, 255});
        showRank(*u, place, bar.get(), label.get());
    } else {
        look = player ? characterAt(*player, dataIndex - 1) : nullptr;
        u->typeId = look ? look->id : 0;
        // With a lowest ranked level of 12, a draw of 0.5 gives level 6, and a draw under 1/12
        // truncates to 0 and is raised to 1.
        u->lv = std::max(1, static_cast<int>(r01() * static_cast<float>(lowestRankLevel())));
        wings = static_cast<int>(r01() * 10);
        // Folding 9 onto 0 makes no wings twice as likely as any single value from 1 to 8.
        if (wings == kTopWingValue) wings = 0;
    }

    const Band band = rivalBand(u->lv);
    u->upc1 = u->upc2 = band.attack;
    u->upc3 = band.hp;
    u->upc4 = u->upc5 = band.defence;
    u->upc6 = static_cast<int>(r01() * 100 + 100);
    u->upc7 = static_cast<int>(r01() * 150 + 100);
    u->upc8 = static_cast<int>(r01() * 100 + 50);
    // Must come after the upc fields are set and before upc3 is copied, so that hp and the bar's
    // maximum start from the capped value.
    capStats(*u);

    // A new rival's bar shows less than its full hit points until the first hit.
    u->hp = u->upc3;
    bar->setMax(u->upc3);
    // Only the bar is lowered, never hp: with 850 hit points and a draw of 0.5 it shows 830 * 0.5
    // + 20 = 435.
    bar->setValue(static_cast<int>(static_cast<float>(u->hp - 20) * r01() + 20));

    u->wait = static_cast<int>(r01() * 100 + 50);
    u->moveTimer = 0;
    u->marked = false;
    u->moving = false;
    u->unitKind = kRivalKind;

    eng::Armature* a = attachArmature(*u, look ? look->role : std::string(), {40, 22});
    a->setScale(1);
    a->playIndex(0);
    addWing(*a, wings);

    makeBody(*u);
    // A unit lower on the screen gets a higher z and covers those behind it: y 200 is drawn above
    // y 300.
    if (container) container->addChild(u.get(), static_cast<int>(kActorDepth - u->position().y));
    heroUnits.push(u.get());
    return u.get();
}

// ---- monsters ---------------------------------------------------------------------------

eng::Ptr<MonterObject> MapClassWorld::getMonterInfo(int waveNumber, int typeCount, int typeId, int level, bool boss) {
    // The record gets type, level, wave and stats only; hp, position and armature are not set
    // here.
    eng::Ptr<MonterObject> m = MonterObject::create();
    if (typeId >= 1) {
        m->typeId = typeId;
    } else {
        m->typeId = static_cast<int>(r01() * static_cast<float>(typeCount));
        // A draw that truncates to 0 becomes the last type, so each type has an equal share: of 5
        // types, 0.1 gives 5 and 0.5 gives 2. A typeId passed in is not checked against typeCount.
        if (m->typeId <= 0 || m->typeId > typeCount) m->typeId = typeCount;
    }
    m->lv = level;
    m->wait = waveNumber;
    m->marked = false;
    const Band band = monsterBand(level);
    m->upc1 = m->upc2 = band.attack;
    m->upc3 = band.hp;
    m->upc4 = m->upc5 = band.defence;
    m->upc6 = 90;
    m->upc7 = 100;
    m->upc8 = static_cast<int>(r01() * 30 + 120);
    if (r01() < kEliteChance) {
        // Fractions are cut off: at level 2, attack 12 becomes 14. Defence keeps its band value.
        m->upc1 = static_cast<int>(m->upc1 * 1.2);
        m->upc2 = static_cast<int>(m->upc2 * 1.2);
        m->upc3 = static_cast<int>(m->upc3 * 1.2);
    }
    if (boss) {
        // Multiplies what the elite step left, so both can apply: the level 2 attack of 14 becomes
        // 21, against 18 for a boss that is not elite.
        m->upc1 = static_cast<int>(m->upc1 * 1.5);
        m->upc2 = static_cast<int>(m->upc2 * 1.5);
        m->upc3 *= 2;
        m->marked = true;
    }
    return m;
}

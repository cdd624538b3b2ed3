#include "frame/save/ValueRanges.h"

#include <algorithm>
#include <cstddef>
#include <set>

#include "frame/records/DataObject.h"
#include "frame/records/HeroObject.h"
#include "frame/records/HeroObjectOpen.h"
#include "frame/records/ItemObject.h"
#include "frame/records/ItemObjectOpen.h"
#include "frame/records/LevelObject.h"
#include "frame/records/QuestObject.h"
#include "frame/records/RankObject.h"
#include "frame/records/SkillObject.h"
#include "frame/records/WorldObject.h"

namespace valueranges {

namespace {

template <class R>
struct Range {
    int R::*field;
    int low;
    int high;
};

template <class R, std::size_t N>
int apply(R& r, const Range<R> (&table)[N]) {
    int changed = 0;
    for (const Range<R>& k : table) {
        int& v = r.*(k.field);
        if (v < k.low) v = k.low;
        else if (v > k.high) v = k.high;
        else continue;
        ++changed;
    }
    return changed;
}

// A skill level's price is its factor times up to the highest skill level.
constexpr int kPriceFactor = 1'000'000;
constexpr int kGauge = 100;      // mana of a skill: the gauge holds 100
constexpr int kBuffSeconds = 3600;
constexpr int kStars = 99;
constexpr int kAttackPoints = 999;
constexpr int kHeroTypes = 5;
constexpr int kItemTypes = 11;
constexpr int kItemClasses = 3;  // bonus 0..3
constexpr int kClasses = 3;      // character classes 1..3
constexpr int kGridCells = 9;
constexpr int kStarWorld = 3;  // a world's kind: 1 sun, 2 moon, any other a star (0 and 3 here)

using D = DataObject;
const Range<D> kSlot[] = {
    {&D::id, 1, kClasses},       {&D::hoa, 0, kLarge},        {&D::map, 0, kLarge},
    {&D::__x, 0, kPlace},        {&D::__y, 0, kPlace},        {&D::lc, 0, kLarge},
    {&D::lv, 1, kLevel},         {&D::exp, 0, kLarge},        {&D::lvplay, 0, kLevel},
    {&D::money, 0, kLarge},      {&D::gold, 0, kLarge},       {&D::win, 0, kLarge},
    {&D::lost, 0, kLarge},       {&D::upc1, 0, kStat},        {&D::upc2, 0, kStat},
    {&D::upc3, 0, kStat},        {&D::upc4, 0, kStat},        {&D::upc5, 0, kStat},
    {&D::upc6, 0, kStat},        {&D::upc7, 0, kStat},        {&D::upc8, 0, kStat},
    {&D::it1, 0, kLarge},        {&D::it2, 0, kLarge},        {&D::it3, 0, kLarge},
    {&D::it4, 0, kLarge},        {&D::it5, 0, kLarge},        {&D::it6, 0, kLarge},
    {&D::km1, 0, kStat},         {&D::km2, 0, kStat},         {&D::km3, 0, kStat},
    {&D::km4, 0, kStat},         {&D::skc1, 0, kSkillLevel},  {&D::skc2, 0, kSkillLevel},
    {&D::skc3, 0, kSkillLevel},  {&D::skc4, 0, kSkillLevel},  {&D::vip, 0, kLarge},
    {&D::vip1, 0, kVipLevels},   {&D::vip2, 0, kLarge},       {&D::vip3, 0, kLarge},
    {&D::vip4, 0, kLarge},       {&D::countnapvl, 0, kTopUps},
};

using H = HeroObject;
const Range<H> kHero[] = {
    {&H::id, 0, kLarge},         {&H::lc, 0, kLarge},         {&H::lv, 1, kLevel},
    {&H::exp, 0, kLarge},        {&H::addition, 0, kPlus},    {&H::hoid, 0, kLarge},
    {&H::count, 0, kLarge},      {&H::status, 0, kGuardPosts}, {&H::hontuong, 0, kLarge},
    {&H::upc1, 0, kStat},        {&H::upc2, 0, kStat},        {&H::upc3, 0, kStat},
    {&H::upc4, 0, kStat},        {&H::upc5, 0, kStat},        {&H::upc6, 0, kStat},
    {&H::upc7, 0, kStat},        {&H::upc8, 0, kStat},        {&H::km1, 0, kStat},
    {&H::km2, 0, kStat},         {&H::km3, 0, kStat},         {&H::km4, 0, kStat},
    {&H::skc1, 0, kSkillLevel},  {&H::skc2, 0, kSkillLevel},  {&H::skc3, 0, kSkillLevel},
    {&H::skc4, 0, kSkillLevel},
};

using I = ItemObject;
const Range<I> kItem[] = {
    {&I::id, 0, kLarge},          {&I::lc, 0, kLarge},       {&I::lv, 0, kLevel},
    {&I::addition, 0, kPlus},     {&I::itid, 0, kLarge},     {&I::count, 1, kLarge},
    {&I::upc1, 0, kStat},         {&I::upc2, 0, kStat},      {&I::upc3, 0, kStat},
    {&I::upc4, 0, kStat},         {&I::upc5, 0, kStat},      {&I::upc6, 0, kStat},
    {&I::upc7, 0, kStat},         {&I::upc8, 0, kStat},      {&I::hoid, -1, kLarge},
    {&I::indexbag, -1, kBagCells - 1},
};

using L = LevelObject;
const Range<L> kLevelRow[] = {
    {&L::id, 0, kLarge},   {&L::mid, 1, kAttackPoints}, {&L::midg, 0, kAttackPoints}, {&L::lvr, 0, kLevel},
    {&L::xgift, 0, kPlace}, {&L::ygift, 0, kPlace},     {&L::it1, 0, kLarge},         {&L::it2, 0, kLarge},
    {&L::it3, 0, kLarge},   {&L::it4, 0, kLarge},       {&L::it5, 0, kLarge},
};

using Q = QuestObject;
const Range<Q> kQuest[] = {
    {&Q::id, 0, kLarge},   {&Q::it1, 0, kLarge},  {&Q::it2, 0, kLarge},  {&Q::it3, 0, kLarge},
    {&Q::gold, 0, kLarge}, {&Q::itc1, 0, kLarge}, {&Q::itc2, 0, kLarge}, {&Q::itc3, 0, kLarge},
};

using W = WorldObject;
const Range<W> kWorld[] = {
    {&W::id, 0, kLarge}, {&W::type, 0, kStarWorld}, {&W::lvr, 0, kLevel}, {&W::__x, 0, kPlace}, {&W::__y, 0, kPlace},
};

using R = RankObject;
const Range<R> kRank[] = {
    {&R::id, -1, kLarge},     {&R::type, 1, kClasses}, {&R::vip, 0, kVipLevels}, {&R::hoathan, 0, kLarge},
    {&R::lv, 1, kLevel},      {&R::exp, 0, kLarge},    {&R::lc, 0, kLarge},      {&R::win, 0, kLarge},
    {&R::lost, 0, kLarge},    {&R::it1, 0, kLarge},    {&R::it2, 0, kLarge},     {&R::it3, 0, kLarge},
    {&R::it4, 0, kLarge},     {&R::it5, 0, kLarge},    {&R::it6, 0, kLarge},     {&R::itad1, 0, kPlus},
    {&R::itad2, 0, kPlus},    {&R::itad3, 0, kPlus},   {&R::itad4, 0, kPlus},    {&R::itad5, 0, kPlus},
    {&R::itad6, 0, kPlus},    {&R::ho1, 0, kLarge},    {&R::ho2, 0, kLarge},     {&R::ho3, 0, kLarge},
    {&R::ho4, 0, kLarge},     {&R::ho5, 0, kLarge},    {&R::host1, 0, kGridCells}, {&R::host2, 0, kGridCells},
    {&R::host3, 0, kGridCells}, {&R::host4, 0, kGridCells}, {&R::host5, 0, kGridCells},
};

using HO = HeroObjectOpen;
const Range<HO> kHeroEntry[] = {
    {&HO::id, 0, kLarge},      {&HO::lc, 0, kLarge},       {&HO::type, 1, kHeroTypes},
    {&HO::star, 0, kStars},    {&HO::price, 0, kLarge},    {&HO::priceom, 0, kLarge},
    {&HO::priceog, 0, kLarge},
};

using IO = ItemObjectOpen;
const Range<IO> kItemEntry[] = {
    {&IO::id, 0, kLarge},      {&IO::lc, 0, kLarge},       {&IO::bonus, 0, kItemClasses},
    {&IO::type, 1, kItemTypes}, {&IO::star, 0, kStars},    {&IO::priceom, 0, kLarge},
    {&IO::priceog, 0, kLarge}, {&IO::price, 0, kLarge},    {&IO::upc1, 0, kStat},
    {&IO::upc2, 0, kStat},     {&IO::upc3, 0, kStat},      {&IO::upc4, 0, kStat},
    {&IO::upc5, 0, kStat},     {&IO::upc6, 0, kStat},      {&IO::upc7, 0, kStat},
    {&IO::upc8, 0, kStat},
};

using S = SkillObject;
const Range<S> kSkillEntry[] = {
    {&S::id, 0, kLarge},    {&S::type, 0, 2},          {&S::typedes, 0, 2},        {&S::money, 0, kPriceFactor},
    {&S::gold, 0, kPriceFactor}, {&S::upc1, 0, kStat}, {&S::upc2, 0, kStat},       {&S::upc3, 0, kStat},
    {&S::upc4, 0, kStat},   {&S::mana, 0, kGauge},     {&S::timer, 0, kBuffSeconds},
};

}  // namespace

int clamp(DataObject& d) { return apply(d, kSlot); }
int clamp(HeroObject& h) { return apply(h, kHero); }
int clamp(ItemObject& it) { return apply(it, kItem); }
int clamp(LevelObject& l) { return apply(l, kLevelRow); }
int clamp(QuestObject& q) { return apply(q, kQuest); }
int clamp(WorldObject& w) { return apply(w, kWorld); }
int clamp(RankObject& r) { return apply(r, kRank); }
int clamp(HeroObjectOpen& e) { return apply(e, kHeroEntry); }
int clamp(ItemObjectOpen& e) { return apply(e, kItemEntry); }
int clamp(SkillObject& e) { return apply(e, kSkillEntry); }

int giveInstanceIds(eng::RefList<HeroObject>& heroes) {
    int top = 0;
    for (const HeroObject* h : heroes) top = std::max(top, h->hoid);
    std::set<int> seen;
    int given = 0;
    for (HeroObject* h : heroes) {
        if (h->hoid >= 1 && seen.insert(h->hoid).second) continue;
        if (top >= kLarge) break;  // no id left in the range: the hero stays as read
        h->hoid = ++top;
        seen.insert(h->hoid);
        ++given;
    }
    return given;
}

}  // namespace valueranges

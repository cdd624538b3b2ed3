#pragma once
#include <string>

#include "engine/Menu.h"
#include "frame/widgets/AppObject.h"
#include "frame/widgets/ControlObject.h"
#include "frame/widgets/ListApp.h"
#include "heroes/panels/HeroPanel.h"

class ItemObject;

// The upgrade panel: the hero's portrait at +N and +N+1, a preview of its
// stats with the range one upgrade brings, the hero's soul item (catalogue id
// = hero id + 60) with the number owned, and the upgrade button, enabled while
// a soul is owned. An upgrade consumes one soul (the item leaves the owned
// items at 0), raises `addition` by one, adds random gains to upc1..upc3 and
// then reports actionDelegate(32, 0). A tap on the soul reports
// actionDelegate(200, 9), the way to the shop's soul tab.
//
// Soul cell fields: `value1` 1, `value2` the soul's catalogue id, `value3` the
// number owned. Preview rows: `value` the stat k, `amount` its value,
// `subValue` the hero's addition.
class HeroUpgrade : public HeroPanel {
public:
    static constexpr int kUpgradedCode = 32;
    static constexpr int kShopCode = 200;
    static constexpr int kShopSoulTab = 9;
    static constexpr int kListCode = 3;
    static constexpr int kSoulOffset = 60;
    static constexpr int kStarTag = 3;
    static constexpr int kPortraitTag = 4;
    static constexpr int kAdditionTag = 5;
    static constexpr int kNextStarTag = 6;
    static constexpr int kNextPortraitTag = 7;
    static constexpr int kNextAdditionTag = 8;
    static constexpr int kListTag = 66;
    static constexpr int kSoulMenuTag = 101;
    static constexpr int kButtonMenuTag = 102;
    static constexpr int kSoulNameTag = 12;
    static constexpr int kSoulCountTag = 1;
    // Preview row children.
    static constexpr int kValueTag = 11;
    static constexpr int kNameTag = 10;
    static constexpr int kRangeTag = 12;

    static eng::Ptr<HeroUpgrade> create();
    bool init() override;

    void setHero(HeroObject* hero) override;
    // The same hero: preview values; another: preview rows built again. Then
    // the portraits, the soul cell and the button in both cases.
    void updateHero(HeroObject* hero) override;
    void setEnable(eng::Node* sender, bool on) override;
    // One preview row, or null for a value of 0.
    AppObject* openHeroUpgrade(int k, int textId, int value, int addition);
    void updateherodis();
    void menuUpgradeCallback(eng::Node* sender);
    void menuTiemnangCallback(ControlObject* sender);
    // The first owned item of that catalogue id, or null.
    ItemObject* getItemById(int id) const;
    // "v+3-v+5" (stats 1 and 2), "v+10-v+15" (stat 3) or "v".
    static std::string rangeText(int k, int value);

    ControlObject* soulCell() const { return soulCells.front(); }
    eng::MenuItem* upgradeButton = nullptr;  // child of the menu with tag 102
    std::string className() const override { return "HeroUpgrade"; }

    eng::RefList<ControlObject> soulCells;  // the one soul cell
    ListApp* previewList = nullptr;         // child

private:
    void buildRows();
    void showHero();
    void showSoul();
};

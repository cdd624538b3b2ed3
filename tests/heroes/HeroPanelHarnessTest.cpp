/*
 * Opens the hero panels and item popups in turn on the shipped data and compares what they display
 * with values known for the fixture hero. SetUp() loads the data before it makes the hero, and
 * openPanel() or openPopup() then builds a view from both. Each panel is removed before the next
 * one opens, so they do not pile up on the scene.
 */
#include <string>
#include <vector>

#include "heroes/HeroPanelHarness.h"
#include "heroes/panels/HeroBag.h"
#include "heroes/panels/HeroInfo.h"
#include "heroes/panels/HeroSkill.h"
#include "heroes/panels/HeroUpgrade.h"
#include "heroes/popups/ItemOpenView.h"
#include "heroes/popups/ItemView.h"

namespace {

// Every panel and popup built headless for the fixture hero from the shipped
// texts and catalogues, as the roster would show them.
class ShippedPanelsTest : public HeroPanelHarness {
protected:
    void SetUp() override {
        HeroPanelHarness::SetUp();
        useShippedData();
        hero = fixtureHero();
    }
    // Collects the rows' values in display order, so comparing against a vector checks the order
    // of the rows as well as which ones exist.
    static std::vector<int> rowValues(const eng::RefList<AppObject>& rows) {
        std::vector<int> out;
        for (AppObject* r : rows) out.push_back(r->value);
        return out;
    }
    HeroObject* hero = nullptr;
};

TEST_F(ShippedPanelsTest, EachPanelShowsTheFixtureHero) {
    HeroBag* bag = openPanel<HeroBag>(hero);
    EXPECT_EQ(bag->filledCount, 10) << "the worn sword is not in the bag";
    // Cells count from 0 and carry the item's own id in value2: cell 0 holds 1000, cell 9 holds
    // 1009.
    for (int cell = 0; cell < 10; ++cell) EXPECT_EQ(bag->cell(cell)->value2, 1000 + cell);
    EXPECT_EQ(textOf(bag->cell(4), HeroBag::kLabelTag), "5");
    bag->removeFromParent();

    HeroInfo* info = openPanel<HeroInfo>(hero);
    EXPECT_EQ(rowValues(info->statList->items), (std::vector<int>{1, 3, 4, 5, 6, 7}));
    EXPECT_EQ(textOf(info, HeroInfo::kPointsTag), player.texts[7] + ": 5");
    EXPECT_EQ(textOf(info, HeroInfo::kTypeTextTag), player.texts[53]);
    info->removeFromParent();

    HeroSkill* skills = openPanel<HeroSkill>(hero);
    // An assertion that ends the test here, because the lines below dereference rows 1 and 2. Rows
    // count from 1, unlike bag cells.
    ASSERT_EQ(skills->skillList->items.size(), 3u);
    EXPECT_EQ(textOf(skills->rowAt(1), HeroSkill::kNameTag), "Tropic Wind");
    EXPECT_EQ(textOf(skills->rowAt(1), HeroSkill::kPriceTag), player.texts[63] + ": 7") << "level 5: 7 xu";
    EXPECT_EQ(frameOf(skills->rowAt(1), HeroSkill::kCurrencyTag), "mvmoney.png");
    EXPECT_EQ(textOf(skills->rowAt(2), HeroSkill::kPriceTag), player.texts[63] + ": 2100");
    skills->removeFromParent();

    HeroUpgrade* upgrade = openPanel<HeroUpgrade>(hero);
    EXPECT_EQ(textOf(upgrade->soulCell(), HeroUpgrade::kSoulNameTag), "Tropical Dragon Soul");
    EXPECT_EQ(upgrade->soulCell()->value3, 4);
    EXPECT_TRUE(upgrade->upgradeButton->enabled());
}

TEST_F(ShippedPanelsTest, EachPopupShowsItsItem) {
    ItemView* view = openPopup<ItemView>(fixtureWorn, ItemView::kUnequip);
    EXPECT_EQ(textOf(view->panel, ItemPopup::kNameTag), "Dragon Sword");
    EXPECT_EQ(rowValues(view->list->items), (std::vector<int>{8, 9, 10, 11, 16, 18}));
    view->removeFromParent();

    ItemOpenView* entry = openPopup<ItemOpenView>(player.itemCatalogue.at(109));  // rice
    EXPECT_EQ(rowValues(entry->list->items), (std::vector<int>{9, 10, 11}));
}

}  // namespace

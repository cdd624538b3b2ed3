#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "battle/result/over.h"
#include "engine/Armature.h"
#include "engine/FrameAtlas.h"
#include "frame/FrameFixture.h"
#include "frame/widgets/ControlObject.h"
#include "frame/widgets/PopupPanel.h"

namespace {

constexpr int kOrdinaryHeroes = 9;
constexpr int kBagCells = 30;

// The result screen on top of a stand-in battle, reached through the
// controller as the battle reaches it. The player holds a small catalogue,
// one character, two levels and the quests.
class ResultTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        eng::Stage& stage = eng::Stage::get();
        stage.files().setAssetRoots({ZENDRA_ASSETS});
        for (const char* sheet : {"component/main.plist", "component/component.plist", "component/form.plist",
                                  "component/form2.plist", "player/barass.plist", "player/heroass.plist",
                                  "player/itemass.plist"})
            ASSERT_TRUE(stage.frames().addSheet(sheet)) << sheet;
        for (const char* name : {"ui_star", "ui_xuanzhong"}) {
            const std::string base = std::string("spine/ui/") + name + "/" + name;
            eng::armatures().addFiles(base + "0.png", base + "0.plist", base + ".ExportJson");
        }
        fill();
        probeAt(models::kBattle);
        probeAt(models::kHuntingMap);  // the hunting map the campaign returns to; a real one would answer the back key
    }

    void fill() {
        PlayerClass& p = player();
        p.language = 1;
        for (int i = 0; i < 200; ++i) p.texts.push_back("t" + std::to_string(i));
        for (int id = 1; id <= 12; ++id) {
            eng::Ptr<HeroObjectOpen> e = HeroObjectOpen::create();
            e->id = id;
            e->star = id % 5 + 1;
            e->type = id % 5 + 1;
            e->aname = "hero" + std::to_string(id);
            e->upc1 = 10;
            e->upc3 = 100;
            p.heroCatalogue.push(e.get());
        }
        // Ids 1..8 are single pieces (5 of type 6, the last type that never
        // stacks), 101..110 stack.
        for (int id : {1, 2, 3, 4, 5, 6, 7, 8, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110}) {
            eng::Ptr<ItemObjectOpen> e = ItemObjectOpen::create();
            e->id = id;
            e->type = id > 100 ? 7 : id == 5 ? 6 : 1;
            p.itemCatalogue.push(e.get());
        }
        for (int id = 1; id <= 2; ++id) {
            eng::Ptr<LevelObject> level = LevelObject::create();
            level->id = id;
            level->mid = 4;
            level->it1 = 1;
            level->it2 = 101;
            level->it3 = 999;  // names no catalogue entry
            level->it4 = 5;
            level->it5 = 0;
            p.levels.push(level.get());
        }
        for (int i = 0; i < 6; ++i) p.quests.push(QuestObject::create().get());
        eng::Ptr<DataObject> c = DataObject::create();
        c->lvplay = 3;
        c->gold = 100;
        p.characters.push(c.get());
        p.currentData = c.get();
        ownHeroes(2);

        p.battleMode = 0;
        p.battleWon = true;
        p.battleStars = 3;
        p.battleTargetId = 3;
        p.battleLevelIndex = 1;
        p.battleStep = 4;
    }

    // The main hero and n - 1 heroes on guard posts.
    void ownHeroes(int n) {
        PlayerClass& p = player();
        p.ownedHeroes.clear();
        for (int i = 0; i < n; ++i) {
            eng::Ptr<HeroObject> h = HeroObject::create();
            h->id = i == 0 ? 10 : i;
            h->hoid = 500 + i;
            h->lv = 2;
            h->status = i == 0 ? 0 : 1;
            p.ownedHeroes.push(h.get());
        }
    }

    void fillBag() {
        for (int cell = 0; cell < kBagCells; ++cell) {
            eng::Ptr<ItemObject> it = ItemObject::create();
            it->id = 1;
            it->itid = 9000 + cell;
            it->indexbag = cell;
            player().ownedItems.push(it.get());
        }
    }

    // The battle, then the result on top of it, as the battle's end adds it.
    over* open() {
        control->removeModel(models::kBattle);
        control->addModel(models::kBattle);
        saves.clear();
        saveSets.clear();
        control->addModel(models::kResult, 0);
        return result();
    }
    over* result() const { return dynamic_cast<over*>(control->childByTag(models::kResult)); }

    static void wait(double s) { eng::Stage::get().advanceTime(s); }
    static void tapNode(eng::Node* n) { eng::Stage::get().tapNode(n); }
    static void back() { eng::Stage::get().keyReleased(6); }

    // Opens every chest still closed, after their entry animation.
    void openChests(over* r) {
        wait(1.0);
        for (int i = 0; i < over::kChests && r->chestsRemaining() > 0; ++i)
            if (r->chest(i)->enabled()) tapNode(r->chest(i));
    }

    int countLog(const std::string& what) const { return static_cast<int>(std::count(saves.begin(), saves.end(), what)); }
    int newestItemId() const { return player().ownedItems.empty() ? 0 : player().ownedItems.back()->id; }
    DataObject& character() const { return *player().currentData; }
};

// ---- the stage hero ----------------------------------------------------------------

TEST_F(ResultTest, StageHeroByOwnedCountOutcomeAndMode) {
    struct Case {
        const char* name;
        int owned;
        bool won;
        int mode;
        float draw;  // the half-chance draw with three owned heroes
        int targetId;
        bool given;
    };
    const Case cases[] = {
        {"two owned: always", 2, true, 0, -1, 3, true},
        {"three owned, low draw: not given", 3, true, 0, 0.49f, 3, false},
        {"three owned, high draw: given", 3, true, 0, 0.5f, 3, true},
        {"four owned: never", 4, true, 0, 0.0f, 3, false},
        {"lost: never", 2, false, 0, -1, 3, false},
        {"mode 1 like a campaign", 2, true, 1, -1, 3, true},
        {"opponent challenge: never", 2, true, 2, -1, 3, false},
        {"target names no hero: nothing given", 2, true, 0, -1, 40, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        control->removeModel(models::kResult);
        ownHeroes(c.owned);
        player().battleWon = c.won;
        player().battleMode = c.mode;
        player().battleTargetId = c.targetId;
        if (c.draw >= 0) random->push(c.draw);
        over* r = open();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(player().ownedHeroes.count(), c.owned + (c.given ? 1 : 0));
        EXPECT_EQ(r->rewardButton() != nullptr, c.given);
        EXPECT_EQ(r->childByTag(over::kStatListTag) != nullptr, c.given);
        // The outcome and its chests wait for the reward's button.
        EXPECT_EQ(r->childByTag(over::kChestMenuTag) == nullptr, c.given);
        if (c.given) {
            EXPECT_EQ(player().ownedHeroes.back()->id, c.targetId);
            tapNode(r->rewardButton());
            for (int tag : {over::kRewardBannerTag, over::kStatListTag, over::kRewardMenuTag})
                EXPECT_EQ(r->childByTag(tag), nullptr) << tag;
            // The reward's armature made way for the first guard-post hero's.
            auto* look = dynamic_cast<eng::Armature*>(r->childByTag(over::kHeroArmatureTag));
            ASSERT_NE(look, nullptr);
            EXPECT_EQ(look->name(), "hero1");
            EXPECT_NE(r->childByTag(over::kChestMenuTag), nullptr);
        }
    }
}

// ---- outcome and campaign progress -----------------------------------------------------

TEST_F(ResultTest, WonCampaignAdvancesOnlyTheNewestPointAndTheCurrentStage) {
    struct Case {
        const char* name;
        int targetId, lvplay, step, levelIndex;
        int lvplayAfter, stepAfter, midAfter;
    };
    const Case cases[] = {
        {"newest point of the newest stage", 3, 3, 4, 1, 4, 5, 5},
        {"replay of an older point", 3, 3, 2, 1, 4, 2, 4},
        {"older stage", 2, 3, 4, 1, 3, 5, 5},
        {"level index names no level", 3, 3, 4, 7, 4, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        control->removeModel(models::kResult);
        ownHeroes(4);  // no stage hero: straight to the outcome
        player().levels.atInt(1)->mid = 4;
        player().battleTargetId = c.targetId;
        player().battleStep = c.step;
        player().battleLevelIndex = c.levelIndex;
        character().lvplay = c.lvplay;
        character().win = 0;
        ASSERT_NE(open(), nullptr);
        EXPECT_EQ(character().lvplay, c.lvplayAfter);
        EXPECT_EQ(character().win, 1);
        EXPECT_EQ(player().battleStep, c.stepAfter);
        EXPECT_EQ(player().levels.atInt(1)->mid, c.midAfter);
        EXPECT_TRUE(player().quests.atInt(4)->isok);
        // The outcome is saved right away, in one set: the progress, the
        // win, the experience and the quest.
        EXPECT_EQ(saveSets, (RecordingSaves::Sets{{"level", "data", "hero", "item", "quest"}}));
    }
}

// The counts come from the save files, which may hold anything: at the top
// of the int range they stay there.
TEST_F(ResultTest, CountsAtTheTopOfTheRangeStayThere) {
    ownHeroes(2);
    HeroObject* guard = player().ownedHeroes.atInt(1);
    guard->lv = INT_MAX;
    guard->exp = INT_MAX - 1;
    player().battleHeroExp = 50;
    player().levels.atInt(1)->mid = INT_MAX;
    player().battleStep = INT_MAX;
    player().battleTargetId = INT_MAX;
    character().lvplay = INT_MAX;
    character().win = INT_MAX;
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(character().lvplay, INT_MAX);
    EXPECT_EQ(character().win, INT_MAX);
    EXPECT_EQ(player().battleStep, INT_MAX);
    EXPECT_EQ(player().levels.atInt(1)->mid, INT_MAX);
    EXPECT_EQ(guard->lv, INT_MAX);
    EXPECT_EQ(guard->exp, INT_MAX);

    control->removeModel(models::kResult);
    player().battleWon = false;
    character().lost = INT_MAX;
    player().levels.atInt(1)->mid = INT_MIN;  // the chests compare the step with it
    eng::Ptr<ItemObject> potions = ItemObject::create();
    potions->id = 101;
    potions->count = INT_MAX;
    player().ownedItems.push(potions.get());
    random->push({2.5f / 6, 0.9f});
    over* r = open();
    openChests(r);
    EXPECT_EQ(character().lost, INT_MAX);
    EXPECT_EQ(potions->count, INT_MAX);
}

TEST_F(ResultTest, StarsAndChestsFollowTheOutcome) {
    struct Case {
        const char* name;
        bool won;
        int mode, stars, lit;
        int chests, win, lost;
    };
    // A lost battle hands over one star; the result lights none.
    const Case cases[] = {
        {"won campaign", true, 0, 3, 3, 3, 1, 0},
        {"lost campaign", false, 0, 1, 0, 1, 0, 1},
        {"won challenge: no win counted", true, 2, 3, 3, 3, 0, 0},
        {"lost challenge", false, 2, 1, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        control->removeModel(models::kResult);
        ownHeroes(4);
        player().battleWon = c.won;
        player().battleMode = c.mode;
        player().battleStars = c.stars;
        character().win = character().lost = 0;
        over* r = open();
        ASSERT_NE(r, nullptr);
        int lit = 0, stars = 0;
        for (auto& child : r->children())
            if (auto* a = dynamic_cast<eng::Armature*>(child.get()); a && a->name() == "ui_star") {
                ++stars;
                lit += a->movementIndex() == 0;
            }
        EXPECT_EQ(stars, 3);
        EXPECT_EQ(lit, c.lit);
        // Every chest shows a chest, opened or not.
        for (int i = 0; i < over::kChests; ++i) {
            auto* icon = dynamic_cast<eng::Sprite*>(r->chest(i)->childByTag(over::kChestIconTag));
            ASSERT_NE(icon, nullptr);
            EXPECT_EQ(icon->frameName(), "mvchest.png") << i;
        }
        EXPECT_EQ(r->chestsRemaining(), c.chests);
        EXPECT_EQ(character().win, c.win);
        EXPECT_EQ(character().lost, c.lost);
        EXPECT_EQ(player().quests.atInt(4)->isok, c.won);
        player().quests.atInt(4)->isok = false;
        auto* label = dynamic_cast<eng::Label*>(r->childByTag(over::kChestLabelTag));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), "(t92: " + std::to_string(c.chests) + ")");
        // No chest: red label, nothing to open, saved again, and the way out
        // at once (the outcome itself is saved either way).
        EXPECT_EQ(label->color() == eng::Rgb({255, 160, 150}), c.chests == 0);
        EXPECT_EQ(r->againButton() != nullptr, c.chests == 0);
        EXPECT_EQ(countLog("data"), c.chests == 0 ? 2 : 1);
    }
}

// A guard-post hero's experience: the amount a level needs raises it, with the
// requirement taken off; one short leaves it where it is.
TEST_F(ResultTest, ExperienceRaisesTheLevelAtExactlyTheAmountNeeded) {
    // Level 2 needs 570, level 3 990.
    struct Case {
        const char* name;
        int gained, lv, exp;
    } cases[] = {
        {"one short", 569, 2, 569},
        {"exactly", 570, 3, 0},
        {"one past", 571, 3, 1},
        {"exactly two levels", 570 + 990, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        control->removeModel(models::kResult);
        ownHeroes(4);  // no stage hero: straight to the outcome
        HeroObject* guard = player().ownedHeroes.atInt(1);
        player().battleHeroExp = c.gained;
        ASSERT_NE(open(), nullptr);
        EXPECT_EQ(guard->lv, c.lv);
        EXPECT_EQ(guard->exp, c.exp);
    }
}

TEST_F(ResultTest, GuardPostHeroesGetButtonsAndTheFirstIsShown) {
    ownHeroes(4);
    player().ownedHeroes.atInt(2)->status = 0;  // not on a post
    player().ownedHeroes.atInt(3)->exp = 45;
    over* r = open();
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->heroes().count(), 2);
    EXPECT_EQ(r->heroes().atInt(0)->value2, 1);
    EXPECT_EQ(r->heroes().atInt(1)->value2, 3);
    EXPECT_EQ(r->heroes().atInt(1)->value3, 503);
    EXPECT_EQ(r->heroes().atInt(1)->position().x, 545);
    EXPECT_EQ(r->selected(), player().ownedHeroes.atInt(1));

    tapNode(r->heroes().atInt(1));
    EXPECT_EQ(r->selected(), player().ownedHeroes.atInt(3));
    auto* level = dynamic_cast<eng::Label*>(r->childByTag(over::kLevelLabelTag));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->text(), "Lv.02");
    // Level 2 needs 570.
    EXPECT_FLOAT_EQ(r->childByTag(over::kBarTag)->scaleX(), 45.0f / 570.0f);
    auto* look = dynamic_cast<eng::Armature*>(r->childByTag(over::kHeroArmatureTag));
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->name(), "hero3");
}

// ---- chests ------------------------------------------------------------------------------

// One chest of a lost campaign fight: it is the only chest, so it may be better.
TEST_F(ResultTest, CampaignChestDrawsTheLevelsRewards) {
    struct Case {
        const char* name;
        std::vector<float> draws;  // k, then the better-item draw when it is made
        int step;
        bool fullBag;
        int owned;    // catalogue id of a piece owned before, 0 none
        int item;     // catalogue id obtained, 0 for gold
        int gold;     // gold gained
        bool dialog;  // the bag-full message
    };
    const float k1 = 1.5f / 6, k3 = 3.5f / 6, k4 = 4.5f / 6;
    const Case cases[] = {
        {"k 0 stands for no reward: gold, no message", {0.0f, 0.0f}, 4, false, 0, 0, 10, false},
        {"first reward, better by 3", {k1, 0.010f}, 4, false, 0, 4, 0, false},
        {"first reward, better by 2", {k1, 0.020f}, 4, false, 0, 3, 0, false},
        {"first reward, better by 1", {k1, 0.040f}, 4, false, 0, 2, 0, false},
        {"first reward as it is", {k1, 0.045f}, 4, false, 0, 1, 0, false},
        {"old point: never better", {k1}, 1, false, 0, 1, 0, false},
        {"reward that names no entry: message and gold", {k3, 0.5f, 0.99f}, 4, false, 0, 0, 29, true},
        {"full bag: message and gold", {k1, 0.5f, 0.1f, 0.1f, 0.0f}, 4, true, 0, 0, 10, true},
        {"a type 6 piece beside the one owned, never onto it", {k4, 0.5f}, 4, false, 5, 5, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        control->removeModel(models::kResult);
        control->closeDialog();
        player().ownedItems.clear();
        if (c.fullBag) fillBag();
        ItemObject* before = nullptr;
        if (c.owned) {
            eng::Ptr<ItemObject> it = ItemObject::create();
            it->id = c.owned;
            it->itid = 8000;
            it->count = 1;
            it->indexbag = 0;
            player().ownedItems.push(it.get());
            before = it.get();
        }
        ownHeroes(4);
        player().battleWon = false;
        player().battleStep = c.step;
        character().gold = 100;
        for (float d : c.draws) random->push(d);
        over* r = open();
        ASSERT_NE(r, nullptr);
        const int itemsBefore = player().ownedItems.count();
        openChests(r);
        EXPECT_EQ(r->chestsRemaining(), 0);
        EXPECT_EQ(player().ownedItems.count() - itemsBefore, c.item ? 1 : 0);
        if (c.item) {
            EXPECT_EQ(newestItemId(), c.item);
        }
        if (before) {
            EXPECT_EQ(before->count, 1);
        }
        EXPECT_EQ(character().gold - 100, c.gold);
        EXPECT_EQ(control->childByTag(GameControl::kDialogTag) != nullptr, c.dialog);
        EXPECT_EQ(r->chest(0)->icon->frameName(),
                  c.item ? "itemicon" + std::to_string(c.item) + ".png" : std::string("mvgold.png"));
        EXPECT_FALSE(r->chest(0)->enabled());
        ASSERT_EQ(saveSets.size(), 2u);
        EXPECT_EQ(saveSets[1], (std::vector<std::string>{"data", "hero", "item"}));
    }
}

TEST_F(ResultTest, StackingRewardOnlyGrowsTheOwnedStackEvenWithAFullBag) {
    fillBag();
    eng::Ptr<ItemObject> potions = ItemObject::create();
    potions->id = 101;
    potions->count = 4;
    potions->indexbag = -1;
    player().ownedItems.push(potions.get());
    ownHeroes(4);
    player().battleWon = false;
    random->push({2.5f / 6, 0.9f});
    over* r = open();
    openChests(r);
    EXPECT_EQ(potions->count, 5);
    EXPECT_EQ(player().ownedItems.count(), kBagCells + 1);
    EXPECT_EQ(control->childByTag(GameControl::kDialogTag), nullptr);
}

TEST_F(ResultTest, FirstOfThreeChestsIsNeverBetterTheLaterMayBe) {
    ownHeroes(4);
    // Chest 1: k 1 and no better-item draw (0.01 and 0.3 make the item's own id).
    // Chest 2: k 1, then the better-item draw: better by 3.
    const float k1 = 1.5f / 6;
    random->push({k1, 0.01f, 0.3f, k1, 0.01f});
    openChests(open());
    ASSERT_GE(player().ownedItems.count(), 2);
    EXPECT_EQ(player().ownedItems.atInt(0)->id, 1);
    EXPECT_EQ(player().ownedItems.atInt(1)->id, 4);
}

TEST_F(ResultTest, ChallengeChestsGiveGoldInWholeNumbers) {
    ownHeroes(4);
    player().battleMode = 2;
    character().gold = 2147483000;
    random->push({0.0f, 0.99f, 0.5f});
    over* r = open();
    openChests(r);
    // 5, 14 and 10, added as integers; a float sum would have rounded them away.
    EXPECT_EQ(character().gold, 2147483000 + 29);
    EXPECT_TRUE(player().ownedItems.empty());
    for (int i = 0; i < over::kChests; ++i) EXPECT_EQ(r->chest(i)->icon->frameName(), "mvgold.png");
}

// ---- the way out ----------------------------------------------------------------------------

TEST_F(ResultTest, BackIsInertUntilTheChestsAreDoneThenLeavesOnce) {
    struct Case {
        int mode;
        int next;
    };
    for (const Case c : {Case{0, 4}, Case{2, 3}}) {
        SCOPED_TRACE(c.mode);
        control->removeModel(models::kResult);
        ownHeroes(4);
        player().battleMode = c.mode;
        over* r = open();
        ASSERT_NE(r, nullptr);
        wait(1.0);
        back();
        EXPECT_EQ(control->childByTag(GameControl::kCurtainTag), nullptr);
        openChests(r);
        ASSERT_NE(r->againButton(), nullptr);
        // The outcome was saved first, then what the chests gave.
        const std::vector<std::string> gains = {"data", "hero", "item"};
        ASSERT_EQ(saveSets.size(), 2u);
        EXPECT_EQ(saveSets[1], gains);

        back();
        EXPECT_NE(control->childByTag(GameControl::kCurtainTag), nullptr);
        EXPECT_FALSE(r->againButton()->enabled());
        EXPECT_FALSE(r->exitButton()->enabled());
        wait(1.0);
        back();  // ignored: the curtain is not started again
        ASSERT_EQ(saveSets.size(), 3u);
        EXPECT_EQ(saveSets[2], gains);

        wait(3.0);
        EXPECT_EQ(control->childByTag(models::kBattle), nullptr);
        EXPECT_EQ(control->childByTag(models::kResult), nullptr);
        EXPECT_EQ(control->currentModel, c.next);
    }
}

TEST_F(ResultTest, MoreSavesAndAsksForTheRatingPageAndStays) {
    ownHeroes(4);
    player().battleWon = false;
    player().battleMode = 2;
    over* r = open();
    ASSERT_NE(r->moreButton(), nullptr);
    saves.clear();
    tapNode(r->moreButton());
    EXPECT_EQ(saves, (std::vector<std::string>{"data", "hero", "item"}));
    auto& host = dynamic_cast<eng::RecordingHostBridge&>(eng::Stage::get().host());
    ASSERT_FALSE(host.calls.empty());
    EXPECT_EQ(host.calls.back(), "postRa");
    EXPECT_EQ(result(), r);

    // A host without a rating page (the desktop) gets no More button to press.
    control->removeModel(models::kResult);
    host.ratingPage = false;
    r = open();
    ASSERT_NE(r->moreButton(), nullptr);
    EXPECT_FALSE(r->moreButton()->visible());
    const size_t calls = host.calls.size();
    tapNode(r->moreButton());
    EXPECT_EQ(host.calls.size(), calls);
    EXPECT_TRUE(r->againButton()->visible());
    EXPECT_EQ(r->againButton()->position().x, 400);
}

// A won fight completes its quest as the result comes: the notice slides in
// beside the VICTORY title and the chests, never over them.
TEST_F(ResultTest, TheQuestNoticeStandsClearOfTheResult) {
    ownHeroes(4);  // no stage hero: straight to the outcome
    over* r = open();
    ASSERT_TRUE(r);
    wait(1.0);  // the title and the notice have slid in
    eng::Node* notice = control->childByTag(GameControl::kNoticeTag);
    ASSERT_TRUE(notice) << "the won fight's quest is told";
    eng::Node* panel = notice->childByTag(popup::kPanelTag);
    ASSERT_TRUE(panel);
    const eng::Rect box = panel->worldBoundingBox();
    eng::Node* title = r->find([](eng::Node* n) {
        auto* s = dynamic_cast<eng::Sprite*>(n);
        return s && s->frameName().rfind("gochienthang", 0) == 0;
    });
    std::vector<eng::Node*> result{title};
    for (int i = 0; i < over::kChests; ++i) result.push_back(r->chest(i));
    for (size_t i = 0; i < result.size(); ++i) {
        eng::Node* n = result[i];
        ASSERT_TRUE(n) << i;
        EXPECT_FALSE(box.intersects(n->worldBoundingBox())) << n->detail() << " under the notice";
    }
    const eng::Rect window{0, 0, 800, 480};
    EXPECT_TRUE(window.contains({box.minX(), box.minY()}) && window.contains({box.maxX(), box.maxY()}));
}

}  // namespace

/*
 * Drives the quest screen through a started game whose quests, bag and gold are replaced by known
 * values, then checks what a claim does to the player's data and to the row on show. Tests add
 * quests and items before opening the screen, send the claim code with a row index through
 * actionDelegate, and read back the shared player state, the recorded saves and the dialogs. A
 * claim pays out once, and only for a quest that is done and whose rewards fit in the bag.
 */
#include <string>
#include <vector>

#include "economy/openquest.h"
#include "frame/ScreenFixture.h"
#include "frame/widgets/AppObject.h"
#include "frame/widgets/ListApp.h"

namespace {


// The quest screen on a started game, with quests and a bag of our own.
class QuestScreenTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // Ids come from the catalogue rather than being fixed here. The first match wins, and a
        // type 11 entry is taken only once a type 10 entry has been seen, so catalogue order
        // matters.
        for (ItemObjectOpen* e : player().itemCatalogue) {
            if (!equipment && e->type >= 1 && e->type <= 6) equipment = e->id;
            if (!stackable && e->type == 10) stackable = e->id;
            if (stackable && !otherStack && e->type == 11) otherStack = e->id;
        }
        // An id of 0 means nothing was found. A fatal failure in SetUp makes GoogleTest skip the
        // test body, so no test runs with a missing id.
        ASSERT_TRUE(equipment && stackable && otherStack);
        // The tests count bag cells exactly and address quests by row index, so neither list may
        // keep entries from the started game.
        player().ownedItems.clear();
        player().quests.clear();
        character().gold = 1000;
    }

    DataObject& character() const { return *player().currentData; }

    // Queues a quest with up to three item rewards plus gold. The plain pointer returned relies on
    // player().quests to keep the object alive, so it must not be used after that list is cleared.
    QuestObject* quest(bool done, bool taken, std::vector<int> items, std::vector<int> counts, int gold) {
        eng::Ptr<QuestObject> q = QuestObject::create();
        q->setName("Quest " + std::to_string(player().quests.count() + 1));
        q->isok = done;
        q->isget = taken;
        // Short lists are padded with zeros: {equipment} becomes {equipment, 0, 0}, and {} gives a
        // quest that pays only gold.
        items.resize(3);
        counts.resize(3);
        q->it1 = items[0], q->it2 = items[1], q->it3 = items[2];
        q->itc1 = counts[0], q->itc2 = counts[1], q->itc3 = counts[2];
        q->gold = gold;
        player().quests.push(q.get());
        return q.get();
    }
    // An owned item in `cell` (-1: worn or active, outside the bag).
    ItemObject* own(int id, int cell, int count = 1) {
        eng::Ptr<ItemObject> it = ItemObject::create();
        it->id = id;
        // The instance id follows the list size, so ids stay distinct while items are only
        // appended or the whole list is cleared.
        it->itid = 5000 + player().ownedItems.count();
        it->indexbag = cell;
        it->count = count;
        player().ownedItems.push(it.get());
        return it.get();
    }
    // Puts one equipment item in each cell from `from` to from + cells - 1: fillBag(19, 1) takes
    // cells 1 to 19 and leaves cell 0 alone.
    void fillBag(int cells, int from = 0) {
        for (int c = from; c < from + cells; ++c) own(equipment, c);
    }
    // Counts list entries, not units, so a stack of 5 adds 1. Items outside the bag are included.
    int countOf(int id) const {
        int n = 0;
        for (ItemObject* it : player().ownedItems) n += it->id == id;
        return n;
    }

    static const eng::Label* label(const AppObject* row, int tag) {
        return dynamic_cast<const eng::Label*>(row->childByTag(tag));
    }
    // A missing child or one that is not a sprite gives "", so a comparison fails with a readable
    // message instead of dereferencing null.
    static std::string frame(const eng::Node* n) {
        auto* s = dynamic_cast<const eng::Sprite*>(n);
        return s ? s->frameName() : "";
    }

    int equipment = 0, stackable = 0, otherStack = 0;
};

TEST_F(QuestScreenTest, RowsShowTheStateAndTheRewards) {
    // The three quests cover the states in row order: not done, done but unclaimed, and claimed.
    // The first has an empty middle slot with a count of 7, which the icon check below depends on.
    quest(false, false, {equipment, 0, stackable}, {1, 7, 2}, 50);
    quest(true, false, {equipment}, {1}, 0);
    quest(true, true, {stackable}, {3}, 10);
    openquest* screen = open<openquest>(models::kQuests);
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->list()->items.count(), 3);

    struct Row {
        std::string background, mail;
        int status;
        eng::Rgb colour;
        bool claimable;
        std::string rewardFrame;
    } rows[] = {
        {"mvlistquest.png", "btmail.png", 87, {255, 255, 255}, false, "mvitem5.png"},
        {"mvlistquest.png", "btmail.png", 86, {0, 255, 0}, true, "mvitem5.png"},
        {"mvlistquest_dis.png", "btmaildis.png", 88, {255, 160, 150}, false, "mvitem0.png"},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const AppObject* row = screen->list()->items.atInt(i);
        EXPECT_EQ(row->value, i);
        EXPECT_EQ(row->frameName(), rows[i].background);
        EXPECT_EQ(frame(row->childByTag(openquest::kMailTag)), rows[i].mail);
        EXPECT_EQ(label(row, openquest::kNameTag)->text(), "Quest " + std::to_string(i + 1));
        const eng::Label* status = label(row, openquest::kStatusTag);
        EXPECT_EQ(status->text(), "text " + std::to_string(rows[i].status));
        EXPECT_EQ(status->color(), rows[i].colour);
        // The label is placed by its centre and drawn at 0.8 scale, so half its scaled width is
        // taken off to find the left edge. A label 100 wide would have to stand at x 130.
        EXPECT_FLOAT_EQ(status->position().x - 0.8f * status->contentSize().w / 2, 90);  // left edge at 90
        EXPECT_EQ(row->active, rows[i].claimable);
        EXPECT_EQ(row->button->enabled(), rows[i].claimable);
        for (int tag : openquest::kRewardTags) EXPECT_EQ(frame(row->childByTag(tag)), rows[i].rewardFrame) << tag;
    }

    // A reward slot without an item shows the gold icon with its count.
    std::vector<std::string> icons, counts;
    // Icons and counts carry no tag used here, so they are picked out by z order: 5 for icons, 15
    // for counts. Both lists are compared in child order, which has to be slots one to three and
    // then the quest's own gold.
    for (const auto& c : screen->list()->items.atInt(0)->children()) {
        if (auto* s = dynamic_cast<eng::Sprite*>(c.get()); s && s->localZ() == 5) icons.push_back(s->frameName());
        if (auto* l = dynamic_cast<eng::Label*>(c.get()); l && l->localZ() == 15) counts.push_back(l->text());
    }
    const std::string eq = "itemicon" + std::to_string(equipment) + ".png";
    EXPECT_EQ(icons, (std::vector<std::string>{eq, "mvgold.png", "itemicon" + std::to_string(stackable) + ".png",
                                                "mvgold.png"}));
    EXPECT_EQ(counts, (std::vector<std::string>{"1", "7", "2", "50"}));
}

TEST_F(QuestScreenTest, AClaimGrowsTheOwnedStackAddsTheEquipmentAndSavesEverything) {
    // Mixes both kinds of reward: the 2 stackable units join the stack of 5 to make 7 without a
    // new entry, while the equipment unit needs a cell of its own.
    QuestObject* q = quest(true, false, {stackable, equipment}, {2, 1}, 300);
    ItemObject* stack = own(stackable, 0, 5);
    fillBag(19, 1);  // 20 cells used
    openquest* screen = open<openquest>(models::kQuests);
    ASSERT_TRUE(screen);
    const int items = player().ownedItems.count();

    screen->actionDelegate(openquest::kClaimCode, 0);
    EXPECT_EQ(stack->count, 7);
    EXPECT_EQ(player().ownedItems.count(), items + 1);
    EXPECT_EQ(player().ownedItems.back()->id, equipment);
    // Cells 0 to 19 are taken, so the first free one is 20.
    EXPECT_EQ(player().ownedItems.back()->indexbag, 20);
    EXPECT_EQ(character().gold, 1300);
    EXPECT_TRUE(q->isok);
    EXPECT_TRUE(q->isget);
    // The claim and what it grants are saved as one set.
    EXPECT_EQ(saveSets, (RecordingSaves::Sets{{"quest", "item", "hero", "data"}}));
    EXPECT_TRUE(dialogShows("text 91"));

    const AppObject* row = screen->list()->items.atInt(0);
    EXPECT_EQ(row->frameName(), "mvlistquest_dis.png");
    EXPECT_EQ(frame(row->childByTag(openquest::kMailTag)), "btmaildis.png");
    EXPECT_EQ(label(row, openquest::kStatusTag)->text(), "text 88");
    EXPECT_EQ(label(row, openquest::kStatusTag)->color(), (eng::Rgb{255, 160, 150}));
    EXPECT_FALSE(row->active);
    EXPECT_FALSE(row->button->enabled());
    for (int tag : openquest::kRewardTags) EXPECT_EQ(frame(row->childByTag(tag)), "mvitem0.png");

    // Taken once: a second answer, with the message closed and the screen
    // taking answers again, changes nothing.
    control->closeDialog();
    // Without this check the second claim could be ignored merely because the screen was disabled,
    // and would prove nothing about the isget flag.
    ASSERT_TRUE(screen->enabled);
    saves.clear();
    screen->actionDelegate(openquest::kClaimCode, 0);
    EXPECT_EQ(stack->count, 7);
    EXPECT_TRUE(saves.empty());
}

TEST_F(QuestScreenTest, AClaimIsRefusedUnlessItsRewardsFitInTheBag) {
    // `used` is the number of filled cells before the claim, and newItems counts list entries, not
    // units: rewards of 5, 2 and 1 units add two stacks and one equipment item, so 3.
    struct Case {
        const char* name;
        int used;
        std::vector<int> items, counts;
        bool accepted;
        int newItems;
    } cases[] = {
        {"28 cells used", 28, {stackable}, {1}, false, 0},
        {"only gold with 28 used", 28, {}, {}, false, 0},
        {"3 free cells, 3 equipment units", 27, {equipment}, {3}, true, 3},
        {"3 free cells, 4 equipment units", 27, {equipment}, {4}, false, 0},
        {"two new stacks and an equipment unit", 27, {stackable, otherStack, equipment}, {5, 2, 1}, true, 3},
        {"one new stack named twice", 26, {stackable, stackable, equipment}, {1, 1, 2}, true, 3},
        {"an unknown item takes no cell", 27, {99999, equipment}, {9, 3}, true, 3},
    };
    // With 28 cells used even a gold-only quest is refused, so some free room is required whatever
    // the rewards are. From 27 used, three new entries fill the bag to 30 and pass, while four are
    // refused. A stackable id named twice takes one cell, and an id the catalogue lacks grants
    // nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player().ownedItems.clear();
        player().quests.clear();
        // The last case's screen and message are taken down first, so the new screen is built from
        // this case's quest and dialogShows cannot match an old text.
        control->removeModel(models::kQuests);
        control->removeChildByTag(100, true);
        fillBag(c.used);
        QuestObject* q = quest(true, false, c.items, c.counts, 40);
        openquest* screen = open<openquest>(models::kQuests);
        ASSERT_TRUE(screen);
        saves.clear();
        const int gold = character().gold;
        screen->actionDelegate(openquest::kClaimCode, 0);
        EXPECT_EQ(q->isget, c.accepted);
        EXPECT_EQ(player().ownedItems.count(), c.used + c.newItems);
        EXPECT_EQ(character().gold, gold + (c.accepted ? 40 : 0));
        // An accepted claim writes the four parts named in the claim test above; a refused one
        // must write none.
        EXPECT_EQ(saves.size(), c.accepted ? 4u : 0u);
        EXPECT_TRUE(dialogShows(c.accepted ? "text 91" : "text 90")) << ::testing::PrintToString(dialogTexts());
        if (!c.accepted) {
            EXPECT_TRUE(screen->list()->items.atInt(0)->active);  // still claimable
        }
    }
}

TEST_F(QuestScreenTest, WornItemsAndTheActiveCardDoNotCountAsBagCells) {
    // The list holds 29 entries but only 27 have a cell. Were the two at -1 counted, the claim
    // would be refused as in the 28-cell case; instead three more pieces arrive, making 32.
    fillBag(27);
    own(equipment, -1);
    own(equipment, -1);
    QuestObject* q = quest(true, false, {equipment}, {3}, 0);
    openquest* screen = open<openquest>(models::kQuests);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->getCountBag(), 27);
    screen->actionDelegate(openquest::kClaimCode, 0);
    EXPECT_TRUE(q->isget);
    EXPECT_EQ(countOf(equipment), 32);
}

TEST_F(QuestScreenTest, ANotDoneQuestOnlyClicksAndTheScreenClosesToTheCity) {
    QuestObject* q = quest(false, false, {equipment}, {1}, 100);
    openquest* screen = open<openquest>(models::kQuests);
    ASSERT_TRUE(screen);
    wait(0.6);
    // Taken after the wait, so the difference covers only the claim press that follows.
    const int before = clicks();
    screen->actionDelegate(openquest::kClaimCode, 0);
    EXPECT_EQ(clicks(), before + 1);
    EXPECT_FALSE(q->isget);
    EXPECT_EQ(character().gold, 1000);
    EXPECT_TRUE(saves.empty());

    screen->setEnable(false);
    screen->actionDelegate(openquest::kClaimCode, 0);
    EXPECT_EQ(clicks(), before + 1);  // a disabled screen does nothing
    screen->setEnable(true);

    // Key code 6 is the back key. It must both bring up the city and remove the quest screen.
    eng::Stage::get().keyReleased(6);
    EXPECT_TRUE(probe(models::kCity));
    EXPECT_FALSE(control->childByTag(models::kQuests));
}

}  // namespace

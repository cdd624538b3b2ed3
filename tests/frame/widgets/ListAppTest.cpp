#include <set>

#include "frame/WidgetFixture.h"
#include "frame/widgets/AppObject.h"
#include "frame/widgets/ControlObject.h"
#include "frame/widgets/ListApp.h"

namespace {

constexpr int kListCode = 13;
constexpr int kButtonCode = 21;

class ListAppTest : public WidgetTest {
protected:
    // A vertical list 380 x 150 at (20, 75) of the screen, rows of 380 x 50.
    ListApp* makeList(bool touchLocked, std::vector<int> values) {
        list = ListApp::create();
        list->setDelegate(&owner);
        list->setTable(380, 150, 20, 75, 380, 50, true, kListCode, touchLocked);
        root->addChild(list);
        for (int v : values) list->items.push(makeItem(v, true));
        return list.get();
    }
    eng::Ptr<AppObject> makeItem(int value, bool active) {
        eng::Ptr<AppObject> item = AppObject::create();
        item->setPro("cell.png", 0, 0);
        item->value = value;
        item->active = active;
        item->setDelegate(&owner, kButtonCode);
        item->addButton("btsmall.png", "btsmall_dis.png", 40, 300, 25, item->active);
        return item;
    }
    // The centre of row `row` of the view, in screen design coordinates.
    static eng::Vec2 rowCentre(int row) { return {100, 75 + 150 - 50 * (row + 0.5f)}; }
    void drag(float fromY, float toY) {
        auto p = [&](float y) { return root->toWorld({100, y}); };
        eng::Stage& s = eng::Stage::get();
        s.touchesBegan({{0, p(fromY)}});
        for (float y = fromY; fromY < toY ? y <= toY : y >= toY; y += fromY < toY ? 10 : -10) s.touchesMoved({{0, p(y)}});
        s.touchesEnded({{0, p(toY)}});
    }
    // The item each visible cell shows; every cell shows exactly one.
    std::vector<AppObject*> shown() const {
        std::vector<AppObject*> out;
        for (eng::ListCell* cell : list->tableView->visibleCells()) {
            EXPECT_EQ(cell->childCount(), 1) << "cell " << cell->index();
            if (cell->childCount() == 1) out.push_back(dynamic_cast<AppObject*>(cell->children().front().get()));
        }
        return out;
    }

    AnswerRecorder owner;
    eng::Ptr<ListApp> list;
};

TEST_F(ListAppTest, SetProReportsTheFirstItemOnlyWhenAskedAndEnabled) {
    makeList(false, {7, 8, 9});
    list->setPro(false);
    EXPECT_TRUE(owner.answers.empty());
    list->setPro(true);
    EXPECT_EQ(owner.answers, (std::vector<std::pair<int, int>>{{kListCode, 7}}));
    EXPECT_EQ(list->selected.get(), list->items.at(0));

    owner.answers.clear();
    list->setEnable(false);
    list->setPro(true);
    list->setEnable(true);
    list->items.clear();
    list->setPro(true);
    EXPECT_TRUE(owner.answers.empty());
}

TEST_F(ListAppTest, TouchedCellReportsItsItemUnlessTheListIsLocked) {
    makeList(false, {7, 8, 9});
    list->setPro(false);
    AppObject* c = list->items.at(2);
    tapAt(root, rowCentre(2));
    EXPECT_EQ(owner.answers, (std::vector<std::pair<int, int>>{{kListCode, 9}}));
    EXPECT_EQ(list->selected.get(), c);

    // A locked list reports no touch, but the buttons in its cells still do.
    owner.answers.clear();
    list->touchLocked = true;
    tapAt(root, rowCentre(2));
    EXPECT_TRUE(owner.answers.empty());
    tap(c->button);
    EXPECT_EQ(owner.answers, (std::vector<std::pair<int, int>>{{kButtonCode, 9}}));
    // ... and it still scrolls.
    list->items.push(makeItem(10, true));
    list->setPro(false);
    const float before = list->tableView->offset().y;
    drag(100, 200);
    EXPECT_GT(list->tableView->offset().y, before);
}

TEST_F(ListAppTest, DisabledListBlocksTouchesButtonsAndScrolling) {
    makeList(false, {7, 8, 9, 10, 11});
    eng::Ptr<AppObject> locked = makeItem(12, false);  // built without its button
    list->items.push(locked);
    list->setPro(false);
    AppObject* a = list->items.at(0);

    list->setEnable(false);
    const eng::Vec2 offset = list->tableView->offset();
    tapAt(root, rowCentre(0));
    tap(a->button);
    drag(100, 200);
    EXPECT_TRUE(owner.answers.empty());
    EXPECT_EQ(list->tableView->offset(), offset);

    list->setEnable(true);
    EXPECT_TRUE(a->button->enabled());
    EXPECT_FALSE(locked->button->enabled());  // a button created disabled stays so
    EXPECT_EQ(locked->button->shownImage(), locked->button->disabledImage());
    tap(a->button);
    EXPECT_EQ(owner.answers, (std::vector<std::pair<int, int>>{{kButtonCode, 7}}));
}

TEST_F(ListAppTest, EveryItemIsShownInExactlyOneCellWhileScrolling) {
    std::vector<int> values;
    for (int v = 0; v < 20; ++v) values.push_back(v);
    makeList(false, values);
    list->setPro(false);
    std::vector<AppObject*> first = shown();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front(), list->items.at(0));  // item 0 on top
    EXPECT_NEAR(first.front()->worldBoundingBox().maxY(), root->toWorld({0, 225}).y, 1e-3);

    for (int round = 0; round < 3; ++round) {
        drag(90, 220);
        wait(0.3);
        drag(220, 90);
        wait(0.3);
        drag(90, 220);
        wait(0.3);
        std::vector<AppObject*> now = shown();
        std::set<AppObject*> distinct(now.begin(), now.end());
        EXPECT_EQ(distinct.size(), now.size());
        for (eng::ListCell* cell : list->tableView->visibleCells()) {
            if (cell->childCount() != 1) continue;
            EXPECT_EQ(cell->children().front().get(), list->items.at(static_cast<size_t>(cell->index())));
        }
    }
    EXPECT_NE(shown().front(), list->items.at(0));
}

TEST_F(ListAppTest, HorizontalListShowsItemZeroAtTheLeft) {
    eng::Ptr<ListApp> wide = ListApp::create();
    wide->setDelegate(&owner);
    wide->setTable(380, 150, 20, 75, 90, 150, false, kListCode, false);
    root->addChild(wide);
    for (int v : {1, 2, 3, 4, 5, 6}) {
        eng::Ptr<AppObject> tile = AppObject::create();
        tile->setPro("tile.png", 0, 0);
        tile->value = v;
        wide->items.push(tile);
    }
    wide->setPro(false);
    auto cells = wide->tableView->visibleCells();
    ASSERT_FALSE(cells.empty());
    EXPECT_EQ(cells.front()->children().front().get(), wide->items.at(0));
    EXPECT_NEAR(cells.front()->worldBoundingBox().minX(), root->toWorld({20, 0}).x, 1e-3);
    tapAt(root, {20 + 90 + 45, 150});
    EXPECT_EQ(owner.answers.back(), (std::pair<int, int>{kListCode, 2}));
}

TEST_F(ListAppTest, CellIndexOutsideTheItemsIsIgnored) {
    std::vector<int> values;
    for (int v = 0; v < 20; ++v) values.push_back(v);
    makeList(false, values);
    list->setPro(false);
    // The owner empties its items without reloading; the view still asks.
    list->items.clear();
    drag(90, 220);
    wait(0.3);
    tapAt(root, rowCentre(1));
    EXPECT_TRUE(owner.answers.empty());
    for (eng::ListCell* cell : list->tableView->visibleCells()) EXPECT_LE(cell->childCount(), 1);
}

TEST_F(ListAppTest, ButtonLabelAndDisabledImage) {
    AnswerRecorder texts;
    eng::Ptr<AppObject> plain = AppObject::create();
    plain->setDelegate(&texts, 4);
    plain->value = 3;
    plain->addButton("btsmall.png", "btsmall_dis.png", 0, 10, 20, true);
    root->addChild(plain);
    EXPECT_EQ(plain->button->childCount(), 1);  // its image only: no label for text id 0
    EXPECT_EQ(plain->button->position(), eng::Vec2(10, 20));
    eng::Node* menu = plain->childByTag(AppObject::kMenuTag);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->localZ(), AppObject::kMenuZ);

    eng::Ptr<AppObject> off = AppObject::create();
    off->setDelegate(&texts, 4);
    off->addButton("btsmall.png", "btsmall_dis.png", 40, 200, 200, false);
    root->addChild(off);
    auto* label = dynamic_cast<eng::Label*>(off->button->childByTag(0));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "t40");
    EXPECT_EQ(label->position(), eng::Vec2(60, 33));
    EXPECT_FLOAT_EQ(label->scaleX(), 0.8f);
    EXPECT_EQ(off->button->shownImage(), off->button->disabledImage());
    tap(off->button);
    EXPECT_TRUE(texts.answers.empty());
    off->active = true;
    off->setEnable(true);
    tap(off->button);
    EXPECT_EQ(texts.answers, (std::vector<std::pair<int, int>>{{4, 0}}));
    off->setDisable("btsmall_dis.png");
    EXPECT_TRUE(off->active);
    tap(off->button);
    EXPECT_EQ(texts.answers.size(), 1u);
}

// A caption longer than the 120-wide small button ("Nhận thưởng" on the quest
// rows) is narrowed to its face; a short one keeps the 0.8 scale.
TEST_F(ListAppTest, ALongButtonCaptionIsNarrowedToTheButtonsFace) {
    struct Texts : AnswerRecorder {
        std::string getText(int id) override { return id == 1 ? "OK" : "Nhận thưởng Nhận thưởng"; }
    } texts;
    for (int id : {1, 2}) {
        SCOPED_TRACE(id);
        eng::Ptr<AppObject> cell = AppObject::create();
        cell->setDelegate(&texts, 4);
        cell->addButton("btsmall.png", "btsmall_dis.png", id, 200, 200, true);
        root->addChild(cell);
        auto* label = dynamic_cast<eng::Label*>(cell->button->childByTag(0));
        ASSERT_NE(label, nullptr);
        const eng::Rect face = cell->button->worldBoundingBox(), text = label->worldBoundingBox();
        EXPECT_GE(text.x, face.x + 11);
        EXPECT_LE(text.x + text.w, face.x + face.w - 11);
        if (id == 1) {
            EXPECT_FLOAT_EQ(label->scaleX(), 0.8f);
        } else {
            EXPECT_LT(label->scaleX(), 0.8f);
        }
    }
}

TEST_F(ListAppTest, ControlObjectReportsItselfAndSwapsFrames) {
    std::vector<ControlObject*> pressed;
    eng::Ptr<ControlObject> slot = ControlObject::create();
    EXPECT_EQ(slot->normalImage(), nullptr);
    slot->setPro(44, "slot.png", "slot_on.png", nullptr, [&](ControlObject* s) { pressed.push_back(s); }, 200, 150);
    slot->icon = eng::Sprite::fromFrame("icon.png");
    slot->addChild(slot->icon, -5);
    eng::Ptr<eng::Menu> menu = eng::Menu::create();
    menu->addChild(slot);
    root->addChild(menu);
    EXPECT_EQ(slot->tag(), 44);
    EXPECT_EQ(slot->position(), eng::Vec2(200, 150));
    tap(slot);
    EXPECT_EQ(pressed, std::vector<ControlObject*>{slot.get()});
    slot->setNormal("slot_on.png");
    slot->setSelected("slot.png");
    slot->setIcon("slot.png");
    EXPECT_EQ(dynamic_cast<eng::Sprite*>(slot->normalImage())->frameName(), "slot_on.png");
    EXPECT_EQ(dynamic_cast<eng::Sprite*>(slot->selectedImage())->frameName(), "slot.png");
    EXPECT_EQ(slot->icon->frameName(), "slot.png");
    slot->setEnabled(false);
    tap(slot);
    EXPECT_EQ(pressed.size(), 1u);
}

// The view is exactly its design rectangle on any window.
class ListAppWindowTest : public ListAppTest, public ::testing::WithParamInterface<eng::Size> {};

TEST_P(ListAppWindowTest, ViewClipsToItsDesignRectangle) {
    start(GetParam());
    makeList(false, {7, 8, 9, 10, 11});
    list->setPro(false);
    const float sx = GetParam().w / 800, sy = GetParam().h / 480;
    eng::Rect clip;
    ASSERT_TRUE(list->tableView->clipRectWorld(clip));
    EXPECT_NEAR(clip.x, 20 * sx, 1e-3);
    EXPECT_NEAR(clip.y, 75 * sy, 1e-3);
    EXPECT_NEAR(clip.w, 380 * sx, 1e-3);
    EXPECT_NEAR(clip.h, 150 * sy, 1e-3);
    if (GetParam().w == 1600) {
        EXPECT_NEAR(clip.w, 760, 1e-3);
        EXPECT_NEAR(clip.h, 300, 1e-3);
    }
    // Rows are laid out at design size inside it, row 0 at the top.
    eng::Rect row0 = list->tableView->visibleCells().front()->worldBoundingBox();
    EXPECT_NEAR(row0.maxY(), 225 * sy, 1e-3);
    EXPECT_NEAR(row0.h, 50 * sy, 1e-3);
    // A row below the view is hidden there: touching it reports nothing.
    tapAt(root, {100, 60});
    EXPECT_TRUE(owner.answers.empty());
    tapAt(root, rowCentre(1));
    EXPECT_EQ(owner.answers, (std::vector<std::pair<int, int>>{{kListCode, 8}}));
}

INSTANTIATE_TEST_SUITE_P(Windows, ListAppWindowTest, ::testing::Values(eng::Size{800, 480}, eng::Size{1600, 960}),
                         [](const ::testing::TestParamInfo<eng::Size>& i) {
                             return std::to_string(static_cast<int>(i.param.w)) + "x" +
                                    std::to_string(static_cast<int>(i.param.h));
                         });

}  // namespace

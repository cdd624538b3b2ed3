#include <gtest/gtest.h>

#include "engine/Stage.h"

using namespace eng;

namespace {
int g_alive = 0;

class Tracked : public Node {
public:
    Tracked() { ++g_alive; }
    ~Tracked() override { --g_alive; }
    int touches = 0;
    std::function<void(Tracked*)> onUpdate, onTap;
    void update(float) override {
        if (onUpdate) onUpdate(this);
        touches += 0;  // members still usable after the removal
    }
    bool claimsTouches() const override { return true; }
    bool touchBegan(const Touch& t) override { return worldBoundingBox().contains(t.location); }
    void touchEnded(const Touch&) override {
        if (onTap) onTap(this);
        ++touches;  // would be a use after free without deferred deletion
    }
};

class LifetimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_alive = 0;
        Stage::get().reset();
        scene = Scene::create();
        Stage::get().run(scene);
    }
    void TearDown() override { Stage::get().shutdown(); }
    Ptr<Scene> scene;
};

TEST_F(LifetimeTest, NodeRemovesItselfInsideItsUpdate) {
    auto keep = createNode<Tracked>();
    Tracked* t = keep.get();
    scene->addChild(t);
    keep.reset();
    t->onUpdate = [](Tracked* self) {
        self->removeFromParent();
        EXPECT_EQ(g_alive, 1);  // still valid inside the call-back
    };
    t->scheduleUpdate();
    Stage::get().advanceFrames(1);
    EXPECT_EQ(g_alive, 0);
    Stage::get().advanceFrames(3);
}

TEST_F(LifetimeTest, ScreenRemovesItsWholeParentInsideAnActionCallBack) {
    auto screen = createNode<Tracked>();
    Tracked* raw = screen.get();
    auto child = createNode<Tracked>();
    screen->addChild(child);
    scene->addChild(screen);
    screen.reset();
    child->runAction(act::sequence({act::delay(0.1f), act::call([raw](Node* self) {
                                        raw->removeFromParent();  // the parent, and with it this node
                                        self->setOpacity(10);
                                    }),
                                    act::fadeTo(0.1f, 0)}));
    child.reset();
    EXPECT_EQ(g_alive, 2);
    Stage::get().advanceFrames(10);
    EXPECT_EQ(g_alive, 0);
}

TEST_F(LifetimeTest, ButtonLikeNodeRemovesItselfOnTap) {
    auto b = createNode<Tracked>();
    b->setContentSize({100, 100});
    b->setPosition(100, 100);
    b->onTap = [](Tracked* self) { self->removeFromParent(); };
    scene->addChild(b);
    b.reset();
    Stage::get().tap({150, 150});
    EXPECT_EQ(g_alive, 0);
}

TEST_F(LifetimeTest, DuplicateTagsLookupAndRemovalTakeTheFirstAdded) {
    auto p = Node::create();
    auto first = Node::create(), second = Node::create(), other = Node::create();
    p->addChild(other, 0, 14);
    p->addChild(second, -5, 15);  // a lower z must not matter
    p->addChild(first, 10, 15);
    EXPECT_EQ(p->childByTag(15), second.get());
    p->removeChildByTag(15);
    EXPECT_EQ(p->childByTag(15), first.get());
    EXPECT_EQ(p->childCount(), 2);
    p->removeChildByTag(99);  // absent: nothing happens
    EXPECT_EQ(p->childCount(), 2);
    auto order = p->sortedChildren();
    EXPECT_EQ(order.front(), other.get());
    EXPECT_EQ(order.back(), first.get());
}

TEST_F(LifetimeTest, RemovalWithCleanupStopsTheSubtreeWithoutItKeepsIt) {
    auto parent = Node::create();
    auto kid = Node::create();
    parent->addChild(kid);
    scene->addChild(parent);
    int fired = 0;
    kid->schedule([&](float) { ++fired; }, 0.1f, "t");
    kid->runAction(act::moveTo(1, {10, 10}));
    parent->removeFromParent(false);
    Stage::get().advanceFrames(12);
    EXPECT_EQ(fired, 0);  // waits outside the scene
    scene->addChild(parent);
    Stage::get().advanceFrames(6);
    EXPECT_EQ(fired, 1);
    parent->removeFromParent(true);
    EXPECT_EQ(kid->actionCount(), 0);
    EXPECT_FALSE(kid->isScheduled("t"));
}

class Screen : public Layer {
public:
    std::vector<Touch> began;
    std::vector<int> keys;
    bool init() override {
        Layer::init();
        setTouchEnabled(true);
        setKeypadEnabled(true);
        return true;
    }
    void onTouchesBegan(const std::vector<Touch>& t) override { began.insert(began.end(), t.begin(), t.end()); }
    void onKeyReleased(int k) override { keys.push_back(k); }
};

TEST_F(LifetimeTest, ClaimedTouchesAreSwallowedOthersReachLayersWithTheirIds) {
    auto screen = createNode<Screen>();
    scene->addChild(screen);
    auto button = createNode<Tracked>();
    button->setContentSize({50, 50});
    button->setPosition(0, 0);
    screen->addChild(button);
    Stage::get().tap({25, 25}, 0);
    EXPECT_TRUE(screen->began.empty());
    EXPECT_EQ(button->touches, 1);
    Stage::get().tap({300, 300}, 3);
    ASSERT_EQ(screen->began.size(), 1u);
    EXPECT_EQ(screen->began[0].id, 3);
    button->setVisible(false);  // hidden: no longer claims
    Stage::get().tap({25, 25}, 0);
    EXPECT_EQ(screen->began.size(), 2u);
    Stage::get().keyReleased(6);
    EXPECT_EQ(screen->keys, std::vector<int>{6});
}
}  // namespace

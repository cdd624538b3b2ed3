/*
 * Opens the talk bubbles of service characters and of rivals, and checks the icon, name and level
 * they show and the answers their buttons send. Each bubble gets its delegate and player first and
 * then one setOpen call that builds its content, so several tests read it without adding it to
 * root. An answer is a pair: the code given at opening, then the value of the pressed button,
 * where 0 means the second button.
 */
#include "frame/WidgetFixture.h"
#include "engine/Armature.h"
#include "frame/records/MonterObject.h"
#include "frame/widgets/OpenChar.h"
#include "frame/widgets/OpenNPC.h"
#include "frame/records/PlayerClass.h"

namespace {

class TalkBubbleTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // Name ids count from 1 in this list, so id 3 is "Hùng" and id 4, the last valid one, is
        // "Thu".
        player.opponentNames = {"Lan", "Minh", "Hùng", "Thu"};
    }
    // The level line shares its tag with the menu.
    static eng::MenuItem* button(eng::Node* bubble, int index) {
        // Looking up the tag alone could return the level label, so the type is checked as well.
        // Index 0 is the talk button and 1 the closing one; a larger index than the menu holds
        // makes at() throw.
        for (auto& child : bubble->children())
            if (child->tag() == TalkBubble::kMenuTag && dynamic_cast<eng::Menu*>(child.get()))
                return dynamic_cast<eng::MenuItem*>(child->children().at(static_cast<size_t>(index)).get());
        return nullptr;
    }
    static std::string labelText(eng::Node* bubble, int tag) {
        for (auto& child : bubble->children())
            if (auto* l = dynamic_cast<eng::Label*>(child.get()); l && l->tag() == tag) return l->text();
        return "<none>";
    }
    static std::string iconFrame(eng::Node* bubble) {
        auto* icon = dynamic_cast<eng::Sprite*>(bubble->childByTag(TalkBubble::kIconTag));
        return icon ? icon->frameName() : "<none>";
    }
    eng::Ptr<MonterObject> unit(int typeId, int lv, int nameId, bool hostile) {
        eng::Ptr<MonterObject> m = MonterObject::create();
        m->typeId = typeId;
        m->lv = lv;
        m->nameId = nameId;
        m->hostile = hostile;
        return m;
    }

    AnswerRecorder owner;
    PlayerClass player;
};

TEST_F(TalkBubbleTest, ServiceCharacterNamesItsServiceAndAnswersWithItsKind) {
    auto npc = unit(4, 4, 0, false);
    auto b = OpenNPC::create();
    b->setDelegate(&owner);
    b->setPlayer(&player);
    b->setOpenNPC(npc, 90, npc->typeId);
    root->addChild(b, 500, 444);

    EXPECT_EQ(b->frameName(), "mvdialognpc.png");
    // The bubble sets its own place; the numbers passed to addChild do not move it.
    EXPECT_EQ(b->position(), eng::Vec2(400, 380));
    EXPECT_EQ(iconFrame(b), "npcicon4.png");
    EXPECT_EQ(labelText(b, TalkBubble::kNameTag), "t27");
    EXPECT_EQ(labelText(b, TalkBubble::kLevelTag), "NPC t5: 4");
    // The search by class returns the first label it meets, which is taken here to be the name.
    auto* name = dynamic_cast<eng::Label*>(b->find([](eng::Node* n) { return n->className() == "Label"; }));
    ASSERT_NE(name, nullptr);
    EXPECT_NEAR(name->boundingBox().minX(), 75, 1e-3);  // left edge at x 75
    auto* emblem = dynamic_cast<eng::Armature*>(b->find([](eng::Node* n) { return n->className() == "Armature"; }));
    ASSERT_NE(emblem, nullptr);
    EXPECT_EQ(emblem->name(), "SHOU1");
    EXPECT_EQ(dynamic_cast<eng::Sprite*>(button(b, 0)->normalImage())->frameName(), "mvtalk.png");

    tap(button(b, 0));
    tap(button(b, 1));
    tap(button(b, 0));  // the bubble stays until its owner removes it
    EXPECT_EQ(owner.answers, (std::vector<std::pair<int, int>>{{90, 4}, {90, 0}, {90, 4}}));
    EXPECT_TRUE(hostCalls().empty());
}

TEST_F(TalkBubbleTest, ServiceKindsAndTheirNames) {
    struct Case { int kind; std::string name; };
    // The text numbers do not follow the order of the kinds, so each pair is spelled out. Kinds 0
    // and 7 lie just outside the named range 1 to 6: the name is empty, but the icon name is still
    // formed from the number, as in npcicon7.png.
    const Case cases[] = {{1, "t21"}, {2, "t23"}, {3, "t24"}, {4, "t27"}, {5, "t25"}, {6, "t10"}, {0, ""}, {7, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        auto b = OpenNPC::create();
        b->setDelegate(&owner);
        b->setPlayer(&player);
        // The unit is a temporary, and this test keeps no pointer to it after the statement, so
        // the labels read below cannot count on the caller holding it.
        b->setOpenNPC(unit(c.kind, c.kind, 0, false), 90, c.kind);
        EXPECT_EQ(labelText(b, TalkBubble::kNameTag), c.name);
        EXPECT_EQ(iconFrame(b), "npcicon" + std::to_string(c.kind) + ".png");
    }
}

TEST_F(TalkBubbleTest, RivalShowsPortraitNameAndLevelAndAnswersWithItsNameId) {
    // Type, level and name id all differ, so a mix-up shows: the talk button must answer 3, not 12
    // or 25.
    auto rival = unit(12, 25, 3, false);
    auto b = OpenChar::create();
    b->setDelegate(&owner);
    b->setPlayer(&player);
    b->setOpenChar(rival, 89, rival->nameId, 9);
    root->addChild(b, 500, 444);

    EXPECT_EQ(iconFrame(b), "heroicon21.png");
    EXPECT_EQ(labelText(b, TalkBubble::kNameTag), "Hùng");
    EXPECT_EQ(labelText(b, TalkBubble::kLevelTag), "t5: 25");
    EXPECT_EQ(dynamic_cast<eng::Sprite*>(button(b, 0)->normalImage())->frameName(), "tiemnangicon1.png");
    tap(button(b, 0));
    tap(button(b, 1));
    EXPECT_EQ(owner.answers, (std::vector<std::pair<int, int>>{{89, 3}, {89, 0}}));

    // Opened again after the owner made it hostile: the other talk image.
    b->removeFromParent();
    // The same unit is changed, not the open bubble. The new bubble picks its talk image from the
    // flag when setOpenChar runs.
    rival->hostile = true;
    auto again = OpenChar::create();
    again->setDelegate(&owner);
    again->setPlayer(&player);
    again->setOpenChar(rival, 89, rival->nameId, 9);
    EXPECT_EQ(dynamic_cast<eng::Sprite*>(button(again, 0)->normalImage())->frameName(), "tiemnangicon4.png");
}

TEST_F(TalkBubbleTest, NameIdOutsideTheListGivesAnEmptyName) {
    // With four names, 0 and 5 are the nearest ids outside the list on either side; -1 and 1000
    // lie further out.
    for (int nameId : {0, -1, 5, 1000}) {
        SCOPED_TRACE(nameId);
        auto b = OpenChar::create();
        b->setDelegate(&owner);
        b->setPlayer(&player);
        b->setOpenChar(unit(2, 1, nameId, false), 89, nameId, 9);
        EXPECT_EQ(labelText(b, TalkBubble::kNameTag), "");
    }
    auto last = OpenChar::create();
    last->setDelegate(&owner);
    last->setPlayer(&player);
    // Id 4 equals the size of the list and must still find a name, which catches a bound that is
    // one too strict.
    last->setOpenChar(unit(2, 1, 4, false), 89, 4, 9);
    EXPECT_EQ(labelText(last, TalkBubble::kNameTag), "Thu");
}

}  // namespace

/*
 * Checks the naming popup twice over: first its rule alone, on raw byte strings, then the whole
 * popup through typing, taps and callbacks. On confirm, the box's text goes through the rule; a
 * refusal empties the box and shows text t126, while an accepted name is stored and then answered
 * with code 334 and value 1. Closing answers 334 with 0 after the panel has sunk, and a top-up
 * answers 200 with 1 at once. Tests that type must focus the box first, since typed text goes to
 * whichever box has the focus.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "bases/PopupFixture.h"
#include "bases/popups/OpenName.h"
#include "bases/popups/SpringPanel.h"
#include "engine/TextBox.h"

namespace {

using Answers = std::vector<std::pair<int, int>>;

// The owner reads the character's name when the answer arrives, as the city does.
struct NamingOwner : AnswerRecorder {
    // The name is copied inside the call, so nameSeen holds what was stored at the moment of the
    // answer; a popup that answered first and stored later would be caught.
    void actionDelegate(int code, int value) override {
        AnswerRecorder::actionDelegate(code, value);
        nameSeen = data ? data->name : std::string();
    }
    // Not owned: SetUp points it at the player's current data, and with null nameSeen stays empty.
    DataObject* data = nullptr;
    std::string nameSeen;
};

class NamePopupTest : public PopupTest {
protected:
    // The base SetUp runs first, so that the fixture's player data is in place before naming.data
    // takes its address.
    void SetUp() override {
        PopupTest::SetUp();
        player.opponentNames = {"Rồng Đỏ", "Kael", "Lyra9"};
        naming.data = player.currentData;
    }
    OpenName* open(const std::string& current) {
        // Sets the name directly, past the popup's rule, so a test can start from "Bob" or from an
        // empty name, both of which the rule would refuse.
        data().setName(current);
        eng::Ptr<OpenName> p = OpenName::create();
        p->setDelegate(&naming);
        p->setPlayer(&player);
        root->addChild(p, 500, 334);
        wait(0.5);
        return p.get();
    }
    static std::string errorLine(OpenName* p) { return labelText(p->parts.panel, OpenName::kErrorTag); }
    NamingOwner naming;
};

TEST(NameRuleTest, LengthInBytesPrintableUtf8AndNoOpponentsName) {
    const std::vector<std::string> opponents = {"Rồng Đỏ", "Kael"};
    // Here taken means accepted by the rule, not already in use. The limits are 4 to 8 bytes, not
    // letters: four two-byte letters fill the 8 bytes, five make 10. The rows with control
    // characters or broken UTF-8 are all 4 to 6 bytes long, so only their content can get them
    // refused. Opponents' names are compared with case, which lets "kael" through beside "Kael".
    struct Case { const char* what; std::string name; bool taken; } cases[] = {
        {"3 bytes", "abc", false},
        {"4 bytes", "abcd", true},
        {"8 bytes", "abcdefgh", true},
        {"9 bytes", "abcdefghi", false},
        {"four two-byte letters (8 bytes)", "ĐăĐă", true},
        {"five two-byte letters (10 bytes)", "ĐăĐăĐ", false},
        {"an opponent's name", "Kael", false},
        {"an opponent's name, other case", "kael", true},
        {"an opponent's name with Vietnamese letters", "Rồng Đỏ", false},
        {"empty", "", false},
        {"a tab", "ab\tcd", false},
        {"a newline", "abcd\n", false},
        {"DEL", "abc\x7f", false},
        {"a C1 control (U+0085)", "abc\xc2\x85", false},
        {"a stray continuation byte", "abc\x80", false},
        {"a cut sequence", "abcd\xe1\xba", false},
        {"an overlong '/'", "ab\xc0\xaf", false},
        {"a surrogate", "a\xed\xa0\x80", false},
        {"U+FFFE, which XML cannot hold", "abc\xef\xbf\xbe", false},
        {"U+FFFF, which XML cannot hold", "abc\xef\xbf\xbf", false},
        {"U+FFFD, which it can", "abc\xef\xbf\xbd", true},
        {"a space inside", "Ann Le", true},
    };
    for (const Case& c : cases) EXPECT_EQ(OpenName::nameAllowed(c.name, opponents), c.taken) << c.what;
}

TEST_F(NamePopupTest, OpensWithTheCurrentNameAndItsParts) {
    OpenName* p = open("Bob");
    eng::TextBox* box = p->editBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "Bob");
    EXPECT_EQ(box->placeholder(), "t125");
    EXPECT_EQ(box->position(), eng::Vec2(190, 230));
    EXPECT_EQ(box->contentSize(), eng::Size(273, 43));
    EXPECT_EQ(labelText(p->parts.panel, OpenName::kHeadingTag), "t124");
    EXPECT_EQ(errorLine(p), "");
    EXPECT_EQ(p->parts.panel->position(), eng::Vec2(400, 240)) << "sprung open";
    EXPECT_EQ(p->parts.mask->opacity(), 255);
    EXPECT_EQ(p->confirmItem->position(), eng::Vec2(110, 40));
    EXPECT_EQ(p->topUpItem->position(), eng::Vec2(279, 40));
}

TEST_F(NamePopupTest, RefusedNameEmptiesTheBoxShowsTheErrorAndTheButtonsWorkAgain) {
    OpenName* p = open("Bob");
    // Confirming the unchanged name is refused too: the current name gets no exception from the
    // length rule.
    p->menuNap1Callback(p->confirmItem);  // "Bob": 3 bytes
    EXPECT_TRUE(naming.answers.empty());
    EXPECT_EQ(p->editBox()->text(), "");
    EXPECT_EQ(errorLine(p), "t126");
    EXPECT_EQ(data().name, "Bob");
    EXPECT_TRUE(p->enabled);
    EXPECT_TRUE(p->editBox()->enabled());

    // setText fills the box without focus or keyboard, which is enough here because confirming
    // reads the box's text.
    p->editBox()->setText("Lyra9");  // an opponent's name
    tap(p->confirmItem);
    EXPECT_TRUE(naming.answers.empty());
    EXPECT_EQ(errorLine(p), "t126") << "the error stays until the next check";

    // Typed as a player would: a tap on the box, then the keyboard.
    tapAt(p->editBox(), {20, 20});
    // Without focus the typed text would not reach this box, and the checks below would fail for
    // the wrong reason.
    ASSERT_TRUE(p->editBox()->focused());
    eng::TextBox::typeIntoFocused("Lyra");
    tap(p->confirmItem);
    EXPECT_EQ(naming.answers, (Answers{{334, 1}}));
    EXPECT_EQ(naming.nameSeen, "Lyra") << "the name is stored before the owner hears of it";
    EXPECT_FALSE(p->enabled) << "the owner removes it";
}

// The box stops only a pathological paste, far above the rule, on whole
// characters; a name the rule refuses (too long, or what XML cannot hold) is
// refused with the usual message, never cut and taken.
TEST_F(NamePopupTest, TheBoxStopsPathologicalPastesAndTheRuleRefusesWhatItMayNotTake) {
    OpenName* p = open("");
    tapAt(p->editBox(), {20, 20});
    ASSERT_TRUE(p->editBox()->focused());
    // The second paste is 62 + 3 = 65 bytes, over the limit; the last letter is dropped whole,
    // since keeping part of its three bytes would leave broken UTF-8.
    struct Paste { const char* what; std::string typed, kept; } pastes[] = {
        {"a 10,000-letter paste", std::string(10000, 'x'), std::string(OpenName::kBoxBytes, 'x')},
        {"a three-byte letter that would straddle the limit", std::string(62, 'a') + "ệ", std::string(62, 'a')},
    };
    for (const Paste& c : pastes) {
        p->editBox()->setText("");
        eng::TextBox::typeIntoFocused(c.typed);
        EXPECT_EQ(p->editBox()->text(), c.kept) << c.what;
    }

    // These fit the box or are cut to its limit, and the rule then refuses them. "U+FFFF" has only
    // 5 bytes, so its content is the reason; the long paste is still far over 8 bytes after the
    // cut.
    struct Name { const char* what; std::string typed; } refused[] = {
        {"nine bytes", "abcdefghi"},
        {"a Vietnamese name of 13 bytes", "Mộc Anh Tú"},
        {"U+FFFF", "ab\xef\xbf\xbf"},
        {"the whole paste", std::string(10000, 'x')},
    };
    for (const Name& c : refused) {
        p->editBox()->setText("");
        eng::TextBox::typeIntoFocused(c.typed);
        tap(p->confirmItem);
        EXPECT_TRUE(naming.answers.empty()) << c.what;
        EXPECT_EQ(p->editBox()->text(), "") << c.what;
        EXPECT_EQ(errorLine(p), "t126") << c.what;
        EXPECT_EQ(data().name, "") << c.what;
        // Puts the focus back for the next name; the last pass does so for the valid one typed
        // after the loop.
        tapAt(p->editBox(), {20, 20});
    }
    eng::TextBox::typeIntoFocused("Mộc An");  // 8 bytes
    tap(p->confirmItem);
    EXPECT_EQ(naming.answers, (Answers{{334, 1}}));
    EXPECT_EQ(data().name, "Mộc An");
}

TEST_F(NamePopupTest, TopUpAnswersAtOnceAndCloseAnswersAfterSinking) {
    OpenName* p = open("");
    tap(p->topUpItem);
    EXPECT_EQ(naming.answers, (Answers{{200, 1}}));
    EXPECT_FALSE(p->editBox()->enabled());

    naming.answers.clear();
    // The first popup is still under the root with the same tag, so the checks below go through q.
    OpenName* q = open("Bob");
    q->menuCloseCallback(nullptr);
    wait(0.2);
    EXPECT_TRUE(naming.answers.empty()) << "still sinking";
    wait(0.4);
    EXPECT_EQ(naming.answers, (Answers{{334, 0}}));
    EXPECT_EQ(q->parts.panel->position(), eng::Vec2(400, -240));
    // Closing must not store anything, even though the box held a name.
    EXPECT_EQ(data().name, "Bob");
}

}  // namespace

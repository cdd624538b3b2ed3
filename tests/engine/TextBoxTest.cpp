#include <gtest/gtest.h>

#include "engine/Font.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Stage.h"
#include "engine/TextBox.h"

using namespace eng;

namespace {
class TextBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        Stage::get().reset({800, 480});
        scene = Scene::create();
        root = Layer::create();
        scene->addChild(root);
        pin = TextBox::create({273, 43}, "");
        pin->setPosition(280, 290);
        pin->setPlaceholder("Mã thẻ");
        root->addChild(pin);
        serial = TextBox::create({273, 43}, "");
        serial->setPosition(280, 240);
        root->addChild(serial);
        Stage::get().run(scene);
    }
    void TearDown() override { Stage::get().shutdown(); }

    Ptr<Scene> scene;
    Ptr<Layer> root;
    Ptr<TextBox> pin, serial;
};

TEST_F(TextBoxTest, KeepsOnlyPrintableSingleLineTextWithinItsRules) {
    struct Case {
        const char* name;
        TextBox::InputMode mode;
        int maxLength, maxBytes;
        std::string typed, kept;
    } cases[] = {
        {"plain", TextBox::InputMode::Any, 0, 0, "ab 12&x=y", "ab 12&x=y"},
        {"Vietnamese letters", TextBox::InputMode::Any, 0, 0, "Nạp thẻ", "Nạp thẻ"},
        {"controls and newlines", TextBox::InputMode::Any, 0, 0, "a\nb\tc\rd\x7f" "e\xc2\x85" "f", "abcdef"},
        {"invalid UTF-8", TextBox::InputMode::Any, 0, 0, "a\xff" "b\xc3" "c\xe0\x80\xaf" "d\xed\xa0\x80" "e", "abcde"},
        {"digits only", TextBox::InputMode::Numeric, 0, 0, "12-3 4a５6", "12346"},
        {"limit in characters", TextBox::InputMode::Any, 4, 0, "ạbcdef", "ạbcd"},
        {"limit in bytes", TextBox::InputMode::Any, 0, 5, "ạbcdef", "ạbc"},
        {"a letter that does not fit whole ends the text", TextBox::InputMode::Any, 0, 4, "abcạd", "abc"},
        {"both limits, the bytes first", TextBox::InputMode::Any, 4, 6, "ạạbc", "ạạ"},
        {"a long paste", TextBox::InputMode::Any, 0, 8, std::string(10000, 'x'), "xxxxxxxx"},
    };
    for (auto& c : cases) {
        auto box = TextBox::create({273, 43}, "");
        box->setInputMode(c.mode);
        box->setMaxLength(c.maxLength);
        box->setMaxBytes(c.maxBytes);
        box->insert(c.typed);
        EXPECT_EQ(box->text(), c.kept) << c.name << " (typed)";
        box->setText(c.typed);
        EXPECT_EQ(box->text(), c.kept) << c.name << " (set)";
        EXPECT_EQ(box->length(), static_cast<int>(utf8ToUtf32(c.kept).size())) << c.name;
    }
    auto full = TextBox::create({273, 43}, "");
    full->setMaxLength(2);
    EXPECT_TRUE(full->insert("a"));
    EXPECT_TRUE(full->insert("bc"));
    EXPECT_FALSE(full->insert("d")) << "a full box keeps nothing more";
    EXPECT_EQ(full->text(), "ab");
    full->setMaxLength(0);
    full->setMaxBytes(3);
    EXPECT_TRUE(full->insert("cd"));
    EXPECT_EQ(full->text(), "abc");
    EXPECT_FALSE(full->insert("ạ")) << "no room for three more bytes";
    full->setMaxBytes(1);
    EXPECT_EQ(full->text(), "a") << "a lower limit cuts the text";
}

TEST_F(TextBoxTest, ErasesWholeCharactersFromTheEnd) {
    pin->setText("aễ");
    EXPECT_TRUE(pin->eraseBackward());
    EXPECT_EQ(pin->text(), "a");
    EXPECT_TRUE(pin->eraseBackward());
    EXPECT_FALSE(pin->eraseBackward());
    EXPECT_EQ(pin->length(), 0);
}

TEST_F(TextBoxTest, AMaskedBoxNeverShowsItsText) {
    pin->setMasked(true);
    pin->setText("12345678");
    EXPECT_EQ(pin->text(), "12345678");
    EXPECT_EQ(pin->shownText(), "********");
    EXPECT_EQ(pin->label()->text(), "********");
    EXPECT_EQ(Stage::get().dump().find("12345678"), std::string::npos);
    pin->setMasked(false);
    EXPECT_EQ(pin->shownText(), "12345678");
}

TEST_F(TextBoxTest, ShowsThePlaceholderWhileEmptyAndUnfocused) {
    EXPECT_EQ(pin->shownText(), "Mã thẻ");
    EXPECT_EQ(pin->label()->color(), (Rgb{128, 128, 128}));
    pin->focus();
    EXPECT_EQ(pin->shownText(), "|") << "the caret replaces the placeholder";
    pin->insert("12");
    EXPECT_EQ(pin->shownText(), "12|");
    EXPECT_EQ(pin->label()->color(), (Rgb{0, 0, 0}));
    pin->blur();
    EXPECT_EQ(pin->shownText(), "12");
}

TEST_F(TextBoxTest, ALongTextShowsItsEndInsideTheBox) {
    pin->setText(std::string(200, '7') + "END");
    EXPECT_LE(pin->label()->contentSize().w, 273 - 2 * TextBox::kPadding);
    const std::string& shown = pin->shownText();
    EXPECT_EQ(shown.substr(shown.size() - 3), "END");
    EXPECT_EQ(pin->text().size(), 203u) << "only the view is cut";

    // The view is the longest end that fits: one more character would not,
    // with the caret and with trailing spaces, which take no room.
    const float room = 273 - 2 * TextBox::kPadding;
    for (const std::string& text : {std::string(300, 'W') + "iiii", "ab" + std::string(150, 'm') + "   "}) {
        for (bool focused : {false, true}) {
            SCOPED_TRACE(text.substr(text.size() - 4) + (focused ? " focused" : ""));
            if (focused) pin->focus();
            else pin->blur();
            pin->setText(text);
            const std::string caret = focused ? "|" : "";
            const std::string& view = pin->shownText();
            const std::string body = view.substr(0, view.size() - caret.size());
            ASSERT_LT(body.size(), text.size());
            EXPECT_EQ(text.substr(text.size() - body.size()), body);
            Font& font = pin->label()->font();
            EXPECT_LE(font.measure(view).w, room);
            EXPECT_GT(font.measure(text.substr(text.size() - body.size() - 1) + caret).w, room);
        }
    }
}

TEST_F(TextBoxTest, TapsMoveTheFocusAndTypingReachesOnlyTheFocusedBox) {
    EXPECT_FALSE(TextBox::typeIntoFocused("x")) << "no box has the focus yet";
    Stage::get().tapNode(pin);
    EXPECT_TRUE(pin->focused());
    EXPECT_TRUE(TextBox::typeIntoFocused("123"));
    Stage::get().tapNode(serial);
    EXPECT_FALSE(pin->focused());
    EXPECT_EQ(TextBox::focusedBox(), serial.get());
    EXPECT_TRUE(TextBox::typeIntoFocused("9"));
    EXPECT_TRUE(TextBox::eraseInFocused());
    EXPECT_TRUE(TextBox::typeIntoFocused("8"));
    EXPECT_EQ(pin->text(), "123");
    EXPECT_EQ(serial->text(), "8");

    Stage::get().tap({700, 50});  // anywhere else
    EXPECT_EQ(TextBox::focusedBox(), nullptr);

    // A button elsewhere takes the focus away as well, and still fires.
    int presses = 0;
    auto menu = Menu::create();
    auto n = Node::create();
    n->setContentSize({50, 50});
    auto item = MenuItem::create(n, nullptr, nullptr, [&](Node*) { ++presses; });
    item->setPosition(100, 100);
    menu->addChild(item);
    root->addChild(menu);
    serial->focus();
    Stage::get().tapNode(item);
    EXPECT_EQ(presses, 1);
    EXPECT_FALSE(serial->focused());

    serial->focus();
    EXPECT_TRUE(TextBox::returnInFocused()) << "return ends the editing";
    EXPECT_EQ(TextBox::focusedBox(), nullptr);
    EXPECT_FALSE(TextBox::returnInFocused());
}

TEST_F(TextBoxTest, ADisabledOrRemovedBoxHasNoFocus) {
    pin->focus();
    pin->setEnabled(false);
    EXPECT_FALSE(pin->focused());
    Stage::get().tapNode(pin);
    EXPECT_FALSE(pin->focused()) << "a disabled box takes no tap";
    pin->focus();
    EXPECT_FALSE(pin->focused());
    pin->setEnabled(true);

    serial->focus();
    serial->removeFromParent();
    EXPECT_EQ(TextBox::focusedBox(), nullptr);
    serial = nullptr;  // the box dies; routing must not reach it
    EXPECT_FALSE(TextBox::typeIntoFocused("x"));

    auto offstage = TextBox::create({100, 40}, "");
    offstage->focus();
    EXPECT_FALSE(offstage->focused()) << "a box outside the running scene cannot take the focus";
}
}  // namespace

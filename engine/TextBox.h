#pragma once
#include <string>

#include "engine/Node.h"

namespace eng {

class Label;
class Sprite;

// A single-line text edit field: a background frame stretched to the box,
// the text (or, while empty and not focused, a grey placeholder) left-aligned
// inside it, and a caret at the end while it has the focus.
//
// Focus: at most one box in the running scene has it. A tap that ends on an
// enabled, visible box gives it the focus; a touch that begins anywhere else,
// the return key, disabling the box or taking it out of the scene takes it
// away. Keys and typed text reach only the focused box, through the static
// routing functions below, which the window (typed text, Backspace, Return)
// and the input script ("type TEXT") call.
//
// Text: UTF-8, edited at its end only. Typed or set text is filtered before it
// is stored: invalid UTF-8 and control characters (newlines and tabs too) are
// dropped, in Numeric mode everything but the digits 0..9 is dropped, and with
// a maximum length (in characters, in bytes, or both) the characters past it
// are dropped; a character is kept whole or not at all. What is stored is
// therefore always valid, printable, single-line UTF-8.
//
// A text wider than the box shows its end; laying it out takes time linear in
// its length, so a long paste costs one pass.
//
// Masked boxes (a PIN, a password) show one '*' per character; their text
// never appears in the shown label, in detail() or in a tree dump.
//
// The box itself never acts on its text: the return key only ends editing.
// Its owner reads text() when the owner's own button is pressed.
class TextBox : public Node {
public:
    enum class InputMode { Any, Numeric };

    static constexpr const char* kDefaultFont = "arial";
    static constexpr float kPadding = 8;  // left and right, inside the background

    // A box of that size; `backgroundFrame` "" for none (unknown: one log line,
    // the box shows no background).
    static Ptr<TextBox> create(Size size, const std::string& backgroundFrame);
    bool init() override;

    // ---- text ----------------------------------------------------------------
    // Replaces the text (filtered as typed text is).
    void setText(const std::string& utf8);
    const std::string& text() const { return text_; }
    int length() const { return chars_; }  // in characters (code points)
    // Appends typed text; false when nothing of it was kept.
    bool insert(const std::string& utf8);
    // Removes the last character; false when the box was empty.
    bool eraseBackward();

    void setPlaceholder(const std::string& utf8);
    const std::string& placeholder() const { return placeholder_; }
    // In characters; 0 (the default) for no limit. A shorter limit than the
    // current text cuts the text.
    void setMaxLength(int chars);
    int maxLength() const { return maxLength_; }
    // In bytes of UTF-8; 0 (the default) for no limit. Cuts a longer text.
    void setMaxBytes(int bytes);
    int maxBytes() const { return maxBytes_; }
    void setInputMode(InputMode m) { mode_ = m; }
    InputMode inputMode() const { return mode_; }
    void setMasked(bool on);
    bool masked() const { return masked_; }

    void setFontName(const std::string& name);
    void setFontColor(Rgb c);
    void setPlaceholderColor(Rgb c);

    // What the inner label shows now: the text (masked when masked), the
    // placeholder, and the caret while focused.
    const std::string& shownText() const;
    Label* label() const { return label_; }           // child
    Sprite* background() const { return background_; }  // child, null without one

    // ---- state ---------------------------------------------------------------
    // A disabled box takes no touch and loses the focus; its text stays.
    void setEnabled(bool on);
    bool enabled() const { return enabled_; }
    // Takes the focus from any other box; nothing while disabled or not in
    // the running scene.
    void focus();
    void blur();
    bool focused() const;

    // ---- routing of keyboard input -------------------------------------------
    static TextBox* focusedBox();  // null when no box has the focus
    // Each is false, and does nothing, when no box has the focus.
    static bool typeIntoFocused(const std::string& utf8);
    static bool eraseInFocused();
    static bool returnInFocused();  // ends editing; never a send

    // ---- touches ---------------------------------------------------------------
    bool claimsTouches() const override;
    bool touchBegan(const Touch& t) override;
    void touchEnded(const Touch& t) override;

    void setContentSize(Size s) override;
    std::string className() const override { return "TextBox"; }
    std::string detail() const override { return shownText(); }

protected:
    ~TextBox() override;
    void onExit() override;

private:
    // The kept part of `utf8` under the box's rules, given `room` characters
    // and `byteRoom` bytes (negative: unlimited); adds the kept count to `kept`.
    std::string filter(const std::string& utf8, int room, long long byteRoom, int& kept) const;
    long long byteRoom(size_t used) const;
    bool inside(const Touch& t) const;
    void refresh();

    std::string text_;
    int chars_ = 0;
    std::string placeholder_;
    std::string shown_;
    int maxLength_ = 0;
    int maxBytes_ = 0;
    InputMode mode_ = InputMode::Any;
    bool masked_ = false;
    bool enabled_ = true;
    Rgb fontColor_{0, 0, 0};
    Rgb placeholderColor_{128, 128, 128};
    Label* label_ = nullptr;
    Sprite* background_ = nullptr;
};

}  // namespace eng

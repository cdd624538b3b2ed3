#include "engine/TextBox.h"

#include <cmath>

#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"

namespace eng {

namespace {

// The one focused box of the stage; the box clears it when it leaves the
// scene or dies, so the pointer never dangles.
struct TextFocus : Stage::Module {
    TextBox* box = nullptr;
    void touchBegan(Node* owner) override {
        if (box && owner != box) box->blur();
    }
};

TextFocus& focusSlot() { return Stage::get().module<TextFocus>(); }

// Length of the UTF-8 sequence that starts at s[i] and its code point; 0 when
// the bytes there are no valid, shortest-form sequence.
size_t decodeOne(const std::string& s, size_t i, char32_t& cp) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b0 = byte(i);
    size_t n = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    cp = n == 1 ? b0 : n == 2 ? (b0 & 0x1Fu) : n == 3 ? (b0 & 0x0Fu) : (b0 & 0x07u);
    for (size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3Fu);
    }
    static const char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

bool isControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029; }

}  // namespace

Ptr<TextBox> TextBox::create(Size size, const std::string& backgroundFrame) {
    Ptr<TextBox> box = createNode<TextBox>();
    if (!backgroundFrame.empty()) {
        Ptr<Sprite> bg = Sprite::fromFrame(backgroundFrame);
        bg->setAnchor({0, 0});
        box->addChild(bg, -1);
        box->background_ = bg.get();
    }
    box->setContentSize(size);
    return box;
}

bool TextBox::init() {
    setAnchor({0.5f, 0.5f});
    Ptr<Label> l = Label::create("", kDefaultFont, 0, TextAlign::Left);
    l->setAnchor({0, 0.5f});
    addChild(l, 1);
    label_ = l.get();
    refresh();
    return true;
}

TextBox::~TextBox() {
    // Outside any stage work (a box that never entered the scene) there may be
    // no slot yet; asking for it then creates an empty one, which is harmless.
    TextFocus& f = focusSlot();
    if (f.box == this) f.box = nullptr;
}

void TextBox::onExit() {
    Node::onExit();
    blur();
}

void TextBox::setContentSize(Size s) {
    Node::setContentSize(s);
    if (background_) background_->setContentSize(s);
    if (label_) label_->setPosition(kPadding, s.h / 2);
    if (label_) refresh();
}

// ---- text ----------------------------------------------------------------------

long long TextBox::byteRoom(size_t used) const {
    if (maxBytes_ <= 0) return -1;
    return used >= static_cast<size_t>(maxBytes_) ? 0 : static_cast<long long>(maxBytes_) - static_cast<long long>(used);
}

std::string TextBox::filter(const std::string& utf8, int room, long long bytes, int& kept) const {
    std::string out;
    for (size_t i = 0; i < utf8.size() && room != 0 && bytes != 0;) {
        char32_t cp = 0;
        size_t n = decodeOne(utf8, i, cp);
        if (n == 0) {
            ++i;  // a stray byte: skip it and resynchronise on the next one
            continue;
        }
        bool keep = !isControl(cp) && (mode_ != InputMode::Numeric || (cp >= U'0' && cp <= U'9'));
        if (keep && bytes > 0 && static_cast<long long>(n) > bytes) break;  // it does not fit whole
        if (keep) {
            out.append(utf8, i, n);
            ++kept;
            if (room > 0) --room;
            if (bytes > 0) bytes -= static_cast<long long>(n);
        }
        i += n;
    }
    return out;
}

void TextBox::setText(const std::string& utf8) {
    int kept = 0;
    text_ = filter(utf8, maxLength_ > 0 ? maxLength_ : -1, byteRoom(0), kept);
    chars_ = kept;
    refresh();
}

bool TextBox::insert(const std::string& utf8) {
    int room = maxLength_ > 0 ? maxLength_ - chars_ : -1;
    const long long bytes = byteRoom(text_.size());
    if (room == 0 || bytes == 0) return false;
    int kept = 0;
    std::string add = filter(utf8, room, bytes, kept);
    if (kept == 0) return false;
    text_ += add;
    chars_ += kept;
    refresh();
    return true;
}

bool TextBox::eraseBackward() {
    if (text_.empty()) return false;
    size_t i = text_.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
    text_.erase(i);
    --chars_;
    refresh();
    return true;
}

void TextBox::setPlaceholder(const std::string& utf8) {
    int kept = 0;
    placeholder_ = filter(utf8, -1, -1, kept);
    refresh();
}

void TextBox::setMaxLength(int chars) {
    maxLength_ = chars > 0 ? chars : 0;
    if (maxLength_ > 0 && chars_ > maxLength_) setText(text_);
}

void TextBox::setMaxBytes(int bytes) {
    maxBytes_ = bytes > 0 ? bytes : 0;
    if (maxBytes_ > 0 && text_.size() > static_cast<size_t>(maxBytes_)) setText(text_);
}

void TextBox::setMasked(bool on) {
    masked_ = on;
    refresh();
}

void TextBox::setFontName(const std::string& name) {
    label_->setFontName(name);
    refresh();
}

void TextBox::setFontColor(Rgb c) {
    fontColor_ = c;
    refresh();
}

void TextBox::setPlaceholderColor(Rgb c) {
    placeholderColor_ = c;
    refresh();
}

const std::string& TextBox::shownText() const { return shown_; }

// Lays the label out again; runs only when something it shows changed.
void TextBox::refresh() {
    if (!label_) return;
    const bool focus = focused();
    const bool placeholder = text_.empty() && !focus;
    std::string body;
    if (placeholder) body = placeholder_;
    else if (masked_) body.assign(static_cast<size_t>(chars_), '*');
    else body = text_;
    const std::string caret = focus ? "|" : "";
    // A text wider than the box shows its end, where the typing happens: the
    // first character kept is found in one pass over the advances, measured
    // as the label measures (the sum of the advances, trailing spaces left
    // out, rounded up).
    const float room = contentSize().w - 2 * kPadding;
    Font& font = label_->font();
    if (room > 0 && !placeholder) {
        const std::u32string cps = utf8ToUtf32(body + caret);
        const size_t shownChars = cps.size() - utf8ToUtf32(caret).size();
        size_t end = cps.size();
        while (end > 0 && cps[end - 1] == U' ') --end;
        double width = 0;
        for (size_t i = 0; i < end; ++i) width += font.advance(cps[i]);
        size_t from = 0;
        while (from < shownChars && std::ceil(width) > room) {
            if (from < end) width -= font.advance(cps[from]);
            ++from;
        }
        if (from > 0) body = utf32ToUtf8(cps.substr(from, shownChars - from));
    }
    shown_ = body + caret;
    label_->setText(shown_);
    label_->setColor(placeholder ? placeholderColor_ : fontColor_);
}

// ---- state -----------------------------------------------------------------------

void TextBox::setEnabled(bool on) {
    enabled_ = on;
    if (!on) blur();
}

bool TextBox::focused() const { return focusSlot().box == this; }

void TextBox::focus() {
    if (!enabled_ || !running()) return;
    TextFocus& f = focusSlot();
    if (f.box == this) return;
    if (f.box) f.box->blur();
    f.box = this;
    refresh();
}

void TextBox::blur() {
    TextFocus& f = focusSlot();
    if (f.box != this) return;
    f.box = nullptr;
    refresh();
}

TextBox* TextBox::focusedBox() { return focusSlot().box; }

bool TextBox::typeIntoFocused(const std::string& utf8) {
    TextBox* b = focusedBox();
    if (!b) return false;
    b->insert(utf8);
    return true;
}

bool TextBox::eraseInFocused() {
    TextBox* b = focusedBox();
    if (!b) return false;
    b->eraseBackward();
    return true;
}

bool TextBox::returnInFocused() {
    TextBox* b = focusedBox();
    if (!b) return false;
    b->blur();
    return true;
}

// ---- touches -------------------------------------------------------------------

bool TextBox::claimsTouches() const { return enabled_ && visibleInTree(); }

bool TextBox::inside(const Touch& t) const {
    return worldBoundingBox().contains(t.location) && insideAncestorClips(t.location);
}

bool TextBox::touchBegan(const Touch& t) { return enabled_ && inside(t); }

void TextBox::touchEnded(const Touch& t) {
    if (inside(t)) focus();
}

}  // namespace eng

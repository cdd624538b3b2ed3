/*
 * Turns touches into button presses. A menu picks the front-most usable item under a new touch,
 * holds it in pressed_ until the touch ends or is cancelled, and fires it only if the release is
 * over it. The item keeps up to three images as children; changes of image or state go through
 * refresh(), which shows one of them and darkens the normal one during a press if there is no
 * selected image.
 */
#include "engine/Menu.h"

#include "engine/Sprite.h"

namespace eng {

Ptr<MenuItem> MenuItem::create(Ptr<Node> normal, Ptr<Node> selected, Ptr<Node> disabled, NodeFn onPress) {
    Ptr<MenuItem> m = createNode<MenuItem>();
    m->setNormalImage(std::move(normal));
    m->setSelectedImage(std::move(selected));
    m->setDisabledImage(std::move(disabled));
    m->onPress_ = std::move(onPress);
    return m;
}

Ptr<MenuItem> MenuItem::fromFrames(const std::string& normal, const std::string& selected, const std::string& disabled,
                                   NodeFn onPress) {
    auto img = [](const std::string& f) -> Ptr<Node> {
        if (f.empty()) return nullptr;
        return Sprite::fromFrame(f);
    };
    return create(img(normal), img(selected), img(disabled), std::move(onPress));
}

bool MenuItem::init() {
    setAnchor({0.5f, 0.5f});
    return true;
}

void MenuItem::replace(Ptr<Node>& slot, Ptr<Node> n) {
    if (slot == n) return;
    if (slot) removeChild(slot, true);
    slot = std::move(n);
    if (slot) {
        slot->setAnchor({0, 0});
        slot->setPosition(0, 0);
        addChild(slot);
    }
    refresh();
}

void MenuItem::setNormalImage(Ptr<Node> n) {
    // The outgoing image gets its own colour back before it leaves, and clearing darkened_ makes
    // refresh() record the new image's colour afresh.
    if (darkened_ && normal_) normal_->setColor(normalColour_);
    darkened_ = false;
    replace(normal_, std::move(n));
    if (normal_) setContentSize(normal_->contentSize());
}
void MenuItem::setSelectedImage(Ptr<Node> n) { replace(selected_, std::move(n)); }
void MenuItem::setDisabledImage(Ptr<Node> n) { replace(disabled_, std::move(n)); }

Node* MenuItem::shownImage() const {
    if (!enabled_ && disabled_) return disabled_.get();
    if (highlighted_ && selected_) return selected_.get();
    return normal_.get();
}

void MenuItem::refresh() {
    Node* shown = shownImage();
    for (Node* n : {normal_.get(), selected_.get(), disabled_.get()})
        if (n) n->setVisible(n == shown);
    if (!normal_) return;
    const bool darken = highlighted_ && !selected_ && shown == normal_.get();
    // Without this return a second refresh() during one press would take the darkened colour for
    // the image's own: 255 becomes 153, then 91, and release would restore 153.
    if (darken == darkened_) return;
    if (darken) {
        normalColour_ = normal_->color();
        auto shade = [](uint8_t c) { return static_cast<uint8_t>(static_cast<float>(c) * kPressedShade); };
        normal_->setColor({shade(normalColour_.r), shade(normalColour_.g), shade(normalColour_.b)});
    } else {
        normal_->setColor(normalColour_);
    }
    darkened_ = darken;
}

void MenuItem::setEnabled(bool on) {
    enabled_ = on;
    if (!on) highlighted_ = false;
    refresh();
}

void MenuItem::setHighlighted(bool on) {
    highlighted_ = on && enabled_;
    refresh();
}

void MenuItem::activate() {
    if (!enabled_ || !onPress_) return;
    Ptr<MenuItem> keep(this);
    // A copy, since the call-back may set another call-back on this item while it runs.
    NodeFn fn = onPress_;
    fn(this);
}

// ---- menu ------------------------------------------------------------------
Ptr<Menu> Menu::create() { return createNode<Menu>(); }

bool Menu::init() { return true; }

MenuItem* Menu::itemAt(Vec2 p) const {
    auto kids = sortedChildren();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->visible() || !item->enabled()) continue;
        if (item->worldBoundingBox().contains(p) && item->insideAncestorClips(p)) return item;
    }
    return nullptr;
}

bool Menu::touchBegan(const Touch& t) {
    // One press at a time: a second finger is refused while pressed_ is set.
    if (!enabled_ || pressed_ || !visibleInTree()) return false;
    MenuItem* item = itemAt(t.location);
    if (!item) return false;
    pressed_ = item;
    item->setHighlighted(true);
    return true;
}

void Menu::touchMoved(const Touch& t) {
    if (!pressed_) return;
    // Sliding off the item lifts the highlight and sliding back restores it; the press itself is
    // kept.
    pressed_->setHighlighted(itemAt(t.location) == pressed_.get());
}

void Menu::touchEnded(const Touch& t) {
    // pressed_ is emptied before the call-back runs, so the menu can take a new touch from inside
    // it, and the local reference keeps the item alive.
    Ptr<MenuItem> item = std::move(pressed_);
    pressed_.reset();
    if (!item) return;
    item->setHighlighted(false);
    if (enabled_ && itemAt(t.location) == item.get()) item->activate();
}

void Menu::touchCancelled(const Touch&) {
    if (pressed_) pressed_->setHighlighted(false);
    pressed_.reset();
}

}  // namespace eng

/*
 * Implements a menu item whose images can be changed in place and whose handler gets the button as
 * its own type. setPro supplies the images that setNormal and setSelected later reframe, so it
 * comes first.
 */
#include "frame/widgets/ControlObject.h"

#include <utility>

namespace {
void reframe(eng::Node* image, const std::string& frame) {
    // A null image, or one that is not a sprite, is left as it is.
    if (auto* sprite = dynamic_cast<eng::Sprite*>(image)) sprite->setFrame(frame);
}
}  // namespace

eng::Ptr<ControlObject> ControlObject::create() { return eng::createNode<ControlObject>(); }

bool ControlObject::init() {
    if (!eng::MenuItem::init()) return false;
    value1 = value2 = value3 = 0;
    flag1 = flag2 = false;
    return true;
}

void ControlObject::setPro(int tag, const std::string& normalFrame, const std::string& selectedFrame, const void*,
                           Callback callback, int x, int y) {
    setTag(tag);
    setNormalImage(eng::Sprite::fromFrame(normalFrame));
    setSelectedImage(eng::Sprite::fromFrame(selectedFrame));
    if (callback) {
        // The cast holds because the sender of this item's press is the item itself. An empty
        // callback is not wrapped, as calling it would throw.
        setCallback([cb = std::move(callback)](eng::Node* sender) { cb(static_cast<ControlObject*>(sender)); });
    } else {
        setCallback({});
    }
    setPosition(static_cast<float>(x), static_cast<float>(y));
}

void ControlObject::setNormal(const std::string& frame) {
    reframe(normalImage(), frame);
    // The new frame may differ in size, so the item's own size follows the normal image.
    if (normalImage()) setContentSize(normalImage()->contentSize());
}

void ControlObject::setSelected(const std::string& frame) { reframe(selectedImage(), frame); }

void ControlObject::setIcon(const std::string& frame) {
    if (icon) icon->setFrame(frame);
}

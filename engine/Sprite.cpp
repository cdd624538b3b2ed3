/*
 * Gives a node a picture by looking up a frame name in the stage's atlas and copying the frame it
 * finds, along with its size.
 */
#include "engine/Sprite.h"

#include "engine/Stage.h"

namespace eng {

Ptr<Sprite> Sprite::create() { return createNode<Sprite>(); }

Ptr<Sprite> Sprite::fromFrame(const std::string& frameName) {
    Ptr<Sprite> s = create();
    if (s) s->setFrame(frameName);
    return s;
}

bool Sprite::init() {
    setAnchor({0.5f, 0.5f});
    return true;
}

bool Sprite::initWithFrame(const std::string& frameName) {
    init();
    setFrame(frameName);
    return true;
}

bool Sprite::setFrame(const std::string& frameName) {
    frameName_ = frameName;
    const Frame* f = Stage::get().frames().find(frameName);
    if (!f) {
        // The content size is left as it was, so after an unknown name the sprite can still take
        // up its former room.
        hasFrame_ = false;
        frame_ = Frame{};
        frame_.name = frameName;
        logf("frames: no frame %s", frameName.c_str());
        return false;
    }
    frame_ = *f;
    hasFrame_ = true;
    setContentSize(f->size);
    return true;
}

}  // namespace eng

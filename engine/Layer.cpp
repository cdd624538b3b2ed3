/*
 * Builds layers and scenes as boxes the size of the window, measured when init() runs, and the
 * empty-sized key listener.
 */
#include "engine/Layer.h"

#include <utility>

#include "engine/Stage.h"

namespace eng {

Ptr<Layer> Layer::create() { return createNode<Layer>(); }

bool Layer::init() {
    setAnchor({0.5f, 0.5f});
    setCornerPositioned(true);
    setContentSize(Stage::get().windowSize());
    return true;
}

Ptr<KeyListener> KeyListener::create(std::function<void(int)> onRelease) {
    Ptr<KeyListener> l = createNode<KeyListener>();
    l->onRelease_ = std::move(onRelease);
    // createNode() has already run Layer::init(), so this replaces the window size set there.
    l->setContentSize({0, 0});
    l->setKeypadEnabled(true);
    return l;
}

Ptr<Scene> Scene::create() { return createNode<Scene>(); }

bool Scene::init() {
    setAnchor({0.5f, 0.5f});
    setCornerPositioned(true);
    setContentSize(Stage::get().windowSize());
    return true;
}

}  // namespace eng

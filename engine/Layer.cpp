#include "engine/Layer.h"

#include "engine/Stage.h"

namespace eng {

Ptr<Layer> Layer::create() { return createNode<Layer>(); }

bool Layer::init() {
    setAnchor({0.5f, 0.5f});
    setCornerPositioned(true);
    setContentSize(Stage::get().windowSize());
    return true;
}

Ptr<Scene> Scene::create() { return createNode<Scene>(); }

bool Scene::init() {
    setAnchor({0.5f, 0.5f});
    setCornerPositioned(true);
    setContentSize(Stage::get().windowSize());
    return true;
}

}  // namespace eng

/*
 * Shared behaviour of the screens: the enabled flag with the Back key, the switch from one screen
 * to the next, and helpers for sprites, frame animations and armature events.
 */
#include "frame/control/GameLayer.h"

#include <utility>
#include <vector>

#include "engine/Action.h"
#include "engine/Stage.h"
#include "frame/control/GameplayDelegate.h"

bool GameLayer::init() {
    if (!eng::Layer::init()) return false;
    screenSize = eng::Stage::get().windowSize();
    return true;
}

void GameLayer::setEnable(bool on) {
    enabled = on;
    setKeypadEnabled(on);
}

// Disabling first makes a second tap return at the guard, so the next screen is added once.
// Removing `self` comes last because it may release this layer; no member may be used after it.
void GameLayer::leaveTo(int model, int self) {
    if (!enabled) return;
    setEnable(false);
    if (!delegate) return;
    delegate->openSound("sound/click.ogg");
    delegate->addModel(model, 0);
    delegate->removeModel(self);
}

eng::Ptr<eng::Sprite> GameLayer::getSprite(int tag, const std::string& frameName, float x, float y) {
    eng::Ptr<eng::Sprite> s = eng::Sprite::fromFrame(frameName);
    if (!s) return nullptr;
    s->setTag(tag);
    s->setPosition(x, y);
    return s;
}

// With prefix "run" and count 3 the names are run1.png to run3.png, 0.6 s per pass. Actions
// already on the target are stopped even when count is 0.
void GameLayer::playerRun(const std::string& prefix, int count, eng::Sprite* target, bool loop, eng::NodeFn done) {
    if (!target) return;
    target->stopAllActions();
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) names.push_back(prefix + std::to_string(i) + ".png");
    if (loop) {
        // Nothing to show: a repeat of an empty animation would never advance.
        if (!names.empty()) target->runAction(eng::act::repeatForever(eng::act::frames(std::move(names), 0.2f)));
        return;
    }
    // With no frames the sequence holds just the call, so `done` still runs.
    std::vector<eng::Ptr<eng::Action>> steps;
    if (!names.empty()) steps.push_back(eng::act::frames(std::move(names), 0.2f));
    if (done) steps.push_back(eng::act::call(std::move(done)));
    if (!steps.empty()) target->runAction(eng::act::sequence(std::move(steps)));
}

void GameLayer::movefinish(eng::Node* node) {
    if (node) node->stopAllActions();
}

void GameLayer::onMovementEvent(eng::Armature* armature, eng::MovementEvent type, const std::string&) {
    if (armature && type == eng::MovementEvent::Complete) armature->playIndex(0);
}

void GameLayer::onMovementEvent33(eng::Armature* armature, eng::MovementEvent type, const std::string&) {
    if (!armature || type != eng::MovementEvent::Complete) return;
    armature->stop();
    // Leaving the parent may release the armature, so it is stopped before this and not touched
    // afterwards.
    armature->removeFromParent(true);
    eng::logf("remove eff");
}

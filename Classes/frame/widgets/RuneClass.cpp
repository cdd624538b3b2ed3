/*
 * Draws a bar by scaling a stencil that clips the fill image. setPro builds the stencil, fill and
 * clip node and has to run before setValue or setEmpty can show anything. setValue turns value and
 * max into a fraction and animates the stencil's scale to it, while setEmpty sets that scale to 0
 * directly. setMax does not redraw, so it goes before setValue.
 */
#include "frame/widgets/RuneClass.h"

#include <algorithm>

#include "engine/Action.h"

float runeFraction(int value, int max) {
    if (max <= 0) return -1;
    return static_cast<float>(std::clamp(value, 0, max)) / static_cast<float>(max);
}

eng::Ptr<RuneClass> RuneClass::create() { return eng::createNode<RuneClass>(); }

bool RuneClass::init() {
    if (!eng::Sprite::init()) return false;
    id = type = value = max = 0;
    return true;
}

// Ends a movement still running on the stencil before the bar lets go of it.
RuneClass::~RuneClass() {
    if (stencil) stencil->stopAllActions();
}

void RuneClass::setPro(int barId, const std::string& backgroundFrame, const std::string& fillFrame,
                       const std::string& stencilFrame, int width, int height, int x, int y, int barType) {
    id = barId;
    type = barType;
    setFrame(backgroundFrame);
    setContentSize({static_cast<float>(width), static_cast<float>(height)});
    setAnchor({0.5f, 0.5f});
    setPosition(static_cast<float>(x), static_cast<float>(y));

    if (clip) removeChild(clip, true);
    fill = eng::Sprite::fromFrame(fillFrame);
    stencil = eng::Sprite::fromFrame(stencilFrame);

    const int sw = static_cast<int>(stencil->contentSize().w);
    const int sh = static_cast<int>(stencil->contentSize().h);
    // The anchor sits on the edge the bar grows from, and the position puts that edge half a
    // stencil from the clip's centre. For type 1 and a stencil 180 wide, the left edge stays at
    // -90, and a scale of 0.25 uncovers -90 to -45.
    switch (type) {
        case 0:
            stencil->setAnchor({0.5f, 0});
            stencil->setPosition(0, static_cast<float>(-(sh / 2)));
            break;
        case 1:
            stencil->setAnchor({0, 0.5f});
            stencil->setPosition(static_cast<float>(-(sw / 2)), 0);
            break;
        case 2:
            stencil->setAnchor({1, 0.5f});
            stencil->setPosition(static_cast<float>(sw / 2), 0);
            break;
        default:
            stencil->setPosition(0, 0);
            break;
    }

    clip = eng::ClipNode::create(stencil);
    clip->setInverted(false);
    clip->setAlphaThreshold(0);
    fill->setPosition(0, 0);
    clip->addChild(fill);
    // The stencil is not drawn; as a hidden child it lives in the running
    // scene with the bar, so its movements run and stop with the bar's.
    stencil->setVisible(false);
    clip->addChild(stencil);
    clip->setPosition(static_cast<float>(width / 2), static_cast<float>(height / 2));
    addChild(clip, 10);
}

void RuneClass::setMax(int m) { max = m; }

void RuneClass::setValue(int v) {
    value = v;
    if (max == 0) return;
    value = std::clamp(value, std::min(0, max), std::max(0, max));
    if (!stencil) return;
    const float f = runeFraction(value, max);
    // A negative max passes the test for 0 above but has no fraction, so the stencil keeps its
    // scale.
    if (f < 0) return;
    // Drops an unfinished movement first; otherwise two scale actions would work on the stencil at
    // once.
    stencil->stopAllActions();
    eng::Ptr<eng::Action> move = type == 0 ? eng::act::scaleTo(kMoveSeconds, 1, f) : eng::act::scaleTo(kMoveSeconds, f, 1);
    stencil->runAction(eng::act::sequence({move, eng::act::call([](eng::Node* n) { n->stopAllActions(); })}));
}

void RuneClass::setEmpty() {
    if (!stencil) return;
    // A movement still running would overwrite the zero scale set next.
    stencil->stopAllActions();
    if (type == 0) stencil->setScaleY(0);
    else stencil->setScaleX(0);
}

/*
 * Covers the screen during loading and reports back to the delegate at each stage. setOpen builds
 * the curtain and starts a timer that ends in okDoor; each setLoad moves the bar and ends in
 * loadOkDoor; setClose fades the mask and removes the curtain. The delegate has to be set before
 * setOpen for the tip to have text.
 */
#include "frame/widgets/door.h"

#include "engine/Action.h"
#include "engine/Label.h"
#include "engine/Stage.h"
#include "frame/control/GameplayDelegate.h"
#include "frame/records/PlayerClass.h"

int door::tipText(float r) {
    if (r < 0.333f) return 142;
    // The last range is slightly wider than a third: 0.5 gives 143, while 0.66 already gives 144.
    if (r < 0.66f) return 143;
    return 144;
}

eng::Ptr<door> door::create() { return eng::createNode<door>(); }

bool door::init() {
    if (!GameLayer::init()) return false;
    pendingStep = 0;
    return true;
}

void door::setOpen(PlayerClass* p) {
    player = p;

    eng::Ptr<eng::Sprite> mask = getSprite(kMaskTag, "bgmask.png", 400, 240);
    mask->setOpacity(0);
    addChild(mask, 0, kMaskTag);
    mask->runAction(eng::act::fadeTo(kCloseSeconds, 255));

    const int tipId = tipText(eng::random().next01());
    eng::Ptr<eng::Label> tip = eng::Label::create(delegate ? delegate->getText(tipId) : std::string());
    tip->setColor({255, 190, 255});
    tip->setPosition(400, 135);

    eng::Ptr<eng::Sprite> image = getSprite(kImageTag, "door.png", 400, 240);
    addChild(image, 50, kImageTag);
    image->addChild(tip, 50, kTipTag);

    bar = RuneClass::create();
    bar->setPro(0, "logoload1.png", "logoload2.png", "logoload3.png", 200, 191, 400, 220, 1);
    addChild(bar, 1500);
    bar->setMax(100);
    // Needs the stencil that setPro made, and leaves the bar at zero width for the first setLoad
    // to grow from.
    bar->setEmpty();

    const int language = player ? player->language : 0;
    if (language == 1 || language == 2) {
        eng::Ptr<eng::Sprite> logo = getSprite(kImageTag, language == 1 ? "logo_en.png" : "logo.png", 400, 370);
        addChild(logo, 140, kImageTag);
    }

    scheduleOnce([this](float dt) { update(dt); }, kOpenSeconds, "open");
}

void door::update(float) {
    // Makes the opening timer's call the only one.
    unscheduleAll();
    if (delegate) delegate->okDoor();
}

void door::setLoad(int step, int total) {
    eng::logf("dor load 1");
    // Kept in a member because the callback reads it when the movement ends. A further setLoad
    // within 0.3 s stops the earlier movement, so only the newer step is reported.
    pendingStep = step;
    if (bar && bar->stencil) {
        eng::Sprite* stencil = bar->stencil.get();
        stencil->stopAllActions();
        // The bar's own value and max are bypassed: step 3 of 4 scales the stencil straight to
        // 0.75. The total must not be 0, or the share is not a finite number.
        const float share = static_cast<float>(step) / static_cast<float>(total);
        stencil->runAction(eng::act::sequence({
            eng::act::scaleTo(kStepSeconds, share, 1),
            eng::act::call([this](eng::Node* n) {
                n->stopAllActions();
                if (delegate) delegate->loadOkDoor(pendingStep);
            }),
        }));
    }
    eng::logf("dor load 2");
}

void door::setClose() {
    eng::Node* mask = childByTag(kMaskTag);
    // Before setOpen there is no mask, and the call does nothing.
    if (!mask) return;
    mask->runAction(eng::act::sequence({
        eng::act::fadeTo(kCloseSeconds, 0),
        eng::act::call([this](eng::Node*) {
            removeAllChildren(true);
            removeFromParent(true);
        }),
    }));
}

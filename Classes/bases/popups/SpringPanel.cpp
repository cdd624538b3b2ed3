/*
 * Builds the common parts of the popups and animates them in and out. build leaves mask and panel
 * invisible inside the popup, the helpers make pieces for the caller to place, and open and close
 * run the movement on the same Parts. The pointers in Parts own nothing, so they are good only
 * while the popup keeps both children.
 */
#include "bases/popups/SpringPanel.h"

#include <utility>

#include "engine/Action.h"

namespace spring {

namespace {
constexpr float kMaskSeconds = 0.35f;
constexpr float kLongStep = 0.3f;
constexpr float kShortStep = 0.1f;
constexpr float kPeakScale = 1.2f;
constexpr float kPeakY = 300;
constexpr float kRestY = 240;
}  // namespace

Parts build(eng::Node* popup) {
    Parts p;
    eng::Ptr<eng::Sprite> mask = eng::Sprite::fromFrame("bgmask.png");
    mask->setPosition(400, 240);
    mask->setOpacity(0);
    popup->addChild(mask, 0, kMaskTag);
    p.mask = mask.get();

    eng::Ptr<eng::Sprite> panel = eng::Sprite::fromFrame("mvformprocess.png");
    panel->setPosition(kPanelStart);
    // Scale 0 here and opacity 0 on the mask keep the popup unseen until open() animates both.
    panel->setScale(0);
    popup->addChild(panel, 0, kPanelTag);
    p.panel = panel.get();
    return p;
}

eng::Label* addTitle(eng::Sprite* panel, const std::string& title) {
    eng::Ptr<eng::Sprite> plate = eng::Sprite::fromFrame("mvtitle.png");
    plate->setPosition(190, 410);
    panel->addChild(plate, 0, kTitlePlateTag);
    eng::Ptr<eng::Label> label = eng::Label::create(title);
    // In the plate's space, not the panel's, because the label is the plate's child.
    label->setPosition(102, 32);
    plate->addChild(label, kTitleLabelZ, kTitleLabelTag);
    return label.get();
}

eng::Ptr<eng::MenuItem> textButton(const std::string& normal, const std::string& disabled,
                                   const std::string& caption, eng::Vec2 at, eng::Vec2 labelAt,
                                   eng::NodeFn onPress, int labelTag, int labelZ) {
    eng::Ptr<eng::MenuItem> item = eng::MenuItem::fromFrames(normal, "", disabled, std::move(onPress));
    item->setPosition(at);
    eng::Ptr<eng::Label> label = eng::Label::create(caption);
    label->setPosition(labelAt);
    item->addChild(label, labelZ, labelTag);
    return item;
}

eng::Ptr<eng::Sprite> sprite(int tag, const std::string& frame, float x, float y) {
    eng::Ptr<eng::Sprite> s = eng::Sprite::fromFrame(frame);
    s->setTag(tag);
    s->setPosition(x, y);
    return s;
}

eng::Ptr<eng::MenuItem> closeItem(eng::NodeFn onPress) {
    eng::Ptr<eng::MenuItem> item = eng::MenuItem::fromFrames("closedialog.png", "", "", std::move(onPress));
    item->setPosition(kCloseItemAt);
    return item;
}

void open(const Parts& p) {
    using namespace eng::act;
    // Kept for each move, so the panel travels straight up.
    const float x = p.panel->position().x;
    p.mask->runAction(fadeTo(kMaskSeconds, 255));
    // Scale and movement run side by side and both take 0.3 + 0.1 = 0.4 s: scale goes 0, 1.2, 1
    // while y goes -240, 300, 240. Keep the totals equal, because the call ending the movement
    // stops the scaling too.
    p.panel->runAction(sequence({scaleTo(kLongStep, kPeakScale), scaleTo(kShortStep, 1)}));
    p.panel->runAction(sequence({moveTo(kLongStep, {x, kPeakY}), moveTo(kShortStep, {x, kRestY}),
                                 call([](eng::Node* panel) { panel->stopAllActions(); })}));
}

void close(const Parts& p, eng::NodeFn done) {
    using namespace eng::act;
    const float x = p.panel->position().x;
    // Closing may interrupt an opening. Without this, both would drive the same scale and
    // position, and the opening's final stopAllActions would cut the closing short.
    p.panel->stopAllActions();
    p.mask->stopAllActions();
    p.mask->runAction(fadeTo(kMaskSeconds, 0));
    p.panel->runAction(sequence({scaleTo(kShortStep, kPeakScale), scaleTo(kLongStep, 0)}));
    p.panel->runAction(sequence({moveTo(kShortStep, {x, kPeakY}), moveTo(kLongStep, {x, kPanelStart.y}),
                                 call([done = std::move(done)](eng::Node* panel) {
                                     panel->stopAllActions();
                                     // An empty callback is allowed. It comes last because the
                                     // callback may lead to the popup's removal.
                                     if (done) done(panel);
                                 })}));
}

}  // namespace spring

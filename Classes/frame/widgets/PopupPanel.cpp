/*
 * Builds and moves the panel that popups share. build attaches the nodes to the overlay with the
 * mask transparent and the panel off screen, the two line helpers place text by its scaled size,
 * and open and close animate the mask and panel together. Callers keep the returned Panel and pass
 * it on to open and close, which use its mask and panel pointers unchecked.
 */
#include "frame/widgets/PopupPanel.h"

#include <utility>

#include "engine/Action.h"

namespace popup {

Panel build(eng::Node* overlay, bool withTitle, const std::string& title, const std::string& panelFrame) {
    Panel p;
    eng::Ptr<eng::Sprite> mask = eng::Sprite::fromFrame("bgmask.png");
    mask->setPosition(kCentre);
    mask->setOpacity(0);
    overlay->addChild(mask, 0, kMaskTag);
    // The struct borrows its nodes; they belong to the overlay's tree and the pointers end with
    // it.
    p.mask = mask.get();

    eng::Ptr<eng::Sprite> panel = eng::Sprite::fromFrame(panelFrame);
    panel->setPosition(kBelow);
    overlay->addChild(panel, kPanelZ, kPanelTag);
    p.panel = panel.get();

    if (withTitle) {
        eng::Ptr<eng::Sprite> plate = eng::Sprite::fromFrame("mvtitle.png");
        plate->setPosition(190, 140);
        panel->addChild(plate, 0, kTitlePlateTag);
        p.titlePlate = plate.get();
        eng::Ptr<eng::Label> label = eng::Label::create(title);
        label->setPosition(102, 32);
        // The label's tag equals the panel's, which is no clash because they have different
        // parents.
        plate->addChild(label, kTitleLabelZ, kTitleLabelTag);
        p.title = label.get();
    }
    return p;
}

eng::Label* addLineFromLeft(eng::Node* parent, int tag, const std::string& text, float left, float top, float scale,
                            float wrapWidth, eng::Rgb colour) {
    eng::Ptr<eng::Label> label = eng::Label::create(text, eng::Label::kDefaultFont, wrapWidth, eng::TextAlign::Left);
    label->setScale(scale);
    label->setColor(colour);
    const eng::Size s = label->contentSize();
    // Positions refer to the label's middle, hence the half sizes: a 200 x 30 label at scale 0.8
    // with left 20 and top 116 goes to (100, 104).
    label->setPosition(scale * s.w / 2 + left, top - scale * s.h / 2);
    parent->addChild(label, 0, tag);
    return label.get();
}

eng::Label* addLineCentred(eng::Node* parent, int tag, const std::string& text, float centreX, float top, float scale,
                           eng::Rgb colour) {
    eng::Ptr<eng::Label> label = eng::Label::create(text);
    label->setScale(scale);
    label->setColor(colour);
    label->setPosition(centreX, top - scale * label->contentSize().h / 2);
    parent->addChild(label, 0, tag);
    return label.get();
}

void open(const Panel& p, eng::Vec2 to) {
    p.mask->runAction(eng::act::fadeTo(kMaskSeconds, 255));
    p.panel->runAction(eng::act::moveTo(kSlideSeconds, to));
}

void close(const Panel& p, eng::NodeFn arrived) {
    p.mask->runAction(eng::act::fadeTo(kMaskSeconds, 0));
    p.panel->runAction(eng::act::sequence({
        eng::act::moveTo(kSlideSeconds, kBelow),
        eng::act::call([arrived = std::move(arrived)](eng::Node* panel) {
            // The actions are stopped before the callback, since that may lead the owner to remove
            // the popup. The slide takes 0.15 s and the fade 0.2 s, so the callback runs while the
            // mask is still fading.
            panel->stopAllActions();
            if (arrived) arrived(panel);
        }),
    }));
}

}  // namespace popup

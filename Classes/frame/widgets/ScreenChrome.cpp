/*
 * Adds shared pieces to a screen under fixed tags, which later calls use to find them. The opening
 * runs in two parts: startMask fades the mask and reports through its callback, and endMask then
 * removes the mask, which stays a child of the screen after the fade, and turns the keypad on.
 */
#include "frame/widgets/ScreenChrome.h"

#include <utility>

#include "engine/Action.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "frame/control/GameLayer.h"

void ScreenChrome::addTitle(GameLayer& screen, const std::string& caption, float x) {
    eng::Ptr<eng::Sprite> title = screen.getSprite(kTitleTag, "mvtitle.png", x, 450);
    // Without the title sprite the caption is left out too, since it is a child of the plate.
    if (!title) return;
    eng::Ptr<eng::Label> label = eng::Label::create(caption);
    label->setPosition(102, 32);
    title->addChild(label, 100, kTitleLabelTag);
    screen.addChild(title, 10, kTitleTag);
}

void ScreenChrome::addBackdrop(GameLayer& screen, int tag) {
    if (eng::Ptr<eng::Sprite> backdrop = screen.getSprite(tag, "door.png", 400, 240)) screen.addChild(backdrop, 0, tag);
}

eng::Menu* ScreenChrome::addCloseMenu(GameLayer& screen, eng::NodeFn onClose) {
    eng::Ptr<eng::Menu> menu = eng::Menu::create();
    menu->setPosition(0, 0);
    eng::Ptr<eng::MenuItem> close = eng::MenuItem::fromFrames("close.png", "", "", std::move(onClose));
    close->setPosition(760, 440);
    menu->addChild(close);
    screen.addChild(menu, 200, kCloseMenuTag);
    // The screen holds the menu from here on; the returned pointer is for adding items and does
    // not own it.
    return menu.get();
}

void ScreenChrome::startMask(GameLayer& screen, std::function<void()> done) {
    eng::Ptr<eng::Sprite> mask = screen.getSprite(kMaskTag, "bgmask.png", 400, 240);
    // With no mask to fade, the callback runs at once, before startMask returns, so the opening
    // still goes on.
    if (!mask) {
        if (done) done();
        return;
    }
    screen.addChild(mask, 10000, kMaskTag);
    mask->runAction(eng::act::sequence({eng::act::fadeTo(kMaskSeconds, 0), eng::act::call([done = std::move(done)](eng::Node*) {
                                            if (done) done();
                                        })}));
}

void ScreenChrome::endMask(GameLayer& screen) {
    screen.removeChildByTag(kMaskTag, true);
    screen.setKeypadEnabled(true);
}

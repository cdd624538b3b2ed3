/*
 * Implements a sprite cell that can carry one button and hand its press to a delegate. The owner
 * calls setDelegate before addButton, because the caption is fetched while the button is built.
 * Afterwards the active flag decides whether setEnable may touch the button, which lets a list
 * switch all its cells without waking inactive ones.
 */
#include "frame/widgets/AppObject.h"

#include "frame/control/ActionDelegate.h"

eng::Ptr<AppObject> AppObject::create() { return eng::createNode<AppObject>(); }

bool AppObject::init() {
    if (!eng::Sprite::init()) return false;
    value = subValue = amount = 0;
    text.clear();
    active = false;
    return true;
}

void AppObject::setPro(const std::string& frame, int x, int y) {
    setFrame(frame);
    setPosition(static_cast<float>(x), static_cast<float>(y));
    // The anchor moves to the corner so that x and y place the lower-left corner, not the middle.
    setAnchor({0, 0});
}

void AppObject::setDelegate(ActionDelegate* d, int code) {
    delegate = d;
    actionCode = code;
}

void AppObject::addButton(const std::string& normalFrame, const std::string& disabledFrame, int textId, int x, int y,
                          bool enabled) {
    button = eng::MenuItem::create(eng::Sprite::fromFrame(normalFrame), nullptr, nullptr,
                                   [this](eng::Node* sender) { menuButtonCallback(sender); });
    if (!enabled) {
        button->setDisabledImage(eng::Sprite::fromFrame(disabledFrame));
        button->setEnabled(false);
    }
    button->setPosition(static_cast<float>(x), static_cast<float>(y));
    if (textId > 0) {
        std::string caption = delegate ? delegate->getText(textId) : std::string();
        eng::Ptr<eng::Label> label = eng::Label::create(caption, eng::Label::kDefaultFont, 0, eng::TextAlign::Left);
        // A long caption (Vietnamese "Nhận thưởng") is narrowed to the face of the
        // button, inside its rounded ends.
        constexpr float kScale = 0.8f, kEnds = 12;
        const float room = button->contentSize().w - 2 * kEnds, width = label->contentSize().w;
        // For a button 120 wide the room is 96: a caption 100 wide takes 80 at scale 0.8 and keeps
        // it, while one 150 wide would take 120 and gets 96 / 150 = 0.64. The width test keeps an
        // empty caption out of the division.
        label->setScale(width * kScale > room && width > 0 ? room / width : kScale);
        label->setPosition(60, 33);
        button->addChild(label, 20, 0);
    }
    eng::Ptr<eng::Menu> menu = eng::Menu::create();
    menu->setPosition(0, 0);
    menu->addChild(button);
    addChild(menu, kMenuZ, kMenuTag);
}

void AppObject::menuButtonCallback(eng::Node*) {
    // The value is read at the press, so the owner may set or change it after addButton.
    if (delegate) delegate->actionDelegate(actionCode, value);
}

void AppObject::setEnable(bool on) {
    if (active && button) button->setEnabled(on);
}

void AppObject::setDisable(const std::string& frame) {
    if (!button) return;
    button->setDisabledImage(eng::Sprite::fromFrame(frame));
    // While active is still set, a later setEnable(true) turns the button on again.
    button->setEnabled(false);
}

void AppObject::setButtonScale(float s) {
    if (button) button->setScale(s);
}

void AppObject::scaleButton(float s) { setButtonScale(s); }

/*
 * Lays out a talk bubble and passes its two buttons on to the delegate. build stores the answer
 * pair and creates the children; a tap later reads that pair, so the delegate is looked up at the
 * time of the tap and not during the layout. The bubble does not remove itself.
 */
#include "frame/widgets/TalkBubble.h"

#include "engine/Label.h"
#include "engine/Menu.h"
#include "frame/control/ActionDelegate.h"

bool TalkBubble::init() {
    if (!eng::Sprite::init()) return false;
    answerCode = answerValue = 0;
    scratch.reserve(50);
    return true;
}

void TalkBubble::setPlayer(PlayerClass* p) {
    player = p;
    setFrame("mvdialognpc.png");
    setPosition(400, 380);
}

// Gives an empty string while no delegate is set.
std::string TalkBubble::text(int id) const { return delegate ? delegate->getText(id) : std::string(); }

void TalkBubble::build(int code, int value, const std::string& iconFrame, const std::string& name,
                       const std::string& level, const std::string& talkFrame) {
    answerCode = code;
    answerValue = value;

    icon_ = eng::Sprite::fromFrame(iconFrame);
    icon_->setScale(0.7f);
    icon_->setPosition(35, 35);
    addChild(icon_, 5, kIconTag);

    // Both labels have their left edge at x 75.
    eng::Ptr<eng::Label> nameLabel = eng::Label::create(name);
    // The position is the label's centre, so half the width is added: a name 100 wide is centred
    // at 125.
    nameLabel->setPosition(nameLabel->contentSize().w / 2 + 75, 60);
    addChild(nameLabel, 5, kNameTag);
    eng::Ptr<eng::Label> levelLabel = eng::Label::create(level);
    levelLabel->setColor({255, 180, 0});
    levelLabel->setPosition(levelLabel->contentSize().w / 2 + 75, 30);
    addChild(levelLabel, 5, kLevelTag);

    eng::Ptr<eng::Armature> emblem = eng::Armature::create("SHOU1");
    emblem->setScale(0.75f);
    emblem->setPosition(270, 47);
    addChild(emblem, 10);
    emblem->playIndex(0);

    eng::Ptr<eng::MenuItem> talk =
        eng::MenuItem::fromFrames(talkFrame, "", "", [this](eng::Node* s) { menuOkCallback(s); });
    talk->setPosition(275, 35);
    eng::Ptr<eng::MenuItem> close =
        eng::MenuItem::fromFrames("closedialog.png", "", "", [this](eng::Node* s) { menuCloseCallback(s); });
    close->setScale(0.6f);
    close->setPosition(308, 70);
    eng::Ptr<eng::Menu> menu = eng::Menu::create();
    menu->setPosition(0, 0);
    menu->addChild(talk);
    menu->addChild(close);
    // At z-order 0 the buttons are drawn under the emblem at 10, which lies over the talk button.
    addChild(menu, 0, kMenuTag);
}

void TalkBubble::menuOkCallback(eng::Node*) {
    if (delegate) delegate->actionDelegate(answerCode, answerValue);
}

// The value 0 is what tells closing from talking, so a bubble built with value 0 would give the
// same answer for both buttons.
void TalkBubble::menuCloseCallback(eng::Node*) {
    // The icon shares its tag with the name label: addressed by pointer.
    if (icon_) icon_->stopAllActions();
    // Comes last, because the owner may remove the bubble in answer to it.
    if (delegate) delegate->actionDelegate(answerCode, 0);
}

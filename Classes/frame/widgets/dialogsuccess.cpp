/*
 * Shows a notice that comes and goes without input from the player. setDialog builds the panel
 * with its emblem and lines, then starts the mask's fade and the panel's slide together. The
 * panel's action sequence also times the stay and ends by taking the whole notice off its parent,
 * so nobody else has to close it.
 */
#include "frame/widgets/dialogsuccess.h"

#include "engine/Action.h"
#include "engine/Armature.h"
#include "engine/Stage.h"
#include "frame/control/InterfaceJNI.h"
#include "frame/records/PlayerClass.h"

eng::Ptr<dialogsuccess> dialogsuccess::create() { return eng::createNode<dialogsuccess>(); }

bool dialogsuccess::init() {
    if (!GameLayer::init()) return false;
    textBuffer.reserve(70);
    return true;
}

dialogsuccess::~dialogsuccess() { eng::logf("remove dialogsuccess"); }

void dialogsuccess::setPlayer(PlayerClass* p) {
    player = p;
    if (player && player->adsOn) InterfaceJNI::addAds();
}

void dialogsuccess::setDialog(int code, const std::string& line1, const std::string& line2, eng::Vec2 to) {
    panel_ = popup::build(this, false);
    eng::Node* panel = panel_.panel;

    // The emblem loops: each time its movement completes it starts again.
    eng::Ptr<eng::Armature> emblem = eng::Armature::create("ui_qianghua");
    emblem->setPosition(40, 70);
    emblem->setMovementHandler([](eng::Armature* a, eng::MovementEvent e, const std::string&) {
        if (e == eng::MovementEvent::Complete) a->playIndex(0);
    });
    panel->addChild(emblem, 5);
    emblem->playIndex(0);

    // The mail icon has the emblem's position but z-order 10 against 5, so it is drawn on top of
    // it.
    if (code == 1) {
        eng::Ptr<eng::Sprite> mail = eng::Sprite::fromFrame("btmail.png");
        mail->setPosition(40, 70);
        panel->addChild(mail, 10, 5);
    }

    // Both lines from x 90, the second right under the first.
    eng::Label* first = popup::addLineFromLeft(panel, popup::kFirstLineTag, line1, 90, 130, 0.8f, 335);
    // As the first line is drawn at 0.8, a height of 25 takes up 20 and the second line goes to
    // 110.
    const float h1 = first->contentSize().h;
    popup::addLineFromLeft(panel, popup::kSecondLineTag, line2, 90, 130 - 0.8f * h1, 0.8f, 335,
                           popup::kSecondLineColour);

    panel_.mask->runAction(eng::act::fadeTo(popup::kMaskSeconds, 255));
    panel->runAction(eng::act::sequence({
        eng::act::moveTo(popup::kSlideSeconds, to),
        eng::act::delay(kShownSeconds),
        eng::act::call([this](eng::Node* p) {
            p->stopAllActions();
            p->removeAllChildren(true);
            removeAllChildren(true);
            removeFromParent(true);
        }),
    }));
}

/*
 * Runs a message box from opening to removal. setDialog builds the panel, fills in the lines and
 * the close button, slides it in and turns on the Back key; it reads the title through the
 * delegate, which has to be set by then. Closing runs the same way for button and key: click
 * sound, slide out, advertisement off, then closeDialog on the delegate.
 */
#include "frame/widgets/dialog.h"

#include "engine/Menu.h"
#include "engine/Stage.h"
#include "frame/control/GameplayDelegate.h"
#include "frame/control/InterfaceJNI.h"
#include "frame/records/PlayerClass.h"

namespace {
constexpr int kTitleText = 75;
}  // namespace

eng::Ptr<dialog> dialog::create() { return eng::createNode<dialog>(); }

bool dialog::init() {
    if (!GameLayer::init()) return false;
    textBuffer.reserve(70);
    return true;
}

dialog::~dialog() {
    setKeypadEnabled(false);
    // The panel exists only once setDialog has run.
    if (panel_.panel) panel_.panel->removeAllChildren(true);
    removeAllChildren(true);
    eng::logf("remove dialog");
}

void dialog::setPlayer(PlayerClass* p) {
    player = p;
    if (player && player->adsOn) InterfaceJNI::addAds();
}

void dialog::setDialog(int, const std::string& line1, const std::string& line2) {
    const std::string title = delegate ? delegate->getText(kTitleText) : std::string();
    panel_ = popup::build(this, true, title);
    eng::Node* panel = panel_.panel;

    // Left edge at x 20, top at y 115; the second line centred right under it.
    eng::Label* first = popup::addLineFromLeft(panel, popup::kFirstLineTag, line1, 20, 115, 0.8f, 435);
    // The height is unscaled while the line is drawn at 0.8, so a height of 30 takes up 24 and the
    // second line goes to 115 - 24 = 91.
    const float h1 = first->contentSize().h;
    popup::addLineCentred(panel, popup::kSecondLineTag, line2, 190, 115 - 0.8f * h1, 1.0f, popup::kSecondLineColour);

    eng::Ptr<eng::MenuItem> close = eng::MenuItem::fromFrames("closedialog.png", "", "",
                                                              [this](eng::Node* s) { menuCloseCallback(s); });
    close->setPosition(360, 120);
    eng::Ptr<eng::Menu> menu = eng::Menu::create();
    menu->setPosition(0, 0);
    menu->addChild(close);
    panel->addChild(menu, 0, popup::kMenuTag);

    popup::open(panel_);
    setKeypadEnabled(true);
}

void dialog::menuCloseCallback(eng::Node*) {
    if (!panel_.panel) return;
    if (delegate) delegate->openSound("sound/click.ogg");
    // Keeps a second tap on the close button from starting another close while the panel slides
    // out.
    if (auto* menu = dynamic_cast<eng::Menu*>(panel_.panel->childByTag(popup::kMenuTag))) menu->setEnabled(false);
    popup::close(panel_, [this](eng::Node*) {
        if (player && player->adsOn) InterfaceJNI::removeAds();
        // Stays the last step, since the controller removes this box in answer and its members may
        // be gone afterwards.
        if (delegate) delegate->closeDialog();
    });
}

void dialog::onKeyReleased(int keyCode) {
    if (keyCode == static_cast<int>(eng::Key::Back)) menuCloseCallback(this);
}

/*
 * Fills a shared popup panel with two lines of text, an OK button and a close button, and turns
 * the presses into delegate answers. setDelegate comes before setOpenDialog, which fetches the
 * title and the button caption at once. Both answers carry the same code, so the receiver tells
 * them apart by value, and an okValue of 0 would look like a close.
 */
#include "frame/widgets/OpenDialog.h"

#include "engine/Menu.h"
#include "engine/Stage.h"
#include "frame/control/ActionDelegate.h"
#include "frame/control/InterfaceJNI.h"
#include "frame/records/PlayerClass.h"

namespace {
constexpr int kTitleText = 75;
}  // namespace

eng::Ptr<OpenDialog> OpenDialog::create() { return eng::createNode<OpenDialog>(); }

bool OpenDialog::init() {
    if (!eng::Sprite::init()) return false;
    okCode = okValue = 0;
    return true;
}

OpenDialog::~OpenDialog() { eng::logf("remove OpenDialog"); }

void OpenDialog::setPlayer(PlayerClass* p) {
    player = p;
    if (player && player->adsOn) InterfaceJNI::addAds();
}

void OpenDialog::setOpenDialog(int code, int value, const std::string& line1, const std::string& line2,
                               int buttonTextId) {
    okCode = code;
    okValue = value;
    auto text = [this](int id) { return delegate ? delegate->getText(id) : std::string(); };
    panel_ = popup::build(this, true, text(kTitleText));
    eng::Node* panel = panel_.panel;

    // The wrap width applies before scaling: 435 at scale 0.8 covers 348 units, from x = 20 to
    // 368.
    eng::Label* first = popup::addLineFromLeft(panel, popup::kFirstLineTag, line1, 20, 116, 0.8f, 435);
    const float h1 = first->contentSize().h;
    // The second line starts just below the first, however many rows that wrapped to: with h1 = 50
    // the first ends at 116 - 40 = 76 and the second begins at 75.
    popup::addLineCentred(panel, popup::kSecondLineTag, line2, 190, 115 - 0.8f * h1, 1.0f, popup::kSecondLineColour);

    eng::Ptr<eng::MenuItem> ok =
        eng::MenuItem::fromFrames("btsmall.png", "", "", [this](eng::Node* s) { menuOkCallback(s); });
    ok->setPosition(190, 33);
    eng::Ptr<eng::Label> caption = eng::Label::create(text(buttonTextId));
    caption->setScale(0.8f);
    caption->setPosition(60, 30);
    ok->addChild(caption);
    eng::Ptr<eng::MenuItem> close =
        eng::MenuItem::fromFrames("closedialog.png", "", "", [this](eng::Node* s) { menuCloseCallback(s); });
    close->setPosition(360, 120);
    eng::Ptr<eng::Menu> menu = eng::Menu::create();
    menu->setPosition(0, 0);
    menu->addChild(ok);
    menu->addChild(close);
    panel->addChild(menu, 0, popup::kMenuTag);

    popup::open(panel_);
}

void OpenDialog::menuOkCallback(eng::Node*) {
    if (delegate) delegate->actionDelegate(okCode, okValue);
}

void OpenDialog::menuCloseCallback(eng::Node*) {
    // Nothing has been built before setOpenDialog, so there is nothing to close.
    if (!panel_.panel) return;
    // The menu goes dead at once, so OK cannot be pressed while the panel slides out.
    if (auto* menu = dynamic_cast<eng::Menu*>(panel_.panel->childByTag(popup::kMenuTag))) menu->setEnabled(false);
    popup::close(panel_, [this](eng::Node*) {
        if (delegate) delegate->actionDelegate(okCode, 0);
    });
}

/*
 * Collects a new name for the player's character and reports the outcome to the owner as code and
 * value pairs. setPlayer builds the title and buttons, then openList adds the text box and the
 * error line and springs the panel open. Each button handler first tests `enabled` and then clears
 * it, so a second press is dropped while the first is being handled. setDelegate has to come
 * before setPlayer, because the captions are fetched through the delegate while the popup is being
 * built.
 */
#include "bases/popups/OpenName.h"

#include "Constants/XmlText.h"
#include "engine/Label.h"
#include "engine/Stage.h"
#include "engine/TextBox.h"
#include "frame/control/ActionDelegate.h"
#include "frame/records/PlayerClass.h"

namespace {
constexpr int kTitleText = 124;
constexpr int kConfirmText = 124;
constexpr int kTopUpText = 117;
constexpr int kHeadingText = 124;
constexpr int kPlaceholderText = 125;
constexpr int kRefusedText = 126;
constexpr eng::Rgb kErrorColour{255, 160, 150};
constexpr eng::Rgb kTextColour{0, 0, 0};
}  // namespace

eng::Ptr<OpenName> OpenName::create() { return eng::createNode<OpenName>(); }

bool OpenName::init() {
    if (!eng::Sprite::init()) return false;
    enabled = true;
    // parts.panel is null until this runs, and setPlayer, openList and setEnable use it without a
    // test, so init must succeed first.
    parts = spring::build(this);
    return true;
}

OpenName::~OpenName() { eng::logf("remove putname game"); }

std::string OpenName::text(int id) const { return delegate ? delegate->getText(id) : std::string(); }

void OpenName::setPlayer(PlayerClass* p) {
    player = p;
    spring::addTitle(parts.panel, text(kTitleText));
    eng::Ptr<eng::MenuItem> confirm = spring::textButton("btnormal.png", "btnormal_dis.png", text(kConfirmText),
                                                         {110, 40}, {75, 35},
                                                         [this](eng::Node* s) { menuNap1Callback(s); });
    eng::Ptr<eng::MenuItem> topUp = spring::textButton("btnormal.png", "btnormal_dis.png", text(kTopUpText),
                                                       {279, 40}, {75, 35},
                                                       [this](eng::Node* s) { menuNap2Callback(s); });
    eng::Ptr<eng::Menu> menu = eng::Menu::create();
    menu->addChild(confirm);
    menu->addChild(topUp);
    menu->addChild(spring::closeItem([this](eng::Node* s) { menuCloseCallback(s); }));
    // Raw pointers into the menu: the local Ptrs end with this method, so these hold only as long
    // as the menu keeps its children.
    confirmItem = confirm.get();
    topUpItem = topUp.get();
    parts.panel->addChild(menu, 0, spring::kMenuTag);
    eng::logf("dat ten 1");
    openList();
    eng::logf("dat ten 2");
}

void OpenName::openList() {
    eng::Ptr<eng::Label> heading = eng::Label::create(text(kHeadingText));
    // Adding half the width pins the left edge at x = 30 whatever the language: a heading 100 wide
    // is centred at 80.
    heading->setPosition(heading->contentSize().w / 2 + 30, 300);
    parts.panel->addChild(heading, 300, kHeadingTag);

    eng::Ptr<eng::TextBox> box = eng::TextBox::create({273, 43}, "mvtxt.png");
    box->setPosition(190, 230);
    box->setFontName("arial");
    box->setFontColor(kTextColour);
    box->setPlaceholder(text(kPlaceholderText));
    box->setMaxBytes(kBoxBytes);
    if (player && player->currentData) box->setText(player->currentData->name);
    parts.panel->addChild(box, 300, kEditBoxTag);

    eng::Ptr<eng::Label> error = eng::Label::create("");
    error->setColor(kErrorColour);
    error->setPosition(190, 140);
    parts.panel->addChild(error, 300, kErrorTag);

    spring::open(parts);
}

// Null when no child has the tag or it is not a text box, so callers test the result.
eng::TextBox* OpenName::editBox() const { return dynamic_cast<eng::TextBox*>(parts.panel->childByTag(kEditBoxTag)); }

void OpenName::setEnable(bool on) {
    enabled = on;
    if (auto* menu = dynamic_cast<eng::Menu*>(parts.panel->childByTag(spring::kMenuTag))) menu->setEnabled(on);
    if (eng::TextBox* box = editBox()) box->setEnabled(on);
}

bool OpenName::nameAllowed(std::string_view name, const std::vector<std::string>& taken) {
    // size() counts bytes, not letters: "abc" (3) is refused, while "Lộc" passes with three
    // letters, since its middle letter alone takes 3 bytes (1 + 3 + 1 = 5).
    if (name.size() < static_cast<size_t>(kMinBytes) || name.size() > static_cast<size_t>(kMaxBytes)) return false;
    if (!xmlPrintable(name)) return false;
    for (const std::string& other : taken)
        if (name == other) return false;
    return true;
}

bool OpenName::checkName(const char* candidate) {
    const std::string_view name = candidate ? candidate : "";
    // Stands in when no player is set; then only the length and character rules can refuse a name.
    static const std::vector<std::string> kNone;
    if (nameAllowed(name, player ? player->opponentNames : kNone)) return true;
    if (eng::TextBox* box = editBox()) box->setText("");
    if (auto* error = dynamic_cast<eng::Label*>(parts.panel->childByTag(kErrorTag))) error->setText(text(kRefusedText));
    return false;
}

void OpenName::menuNap1Callback(eng::Node*) {
    if (!enabled) return;
    setEnable(false);
    eng::TextBox* box = editBox();
    // A copy, because a refusal empties the box. A missing box gives an empty name, which fails
    // the minimum length.
    const std::string name = box ? box->text() : std::string();
    if (!checkName(name.c_str())) {
        // Refusal is the one path here that turns input back on; after an accepted name the popup
        // stays disabled, so it answers once.
        setEnable(true);
        return;
    }
    // Stored before the owner is told, so its handler already finds the new name in the character.
    if (player && player->currentData) player->currentData->setName(name);
    if (delegate) delegate->actionDelegate(kAnswerCode, 1);
}

void OpenName::menuNap2Callback(eng::Node*) {
    if (!enabled) return;
    setEnable(false);
    if (delegate) delegate->actionDelegate(kTopUpCode, 1);
}

void OpenName::menuCloseCallback(eng::Node*) {
    if (!enabled) return;
    setEnable(false);
    // `enabled` stays false while the panel sinks, so neither button can answer before closefinish
    // does.
    spring::close(parts, [this](eng::Node* panel) { closefinish(panel); });
}

void OpenName::movefinish(eng::Node* node) { node->stopAllActions(); }

void OpenName::closefinish(eng::Node* panel) {
    panel->stopAllActions();
    if (delegate) delegate->actionDelegate(kAnswerCode, 0);
}

eng::Ptr<eng::Sprite> OpenName::getSprite(int tag, const std::string& frame, float x, float y) {
    return spring::sprite(tag, frame, x, y);
}

/*
 * Builds the language popup, refills the player's text list and reports the outcome to `delegate`.
 * `setPlayer` makes the mask, the panel and the menu and starts the slide in. A language button
 * goes straight to `loadText`, which answers at once with the language, while the close button
 * first slides the panel out and answers 0 at the end of that move. The owner may drop the popup
 * inside the answer, so no member is touched after it.
 */
#include "frame/startup/LangClass.h"

#include <utility>

#include "engine/Action.h"
#include "engine/Stage.h"
#include "frame/control/ActionDelegate.h"
#include "frame/records/PlayerClass.h"
#include "frame/widgets/PopupPanel.h"
#include "frame/save/SaveDocument.h"
#include "frame/save/SaveFiles.h"

namespace {

constexpr eng::Vec2 kPanelShown{400, 240};
constexpr eng::Vec2 kPanelHidden{400, -200};
constexpr float kMaskSeconds = 0.2f;
constexpr float kSlideSeconds = 0.15f;

// The stop is the last step of the sequence and ends whatever else runs on that node by then, so a
// later action must first cancel this one.
eng::Ptr<eng::Action> thenStop(eng::Ptr<eng::Action> move) {
    return eng::act::sequence({std::move(move), eng::act::call([](eng::Node* n) { n->stopAllActions(); })});
}

}  // namespace

eng::Ptr<LangClass> LangClass::create() { return eng::createNode<LangClass>(); }

bool LangClass::init() { return eng::Sprite::init(); }

LangClass::~LangClass() {
    if (eng::Node* panel = childByTag(kPanelTag)) panel->removeAllChildren(true);
    removeAllChildren(true);
    eng::logf("remove LangClass");
}

void LangClass::setPlayer(PlayerClass* p) {
    player = p;
    // A title 208 wide gets the scale 156 / 208 = 0.75; one of 156 or less keeps its size.
    const popup::Panel shape = popup::build(this, true, kTitle);
    // Both languages' word in one line: narrowed to stay on the plate.
    if (const float w = shape.title->contentSize().w; w > kTitleRoom) shape.title->setScale(kTitleRoom / w);

    eng::Ptr<eng::MenuItem> en =
        eng::MenuItem::fromFrames("mven_dis.png", "", "mven.png", [this](eng::Node* s) { menuEnCallback(s); });
    en->setPosition(100, 70);
    eng::Ptr<eng::MenuItem> vi =
        eng::MenuItem::fromFrames("mvvi_dis.png", "", "mvvi.png", [this](eng::Node* s) { menuViCallback(s); });
    vi->setPosition(280, 70);
    english_ = en.get();
    vietnamese_ = vi.get();

    eng::Ptr<eng::Menu> menu = eng::Menu::create();
    menu->addChild(en);
    menu->addChild(vi);
    // Without a player the language counts as 0: both buttons stay enabled and there is no close
    // button, so the popup can be left just by choosing.
    const int language = player ? player->language : 0;
    if (language >= 1) {
        // The button of the language in use is disabled (and shows its plain frame).
        en->setEnabled(language != 1);
        vi->setEnabled(language != 2);
        eng::Ptr<eng::MenuItem> close =
            eng::MenuItem::fromFrames("close.png", "", "", [this](eng::Node* s) { menuCloseCallback(s); });
        close->setPosition(360, 120);
        menu->addChild(close);
        close_ = close.get();
    }
    menu->setPosition(0, 0);
    shape.panel->addChild(menu, 0, kMenuTag);

    shape.mask->runAction(thenStop(eng::act::fadeTo(kMaskSeconds, 255)));
    shape.panel->runAction(thenStop(eng::act::moveTo(kSlideSeconds, kPanelShown)));
}

void LangClass::menuEnCallback(eng::Node*) { loadText(1); }

void LangClass::menuViCallback(eng::Node*) { loadText(2); }

// Row order is the text id: the rows are appended as they come, and one without the attribute
// gives an empty string, which keeps the later ids in place. The player's `language` is not set
// here; the owner gets it as the answer's value.
void LangClass::loadText(int language) {
    if (player) {
        player->texts.clear();
        SaveDocument table;
        table.loadShipped(SaveFiles::kTextTable);
        const char* key = SaveFiles::nameKey(language);
        for (pugi::xml_node row : table.root(SaveFiles::kRoot).children(SaveFiles::kRow))
            player->texts.emplace_back(row.attribute(key).as_string());
    }
    if (delegate) delegate->actionDelegate(kAnswerCode, language);
}

void LangClass::menuCloseCallback(eng::Node*) {
    eng::Node* panel = childByTag(kPanelTag);
    if (!panel) return;
    // Disabled first, so that no second press arrives while the panel slides out.
    if (auto* menu = dynamic_cast<eng::Menu*>(panel->childByTag(kMenuTag))) menu->setEnabled(false);
    // A close during the opening slide ends the opening first: its closing
    // stop would otherwise cancel the slide out and the answer with it.
    if (eng::Node* mask = childByTag(kMaskTag)) {
        mask->stopAllActions();
        mask->runAction(thenStop(eng::act::fadeTo(kMaskSeconds, 0)));
    }
    panel->stopAllActions();
    panel->runAction(eng::act::sequence({
        eng::act::moveTo(kSlideSeconds, kPanelHidden),
        eng::act::call([this](eng::Node* n) { LangClassfinish(n); }),
    }));
}

void LangClass::LangClassfinish(eng::Node* panel) {
    panel->stopAllActions();
    if (delegate) delegate->actionDelegate(kAnswerCode, 0);
}

/*
 * Builds the title screen and answers its buttons. Creation and init put up the background and the
 * keypad, while the rest, from the buttons to the credit line, waits for setPlayer, because its
 * frames depend on the player's language and sound setting. Presses go to the game through
 * delegate or InterfaceJNI. A language change is a round trip: the screen disables itself, adds a
 * chooser with itself as delegate, and takes the answer in actionDelegate, which enables it again.
 */
#include "frame/control/Models.h"
#include "frame/startup/menu.h"

#include <utility>

#include "engine/Action.h"
#include "engine/Armature.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "frame/control/GameplayDelegate.h"
#include "frame/control/InterfaceJNI.h"
#include "frame/startup/LangClass.h"
#include "frame/records/PlayerClass.h"
#include "frame/save/SaveFiles.h"
#include "frame/widgets/SoundSwitch.h"

namespace {

constexpr const char* kClick = "sound/click.ogg";

// Language 1 selects the logo_en.png and mven.png frames; every other number, 0 included, falls
// back to the second pair.
const char* logoFrame(int language) { return language == 1 ? "logo_en.png" : "logo.png"; }
const char* languageFrame(int language) { return language == 1 ? "mven.png" : "mvvi.png"; }

eng::Ptr<eng::MenuItem> button(const char* frame, eng::NodeFn press, float x, float y) {
    eng::Ptr<eng::MenuItem> item = eng::MenuItem::fromFrames(frame, "", "", std::move(press));
    item->setPosition(x, y);
    return item;
}

}  // namespace

eng::Ptr<menu> menu::create() { return eng::createNode<menu>(); }

bool menu::init() {
    if (!GameLayer::init()) return false;
    enabled = true;
    // A background that getSprite cannot supply is skipped, and init still succeeds.
    if (eng::Ptr<eng::Sprite> bg = getSprite(kBackgroundTag, "door.png", 400, 240)) addChild(bg, 0, kBackgroundTag);
    setKeypadEnabled(true);
    return true;
}

menu::~menu() {
    setKeypadEnabled(false);
    removeAllChildren(true);
    eng::logf("remove menu 1");
}

// p must not be null, since its settings are read at once. The button handlers rely on the player
// and button fields filled here.
void menu::setPlayer(PlayerClass* p) {
    eng::logf("open model 1 menu");
    player = p;
    if (player->adsOn) InterfaceJNI::addAds();

    eng::Ptr<eng::MenuItem> start = button("btplaygo.png", [this](eng::Node* s) { menuStartCallback(s); }, 500, 180);
    // Starts invisible and pops in: up to 1.3 times its size in 0.3 s, then back to 1.0 in another
    // 0.1 s.
    start->setScale(0);
    start->runAction(eng::act::sequence({
        eng::act::scaleTo(0.3f, 1.3f),
        eng::act::scaleTo(0.1f, 1.0f),
        eng::act::call([](eng::Node* n) { n->stopAllActions(); }),
    }));
    // The button fields are plain pointers; the items live on through the menu they are added to
    // below, so they must not be used once that menu is gone.
    startButton = start.get();

    eng::Ptr<eng::MenuItem> lang =
        button(languageFrame(player->language), [this](eng::Node* s) { menuLangCallback(s); }, 620, 440);
    lang->setScale(0.7f);
    languageButton = lang.get();

    eng::Ptr<eng::MenuItem> sound =
        button(SoundSwitch::frame(player->soundOn), [this](eng::Node* s) { menuSoundCallback(s); }, 700, 440);
    soundButton = sound.get();
    eng::Ptr<eng::MenuItem> close = button("close.png", [this](eng::Node* s) { menuCloseCallback(s); }, 760, 440);

    eng::Ptr<eng::Menu> main = eng::Menu::create();
    main->addChild(start);
    main->addChild(sound);
    main->addChild(lang);
    main->addChild(close);
    main->setPosition(0, 0);
    addChild(main, kMenuZ, kMenuTag);
    if (eng::Ptr<eng::Sprite> logo = getSprite(kLogoTag, logoFrame(player->language), 400, 330))
        addChild(logo, 0, kLogoTag);

    eng::Ptr<eng::Armature> petals = eng::Armature::create("login_huaban");
    petals->setPosition(0, 480);
    addChild(petals, 10);
    petals->playIndex(0);

    eng::Ptr<eng::Armature> dragon = eng::Armature::create("1055_dragon_coral_a_3");
    dragon->setPosition(200, 120);
    addChild(dragon, 0);
    dragon->play("attack1");
    dragon->setMovementHandler(&GameLayer::onMovementEvent);

    eng::Ptr<eng::Label> credit = eng::Label::create(kCredit);
    credit->setPosition(400, 27);
    addChild(credit, 0, kCreditTag);
}

void menu::setEnable(bool on) {
    GameLayer::setEnable(on);
    // Before setPlayer has added the menu the cast gives null, and just the base class part takes
    // effect.
    if (auto* main = dynamic_cast<eng::Menu*>(childByTag(kMenuTag))) main->setEnabled(on);
}

void menu::onKeyReleased(int keyCode) {
    if (!enabled || keyCode != static_cast<int>(eng::Key::Back)) return;
    delegate->openSound(kClick);
    InterfaceJNI::exitGame();
}

// Passes texts on to whoever has this screen as delegate, such as the language chooser; without a
// delegate of its own the text is empty.
std::string menu::getText(int id) { return delegate ? delegate->getText(id) : std::string(); }

void menu::menuStartCallback(eng::Node*) {
    delegate->openSound(kClick);
    // Held for the call: removing model 1 releases this screen.
    GameplayDelegate* control = delegate;
    // The next screen is added while this one still exists. After the removal below no member may
    // be touched.
    control->addModel(models::kCreateChar, 0);
    control->removeModel(models::kMenu);
}

void menu::menuSoundCallback(eng::Node*) {
    delegate->openSound(kClick);
    const bool on = SoundSwitch::toggle(*player);
    soundButton->setNormalImage(eng::Sprite::fromFrame(SoundSwitch::frame(on)));
}

void menu::menuLangCallback(eng::Node*) {
    setEnable(false);
    delegate->openSound(kClick);
    eng::Ptr<LangClass> chooser = LangClass::create();
    chooser->setDelegate(this);
    chooser->setPlayer(player);
    addChild(chooser, LangClass::kZOrder, LangClass::kTag);
}

// The chooser is removed and the screen enabled before the value is looked at, so an answer of 0
// also gives the menu back, with the language unchanged. An answer of 1 is stored in the player
// and the settings, then the button shows mven.png and the logo logo_en.png.
void menu::actionDelegate(int code, int value) {
    if (code != LangClass::kAnswerCode) return;
    delegate->openSound(kClick);
    removeChildByTag(LangClass::kTag, true);
    setEnable(true);
    if (value == 0) return;
    player->language = value;
    eng::settings().setInt(SaveFiles::kLanguageKey, value);
    languageButton->setNormalImage(eng::Sprite::fromFrame(languageFrame(value)));
    if (auto* logo = dynamic_cast<eng::Sprite*>(childByTag(kLogoTag))) logo->setFrame(logoFrame(value));
}

void menu::menuCloseCallback(eng::Node*) { InterfaceJNI::exitGame(); }

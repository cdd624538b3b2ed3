/*
 * Runs the save-slot screen, from the choice of a character to the switch into the city or back to
 * the menu. `setPlayer` builds the widgets and opens slot 1; a slot button goes through
 * `chooseSlot` to `openHero`, which sets `player->currentData` and redraws the character, the
 * dragon and the lines. The start button hands that state to `GameStart` and changes the model on
 * success. `delegate` and the player must be set and the widgets built before a slot is opened,
 * since they are used without a check.
 */
#include "frame/control/Models.h"
#include "frame/startup/createchar.h"

#include <utility>

#include "Constants/TextCap.h"
#include "engine/Armature.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "frame/records/DataObject.h"
#include "frame/save/GameStart.h"
#include "frame/control/GameplayDelegate.h"
#include "frame/control/InterfaceJNI.h"
#include "frame/records/PlayerClass.h"
#include "frame/save/SaveFiles.h"
#include "frame/widgets/SoundSwitch.h"

namespace {

constexpr const char* kClick = "sound/click.ogg";
constexpr const char* kPowerUp = "sound/powerup.ogg";
constexpr float kLinesLeft = 140;
constexpr float kNameY = 360, kLevelY = 320, kVipY = 280;
constexpr eng::Vec2 kCharacterAt{400, 180};
constexpr eng::Vec2 kDragonAt{550, 180};
constexpr float kCharacterScale = 1.3f;
constexpr size_t kShortName = 3;  // a name of at most this many bytes shows text 1

constexpr int kTextStart = 0, kTextNameless = 1, kTextCharacter = 2, kTextLevel = 5, kTextVip = 25;
constexpr int kTextDamagedSave = 172;


// These armatures are registered by group 1 of `loading::iniAni`; a name changed here must change
// there too. Slot 3 takes the default branch.
const char* dragonOf(int slot) {
    switch (slot) {
        case 1: return "1002_dragon_mercurium_b_3";
        case 2: return "1003_dragon_gummy_b_3";
        default: return "1005_dragon_tropical_b_3";
    }
}

eng::Ptr<eng::MenuItem> button(const std::string& normal, const std::string& disabled, eng::NodeFn press, float x,
                               float y) {
    eng::Ptr<eng::MenuItem> item = eng::MenuItem::fromFrames(normal, "", disabled, std::move(press));
    item->setPosition(x, y);
    return item;
}

}  // namespace

eng::Ptr<createchar> createchar::create() { return eng::createNode<createchar>(); }

bool createchar::init() {
    if (!GameLayer::init()) return false;
    enabled = true;
    textBuffer.reserve(kTextCapacity);
    if (eng::Ptr<eng::Sprite> bg = getSprite(kBackgroundTag, "door.png", 400, 240)) addChild(bg, 0, kBackgroundTag);
    InterfaceJNI::removeAds();
    return true;
}

createchar::~createchar() {
    textBuffer.clear();
    setKeypadEnabled(false);
    removeAllChildren(true);
    eng::logf("remove createchar 1");
}

// `delegate` must be set before this call: the label texts come from it.
void createchar::setPlayer(PlayerClass* p) {
    eng::logf("open model 2 createchar");
    player = p;

    eng::Ptr<eng::Armature> petals = eng::Armature::create("login_huaban");
    petals->setPosition(0, 480);
    addChild(petals, 19);
    petals->playIndex(0);

    if (eng::Ptr<eng::Sprite> panel = getSprite(kPanelTag, "formtype.png", 145, 240)) addChild(panel, 15, kPanelTag);

    eng::Ptr<eng::Menu> menu = eng::Menu::create();
    const eng::Vec2 slotAt[kSlots] = {{75, 340}, {55, 240}, {75, 140}};
    const eng::NodeFn slotPress[kSlots] = {
        [this](eng::Node* s) { menuHero1Callback(s); },
        [this](eng::Node* s) { menuHero2Callback(s); },
        [this](eng::Node* s) { menuHero3Callback(s); },
    };
    for (int i = 0; i < kSlots; ++i) {
        const std::string frame = "herotype" + std::to_string(i + 1);
        // The "_dis" frame is the normal look and the plain one the disabled look. `chooseSlot`
        // disables the chosen button, so slot 2 shows "herotype2.png" while it is chosen and
        // "herotype2_dis.png" while it can be pressed.
        eng::Ptr<eng::MenuItem> slot = button(frame + "_dis.png", frame + ".png", slotPress[i], slotAt[i].x, slotAt[i].y);
        slots_[i] = slot.get();
        menu->addChild(slot);
    }

    eng::Ptr<eng::MenuItem> start = button("btnormal.png", "", [this](eng::Node* s) { menuStartCallback(s); }, 400, 100);
    eng::Ptr<eng::Label> startText = eng::Label::create(delegate->getText(kTextStart));
    startText->setPosition(75, 38);
    // This label hangs under the button, while the name line, which also has tag 10, hangs under
    // the screen.
    start->addChild(startText, 20, kStartLabelTag);
    start_ = start.get();
    menu->addChild(start);

    eng::Ptr<eng::MenuItem> sound =
        button(SoundSwitch::frame(player->soundOn), "", [this](eng::Node* s) { menuSoundCallback(s); }, 700, 440);
    sound_ = sound.get();
    menu->addChild(sound);
    eng::Ptr<eng::MenuItem> close = button("close.png", "", [this](eng::Node* s) { menuCloseCallback(s); }, 760, 440);
    close_ = close.get();
    menu->addChild(close);
    menu->setPosition(0, 0);
    addChild(menu, 50, kMenuTag);

    // The three labels start empty and must be added before `setLine`, which finds them by tag.
    eng::Ptr<eng::Label> name = eng::Label::create("");
    name->setColor({0, 255, 0});
    addChild(name, 20, kNameTag);
    addChild(eng::Label::create(""), 20, kLevelTag);
    addChild(eng::Label::create(""), 20, kVipTag);
    // Placeholder lines: `openHero` replaces them at the end of this method if slot 1 has a
    // character, otherwise they stay until another slot is chosen.
    setLine(kNameTag, delegate->getText(kTextCharacter), kNameY);
    setLine(kLevelTag, "Cấp 1", kLevelY);
    setLine(kVipTag, "Vip 1", kVipY);

    if (eng::Ptr<eng::Sprite> badge = getSprite(kBadgeTag, "vip0.png", 260, 275)) addChild(badge, 20, kBadgeTag);

    // Opens slot 1 as a press would, click sound included. It comes after the building because it
    // uses the slot and start buttons, the lines and the badge.
    menuHero1Callback(nullptr);
    setKeypadEnabled(true);
}

// A line whose left edge stays at x 140 whatever its text.
void createchar::setLine(int tag, const std::string& text, float y) {
    auto* label = dynamic_cast<eng::Label*>(childByTag(tag));
    if (!label) return;
    // The text goes in first, because the position is worked out from the new width. The label is
    // placed by its middle: 120 wide at scale 1, it goes to x = 140 + 120 / 2 = 200.
    label->setText(capText(text, kTextCapacity));
    label->setPosition(kLinesLeft + label->contentSize().w * label->scaleX() / 2, y);
}

void createchar::setEnable(bool on) {
    GameLayer::setEnable(on);
    if (auto* menu = dynamic_cast<eng::Menu*>(childByTag(kMenuTag))) menu->setEnabled(on);
}

// The key does not pass through the menu, so disabling the menu cannot hold it back;
// `menuCloseCallback` tests `enabled` for that reason.
void createchar::onKeyReleased(int keyCode) {
    if (keyCode == static_cast<int>(eng::Key::Back)) menuCloseCallback(nullptr);
}

// This and `getCountHero` serve the start, which receives this screen as its last argument.
int createchar::getExp(int level) { return delegate->getExp(level); }

int createchar::getCountHero() { return delegate->getCountHero(); }

void createchar::menuHero1Callback(eng::Node*) { chooseSlot(1); }
void createchar::menuHero2Callback(eng::Node*) { chooseSlot(2); }
void createchar::menuHero3Callback(eng::Node*) { chooseSlot(3); }

void createchar::chooseSlot(int slot) {
    // Slots count from 1 and `characters` from 0. With characters in slots 1 and 2, choosing 2
    // leaves just button 1 enabled.
    delegate->openSound(kClick);
    // The chosen slot's button is disabled; so is the button of a slot that
    // the save-slot file has no row for.
    for (int i = 1; i <= kSlots; ++i) slots_[i - 1]->setEnabled(i != slot && player->characters.atInt(i - 1));
    openHero(slot);
}

// A slot without a character sets `chosen_` to 0, disables the start button and returns before
// `currentData` or the picture is touched. This can happen on opening the screen, when slot 1 is
// chosen whether it has a character or not.
void createchar::openHero(int slot) {
    DataObject* character = player->characters.atInt(slot - 1);
    chosen_ = character ? slot : 0;
    start_->setEnabled(character != nullptr);
    if (!character) return;

    delegate->openSound(kPowerUp);
    player->currentData = character;
    // A value of 0 is replaced by the slot number, so slot 3 gives 3; another value is kept.
    if (character->hoa == 0) character->hoa = slot;

    // The old pair goes first, because the new armatures take the same two tags.
    removeChildByTag(kDragonTag, true);
    removeChildByTag(kCharacterTag, true);

    eng::Ptr<eng::Armature> look = eng::Armature::create(character->role);
    look->setPosition(kCharacterAt);
    look->setScale(kCharacterScale);
    addChild(look, 10, kCharacterTag);
    look->play("attack1");
    look->setMovementHandler(&GameLayer::onMovementEvent);

    eng::Ptr<eng::Armature> dragon = eng::Armature::create(dragonOf(slot));
    dragon->setPosition(kDragonAt);
    addChild(dragon, 5, kDragonTag);
    dragon->play("attack1");
    dragon->setMovementHandler(&GameLayer::onMovementEvent);

    // The limit counts bytes, not letters: "Lan" has 3 and is shown as text 1, "Lan1" has 4 and is
    // shown itself. An accented letter takes two or three bytes in UTF-8.
    setLine(kNameTag, character->name.size() > kShortName ? character->name : delegate->getText(kTextNameless), kNameY);
    setLine(kLevelTag, delegate->getText(kTextLevel) + ": " + std::to_string(character->lv), kLevelY);
    setLine(kVipTag, delegate->getText(kTextVip) + ": ", kVipY);
    // The badge carries the number the VIP line leaves out: `vip1` of 3 picks "vip3.png". The cast
    // gives null if the badge was not made in `setPlayer`.
    if (auto* badge = dynamic_cast<eng::Sprite*>(childByTag(kBadgeTag)))
        badge->setFrame("vip" + std::to_string(character->vip1) + ".png");
}

void createchar::menuStartCallback(eng::Node*) {
    delegate->openSound(kClick);
    // Switched off before the start, so that neither a button nor the Back key can act on the
    // screen while it runs. After a success it stays off, as the screen is about to be removed.
    setEnable(false);
    const GameStart::Result result = GameStart::start(*player, *delegate, *this);
    if (result != GameStart::Result::Started) {
        // Nothing was loaded and nothing written: the player may choose again.
        setEnable(true);
        // Both results share one text. A failure that matches neither this test nor the next gives
        // the choice back without a dialog.
        if (result == GameStart::Result::UnreadableSave || result == GameStart::Result::DamagedSave)
            delegate->openDialog(1, delegate->getText(kTextDamagedSave), "");
        if (result == GameStart::Result::UnfinishedSave) {
            // `currentData` is set here, because the start button is enabled just for a slot whose
            // character `openHero` has made current.
            const std::string name = delegate->unfinishedSaveOf(player->currentData->id);
            delegate->openDialog(1,
                                 player->language == 1
                                     ? "(!)The last save of this character cannot be finished: " + name +
                                           " in the data directory is in its way. Its files are kept as they are."
                                     : "(!)Không hoàn tất được lần lưu trước của nhân vật này: " + name +
                                           " trong thư mục dữ liệu cản trở. Các tệp được giữ nguyên.",
                                 "");
        }
        return;
    }
    // Held for the call: removing model 2 releases this screen.
    GameplayDelegate* control = delegate;
    // The city is added before this screen is removed, and no member is used after the removal.
    control->addModel(models::kCity, 0);
    control->removeModel(models::kCreateChar);
}

void createchar::menuSoundCallback(eng::Node*) {
    delegate->openSound(kClick);
    const bool on = SoundSwitch::toggle(*player);
    // The button stays and gets a new normal image, picked from the state the toggle returns.
    sound_->setNormalImage(eng::Sprite::fromFrame(SoundSwitch::frame(on)));
}

void createchar::menuCloseCallback(eng::Node*) {
    // Covers the Back key during a start; the close button is already held by the disabled menu.
    if (!enabled) return;
    delegate->openSound(kClick);
    // Both values are copied out because the last line runs after the removal, when the members
    // may be gone.
    const bool ads = player->adsOn;
    GameplayDelegate* control = delegate;
    control->addModel(models::kMenu, 0);
    control->removeModel(models::kCreateChar);
    if (ads) InterfaceJNI::showInterstitialAd();
}

/*
 * Shows an egg that gives one random reward and reports to its delegate. The delegate must be set
 * first, because setPlayer and openGift fetch their texts through it. The open button plays an
 * animation that ends in openfinish, where the reward is drawn and kOpened is sent. The close item
 * ends in closefinish, which sends kClosed.
 */
#include "bases/popups/OpenGift.h"

#include "Constants/Saturate.h"
#include "engine/Action.h"
#include "engine/Label.h"
#include "engine/Stage.h"
#include "frame/control/ActionDelegate.h"
#include "frame/records/Catalogue.h"
#include "frame/records/PlayerClass.h"

namespace {
constexpr int kTitleText = 139;
constexpr int kOpenText = 140;
constexpr int kRewardText = 141;
constexpr float kGoldChance = 0.7f;
constexpr eng::Vec2 kEggAt{190, 220};
}  // namespace

eng::Ptr<OpenGift> OpenGift::create() { return eng::createNode<OpenGift>(); }

bool OpenGift::init() {
    if (!eng::Sprite::init()) return false;
    // Built here because setPlayer and openGift both add to the panel.
    parts = spring::build(this);
    return true;
}

std::string OpenGift::text(int id) const { return delegate ? delegate->getText(id) : std::string(); }

void OpenGift::setPlayer(PlayerClass* p) {
    player = p;
    spring::addTitle(parts.panel, text(kTitleText));
}

void OpenGift::openGift(int) {
    eng::Ptr<eng::Sprite> egg = getSprite(kPictureTag, "eggicon1.png", kEggAt.x, kEggAt.y);
    egg->setScale(0);
    parts.panel->addChild(egg, 15, kPictureTag);
    egg->runAction(eng::act::scaleTo(0.5f, 1.5f));

    eng::Ptr<eng::MenuItem> open = spring::textButton("btnormal.png", "btnormal_dis.png", text(kOpenText),
                                                      {190, 40}, {75, 38},
                                                      [this](eng::Node* s) { menuNap2Callback(s); }, 0, 10);
    openItem = open.get();
    eng::Ptr<eng::Menu> menu = eng::Menu::create();
    menu->addChild(open);
    menu->addChild(spring::closeItem([this](eng::Node* s) { menuCloseCallback(s); }));
    parts.panel->addChild(menu, 0, spring::kMenuTag);
    eng::logf("dat ten 1");
    // Comes after the egg and the menu are in the panel.
    spring::open(parts);
}

// Switches the open and close items together; before openGift there is no menu and the call does
// nothing.
void OpenGift::setEnable(bool on) {
    if (auto* menu = dynamic_cast<eng::Menu*>(parts.panel->childByTag(spring::kMenuTag))) menu->setEnabled(on);
}

void OpenGift::menuNap2Callback(eng::Node*) {
    eng::Node* egg = parts.panel->childByTag(kPictureTag);
    if (!egg) return;
    // The close item is off too, so the popup cannot be closed during the one-second animation
    // before the reward is drawn.
    setEnable(false);
    eng::Ptr<eng::Sprite> spinner = getSprite(kSpinnerTag, "mvloading.png", egg->position().x, egg->position().y);
    parts.panel->addChild(spinner, 500, kSpinnerTag);
    spinner->runAction(eng::act::repeatForever(eng::act::rotateBy(0.8f, 90)));
    // The egg's opening growth may still be running and would work against the new scaling.
    egg->stopAllActions();
    egg->runAction(eng::act::sequence({eng::act::scaleTo(0.5f, 2.3f), eng::act::scaleTo(0.5f, 0),
                                       eng::act::call([this](eng::Node* n) { openfinish(n); })}));
}

// Draws 5 to 14 gold: 0 gives 5, 0.5 gives 10 and 0.99 gives 14. The result is the amount drawn,
// not the rise in the character's gold after the cap.
int OpenGift::drawGold() {
    const int amount = static_cast<int>(eng::random().next01() * 10 + 5);
    if (player && player->currentData) player->currentData->gold = addCapped(player->currentData->gold, amount);
    return amount;
}

void OpenGift::openfinish(eng::Node*) {
    parts.panel->removeChildByTag(kSpinnerTag);
    parts.panel->removeChildByTag(kPictureTag);
    // Reuses the spinner's tag, so the spinner has to be removed first.
    parts.panel->addChild(getSprite(kSpinnerTag, "mvitem5.png", kEggAt.x, kEggAt.y), 15, kSpinnerTag);
    eng::Ptr<eng::Label> result = eng::Label::create("");

    std::string picture = "mvgold.png";
    const float r = eng::random().next01();
    ItemObject* gem = nullptr;
    const ItemObjectOpen* entry = player ? Catalogue::item(*player, kGemId) : nullptr;
    // A draw of 0.65 gives gold and 0.8 the gem, but a player who does not own the gem gets gold
    // for 0.8 as well.
    if (r >= kGoldChance && entry) gem = getItemById(kGemId);
    if (gem) {
        stepUp(gem->count);
        result->setText(text(kRewardText) + " 1 " + entry->name);
        picture = "itemicon" + std::to_string(gem->id) + ".png";
    } else {
        const int amount = drawGold();
        result->setText(text(kRewardText) + " " + std::to_string(amount));
    }
    parts.panel->addChild(getSprite(kPictureTag, picture, kEggAt.x, kEggAt.y), 10, kPictureTag);
    result->setPosition(190, 330);
    parts.panel->addChild(result, 300, kRewardLabelTag);
    setEnable(true);
    // Follows setEnable, which brings the menu back for the close item. The reward picture now
    // carries kPictureTag, so another press would pass the egg check and draw again.
    if (openItem) openItem->setEnabled(false);
    // Sent once the reward is in memory, because the hunting map saves the characters and items
    // during this call.
    if (delegate) delegate->actionDelegate(kAnswerCode, kOpened);
}

ItemObject* OpenGift::getItemById(int id) const {
    if (!player) return nullptr;
    for (ItemObject* item : player->ownedItems)
        if (item->id == id) return item;
    return nullptr;
}

void OpenGift::menuCloseCallback(eng::Node*) {
    // Prevents further presses while the panel closes.
    setEnable(false);
    spring::close(parts, [this](eng::Node* panel) { closefinish(panel); });
}

void OpenGift::movefinish(eng::Node* node) { node->stopAllActions(); }

void OpenGift::closefinish(eng::Node* panel) {
    panel->stopAllActions();
    // The owner may remove this popup during the call, so nothing follows it.
    if (delegate) delegate->actionDelegate(kAnswerCode, kClosed);
}

eng::Ptr<eng::Sprite> OpenGift::getSprite(int tag, const std::string& frame, float x, float y) {
    return spring::sprite(tag, frame, x, y);
}

/*
 * Sells gold to the player for money through a choose-then-confirm panel. chooseOption marks one
 * of three options, shows its rate in the hint line and decides whether the exchange item may be
 * pressed; menuNap1Callback then moves the amounts and reports the gold gained. `chosen` links the
 * two steps and is 1-based, whereas kOptions and optionItems are 0-based. As the texts come
 * through the delegate, setDelegate must precede setPlayer.
 */
#include "bases/popups/OpenSilver.h"

#include "engine/Label.h"
#include "engine/Layer.h"
#include "frame/control/ActionDelegate.h"
#include "frame/control/InterfaceJNI.h"
#include "frame/records/PlayerClass.h"

namespace {
constexpr int kTitleText = 116;
constexpr int kExchangeText = 18;
constexpr int kTopUpText = 117;
constexpr int kHintText = 118;
constexpr int kTooMuchGoldText = 61;
constexpr int kPlentyText = 122;
constexpr eng::Rgb kRateColour{255, 150, 100};
constexpr eng::Rgb kChosenColour{255, 130, 230};
}  // namespace

// Row order is shared with optionItems and with the three pick callbacks, so reordering one means
// reordering all. `at` places both the option item and the gold icon on it. Later rows give more
// per unit paid: 1000 / 350 is about 2.9 gold, 4000 / 740 about 5.4.
const OpenSilver::Option OpenSilver::kOptions[3] = {
    {350, 1000, 119, {60, 300}, 10, 15, 305},
    {580, 2000, 120, {60, 220}, 11, 16, 225},
    {740, 4000, 121, {60, 140}, 12, 17, 145},
};

eng::Ptr<OpenSilver> OpenSilver::create() { return eng::createNode<OpenSilver>(); }

bool OpenSilver::init() {
    if (!eng::Sprite::init()) return false;
    chosen = 0;
    parts = spring::build(this);
    return true;
}

std::string OpenSilver::text(int id) const { return delegate ? delegate->getText(id) : std::string(); }

void OpenSilver::setPlayer(PlayerClass* p) {
    player = p;
    spring::addTitle(parts.panel, text(kTitleText));
    eng::Ptr<eng::MenuItem> exchange = spring::textButton("btnormal.png", "btnormal_dis.png", text(kExchangeText),
                                                          {110, 40}, {75, 38},
                                                          [this](eng::Node* s) { menuNap1Callback(s); });
    // Nothing is chosen yet, so there is no price to check; chooseOption switches the item on.
    exchange->setEnabled(false);
    eng::Ptr<eng::MenuItem> topUp = spring::textButton("btnormal.png", "btnormal_dis.png", text(kTopUpText),
                                                       {270, 40}, {75, 38},
                                                       [this](eng::Node* s) { menuNap2Callback(s); });
    eng::Ptr<eng::Menu> menu = eng::Menu::create();
    const eng::NodeFn pick[3] = {[this](eng::Node* s) { menuOpenSilver1Callback(s); },
                                 [this](eng::Node* s) { menuOpenSilver2Callback(s); },
                                 [this](eng::Node* s) { menuOpenSilver3Callback(s); }};
    for (int k = 0; k < 3; ++k) {
        // The disabled frame doubles as the "selected" look, since chooseOption disables the
        // option that was picked.
        eng::Ptr<eng::MenuItem> option = eng::MenuItem::fromFrames("mvitem0.png", "", "mvitem5.png", pick[k]);
        option->setPosition(kOptions[k].at);
        menu->addChild(option);
        optionItems[k] = option.get();
    }
    menu->addChild(exchange);
    menu->addChild(topUp);
    menu->addChild(spring::closeItem([this](eng::Node* s) { menuCloseCallback(s); }));
    exchangeItem = exchange.get();
    topUpItem = topUp.get();
    parts.panel->addChild(menu, 110, spring::kMenuTag);
    // Back closes like the close item, and only while the popup's buttons answer.
    addChild(eng::KeyListener::create([this, m = menu.get()](int key) {
        // `m` is a raw pointer and relies on the panel keeping its menu. Once a handler has
        // disabled the menu, Back does nothing, so a sinking panel cannot be closed a second time.
        if (key == static_cast<int>(eng::Key::Back) && m->enabled()) menuCloseCallback(nullptr);
    }));
    openList();
}

void OpenSilver::openList() {
    eng::Ptr<eng::Label> hint = eng::Label::create(text(kHintText));
    hint->setPosition(179, 365);
    parts.panel->addChild(hint, 300, kHintTag);
    for (const Option& o : kOptions) {
        parts.panel->addChild(getSprite(o.iconTag, "mvgold.png", o.at.x, o.at.y), 100, o.iconTag);
        eng::Ptr<eng::Label> rate = eng::Label::create(text(o.rateText), eng::Label::kDefaultFont, 200);
        rate->setColor(kRateColour);
        // Half the width is added so that rate texts of different lengths share a left edge at x =
        // 115.
        rate->setPosition(rate->contentSize().w / 2 + 115, o.rateY);
        parts.panel->addChild(rate, 300, o.rateTag);
    }
    spring::open(parts);
}

void OpenSilver::showHint(int textId, eng::Rgb colour) {
    if (auto* hint = dynamic_cast<eng::Label*>(parts.panel->childByTag(kHintTag))) {
        hint->setText(text(textId));
        hint->setColor(colour);
    }
}

void OpenSilver::setEnable(bool on) {
    if (auto* menu = dynamic_cast<eng::Menu*>(parts.panel->childByTag(spring::kMenuTag))) menu->setEnabled(on);
}

void OpenSilver::chooseOption(int k) {
    // An index out of range or a missing character leaves the earlier choice and the buttons as
    // they were.
    if (k < 1 || k > 3 || !player || !player->currentData) return;
    // Works like radio buttons: k = 2 disables item 1 and enables items 0 and 2, so an earlier
    // choice becomes pressable again.
    for (int i = 0; i < 3; ++i) optionItems[i]->setEnabled(i != k - 1);
    chosen = k;
    const DataObject& data = *player->currentData;
    // The cap tests the gold held before the exchange, not the result: at exactly 999999 an
    // exchange is still open and may end above the cap.
    if (data.gold > kGoldCap) {
        showHint(kTooMuchGoldText, kChosenColour);
        exchangeItem->setEnabled(false);
        return;
    }
    showHint(kOptions[k - 1].rateText, kChosenColour);
    // Having exactly the price is enough: 350 money enables the first option, 349 does not.
    exchangeItem->setEnabled(data.money >= kOptions[k - 1].price);
}

void OpenSilver::menuNap1Callback(eng::Node*) {
    if (chosen < 1 || !player || !player->currentData) return;
    const Option& o = kOptions[chosen - 1];
    DataObject& data = *player->currentData;
    // The exchange item is disabled in these cases; a stray call changes nothing.
    if (data.money < o.price || data.gold > kGoldCap) return;
    // Nothing in this class enables the menu again after an exchange; that is left to the owner.
    setEnable(false);
    // With 800 money and 9500 gold, option 2 leaves 220 and 11500. 220 is below the price of 580
    // and 11500 is above 9999, so both tests below switch the exchange item off and the hint
    // changes.
    data.money -= o.price;
    data.gold += o.gold;
    if (data.money < o.price) exchangeItem->setEnabled(false);
    if (data.gold > kPlentyOfGold) {
        showHint(kPlentyText, kChosenColour);
        exchangeItem->setEnabled(false);
    }
    // The gold gained is above 0 in each row, which keeps this answer distinct from the 0 sent on
    // closing.
    if (delegate) delegate->actionDelegate(kAnswerCode, o.gold);
}

void OpenSilver::menuNap2Callback(eng::Node*) {
    setEnable(false);
    if (delegate) delegate->actionDelegate(kTopUpCode, 1);
}

void OpenSilver::menuCloseCallback(eng::Node*) {
    // Disabled for the whole sinking movement, so no exchange can slip in before closefinish
    // answers.
    setEnable(false);
    spring::close(parts, [this](eng::Node* panel) { closefinish(panel); });
}

void OpenSilver::movefinish(eng::Node* node) { node->stopAllActions(); }

void OpenSilver::closefinish(eng::Node* panel) {
    panel->stopAllActions();
    InterfaceJNI::removeAds();
    if (delegate) delegate->actionDelegate(kAnswerCode, 0);
}

eng::Ptr<eng::Sprite> OpenSilver::getSprite(int tag, const std::string& frame, float x, float y) {
    return spring::sprite(tag, frame, x, y);
}

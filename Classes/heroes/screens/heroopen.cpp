/*
 * Builds the summoning screen, keeps its two buttons in step with their cooldowns and carries a
 * summon from payment to reveal. setPlayer has to run first: it stores the player, creates the
 * menu and starts the timer that drives updateSecond. Both button callbacks end in summon, which
 * checks, pays and draws in memory and then passes the drawn entry to openTower, where the saving
 * and the reveal happen. The mask node of the reveal doubles as the sign that one is standing, and
 * menuGetHeroCallback takes it away again.
 */
#include "frame/control/Models.h"
#include "heroes/screens/heroopen.h"

#include <algorithm>
#include <cstdio>

#include "Constants/TextCap.h"
#include "engine/Action.h"
#include "engine/Armature.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "frame/control/GameplayDelegate.h"
#include "frame/records/HeroObject.h"
#include "frame/records/HeroObjectOpen.h"
#include "frame/records/PlayerClass.h"
#include "frame/widgets/ListApp.h"
#include "frame/widgets/ScreenChrome.h"
#include "heroes/StatBlock.h"
#include "heroes/panels/HeroInfo.h"

namespace {

constexpr const char* kClick = "sound/click.ogg";
// kTextFirstStat is a base and not itself shown: openInfo counts its rows from 1, so the stat
// texts are 41 to 48.
constexpr int kTextSummon = 21, kTextPrice = 22, kTextGet = 36, kTextTooMany = 74, kTextFirstStat = 40,
              kTextEmptyPool = 171;
constexpr int kSummonQuest = 0;
constexpr int kStats = 8;
constexpr std::size_t kTextCapacity = 50;
constexpr eng::Rgb kGreen{0, 255, 0}, kRed{255, 160, 150};
// Where the reveal's type icon and name come to rest, above the new hero.
constexpr float kRevealTypeY = 400, kRevealNameY = 405;
// The get button, between the two prices rather than over the gold one.
constexpr eng::Vec2 kGetAt{400, 150};

// "mm:ss" of a number of seconds; minutes are not capped at 59.
std::string countdown(uint32_t left) {
    // Both parts are padded to two digits: 125 gives "02:05" and 4000 gives "66:40". Even the
    // largest uint32_t has only eight digits of minutes, so 32 bytes are enough.
    char text[32];
    std::snprintf(text, sizeof text, "%02lu:%02lu", static_cast<unsigned long>(left / 60),
                  static_cast<unsigned long>(left % 60));
    return text;
}

// Adds a last step that stops every action of the node, including those started beside this
// sequence. A parallel action must therefore end before the steps do, as the badge's fade in
// openTower does.
void stopAfter(eng::Node* node, std::vector<eng::Ptr<eng::Action>> steps) {
    steps.push_back(eng::act::call([](eng::Node* n) { n->stopAllActions(); }));
    node->runAction(eng::act::sequence(std::move(steps)));
}

}  // namespace

eng::Ptr<heroopen> heroopen::create() { return eng::createNode<heroopen>(); }

bool heroopen::init() {
    if (!GameLayer::init()) return false;
    enabled = true;
    textBuffer.reserve(kTextCapacity);
    setKeypadEnabled(true);
    return true;
}

heroopen::~heroopen() {
    setKeypadEnabled(false);
    // The timer's lambda captures this, so it must not outlive the screen.
    unscheduleAll();
    removeAllChildren(true);
    textBuffer.clear();
    eng::logf("remove heroopen 1");
}

std::string heroopen::getText(int id) { return delegate ? delegate->getText(id) : std::string(); }

// ---- building ---------------------------------------------------------------------------
void heroopen::setPlayer(PlayerClass* p) {
    player = p;
    ScreenChrome::addBackdrop(*this, kBackdropTag);
    ScreenChrome::addTitle(*this, capText(getText(kTextSummon), kTextCapacity), 400);
    for (auto [tag, x] : {std::pair{kGoldJarTag, 240.0f}, {kMoneyJarTag, 560.0f}}) {
        eng::Ptr<eng::Sprite> jar = getSprite(tag, "mvruouct.png", x, 280);
        if (!jar) continue;
        if (eng::Ptr<eng::Sprite> wine = getSprite(0, "mvruou.png", 85, 170)) jar->addChild(wine, -5);
        addChild(jar, 300, tag);
    }

    eng::Ptr<eng::Menu> menu = eng::Menu::create();
    menu->setPosition(0, 0);
    // addSummonButton hangs its button on menu_, so the pointer is set before the two calls below.
    // The local Ptr holds the menu until addChild gives it to the screen.
    menu_ = menu.get();
    gold_ = addSummonButton(240, [this](eng::Node* s) { menuOpen1Callback(s); });
    money_ = addSummonButton(560, [this](eng::Node* s) { menuOpen2Callback(s); });
    eng::Ptr<eng::MenuItem> close =
        eng::MenuItem::fromFrames("close.png", "", "", [this](eng::Node* s) { heroopenCloseCallback(s); });
    close->setPosition(760, 440);
    menu_->addChild(close);
    close_ = close.get();
    addChild(menu, 10, kMenuTag);

    const DataObject* data = player->currentData;
    const std::string caption = getText(kTextPrice);
    // gold > 19999 is the same test as gold >= 20000. Without character data both prices take the
    // colour for "not affordable".
    addPrice(kGoldPriceTag, caption + ": " + std::to_string(kGoldPrice), 225, data && data->gold > kGoldPrice - 1,
             "mvgold.png", 250);
    addPrice(kMoneyPriceTag, caption + ": " + std::to_string(kMoneyPrice), 545, data && data->money >= kMoneyPrice,
             "mvmoney.png", 570);

    // Both buttons begin in the counting state whatever their stamps say. The first updateSecond
    // settles it: a stamp already past changes the tag to the restored one, and the balance
    // decides whether the button is enabled.
    gold_->setTag(kGoldCounting);
    gold_->setEnabled(false);
    money_->setTag(kMoneyCounting);
    money_->setEnabled(false);

    // Clearing first leaves a single once-a-second timer even if the player is set again.
    unscheduleAll();
    schedule([this](float dt) { updateSecond(dt); }, 1.0f, "updateSecond");
}

// Returns a pointer that does not own the button; it is good only while menu_ holds it. The button
// starts at scale 0 and pops in, overshooting to 1.3 before it settles at 1.0.
eng::MenuItem* heroopen::addSummonButton(float x, eng::NodeFn press) {
    eng::Ptr<eng::MenuItem> button = eng::MenuItem::fromFrames("btnormal.png", "", "btnormal_dis.png", std::move(press));
    button->setPosition(x, 90);
    eng::Ptr<eng::Label> caption = eng::Label::create(capText(getText(kTextSummon), kTextCapacity));
    caption->setPosition(75, 38);
    // The gold price uses tag 10 too, but it is a child of the screen while the caption is a child
    // of the button, so setCaption looks it up on the button.
    button->addChild(caption, 100, kCaptionTag);
    button->setScale(0);
    stopAfter(button.get(), {eng::act::scaleTo(0.3f, 1.3f), eng::act::scaleTo(0.1f, 1.0f)});
    menu_->addChild(button);
    return button.get();
}

void heroopen::addPrice(int tag, const std::string& text, float x, bool affordable, const std::string& icon,
                        float iconX) {
    eng::Ptr<eng::Label> price = eng::Label::create(capText(text, kTextCapacity));
    price->setPosition(x, 150);
    price->setColor(affordable ? kGreen : kRed);
    addChild(price, 100, tag);
    // The coin's place follows the width of the text: a gold price 120 wide puts it at 60 + 250 =
    // 310.
    if (eng::Ptr<eng::Sprite> coin = getSprite(0, icon, price->contentSize().w / 2 + iconX, 145)) {
        coin->setScale(0.7f);
        addChild(coin, 100, 0);
    }
}

// Flag, keypad and menu change together, so that neither a press nor the Back key gets through
// while the screen is off. The menu does not exist before setPlayer, hence the test.
void heroopen::setEnable(bool on) {
    enabled = on;
    setKeypadEnabled(on);
    if (menu_) menu_->setEnabled(on);
}

// ---- once a second -------------------------------------------------------------------------
void heroopen::setCaption(eng::MenuItem* button, const std::string& text) {
    if (auto* caption = dynamic_cast<eng::Label*>(button->childByTag(kCaptionTag))) caption->setText(text);
}

// Works on disabled buttons only. An enabled one is left alone even if the balance has dropped
// since, which is why summon checks the balance again.
void heroopen::tick(eng::MenuItem* button, uint32_t stamp, int restoredTag, bool affordable) {
    if (!button || button->enabled()) return;
    // The test is strict: at stamp == now the caption still reads "00:00", and the button is
    // restored on a later step. It also protects the unsigned subtraction below, which would wrap
    // for a past stamp.
    if (stamp < now) {
        // The tag remembers that the caption was already reset, so the text is rewritten once per
        // cooldown and not every second.
        if (button->tag() != restoredTag) {
            button->setTag(restoredTag);
            setCaption(button, capText(getText(kTextSummon), kTextCapacity));
        }
        // A restored button without the funds stays disabled and comes back here each second, so
        // currency gained meanwhile enables it.
        if (affordable) button->setEnabled(true);
        return;
    }
    const uint32_t left = stamp - now;
    secondsLeft = static_cast<int>(std::min<uint32_t>(left, static_cast<uint32_t>(INT32_MAX)));
    setCaption(button, countdown(left));
}

void heroopen::updateSecond(float) {
    now = eng::clock().unixSeconds();
    const DataObject* data = player ? player->currentData : nullptr;
    if (!data) return;
    tick(gold_, data->timesummond1, kGoldRestored, data->gold > kGoldPrice - 1);
    tick(money_, data->timesummond2, kMoneyRestored, data->money >= kMoneyPrice);
}

// ---- summons ----------------------------------------------------------------------------------
std::vector<HeroObjectOpen*> heroopen::pool(bool gold) const {
    std::vector<HeroObjectOpen*> out;
    // Heroes with ids above the delegate's count enter neither pool. The star limit applies to
    // gold only, so the gold pool is a subset of the money pool.
    const int ordinary = delegate ? delegate->getCountHero() : 0;
    for (HeroObjectOpen* e : player->heroCatalogue)
        if (e->id <= ordinary && (!gold || e->star <= kGoldMostStars)) out.push_back(e);
    return out;
}

void heroopen::menuOpen1Callback(eng::Node*) { summon(true); }
void heroopen::menuOpen2Callback(eng::Node*) { summon(false); }

void heroopen::summon(bool gold) {
    DataObject* data = player->currentData;
    // The reveal's get button alone gives the screen back; a second reveal
    // would stack its nodes on the first one's tags.
    if (!data || revealing()) return;
    // The count is taken before the new hero joins: with 20 owned the summon still goes through
    // and leaves 21, with 21 it is refused.
    if (player->ownedHeroes.count() > kMostHeroes) {
        delegate->openDialog(1, getText(kTextTooMany), "");
        return;
    }
    if (gold ? data->gold <= kGoldPrice - 1 : data->money < kMoneyPrice) return;
    const std::vector<HeroObjectOpen*> candidates = pool(gold);
    // Tested before the payment, so an empty pool costs neither currency nor a cooldown.
    if (candidates.empty()) {
        eng::logf("summon refused: no hero in the %s pool", gold ? "gold" : "money");
        delegate->openDialog(1, getText(kTextEmptyPool), "");
        return;
    }

    setEnable(false);
    eng::MenuItem* button = gold ? gold_ : money_;
    (gold ? data->gold : data->money) -= gold ? kGoldPrice : kMoneyPrice;
    button->setTag(gold ? kGoldCounting : kMoneyCounting);
    button->setEnabled(false);
    delegate->openSound(kClick);
    // Read afresh, because now may date from the last updateSecond. A gold summon at second 1000
    // is stamped 2200.
    now = eng::clock().unixSeconds();
    (gold ? data->timesummond1 : data->timesummond2) = now + (gold ? kGoldCooldown : kMoneyCooldown);

    const float r = eng::random().next01();
    // With 7 candidates a draw of 0.5 gives 3.5 and so index 3. The min keeps a product that
    // reaches the size on the last entry.
    const size_t pick = std::min(candidates.size() - 1, static_cast<size_t>(r * static_cast<float>(candidates.size())));
    openTower(candidates[pick]);
}

// ---- the reveal ---------------------------------------------------------------------------------
void heroopen::openTower(HeroObjectOpen* entry) {
    if (!entry) return;

    if (eng::Ptr<eng::Sprite> mask = getSprite(kRevealMaskTag, "bgmask.png", 400, 240))
        addChild(mask, 1000, kRevealMaskTag);
    // Has to be asked before the push below; afterwards the new hero itself would be found.
    const bool owned = getHeroById(entry->id) != nullptr;
    if (eng::Ptr<eng::Sprite> badge = getSprite(kBadgeTag, owned ? "mvnewone.png" : "mvnew.png", 700, 410)) {
        badge->setScale(2.0f);
        badge->setOpacity(0);
        addChild(badge, 1100, kBadgeTag);
        stopAfter(badge.get(), {eng::act::scaleTo(0.3f, 1.0f)});
        // Runs beside the scaling and must be the shorter of the two: at 0.3 seconds stopAfter
        // stops everything, which would freeze a longer fade half way.
        badge->runAction(eng::act::fadeTo(0.27f, 255));
    }

    eng::Ptr<HeroObject> hero = delegate->getHero(entry);
    if (!hero) return;
    player->ownedHeroes.push(hero.get());
    {
        // The price, the cooldown stamp and the quest go to disk with the hero
        // they paid for, and the items with the heroes that wear them.
        SavePoint point(delegate);
        delegate->saveHero(player->ownedHeroes);
        delegate->saveItem(player->ownedItems);
        delegate->saveData(player->characters);
        delegate->saveQuest(player->quests);
    }

    eng::Ptr<eng::Armature> armature = eng::Armature::create(entry->aname);
    armature->setPosition(200, 240);
    armature->play("attack1");
    armature->setMovementHandler(&GameLayer::onMovementEvent);
    armature->setScale(0);
    addChild(armature, 1100, kArmatureTag);
    stopAfter(armature.get(), {eng::act::scaleTo(0.5f, 1.0f)});

    if (eng::Ptr<eng::Sprite> type = getSprite(kTypeTag, "herotype" + std::to_string(entry->type) + ".png", -200,
                                               kRevealTypeY)) {
        addChild(type, 1100, kTypeTag);
        stopAfter(type.get(), {eng::act::moveTo(0.5f, {100, kRevealTypeY})});
    }
    eng::Ptr<eng::Label> name = eng::Label::create(entry->name);
    name->setPosition(680, kRevealNameY);
    addChild(name, 1100, kNameTag);
    stopAfter(name.get(), {eng::act::moveTo(0.5f, {240, kRevealNameY})});

    openInfo(hero.get());

    // The button gets a menu of its own, because menu_ is disabled while the reveal stands.
    eng::Ptr<eng::MenuItem> get =
        eng::MenuItem::fromFrames("btnormal.png", "", "", [this](eng::Node* s) { menuGetHeroCallback(s); });
    get->setPosition(kGetAt);
    eng::Ptr<eng::Label> caption = eng::Label::create(capText(getText(kTextGet), kTextCapacity));
    caption->setPosition(get->contentSize().w / 2, get->contentSize().h / 2 + 3);
    get->addChild(caption, 0, 0);
    eng::Ptr<eng::Menu> getMenu = eng::Menu::create();
    getMenu->setPosition(0, 0);
    getMenu->addChild(get);
    addChild(getMenu, 1100, kGetMenuTag);
}

void heroopen::openInfo(HeroObject* hero) {
    eng::Ptr<ListApp> list = ListApp::create();
    // Its top stays under the NEW badge (which reaches down to y 380), its
    // bottom above the Receive button (whose top is at y 188); it scrolls.
    list->setTable(380, 180, 380, 190, 380, 30, true, 0, true);
    addChild(list, 1100, kStatListTag);
    // openHeroInfo pushes its rows into statList_, so it is set before the loop. Row k shows text
    // 40 + k beside the value statOf gives for k.
    statList_ = list.get();
    for (int k = 1; k <= kStats; ++k) openHeroInfo(k, kTextFirstStat + k, statOf(*hero, k));
    statList_->setPro(false);
}

AppObject* heroopen::openHeroInfo(int k, int textId, int value) {
    eng::Ptr<AppObject> row = HeroInfo::statRow(this, k, textId, value);
    if (row && statList_) statList_->items.push(row.get());
    return row.get();
}

void heroopen::menuGetHeroCallback(eng::Node*) {
    // Relies on the reveal's tags being consecutive, 47 to 53. A new part of the reveal needs a
    // tag within this range, or it stays on the screen. The mask goes too, which makes revealing()
    // false again.
    for (int tag = kRevealMaskTag; tag <= kGetMenuTag; ++tag) removeChildByTag(tag, true);
    statList_ = nullptr;
    setEnable(true);
    // The first summon's quest is announced once the reveal has gone: its
    // notice would stand over the hero's name and stats. It is saved at once.
    if (delegate && delegate->openQuest(kSummonQuest)) delegate->saveQuest(player->quests);
}

void heroopen::onOpenGilfFinish(eng::Node* node) {
    if (node) node->stopAllActions();
}

// ---- leaving ------------------------------------------------------------------------------------
void heroopen::heroopenCloseCallback(eng::Node*) {
    // The flag turns away a second close as well, since the next line clears it.
    if (!enabled) return;
    setEnable(false);
    delegate->openSound(kClick);
    delegate->addModel(models::kCity, 0);
    // Kept last, so that no member is used once this screen has been asked to go.
    delegate->removeModel(kModel);
}

void heroopen::onKeyReleased(int keyCode) {
    if (keyCode == static_cast<int>(eng::Key::Back)) heroopenCloseCallback(nullptr);
}

HeroObject* heroopen::getHeroById(int id) const {
    for (HeroObject* h : player->ownedHeroes)
        if (h->id == id) return h;
    return nullptr;
}

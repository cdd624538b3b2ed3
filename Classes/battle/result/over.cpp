/*
 * Plays out the end of a battle as a chain of stages, each starting the next. setPlayer shows a
 * reward hero and waits for its button, or goes straight to openStar, which applies and shows the
 * result and lays out the chests. Opening the last allowed chest, or having none to open, leads to
 * menuBonusFinish, whose buttons make leaving possible. The stages share the player records,
 * changed in memory and saved in groups, and raw pointers to nodes that the tree keeps. Leaving
 * goes through the curtain, after which menuPlayLoad swaps the models.
 */
#include "battle/result/over.h"

#include <climits>
#include <cstdio>
#include <utility>

#include "Constants/Saturate.h"
#include "engine/Action.h"
#include "engine/Armature.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "frame/control/GameplayDelegate.h"
#include "frame/control/InterfaceJNI.h"
#include "frame/control/Models.h"
#include "frame/records/Catalogue.h"
#include "frame/records/PlayerClass.h"
#include "frame/widgets/AppObject.h"
#include "frame/widgets/ControlObject.h"
#include "frame/widgets/ListApp.h"

namespace {

constexpr const char* kClick = "sound/click.ogg";
constexpr const char* kPowerUp = "sound/powerup.ogg";

constexpr int kTextReceive = 36, kTextContinue = 37, kTextMore = 38;
constexpr int kTextStatFirst = 40;  // stat i is named by text 40 + i
constexpr int kTextBagFull = 66, kTextChests = 92;
constexpr int kWinQuest = 4;
constexpr int kStats = 8;
constexpr int kModeCampaign = 0, kModeCampaignToo = 1;
constexpr int kLargestStackless = 6;  // catalogue types above it stack
constexpr int kNoReward = 6;          // chest draw that names no reward item
// Seconds each chest takes to grow to its size; the rising values make them settle one after
// another from left to right.
constexpr float kChestGrow[over::kChests] = {0.5f, 0.7f, 0.9f};
constexpr eng::Vec2 kChestAt[over::kChests] = {{145, 200}, {235, 200}, {325, 200}};
constexpr eng::Rgb kChestsOpen{0, 255, 0}, kChestsDone{255, 160, 150};

float draw() { return eng::random().next01(); }

// The reward item of a chest draw k (1..5), 0 for any other.
int rewardOf(const LevelObject& level, int k) {
    switch (k) {
        case 1: return level.it1;
        case 2: return level.it2;
        case 3: return level.it3;
        case 4: return level.it4;
        case 5: return level.it5;
        default: return 0;
    }
}

int statOf(const HeroObject& hero, int i) {
    // The array counts from 0 while i counts from 1, so stat 1 is upc1 at index 0. An i outside
    // 1..8 reads as 0, which openInfo treats as a stat without a row.
    const int stats[kStats] = {hero.upc1, hero.upc2, hero.upc3, hero.upc4,
                               hero.upc5, hero.upc6, hero.upc7, hero.upc8};
    return i >= 1 && i <= kStats ? stats[i - 1] : 0;
}

std::string framed(const char* pattern, int n) {
    // The pattern must hold exactly one int conversion. snprintf cuts a longer result to 63
    // characters and the terminator, so the buffer cannot overflow.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, n);
    return buffer;
}

void centreText(eng::MenuItem* button, eng::Label* text) {
    // The label is a child of the button, so its position is in the button's own coordinates: half
    // the width and half the height, raised by 3.
    const eng::Size size = button->contentSize();
    text->setPosition(size.w / 2, size.h / 2 + 3);
}

}  // namespace

eng::Ptr<over> over::create() { return eng::createNode<over>(); }

bool over::init() {
    // The player is not known yet at this point, so only the backdrop is made here; the rest waits
    // for setPlayer.
    if (!GameLayer::init()) return false;
    textBuffer.reserve(kTextCapacity);
    chestsLeft = 0;
    heroButtons.clear();
    if (eng::Ptr<eng::Sprite> backdrop = getSprite(kBackdropTag, "bgmask.png", 400, 240))
        addChild(backdrop, 0, kBackdropTag);
    return true;
}

// Button presses and chest actions capture this screen as a plain pointer, so input, timers and
// children are taken down while the object still exists.
over::~over() {
    setKeypadEnabled(false);
    unscheduleAll();
    heroButtons.clear();
    textBuffer.clear();
    removeAllChildren(true);
    eng::logf("REMOVE OVER");
}

// ---- build -----------------------------------------------------------------------
void over::setPlayer(PlayerClass* p) {
    // Later stages use player and delegate without checking them, so both must be set and non-null
    // by the time this runs.
    player = p;
    if (player->adsOn) InterfaceJNI::showInterstitialAd();
    eng::logf("1");

    const int owned = player->ownedHeroes.count();
    const bool campaign = player->battleMode == kModeCampaign || player->battleMode == kModeCampaignToo;
    // A reward hero needs a won campaign fight and at most three owned heroes. With fewer than
    // three it is tried without a draw; with exactly three, half of the draws refuse it. An owned
    // count of four or more rules it out.
    bool give = player->battleWon && campaign && owned <= 3;
    if (give && owned == 3) give = !(draw() < 0.5f);
    // Two look-ups can still fail: the target id may name no catalogue entry, and getHero may
    // return null. Either way the screen goes on to the outcome as if no hero had been due.
    HeroObjectOpen* entry = give ? Catalogue::hero(*player, player->battleTargetId) : nullptr;
    eng::Ptr<HeroObject> hero = entry ? delegate->getHero(entry) : nullptr;
    if (!hero) {
        openStar();
        return;
    }

    // The frame tells whether a hero with this catalogue id is already owned. It has to be chosen
    // before the push below, because afterwards the look-up would find the new hero itself.
    if (eng::Ptr<eng::Sprite> banner =
            getSprite(kRewardBannerTag, getHeroById(entry->id) ? "mvnewone.png" : "mvnew.png", 700, 410)) {
        banner->setScale(2);
        banner->setOpacity(0);
        addChild(banner, 100, kRewardBannerTag);
        banner->runAction(eng::act::scaleTo(0.3f, 1));
        banner->runAction(eng::act::fadeTo(0.27f, 255));
    }
    // The hero is owned in memory from here on and written by openStar, once the reward button is
    // pressed. If its status is above 0, it also joins the hero row there and takes its share of
    // the experience.
    player->ownedHeroes.push(hero.get());

    eng::Ptr<eng::Armature> look = eng::Armature::create(entry->aname);
    look->setPosition(200, 240);
    look->setScale(0);
    addChild(look, 10, kHeroArmatureTag);
    look->play("attack1");
    look->setMovementHandler(&GameLayer::onMovementEvent);
    look->runAction(eng::act::scaleTo(0.5f, 1));

    openInfo(hero.get());

    eng::Ptr<eng::Menu> menu = eng::Menu::create();
    menu->setPosition(0, 0);
    eng::Ptr<eng::MenuItem> receive =
        textButton(kTextReceive, [this](eng::Node* s) { menuGetHeroCallback(s); }, 200, 150);
    // A plain pointer for inspection; the menu keeps the button, and menuGetHeroCallback clears
    // the pointer before removing that menu.
    rewardButton_ = receive.get();
    menu->addChild(receive);
    addChild(menu, 50, kRewardMenuTag);
}

void over::openInfo(HeroObject* hero) {
    eng::Ptr<ListApp> list = ListApp::create();
    list->setTable(380, 330, 380, 80, 380, 30, true, 0, true);
    addChild(list, 10, kStatListTag);
    statList = list.get();
    // Stats of 0 get no row, but the others keep their own number. A hero with only stats 1 and 3
    // gets rows 1 and 3, named by texts 41 and 43.
    for (int i = 1; i <= kStats; ++i)
        if (statOf(*hero, i) != 0) openHeroInfo(i, kTextStatFirst + i, statOf(*hero, i));
    statList->setPro(false);
}

// Adds one row to the list that openInfo has just stored in statList, so it must not be called
// before that pointer is set.
void over::openHeroInfo(int row, int textId, int stat) {
    eng::Ptr<AppObject> cell = AppObject::create();
    cell->setPro("mvlistinfo.png", 0, 0);
    cell->value = row;
    cell->amount = stat;

    eng::Ptr<eng::Label> name = eng::Label::create(delegate->getText(textId));
    name->setScale(0.8f);
    // contentSize is the width before scaling, hence the factor 0.8. A name 100 wide is drawn 80
    // wide and placed at 10 + 40 = 50, so it starts at 10 whatever its length.
    name->setPosition(10 + name->contentSize().w * 0.8f / 2, 20);
    cell->addChild(name, 600, 10);

    eng::Ptr<eng::Label> number = eng::Label::create(std::to_string(stat));
    number->setScale(0.8f);
    number->setColor({255, 176, 64});
    // The mirror case: the number ends at 365. One that is 50 wide is drawn 40 wide and centred at
    // 345.
    number->setPosition(365 - number->contentSize().w * 0.8f / 2, 20);
    cell->addChild(number, 600, 11);
    statList->items.push(cell.get());
}

void over::menuGetHeroCallback(eng::Node*) {
    delegate->openSound(kClick);
    // Both pointers are cleared before the loop removes the nodes they point to, so neither is
    // left dangling.
    rewardButton_ = nullptr;
    statList = nullptr;
    // The range runs over tags 48 to 53, of which this screen gives out 48, 49, 52 and 53. Tag 49
    // is used again by menuHeroCallback for the figure of the selected hero.
    for (int tag = kRewardBannerTag; tag <= kRewardMenuTag; ++tag) removeChildByTag(tag, true);
    openStar();
}

// ---- outcome -----------------------------------------------------------------------
void over::openStar() {
    // The outcome, the progress, the experience and the quest: one save.
    SavePoint point(delegate);
    eng::logf("2a");
    if (eng::Ptr<eng::Sprite> light = getSprite(kLightTag, "cardwin.png", 240, 420)) {
        light->setOpacity(0);
        addChild(light, 0, kLightTag);
        light->runAction(eng::act::fadeTo(1.2f, 255));
        light->runAction(eng::act::repeatForever(eng::act::rotateBy(2.5f, -90)));
    }

    DataObject* character = player->currentData;
    const bool english = player->language == 1;
    std::string bannerFrame;
    if (player->battleWon) {
        delegate->openQuest(kWinQuest);
        bannerFrame = english ? "gochienthang_en.png" : "gochienthang.png";
        // Only mode 0 moves the campaign on, and lvplay rises only when the target fought is the
        // current one: beating target 3 while lvplay is 5 leaves it at 5.
        if (player->battleMode == kModeCampaign && character) {
            // The counts come from the save files: they stop at the top of the range.
            if (player->battleTargetId == character->lvplay) stepUp(character->lvplay);
            stepUp(character->win);
            if (LevelObject* level = campaignLevel(); level && player->battleStep == level->mid) {
                // Step and mid rise together, and only when the step just won was the furthest
                // one: 4 and 4 become 5 and 5, while a repeat of step 2 changes neither. The
                // chests later compare these two values as they stand after this change.
                stepUp(player->battleStep);
                stepUp(level->mid);
            }
            delegate->saveLevel(player->levels);
        }
    } else {
        bannerFrame = english ? "gothatbai_en.png" : "gothatbai.png";
        // A defeat is counted in whatever mode it happened, unlike the win counter above.
        if (character) stepUp(character->lost);
    }

    eng::logf("2b");
    // The banner starts above the view at y 1000 and drops to 420 while shrinking from 1.4 to 1.
    if (eng::Ptr<eng::Sprite> banner = getSprite(kBannerTag, bannerFrame, 240, 1000)) {
        banner->setScale(1.4f);
        addChild(banner, 20, kBannerTag);
        banner->runAction(eng::act::scaleTo(0.28f, 1));
        banner->runAction(eng::act::moveTo(0.3f, {240, 420}));
    }

    eng::logf("2c");
    // A defeat lights no star, whatever the battle handed over.
    const int lit = player->battleWon ? player->battleStars : 0;
    for (int i = 0; i < 3; ++i) {
        eng::Ptr<eng::Armature> star = eng::Armature::create("ui_star");
        star->setPosition(145.0f + 90.0f * static_cast<float>(i), 340);
        addChild(star, 10);
        // With two stars lit, positions 0 and 1 play animation 0 and position 2 plays animation 1.
        star->playIndex(i < lit ? 0 : 1);
    }

    eng::logf("2d");
    // n counts the heroes shown, index the heroes owned. If owned hero 0 has status 0, hero 1
    // takes the first place at x 485 but its button still carries index 1.
    int n = 0;
    for (int index = 0; index < player->ownedHeroes.count(); ++index) {
        HeroObject* hero = player->ownedHeroes.atInt(index);
        if (hero->status <= 0) continue;
        addHero(index, hero, 485.0f + 60.0f * static_cast<float>(n), 200);
        ++n;
        if (player->battleHeroExp <= 0) continue;
        // The gain is above 0 here, so INT_MAX minus the gain cannot overflow; the sum is tested
        // that way because adding first could.
        hero->exp = hero->exp > INT_MAX - player->battleHeroExp ? INT_MAX : hero->exp + player->battleHeroExp;
        // The requirement of the level being left is taken off before it rises.
        while (hero->exp >= delegate->getExp(hero->lv) && hero->lv < INT_MAX) {
            // One battle can raise several levels. If levels 5 and 6 need 100 and 150, a hero at
            // level 5 with 270 goes to level 6 with 170, then to level 7 with 20, and stops there
            // if level 7 needs more than 20.
            hero->exp = addCapped(hero->exp, -static_cast<long long>(delegate->getExp(hero->lv)));
            ++hero->lv;
        }
    }

    eng::logf("2e");
    eng::Ptr<eng::Menu> heroMenu = eng::Menu::create();
    heroMenu->setPosition(0, 0);
    // The buttons have had no parent since addHero made them; heroButtons kept them alive until
    // this menu takes them as children.
    for (ControlObject* button : heroButtons) heroMenu->addChild(button);
    addChild(heroMenu, 200, kHeroMenuTag);

    eng::Ptr<eng::Label> level = eng::Label::create("");
    level->setColor({255, 190, 255});
    level->setScale(0.8f);
    level->setPosition(415, 265);
    addChild(level, 300, kLevelLabelTag);
    if (eng::Ptr<eng::Sprite> back = getSprite(kBarBackTag, "mvexpct.png", 635, 260)) addChild(back, 10, kBarBackTag);
    if (eng::Ptr<eng::Sprite> bar = getSprite(kBarTag, "mvexp.png", 560, 260)) {
        // Anchored at its left end, the bar shrinks and grows towards the right when
        // menuHeroCallback sets its x scale.
        bar->setAnchor({0, 0.5f});
        addChild(bar, 15, kBarTag);
    }

    // Shows the first hero as if its button had been pressed, but without the click sound. This
    // must follow the experience loop and the adding of the label and the bar, because the
    // callback reads lv and exp and finds both nodes by tag.
    if (ControlObject* first = heroButtons.front()) menuHeroCallback(first);
    eng::logf("2f");

    delegate->saveData(player->characters);
    delegate->saveHero(player->ownedHeroes);
    delegate->saveItem(player->ownedItems);
    delegate->saveQuest(player->quests);

    const bool campaign = player->battleMode == kModeCampaign || player->battleMode == kModeCampaignToo;
    // A win opens three chests in any mode, a campaign defeat opens one, and any other defeat
    // none.
    onOpenGilf(player->battleWon ? 3 : campaign ? 1 : 0);
}

void over::addHero(int index, HeroObject* hero, float x, float y) {
    const HeroObjectOpen* entry = Catalogue::hero(*player, hero->id);
    eng::Ptr<ControlObject> button = ControlObject::create();
    button->setScale(0.65f);
    // A hero whose id is missing from the catalogue still gets a button, with star 0 and type 0; a
    // three-star hero uses mvitem3.png.
    button->setPro(0, framed("mvitem%d.png", entry ? entry->star : 0), "mvitem0.png", nullptr,
                   [this](ControlObject* b) {
                       delegate->openSound(kClick);
                       menuHeroCallback(b);
                   },
                   static_cast<int>(x), static_cast<int>(y));
    button->setDisabledImage(eng::Sprite::fromFrame("mvitem0.png"));
    button->setContentSize({75, 75});
    button->setAnchor({0.5f, 0.5f});
    button->value1 = entry ? entry->type : 0;
    // The index into ownedHeroes, which menuHeroCallback uses to find the hero again. It stays
    // right only while that list keeps its order.
    button->value2 = index;
    button->value3 = hero->hoid;
    button->icon = eng::Sprite::fromFrame(framed("heroicon%d.png", hero->id));
    button->icon->setPosition(37.5f, 37.5f);
    button->addChild(button->icon.get(), -10);
    button->setEnabled(true);
    heroButtons.push(button.get());
    selectedHero = hero;
}

void over::menuHeroCallback(ControlObject* button) {
    // The old figure goes first, so a button that leads to no hero leaves the place empty instead
    // of showing the previous one.
    removeChildByTag(kHeroArmatureTag, true);
    selectedHero = player->ownedHeroes.atInt(button->value2);
    if (!selectedHero) return;

    if (const HeroObjectOpen* entry = Catalogue::hero(*player, selectedHero->id)) {
        eng::Ptr<eng::Armature> look = eng::Armature::create(entry->aname);
        look->setPosition(600, 295);
        addChild(look, 10, kHeroArmatureTag);
        look->playIndex(0);
    }

    if (auto* level = dynamic_cast<eng::Label*>(childByTag(kLevelLabelTag))) {
        // The precision of 2 pads with a zero: level 7 reads Lv.07 and level 12 reads Lv.12.
        textBuffer = framed("Lv.%0.2d", selectedHero->lv);
        level->setText(textBuffer);
        // Worked out after setText, because the width of the label depends on its text.
        level->setPosition(500 + level->contentSize().w / 2, 265);
    }
    if (eng::Node* bar = childByTag(kBarTag)) {
        const int need = delegate->getExp(selectedHero->lv);
        // The filled share of the bar: 20 of 80 needed gives a scale of 0.25. A need of 0 or less
        // empties the bar instead of dividing by it.
        bar->setScaleX(need > 0 ? static_cast<float>(selectedHero->exp) / static_cast<float>(need) : 0);
    }
}

// ---- chests ------------------------------------------------------------------------
void over::onOpenGilf(int count) {
    // count is how many chests may be opened, not how many are shown. Three always appear, so
    // after a campaign defeat the player picks one of the three.
    chestsLeft = count;
    eng::Ptr<eng::Label> label = eng::Label::create("");
    label->setPosition(240, 270);
    label->setColor(kChestsOpen);
    addChild(label, 100, kChestLabelTag);
    // setChestLabel finds the label by its tag, so it must come after addChild.
    setChestLabel(count);

    eng::Ptr<eng::Menu> menu = eng::Menu::create();
    menu->setPosition(0, 0);
    for (int i = 0; i < kChests; ++i) {
        eng::Ptr<ControlObject> box = ControlObject::create();
        box->setPro(0, "mvitem0.png", "", nullptr, [this](ControlObject* c) { menuOpenGiftCallback(c); },
                    static_cast<int>(kChestAt[i].x), static_cast<int>(kChestAt[i].y));
        box->setDisabledImage(eng::Sprite::fromFrame("mvitem5.png"));
        box->setAnchor({0.5f, 0.5f});
        box->icon = eng::Sprite::fromFrame("mvchest.png");
        box->icon->setPosition(37.5f, 37.5f);
        box->addChild(box->icon.get(), -5, kChestIconTag);
        box->setScale(0);
        box->runAction(eng::act::sequence(
            {eng::act::scaleTo(kChestGrow[i], 0.8f), eng::act::call([this](eng::Node* n) { onOpenGilfFinish(n); })}));
        chests_[i] = box.get();
        menu->addChild(box);

        eng::Ptr<eng::Armature> glow = eng::Armature::create("ui_xuanzhong");
        glow->setPosition(kChestAt[i]);
        addChild(glow, 5);
        glow->playIndex(0);
    }
    addChild(menu, 10, kChestMenuTag);

    // With nothing to open, the chests stay visible but dead, and the exit buttons come at once
    // instead of after the last chest.
    if (count == 0) {
        label->setColor(kChestsDone);
        menu->setEnabled(false);
        menuBonusFinish();
    }
}

void over::onOpenGilfFinish(eng::Node* node) { movefinish(node); }

void over::menuOpenGiftCallback(ControlObject* chest) {
    // A second press on an opened chest, or a press after the last allowed one, changes nothing.
    if (chestsLeft <= 0 || !chest->enabled()) return;
    delegate->openSound(kPowerUp);
    if (player->battleMode != kModeCampaign) {
        addGold(5, 10);
        chest->setIcon("mvgold.png");
    } else {
        LevelObject* level = campaignLevel();
        // Draws 0 to 5 by cutting off the fraction: 0.5 gives 3 and so it3. Below one sixth the
        // result is 0, which becomes 6, the value without a reward; a draw of exactly 1 would land
        // on 6 as well.
        int k = static_cast<int>(6 * draw());
        if (k == 0) k = kNoReward;
        int reward = level ? rewardOf(*level, k) : 0;
        // chestsLeft has not been lowered yet, so the first of three chests is excluded, while the
        // later two and the single chest of a defeat qualify. The step must also be close to mid:
        // with mid at 5, steps 3 and up pass and step 2 does not. A reward above 0 implies that
        // level is not null.
        if (reward > 0 && chestsLeft <= 2 && player->battleStep > static_cast<long long>(level->mid) - 3) {
            const float b = 100 * draw();
            // The better item is found by adding to the id. With b at 2, reward 20 becomes 22;
            // from 4.5 upwards the id stays as it was.
            reward += b < 1.5f ? 3 : b < 3 ? 2 : b < 4.5f ? 1 : 0;
        }

        bool obtained = false;
        if (ItemObjectOpen* entry = getItemOpenById(reward)) {
            // Types above 6 add to an owned item of the same id if there is one. Types up to 6 get
            // a new item each time, even when the same one is already owned.
            ItemObject* stack = entry->type > kLargestStackless ? getItemById(entry->id) : nullptr;
            if (stack) {
                stepUp(stack->count);
                obtained = true;
            } else if (eng::Ptr<ItemObject> item = delegate->getItem(entry)) {
                player->ownedItems.push(item.get());
                obtained = true;
            }
        }
        if (obtained) {
            chest->setIcon(framed("itemicon%d.png", reward));
        } else {
            // The message appears only when an item was drawn but could not be added. A draw
            // without a reward goes straight to the gold, 10 plus the whole part of 20 times the
            // draw.
            if (reward > 0) delegate->openDialog(1, delegate->getText(kTextBagFull), "");
            addGold(10, 20);
            chest->setIcon("mvgold.png");
        }
    }

    // Lowered only now because the upgrade condition above needs the count that includes this
    // chest.
    --chestsLeft;
    chest->setEnabled(false);
    setChestLabel(chestsLeft);
    if (chestsLeft == 0) {
        if (eng::Node* label = childByTag(kChestLabelTag)) label->setColor(kChestsDone);
        if (auto* menu = dynamic_cast<eng::Menu*>(childByTag(kChestMenuTag))) menu->setEnabled(false);
        menuBonusFinish();
    }
}

void over::addGold(int base, float spread) {
    DataObject* character = player->currentData;
    if (!character) return;
    // Summed as long long so that it cannot wrap before the cap. With base 5, spread 10 and a draw
    // of 0.73 the gain is 5 + 7 = 12.
    const long long gold = static_cast<long long>(character->gold) + base + static_cast<int>(draw() * spread);
    character->gold = gold > INT_MAX ? INT_MAX : static_cast<int>(gold);
}

void over::setChestLabel(int count) {
    auto* label = dynamic_cast<eng::Label*>(childByTag(kChestLabelTag));
    if (!label) return;
    textBuffer = "(" + delegate->getText(kTextChests) + ": " + std::to_string(count) + ")";
    label->setText(textBuffer);
}

void over::menuBonusFinish() {
    {
        // What the chests gave exists only in memory until this save. The block ends the save
        // point before the buttons are built.
        SavePoint point(delegate);
        delegate->saveData(player->characters);
        delegate->saveHero(player->ownedHeroes);
        delegate->saveItem(player->ownedItems);
    }

    eng::Ptr<eng::Menu> menu = eng::Menu::create();
    menu->setPosition(0, 0);
    eng::Ptr<eng::MenuItem> again = textButton(kTextContinue, [this](eng::Node* s) { menuAgainCallback(s); }, 310, 110);
    eng::Ptr<eng::MenuItem> more = textButton(kTextMore, [this](eng::Node* s) { menuMoreCallback(s); }, 490, 110);
    eng::Ptr<eng::MenuItem> close =
        eng::MenuItem::fromFrames("close.png", "", "", [this](eng::Node* s) { menuCloseCallback(s); });
    close->setPosition(760, 440);
    // leave does nothing while this pointer is null, so setting it is what opens the way out.
    continueButton = again.get();
    moreButton_ = more.get();
    closeButton = close.get();
    menu->addChild(again);
    // A host without a rating page gets no button that does nothing; Continue
    // then stands alone in the middle.
    if (!InterfaceJNI::canRate()) {
        // The button is still made and added, so moreButton_ is never null after this method; it
        // is just hidden and cannot be pressed. 400 is halfway between 310 and 490.
        more->setVisible(false);
        more->setEnabled(false);
        again->setPosition(400, 110);
    }
    menu->addChild(more);
    menu->addChild(close);
    addChild(menu, 50, kExitMenuTag);
    // The Back key is turned on only here, after the chests are done.
    setKeypadEnabled(true);
}

// ---- buttons and leaving -------------------------------------------------------------
void over::onKeyReleased(int keyCode) {
    if (keyCode == static_cast<int>(eng::Key::Back)) menuAgainCallback(nullptr);
}

void over::menuAgainCallback(eng::Node*) { leave(); }

void over::menuCloseCallback(eng::Node*) { leave(); }

void over::leave() {
    // The chests come first; once the curtain is asked for, a second request
    // would tear it down and start it again.
    if (leaving_ || !continueButton) return;
    // Nothing in this class clears the flag again: once set, the screen is on its way out.
    leaving_ = true;
    delegate->openSound(kClick);
    {
        SavePoint point(delegate);
        delegate->saveData(player->characters);
        delegate->saveHero(player->ownedHeroes);
        delegate->saveItem(player->ownedItems);
    }
    continueButton->setEnabled(false);
    closeButton->setEnabled(false);
    delegate->openDoor();
}

void over::menuMoreCallback(eng::Node*) {
    // The records are written before the call into the host, and the screen stays open afterwards,
    // with its other buttons unchanged.
    delegate->openSound(kClick);
    {
        SavePoint point(delegate);
        delegate->saveData(player->characters);
        delegate->saveHero(player->ownedHeroes);
        delegate->saveItem(player->ownedItems);
    }
    InterfaceJNI::postRate();
}

void over::menuOverBegin() { menuPlayLoad(0); }

void over::menuPlayLoad(int step) {
    // Step 0 asks for the curtain to be loaded, step 1 exchanges the models, and other steps are
    // ignored.
    if (step == 0) {
        delegate->loadDoor(1, 1);
        return;
    }
    if (step != 1) return;
    // Copied: removing model 31 releases this screen.
    GameplayDelegate* control = delegate;
    // Read before any model is removed, because player is reached through this screen. Mode 1 goes
    // to the city, although it counts as campaign for the chests.
    const int next = player->battleMode == kModeCampaign ? models::kHuntingMap : models::kCity;
    control->removeModel(models::kBattle);
    control->addModel(next);
    control->closeDoor();
    // This must stay the last statement: nothing may touch a member once the screen has been
    // released.
    control->removeModel(models::kResult);
}

// ---- look-ups --------------------------------------------------------------------------
LevelObject* over::campaignLevel() const { return player->levels.atInt(player->battleLevelIndex); }

// Compares the catalogue id, which several owned heroes can share, since a reward may repeat a
// kind already owned.
HeroObject* over::getHeroById(int id) const {
    for (HeroObject* hero : player->ownedHeroes)
        if (hero->id == id) return hero;
    return nullptr;
}

ItemObjectOpen* over::getItemOpenById(int id) const {
    for (ItemObjectOpen* entry : player->itemCatalogue)
        if (entry->id == id) return entry;
    return nullptr;
}

ItemObject* over::getItemById(int id) const {
    for (ItemObject* item : player->ownedItems)
        if (item->id == id) return item;
    return nullptr;
}

// The button comes back without a parent, so the caller has to add it to a menu to keep it.
eng::Ptr<eng::MenuItem> over::textButton(int textId, eng::NodeFn press, float x, float y) {
    eng::Ptr<eng::MenuItem> button = eng::MenuItem::fromFrames("btnormal.png", "", "", std::move(press));
    button->setPosition(x, y);
    eng::Ptr<eng::Label> text = eng::Label::create(delegate->getText(textId));
    centreText(button.get(), text.get());
    button->addChild(text, 10);
    return button;
}

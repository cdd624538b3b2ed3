/*
 * Runs the dragon home: setPlayer builds the field, the menu, the ring and the two rows, and once
 * the mask has faded updateBegin starts input and the timers. Taps in the rows arrive in
 * actionDelegate, which changes the team or drops food; a tap on a walking dragon takes it off the
 * team. Each frame update moves the dragons and lets them eat, while updateSecond compares the
 * clock with the meal times and raises hunger or thirst. A member is tied to its actor by the
 * guard post, held as status in the hero and unitKind in the actor. Changes are made in the
 * player's records in memory.
 */
#include "bases/home/homedragon.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cstdio>

#include "bases/home/MapHome.h"
#include "engine/Action.h"
#include "engine/Label.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "frame/control/GameplayDelegate.h"
#include "frame/control/InterfaceJNI.h"
#include "frame/control/Models.h"
#include "frame/records/PlayerClass.h"
#include "frame/widgets/ListApp.h"
#include "frame/widgets/RuneCircleClass.h"

namespace {
constexpr const char* kClick = "sound/click.ogg";
constexpr const char* kSecondKey = "homedragon.second";
// This and the next two are text ids, looked up through getText.
constexpr int kPowerText = 6;
constexpr int kHungryText = 165;
constexpr int kThirstyText = 166;
constexpr eng::Rgb kRed{255, 160, 150};
constexpr eng::Rgb kNeedColour{255, 240, 235};  // hungry, thirsty: pale, over the bright ground
constexpr eng::Rgb kGreen{0, 255, 0};
constexpr eng::Rgb kWhite{255, 255, 255};

float r01() { return eng::random().next01(); }

// The format must take exactly one int; a result over 63 characters is cut off.
std::string formatted(const char* f, int a) {
    char buf[64];
    std::snprintf(buf, sizeof buf, f, a);
    return buf;
}

// now + 500 + r * 500, summed in single precision and truncated.
uint32_t nextMeal(uint32_t now) {
    // The meal falls about 500 to 1000 seconds ahead. Floats between 2^30 and 2^31 lie 128 apart,
    // so for a unix time in that range the result is a multiple of 128.
    const float t = static_cast<float>(now + 500) + r01() * 500;
    return t <= 0 ? 0u : static_cast<uint32_t>(t);
}
}  // namespace

eng::Ptr<homedragon> homedragon::create() { return eng::createNode<homedragon>(); }

bool homedragon::init() {
    if (!GameLayer::init()) return false;
    enabled = true;
    textBuffer.reserve(70);
    InterfaceJNI::removeAds();
    return true;
}

// returnFood has to come first, as it reads the food list of homeField. After a close through the
// menu that list is already empty and the call changes nothing.
homedragon::~homedragon() {
    returnFood();
    unscheduleAll();
    setTouchEnabled(false);
    setKeypadEnabled(false);
    homeField.reset();
    removeAllChildren();
    eng::logf("%s", removeLine_);
}

std::string homedragon::getText(int id) { return delegate ? delegate->getText(id) : std::string(); }

RuneCircleClass* homedragon::ring() const { return dynamic_cast<RuneCircleClass*>(childByTag(kRingTag)); }

// Null for a null hero, without a player, or when the catalogue has no such id; callers test for
// it.
HeroObjectOpen* homedragon::entryOf(const HeroObject* hero) const {
    return hero && player ? player->heroCatalogue.atInt(hero->id - 1) : nullptr;
}

// The player is stored before the build, because the field and both rows are filled from it.
void homedragon::setPlayer(PlayerClass* p) {
    player = p;
    buildHome(false);
}

void homedragon::buildHome(bool withFight) {
    (void)withFight;
    homeField = std::make_unique<MapHome>();
    homeField->iniMap(this, "mapbg0.png", "map/maphome0.tmx", false);
    homeField->setDelegate(this);
    homeField->setPlayer(player);
    // The world is set up before addAppItem below, which puts the team's dragons on the field and
    // has a body added for each.
    homeField->physicWorld(true);
    homeField->addObject();
    eng::logf("-----------------------1----------------------");

    eng::Ptr<eng::Menu> menu = eng::Menu::create();
    menu->setPosition(0, 0);
    eng::Ptr<eng::MenuItem> close =
        eng::MenuItem::fromFrames("close.png", "", "", [this](eng::Node* s) { menuCloseCallback(s); });
    close->setPosition(760, 440);
    menu->addChild(close);
    addFightItem(menu.get());
    addChild(menu, 200, kMenuTag);
    eng::logf("-----------------------2----------------------");

    // The ring and both labels must be children before addAppItem runs: it finds them by tag to
    // show the member count and the power, and skips any it can't find.
    eng::Ptr<RuneCircleClass> rune = RuneCircleClass::create();
    rune->setPro(1, "mvhpbarct.png", 80, 80, 650, 230);
    rune->setScale(1.5f);
    rune->setMax(kMostMembers);
    addChild(rune, 3, kRingTag);
    eng::Ptr<eng::Label> count = eng::Label::create("");
    count->setPosition(650, 235);
    addChild(count, 600, kCountTag);
    eng::Ptr<eng::Label> power = eng::Label::create("");
    power->setScale(0.8f);
    power->setPosition(650, 150);
    addChild(power, 600, kPowerTag);

    addAppItem();
    addAppItemUse();
    addExtras();

    eng::Ptr<eng::Sprite> mask = getSprite(kMaskTag, "bgmask.png", 400, 240);
    addChild(mask, 0, kMaskTag);
    // Touches, keys and timers stay off during this half second; updateBegin turns them on.
    mask->runAction(eng::act::sequence(
        {eng::act::fadeTo(0.5f, 0), eng::act::call([this](eng::Node* m) { updateBegin(m); })}));
}

// Shows the ring's value, so the ring must be set first. Four members read 4/5 in green, five read
// 5/5 in red.
void homedragon::showCount() {
    RuneCircleClass* r = ring();
    auto* label = dynamic_cast<eng::Label*>(childByTag(kCountTag));
    if (!r || !label) return;
    label->setText(formatted("%d/5", r->value));
    label->setColor(r->value > 4 ? kRed : kGreen);
}

void homedragon::showPower() {
    auto* label = dynamic_cast<eng::Label*>(childByTag(kPowerTag));
    if (!label || !player || !player->currentData) return;
    char buf[128];
    std::snprintf(buf, sizeof buf, "%s: %d", getText(kPowerText).c_str(), player->currentData->lc);
    label->setText(buf);
}

void homedragon::addAppItem() {
    eng::Ptr<ListApp> list = ListApp::create();
    list->setDelegate(this);
    list->setTable(580, 80, 25, 22, 80, 80, false, kDragonCode, false);
    addChild(list, 10);
    dragonList = list.get();
    int members = 0;
    // Heroes with a catalogue id above this number get neither a row nor a dragon here.
    const int ordinary = delegate ? delegate->getCountHero() : 9;
    for (int i = 0; player && i < player->ownedHeroes.count(); ++i) {
        HeroObject* hero = player->ownedHeroes.atInt(i);
        if (hero->id > ordinary) continue;
        HeroObjectOpen* entry = entryOf(hero);
        if (!entry) continue;  // a hero the catalogue does not know has no row
        eng::Ptr<AppObject> row = AppObject::create();
        // The hoid is what actionDelegate gets back as its value when the row is tapped.
        row->value = hero->hoid;
        row->setPro(formatted("mvitem%d.png", entry->star), 0, 0);
        row->addChild(getSprite(0, formatted("heroicon%d.png", entry->id), 37.5f, 37.5f), -5);
        eng::Ptr<eng::Sprite> badge = getSprite(0, formatted("herotype%d.png", entry->type), 15, 60);
        badge->setScale(0.45f);
        row->addChild(badge, 15);
        eng::Ptr<eng::Label> lv = eng::Label::create(formatted("Lv.%d", hero->lv));
        lv->setScale(0.8f);
        // Half the text's width is taken off, so longer text grows to the left: a label 30 wide is
        // centred at 55, one 40 wide at 50.
        lv->setPosition(70 - lv->contentSize().w / 2, 20);
        row->addChild(lv, 10, kLevelLabelTag);
        if (hero->status > 0) {
            row->addChild(getSprite(kMemberBadgeTag, "mvattackstatus.png", 60, 60), 5, kMemberBadgeTag);
            // The index i stays in the dragon as buffType, and update and updateSecond find the
            // hero by it. The order of ownedHeroes must therefore not change while dragons walk.
            homeField->addHeroEp(hero, i);
            ++members;
        }
        list->items.push(row.get());
    }
    list->setPro(false);
    // Set once from the count of the loop, not raised per hero; showCount reads it next.
    if (RuneCircleClass* r = ring()) r->setValue(members);
    showCount();
    showPower();
}

void homedragon::addAppItemUse() {
    eng::Ptr<ListApp> list = ListApp::create();
    list->setDelegate(this);
    list->setTable(580, 60, 25, 400, 60, 60, false, kFoodCode, false);
    addChild(list, 10);
    foodList = list.get();
    for (ItemObject* item : player ? player->ownedItems : eng::RefList<ItemObject>{}) {
        // A food row needs a catalogue entry of the food type; other items are passed over.
        const ItemObjectOpen* entry = player->itemCatalogue.atInt(item->id - 1);
        if (!entry || entry->type != kFoodType) continue;
        eng::Ptr<AppObject> row = AppObject::create();
        row->setScale(0.7f);
        // The row carries the itid of the owned item, while food on the ground carries the
        // catalogue id. Hence the two lookups, getItemByItid and getItemById.
        row->value = item->itid;
        row->setPro(formatted("mvitem%d.png", entry->star), 0, 0);
        row->addChild(getSprite(0, formatted("itemicon%d.png", entry->id), 37.5f, 37.5f), -5);
        eng::Ptr<eng::Label> count = eng::Label::create(formatted("%d", item->count));
        count->setScale(1);  // 14 px on a slot drawn at 0.7
        count->setPosition(70 - count->contentSize().w / 2, 20);
        row->addChild(count, 10, kFoodCountTag);
        list->items.push(row.get());
    }
    list->setPro(false);
}

// Type 2 owns posts 4, 5 and 6; with 4 and 6 taken the result is 5. Ranges of different types
// don't overlap, so a post given out here belongs to one hero at a time, which lets a dragon be
// matched to its hero by post.
int homedragon::getStatus(int type) const {
    for (int p = 3 * type - 2; p <= 3 * type; ++p) {
        bool taken = false;
        for (const HeroObject* h : player->ownedHeroes) taken = taken || h->status == p;
        if (!taken) return p;
    }
    return 0;
}

ItemObject* homedragon::getItemByItid(int itid) const {
    for (ItemObject* i : player->ownedItems)
        if (i->itid == itid) return i;
    return nullptr;
}

ItemObject* homedragon::getItemById(int id) const {
    for (ItemObject* i : player->ownedItems)
        if (i->id == id) return i;
    return nullptr;
}

HeroObject* homedragon::getHeroByHoid(int hoid) const {
    for (HeroObject* h : player->ownedHeroes)
        if (h->hoid == hoid) return h;
    return nullptr;
}

void homedragon::setEnable(bool on) {
    GameLayer::setEnable(on);
    if (auto* menu = dynamic_cast<eng::Menu*>(childByTag(kMenuTag))) menu->setEnabled(on);
    if (on) InterfaceJNI::removeAds();
}

// Called by the mask's own action at the end of the fade. A null mask is allowed and just starts
// the input and the timers.
void homedragon::updateBegin(eng::Node* mask) {
    if (mask) {
        mask->stopAllActions();
        mask->removeFromParent();
    }
    setKeypadEnabled(true);
    setTouchEnabled(true);
    // Old timers go first, so that a repeated call does not leave two sets running.
    unscheduleAll();
    scheduleUpdate();
    schedule([this](float dt) { updateSecond(dt); }, 1.0f, kSecondKey);
}

// Expects a hero who is in the team, since the ring is lowered without a check. The dragon may be
// null; the post, ring and power are still given back. After the call the dragon pointer must not
// be used.
void homedragon::leaveTeam(HeroObject* hero, MonterObject* dragon) {
    if (dragon) homeField->removeHeroEp(dragon);
    hero->status = 0;
    if (RuneCircleClass* r = ring()) r->setValue(r->value - 1);
    showCount();
    DataObject* d = player->currentData;
    // Power stops at 0: 50 less a hero's 80 gives 0, not -30.
    if (d) d->lc = std::max(0, d->lc - hero->lc);
    showPower();
}

void homedragon::actionDelegate(int code, int value) {
    eng::logf("action %d=%d", code, value);
    if (!enabled) return;
    if (delegate) delegate->openSound(kClick);
    if (code == kDragonCode) {
        tappedHero = getHeroByHoid(value);
        tappedEntry = entryOf(tappedHero);
        if (!tappedHero || !tappedEntry) return;
        HeroObject* hero = tappedHero;
        eng::logf("status = %d", hero->status);
        AppObject* row = dragonList ? dragonList->selected.get() : nullptr;
        // Status 0 means outside the team, any higher value is the guard post held.
        if (hero->status < 1) {
            RuneCircleClass* r = ring();
            // Both refusals, a full ring and no free post for the type, come before the first
            // change, so a refused tap leaves status, ring and power as they were.
            if (r && r->value > 4) return;
            const int post = getStatus(tappedEntry->type);
            eng::logf("status 2 = %d", post);
            if (post == 0) return;
            hero->status = post;
            // The index must be the one in ownedHeroes, as in addAppItem; the row's place in the
            // list can differ, since some heroes get no row.
            homeField->addHeroEp(hero, player->ownedHeroes.indexOf(hero));
            if (row) row->addChild(getSprite(kMemberBadgeTag, "mvattackstatus.png", 60, 60), 5, kMemberBadgeTag);
            if (r) r->setValue(r->value + 1);
            showCount();
            if (DataObject* d = player->currentData) d->lc = std::max(0, d->lc + hero->lc);
            showPower();
        } else {
            // The dragon is found by its post, so this has to happen before leaveTeam sets the
            // status to 0.
            MonterObject* dragon = nullptr;
            for (MonterObject* w : homeField->walkers)
                if (w->unitKind == hero->status) {
                    dragon = w;
                    break;
                }
            if (row) row->removeChildByTag(kMemberBadgeTag);
            leaveTeam(hero, dragon);
        }
        return;
    }
    if (code == kFoodCode) {
        ItemObject* item = getItemByItid(value);
        if (!item) return;
        int lying = 0;
        for (const MonterObject* f : homeField->foodActors) lying += f->buffType == item->id ? 1 : 0;
        // At most three units of one item lie on the ground. A fourth tap ends here, before the
        // count is lowered.
        if (lying > 2) return;
        // From here the unit exists only as the food actor, until it is eaten or returnFood puts
        // it back.
        item->count -= 1;
        homeField->addItemEp(item);
        AppObject* row = foodList ? foodList->selected.get() : nullptr;
        if (item->count <= 0) {
            // Keeps the item alive while the bag lets go of it.
            eng::Ptr<ItemObject> keep(item);
            player->removeOwnedItem(item);
            if (foodList) {
                // The row goes along with the item, because its itid would no longer find anything
                // in the bag.
                if (row) foodList->items.remove(row);
                foodList->setPro(false);
            }
        } else if (row) {
            if (auto* label = dynamic_cast<eng::Label*>(row->childByTag(kFoodCountTag)))
                label->setText(formatted("%d", item->count));
        }
    }
}

void homedragon::menuCloseCallback(eng::Node*) {
    if (!enabled) return;
    setEnable(false);
    // The delegate is copied to a local and removeModel is the last call, so no member of this
    // screen is read after the control has been told to drop it.
    GameplayDelegate* control = delegate;
    if (!control) return;
    control->openSound(kClick);
    // Back in the bag before the close saves the items.
    returnFood();
    control->addModel(models::kCity, 0);
    control->removeModel(model_);
}

void homedragon::onKeyReleased(int keyCode) {
    if (keyCode == static_cast<int>(eng::Key::Back)) menuCloseCallback(nullptr);
}

void homedragon::onTouchesBegan(const std::vector<eng::Touch>& touches) {
    if (!enabled || touches.empty() || !delegate) return;
    homeField->touchBegan(delegate->getPointScale(touches.front().location));
}

void homedragon::onTouchesMoved(const std::vector<eng::Touch>& touches) {
    if (!enabled || touches.empty() || !delegate) return;
    homeField->touchMoved(delegate->getPointScale(touches.front().location));
}

void homedragon::onTouchesEnded(const std::vector<eng::Touch>& touches) {
    if (!enabled || touches.empty() || !delegate) return;
    const eng::Vec2 p = delegate->getPointScale(touches.front().location);
    eng::logf("touch 2");
    // A press that checkPress rejects for the tolerance of 20 does not reach the dragons.
    if (!homeField->checkPress(p, kTapTolerance)) return;
    // The point is turned into the holder's coordinates first; on a hit the dragon is read from
    // hitActor.
    if (!homeField->checkHero(homeField->toHolder(p))) return;
    MonterObject* dragon = homeField->hitActor;
    for (HeroObject* hero : player->ownedHeroes) {
        if (hero->status != dragon->unitKind) continue;
        // No row was tapped here, so the badge is taken from the row with the hero's hoid and not
        // from the selected one.
        if (dragonList)
            for (AppObject* row : dragonList->items)
                if (row->value == hero->hoid) row->removeChildByTag(kMemberBadgeTag);
        leaveTeam(hero, dragon);
        // leaveTeam has taken the dragon off the map, so the loop must not go on to read its
        // unitKind.
        return;
    }
}

void homedragon::update(float dt) {
    MapHome& f = *homeField;
    // The world steps first; the loop below then copies each body's place to its actor, turning
    // metres into pixels.
    if (f.boxWorld) f.boxWorld->Step(dt, 10, 10);
    const eng::Size s = f.mapSize();
    const std::vector<MonterObject*> dragons(f.walkers.begin(), f.walkers.end());
    for (MonterObject* dragon : dragons) {
        currentDragon = dragon;
        if (dragon->body) {
            const b2Vec2 at = dragon->body->GetPosition();
            dragon->setPosition(at.x * MapClass::kPixelsPerMetre, at.y * MapClass::kPixelsPerMetre);
        }
        // Depth follows y, so it is set again whenever the dragon may have moved.
        dragon->setLocalZ(MapClass::depthAt(dragon->position().y));
        const eng::Vec2 here = dragon->position();
        foodTarget = nullptr;
        // Picks the nearest food that is ready, leaving out the excluded item. foodTarget is not
        // reset between the passes, so a dragon both hungry and thirsty gets the nearest of either
        // kind: with rice at 300 px and water at 180 it goes for the water. At equal distance the
        // earlier food in the list stays.
        auto pass = [&](int excluded) {
            for (MonterObject* food : f.foodActors) {
                currentFood = food;
                if (food->lifetime > 0 || food->buffType == excluded) continue;
                if (!foodTarget || (food->position() - here).length() < (foodTarget->position() - here).length())
                    foodTarget = food;
            }
        };
        if (!f.foodActors.empty() && dragon->marked) pass(kWater);
        if (!f.foodActors.empty() && dragon->hostile) pass(kRice);
        if (foodTarget && (foodTarget->position() - here).length() < kEatDistance) {
            HeroObject* hero = player->ownedHeroes.atInt(dragon->buffType);
            // Only rice and water clear a need and set a new meal time; other food is used up
            // without either.
            if (foodTarget->buffType == kRice || foodTarget->buffType == kWater) {
                clockNow = eng::clock().unixSeconds();
                const uint32_t next = nextMeal(clockNow);
                if (foodTarget->buffType == kRice) {
                    dragon->marked = false;
                    if (hero) hero->timerice = next;
                } else {
                    dragon->hostile = false;
                    if (hero) hero->timewater = next;
                }
            }
            if (auto* label = dynamic_cast<eng::Label*>(dragon->childByTag(MapHome::kStatusLabelTag)))
                label->setColor(kWhite);
            f.removeItemEp(foodTarget);
            // The food has just been removed, so the pointer is cleared with it.
            foodTarget = nullptr;
        } else if (foodTarget) {
            // Strolls and walks to food share this frame counter. A dragon that sees food first
            // lets the running count end, then aims again every 100 to 200 frames.
            if (--dragon->moveTimer < 0) {
                f.heroMoveTo(dragon, foodTarget->position(), false);
                f.heroAniByIndex(dragon, 1);
                dragon->moveTimer = static_cast<int>(r01() * 100 + 100);
            }
        } else if (--dragon->moveTimer < 0) {
            dragon->moveTimer = static_cast<int>(r01() * 200 + 200);
            // Without food the dragon changes between walking and standing, each for 200 to 400
            // frames.
            if (dragon->moving) {
                f.heroMoveTo(dragon, {}, true);
                f.heroAniByIndex(dragon, 0);
            } else {
                const float x = here.x, y = here.y;
                // The goal lies up to 500 px away on each axis. Within 300 px of an edge it is
                // replaced by one 300 to 600 px inward: x = 100 with a roll of 0.5 gives 100 + 300
                // + 150 = 550.
                float gx = x + 500 - r01() * 1000;
                float gy = y + 500 - r01() * 1000;
                if (x < 300) gx = x + 300 + r01() * 300;
                else if (x > s.w - 300) gx = x - 300 - r01() * 300;
                if (y < 300) gy = y + 300 + r01() * 300;
                else if (y > s.h - 300) gy = y - 300 - r01() * 300;
                f.heroMoveTo(dragon, {gx, gy}, false);
                f.heroAniByIndex(dragon, 1);
            }
        }
    }
    currentDragon = nullptr;
    currentFood = nullptr;
    // Counted down once per frame and after the dragons, so food dropped with 120 waits through
    // 120 updates before one can choose it.
    for (MonterObject* food : f.foodActors)
        if (food->lifetime > 0) food->lifetime -= 1;
}

void homedragon::updateSecond(float) {
    clockNow = eng::clock().unixSeconds();
    const uint32_t now = clockNow;
    for (MonterObject* dragon : homeField->walkers) {
        HeroObject* hero = player->ownedHeroes.atInt(dragon->buffType);
        auto* label = dynamic_cast<eng::Label*>(dragon->childByTag(MapHome::kStatusLabelTag));
        if (!hero || !label) continue;
        // Hunger is tested first, and while it lasts thirst is not tested, so the label shows one
        // need at a time. A dragon already thirsty can still become hungry.
        if (!dragon->marked && now >= hero->timerice) {
            dragon->marked = true;
            label->setText(getText(kHungryText));
            label->setColor(kNeedColour);
        } else if (dragon->marked) {
        } else if (!dragon->hostile && now >= hero->timewater) {
            dragon->hostile = true;
            label->setText(getText(kThirstyText));
            label->setColor(kNeedColour);
        } else if (dragon->hostile) {
        } else {
            // Reached only when the dragon is not hungry and timerice is still ahead of now, so
            // the unsigned difference can't wrap. 125 seconds left shows as 02:05.
            const uint32_t left = hero->timerice - now;
            char buf[32];
            std::snprintf(buf, sizeof buf, "%02d:%02d", static_cast<int>(left / 60), static_cast<int>(left % 60));
            label->setText(buf);
        }
    }
}

// Food whose item is still in the bag raises that count; otherwise the item left with its last
// unit and the delegate makes one anew. Removing the actors afterwards keeps a second call from
// counting them twice.
void homedragon::returnFood() {
    if (!homeField || !player) return;
    for (MonterObject* food : homeField->foodActors) {
        if (ItemObject* owned = getItemById(food->buffType)) {
            owned->count += 1;
            continue;
        }
        if (!delegate) continue;
        const ItemObjectOpen* entry = player->itemCatalogue.atInt(food->buffType - 1);
        if (eng::Ptr<ItemObject> item = delegate->getItem(entry)) player->ownedItems.push(item.get());
    }
    // Works on a copy, because removeItemEp takes each food out of foodActors.
    const std::vector<MonterObject*> lying(homeField->foodActors.begin(), homeField->foodActors.end());
    for (MonterObject* food : lying) homeField->removeItemEp(food);
}

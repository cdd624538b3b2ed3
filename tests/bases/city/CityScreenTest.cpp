#include <gtest/gtest.h>

#include <box2d/box2d.h>
#include <pugixml.hpp>

#include <string>
#include <vector>

#include "bases/city/MapClass.h"
#include "bases/city/citymain.h"
#include "bases/popups/OpenName.h"
#include "bases/popups/OpenSilver.h"
#include "battle/world/OpenWorld.h"
#include "bases/popups/OpenSelectItem.h"
#include "frame/widgets/ControlObject.h"
#include "battle/controls/ControlMoveClass.h"
#include "battle/controls/ControlSkillClass.h"
#include "engine/Armature.h"
#include "engine/TextBox.h"
#include "frame/StartupFixture.h"
#include "frame/records/GameClass.h"
#include "frame/widgets/OpenChar.h"
#include "frame/widgets/OpenNPC.h"

namespace {

// The real game, headless: a new character started from the save-slot
// screen walks into the city.
class CityScreenTest : public StartupTest {
protected:
    static constexpr double kMaskSeconds = 0.6;  // the entry mask has faded: the loop runs

    // Title menu -> save-slot screen -> start slot 1 -> the city, running.
    void startCity() {
        launchToTitle();
        tap(500, 180);
        wait(kPopInSeconds);
        ASSERT_NE(screen(models::kCreateChar), nullptr);
        tap(400, 100);
        ASSERT_EQ(control->currentModel, models::kCity);
        wait(kMaskSeconds);
        ASSERT_NE(city(), nullptr);
    }
    // A fresh city over the loaded game, its loop running.
    citymain* reopen() {
        control->removeModel(models::kCity);
        control->addModel(models::kCity, 0);
        wait(kMaskSeconds);
        return city();
    }
    citymain* city() const { return dynamic_cast<citymain*>(screen(models::kCity)); }
    MapClass& field() const { return *city()->field(); }
    MonterObject* hero() const { return field().heroActor; }
    OpenName* namePopup() const { return dynamic_cast<OpenName*>(city()->childByTag(citymain::kNameTag)); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) eng::Stage::get().advance(1.0 / 60);
    }
    // The name popup is closed without a name.
    void closeNamePopup() {
        ASSERT_NE(namePopup(), nullptr);
        namePopup()->menuCloseCallback(nullptr);
        wait(0.5);
        ASSERT_EQ(namePopup(), nullptr);
        ASSERT_TRUE(city()->enabled);
    }
    // Puts the player's actor at p of the map, at rest.
    void placeHero(eng::Vec2 p) const {
        hero()->body->SetTransform(b2Vec2(p.x / MapClass::kPixelsPerMetre, p.y / MapClass::kPixelsPerMetre), 0);
        hero()->body->SetLinearVelocity(b2Vec2(0, 0));
    }
    static void touch(void (eng::Stage::*what)(const std::vector<eng::Touch>&), std::vector<eng::Vec2> design) {
        eng::Stage& stage = eng::Stage::get();
        std::vector<eng::Touch> ts;
        int id = 0;
        for (eng::Vec2 d : design) ts.push_back({id++, stage.designToWindow(d)});
        (stage.*what)(ts);
    }
    // The row of slot `id` in the save-slot file, as a next start reads it.
    pugi::xml_node savedRow(pugi::xml_document& doc, int id) const {
        EXPECT_TRUE(doc.load_file((dir + "\\zendradata.xml").c_str()));
        return doc.child("at").find_child_by_attribute("a", "id", std::to_string(id).c_str());
    }
    int menuItemsShowing(const std::string& frame) const {
        int n = 0;
        for (eng::Node* c : city()->mainMenu()->children())
            if (shown(dynamic_cast<eng::MenuItem*>(c)) == frame) ++n;
        return n;
    }
    bool hasGlow() const {
        for (eng::Node* c : city()->children())
            if (auto* a = dynamic_cast<eng::Armature*>(c); a && a->name() == "guangquan") return true;
        return false;
    }
};

TEST_F(CityScreenTest, ANewCharacterWalksWithThePadAndIsPlacedThereNextTime) {
    startCity();
    citymain* c = city();
    MapClass& f = field();
    const eng::Size map = f.mapSize();
    ASSERT_EQ(map, eng::Size(2000, 1200));
    DataObject& data = *player().currentData;

    // A new character (saved at 0, 0) stands in the middle, with the
    // arrival effect, 5 to 7 walkers and the name popup over the city.
    ASSERT_NE(hero(), nullptr);
    EXPECT_EQ(hero()->position(), eng::Vec2(1000, 600));
    EXPECT_EQ(data.__x, 1000);
    EXPECT_EQ(data.__y, 600);
    EXPECT_GE(f.walkers.count(), 5);
    EXPECT_LE(f.walkers.count(), 7);
    EXPECT_EQ(f.npcs.count(), 6);
    EXPECT_NE(namePopup(), nullptr) << "an empty name asks for one";
    EXPECT_FALSE(c->enabled);
    EXPECT_EQ(c->childByTag(citymain::kMaskTag), nullptr);
    closeNamePopup();

    // 120 frames with the pad held to the right of its centre.
    const eng::Vec2 right{ControlMoveClass::kCentreX + 40, ControlMoveClass::kCentreY};
    touch(&eng::Stage::touchesBegan, {right});
    EXPECT_TRUE(hero()->moving);
    for (int i = 0; i < 120; ++i) {
        frames(1);
        touch(&eng::Stage::touchesMoved, {right});
    }
    touch(&eng::Stage::touchesEnded, {right});
    EXPECT_FALSE(hero()->moving);
    const int walkedX = data.__x, walkedY = data.__y;
    EXPECT_GT(walkedX, 1100) << "it walked right";
    EXPECT_NEAR(walkedY, 600, 1);
    EXPECT_EQ(walkedX, static_cast<int>(hero()->position().x)) << "written every frame";
    EXPECT_EQ(f.container->position().x, static_cast<float>(static_cast<int>(1000 - hero()->position().x + 400)))
        << "the camera follows";

    // Close: saved, back to the save-slot screen.
    back();
    EXPECT_EQ(control->currentModel, models::kCreateChar);
    EXPECT_EQ(screen(models::kCity), nullptr);
    EXPECT_FALSE(player().gameLoaded);
    pugi::xml_document doc;
    pugi::xml_node row = savedRow(doc, 1);
    EXPECT_EQ(row.attribute("__x").as_int(), walkedX);
    EXPECT_EQ(row.attribute("__y").as_int(), walkedY);

    // Start again: the camera is placed on the saved spot before the loop runs.
    wait(kPopInSeconds);
    tap(400, 100);
    ASSERT_NE(city(), nullptr);
    EXPECT_EQ(field().container->position().x, static_cast<float>(static_cast<int>(1000 - walkedX + 400)));
    EXPECT_EQ(field().container->position().y, static_cast<float>(static_cast<int>(600 - walkedY + 240)));
    wait(kMaskSeconds);
    EXPECT_EQ(hero()->position(), eng::Vec2(static_cast<float>(walkedX), static_cast<float>(walkedY)));
}

// The close ends the game: the quests done since the last save go with it.
TEST_F(CityScreenTest, TheCloseSavesTheQuestsWithTheRestOfTheCharacter) {
    startCity();
    closeNamePopup();
    ASSERT_GE(player().quests.count(), 2);
    ASSERT_TRUE(control->openQuest(1));  // done in memory, as a shop buy does it
    back();
    EXPECT_EQ(control->currentModel, models::kCreateChar);
    pugi::xml_document quests;
    ASSERT_TRUE(quests.load_file((dir + SaveFiles::questFile(1)).c_str()));
    EXPECT_TRUE(quests.child("at").find_child_by_attribute("a", "id", "2").attribute("isok").as_bool());
}

TEST_F(CityScreenTest, EveryServiceAndWalkerAnswerAsksForItsScreen) {
    startCity();
    closeNamePopup();
    struct Case { int code, value, model; } cases[] = {
        {90, 1, models::kSummon}, {90, 2, models::kShop},  {90, 3, models::kForge},
        {90, 4, models::kRanking}, {90, 5, models::kVip},  {90, 6, models::kHuntingMap},
    };
    for (const Case& k : cases) {
        citymain* c = reopen();
        ASSERT_NE(c, nullptr);
        c->setEnable(true);  // no name popup matters here
        c->actionDelegate(k.code, k.value);
        EXPECT_EQ(control->currentModel, k.model) << "kind " << k.value;
        EXPECT_EQ(screen(models::kCity), nullptr) << "the city left";
        control->addModel(models::kCity, 0);
    }

    // A walker's bubble leads to the opponent view with its name number,
    // handing over its class and level.
    citymain* c = reopen();
    c->setEnable(true);
    MonterObject* w = field().walkers.front();
    ASSERT_NE(w, nullptr);
    const int nameId = w->nameId, cls = w->typeId, lv = w->lv;
    c->actionDelegate(89, nameId);
    EXPECT_EQ(control->currentModel, models::kOpponent);
    EXPECT_EQ(player().battleMode, cls);
    EXPECT_EQ(player().battleTargetLevel, lv);
}

TEST_F(CityScreenTest, UnknownOrClosedAnswersChangeNothingEnabledOrNot) {
    startCity();
    closeNamePopup();
    citymain* c = city();
    for (bool on : {true, false}) {
        c->setEnable(on);
        for (auto [code, value] : std::vector<std::pair<int, int>>{{7, 1}, {91, 1}, {90, 0}, {90, 7}, {89, 0}, {89, 9999}}) {
            if (!on && code == 89) continue;
            c->actionDelegate(code, value);
            EXPECT_EQ(control->currentModel, models::kCity) << code << "," << value << (on ? " enabled" : " disabled");
            EXPECT_EQ(city(), c);
            EXPECT_EQ(c->enabled, on);
        }
    }
    // While disabled, a service bubble's answer is not taken.
    c->setEnable(false);
    c->actionDelegate(90, 4);
    EXPECT_EQ(control->currentModel, models::kCity);
}

TEST_F(CityScreenTest, TopUpButtonsAndTheirGlowComeAtLevelThree) {
    startCity();
    struct Case { int lv; int topUps; bool glow; } cases[] = {{2, 0, false}, {3, 1, true}};
    for (const Case& k : cases) {
        player().ownedHeroes.front()->lv = k.lv;
        citymain* c = reopen();
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(menuItemsShowing("btoption0.png"), k.topUps) << "level " << k.lv;
        EXPECT_EQ(menuItemsShowing("btadd.png"), 1 + k.topUps) << "level " << k.lv;
        EXPECT_EQ(hasGlow(), k.glow) << "level " << k.lv;
    }
}

TEST_F(CityScreenTest, ConfirmedNameShowsOverTheCharacterIsSavedAndAnnounced) {
    startCity();
    OpenName* popup = namePopup();
    ASSERT_NE(popup, nullptr);
    wait(0.5);  // it has sprung open
    eng::Stage::get().tapNode(popup->editBox());
    ASSERT_TRUE(eng::TextBox::typeIntoFocused("Mộc An"));  // 8 bytes
    eng::Stage::get().tapNode(popup->confirmItem);
    EXPECT_EQ(namePopup(), nullptr);
    EXPECT_EQ(player().currentData->name, "Mộc An");
    auto* label = dynamic_cast<eng::Label*>(hero()->childByTag(MapClass::kNameLabelTag));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Mộc An");
    EXPECT_NE(control->childByTag(100), nullptr) << "the message dialog";
    pugi::xml_document doc;
    EXPECT_STREQ(savedRow(doc, 1).attribute("name").as_string(), "Mộc An");
    control->closeDialog();
    EXPECT_TRUE(city()->enabled);

    // A name already there asks for nothing next time.
    citymain* again = reopen();
    EXPECT_EQ(again->childByTag(citymain::kNameTag), nullptr);
    EXPECT_TRUE(again->enabled);
}

TEST_F(CityScreenTest, TheItemBarIsOffWhileAPopupStands) {
    startCity();
    closeNamePopup();
    citymain* c = city();
    ControlSkillClass* bar = c->skillControl();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->enabled());
    c->menuSilverCallback(nullptr);
    EXPECT_FALSE(c->enabled);
    EXPECT_FALSE(bar->enabled()) << "a slot pressed now is not the picker's answer";
    c->actionDelegate(333, 0);
    EXPECT_TRUE(bar->enabled());

    // A slot opens the picker; the potion picked there fills that slot and is saved.
    eng::Ptr<ItemObject> potion = ItemObject::create();
    potion->id = 101;  // a battle consumable
    potion->itid = 7001;
    potion->count = 4;
    potion->indexbag = 29;
    player().ownedItems.push(potion.get());
    player().currentData->it1 = player().currentData->it2 = 0;
    eng::Stage::get().tapNode(bar->button(1));  // the second slot
    auto* picker = dynamic_cast<OpenSelectItem*>(c->childByTag(citymain::kPickerTag));
    ASSERT_NE(picker, nullptr);
    EXPECT_FALSE(bar->enabled());
    eng::Stage::get().tapNode(bar->button(0));  // ignored: the bar is off
    wait(0.5);  // the picker has sprung open
    ControlObject* cell = nullptr;
    for (ControlObject* k : picker->cells)
        if (k->value1 == potion->itid) cell = k;
    ASSERT_NE(cell, nullptr);
    eng::Stage::get().tapNode(cell);  // the potion
    EXPECT_EQ(c->childByTag(citymain::kPickerTag), nullptr);
    EXPECT_EQ(player().currentData->it2, 7001);
    EXPECT_EQ(player().currentData->it1, 0) << "the first slot was not the one tapped";
    pugi::xml_document doc;
    EXPECT_EQ(savedRow(doc, 1).attribute("it2").as_int(), 7001);
    EXPECT_EQ(savedRow(doc, 1).attribute("it1").as_int(), 0);
    EXPECT_TRUE(c->enabled);
}

// ---- the live loop ---------------------------------------------------------------

TEST_F(CityScreenTest, TheSpawnerStopsAtElevenWalkersAndCountsDownOtherwise) {
    startCity();
    citymain* c = city();
    MapClass& f = field();
    while (f.walkers.count() < 11) f.addHeroEp(1, {500, 500});
    c->state()->spawnTimer = -1;
    c->updateSecond(1);
    EXPECT_EQ(f.walkers.count(), 11);
    EXPECT_EQ(c->state()->spawnTimer, -1) << "no count-down either";

    f.removeHeroEp(f.walkers.back());
    c->updateSecond(1);
    EXPECT_EQ(f.walkers.count(), 11);
    EXPECT_GE(c->state()->spawnTimer, 15) << "int((10 + 5) + r x 30)";

    // From a count-down of 0 the next walker comes at the second tick.
    f.removeHeroEp(f.walkers.back());
    c->state()->spawnTimer = 0;
    c->updateSecond(1);
    EXPECT_EQ(f.walkers.count(), 10);
    c->updateSecond(1);
    EXPECT_EQ(f.walkers.count(), 11);
}

TEST_F(CityScreenTest, AServiceBubbleOpensOncePerApproachAndNotAtExactlyTheTalkDistance) {
    startCity();
    closeNamePopup();
    citymain* c = city();
    MonterObject* npc = field().npcs.front();
    const eng::Vec2 at = npc->position();
    auto bubble = [&] { return dynamic_cast<OpenNPC*>(c->childByTag(citymain::kBubbleTag)); };

    placeHero({at.x + 120, at.y});  // exactly 120: nothing happens
    frames(1);
    EXPECT_FALSE(npc->marked);
    EXPECT_EQ(bubble(), nullptr);

    placeHero({at.x + 119, at.y});
    frames(1);
    EXPECT_TRUE(npc->marked);
    ASSERT_NE(bubble(), nullptr);
    c->actionDelegate(90, 0);  // closed while standing there
    EXPECT_EQ(bubble(), nullptr);
    frames(3);
    EXPECT_EQ(bubble(), nullptr) << "not again until the character has left";

    placeHero({at.x + 120, at.y});
    frames(1);
    EXPECT_TRUE(npc->marked) << "exactly 120 does not release either";
    placeHero({at.x + 121, at.y});
    frames(1);
    EXPECT_FALSE(npc->marked);
    placeHero({at.x, at.y - 50});
    frames(1);
    EXPECT_NE(bubble(), nullptr) << "back again: it opens again";
}

TEST_F(CityScreenTest, APadTouchEndingNearItsStartStopsAndIsATapOnlyTheFirstFingerCounts) {
    startCity();
    closeNamePopup();
    citymain* c = city();
    MapClass& f = field();
    const eng::Vec2 onPad{ControlMoveClass::kCentreX + 30, ControlMoveClass::kCentreY + 10};

    // Two fingers, the second on the pad: only the first one is looked at.
    touch(&eng::Stage::touchesBegan, {{600, 300}, onPad});
    EXPECT_FALSE(c->moveControl()->taken());
    EXPECT_FALSE(hero()->moving);
    touch(&eng::Stage::touchesEnded, {{600, 300}, onPad});

    // A walker standing under the pad point on the map, away from the
    // service characters.
    placeHero({1400, 900});
    frames(1);
    const eng::Vec2 under = f.toHolder(onPad);
    MonterObject* w = f.addHeroEp(1, {under.x, under.y - 5});
    ASSERT_NE(w, nullptr);
    touch(&eng::Stage::touchesBegan, {onPad});
    EXPECT_TRUE(c->moveControl()->taken());
    EXPECT_TRUE(hero()->moving);
    touch(&eng::Stage::touchesEnded, {{onPad.x + 12, onPad.y + 15}});  // within 20
    EXPECT_FALSE(hero()->moving);
    auto* bubble = dynamic_cast<OpenChar*>(c->childByTag(citymain::kBubbleTag));
    ASSERT_NE(bubble, nullptr) << "also a tap on the map";
    EXPECT_FALSE(w->marked) << "a tap does not engage";
}

TEST_F(CityScreenTest, AnExpiringWalkerEndsThatFramesWalkerPass) {
    startCity();
    MapClass& f = field();
    ASSERT_GE(f.walkers.count(), 2);
    MonterObject* first = f.walkers.at(0);
    MonterObject* second = f.walkers.at(1);
    const int nameId = first->nameId;
    first->wait = 0;
    const int secondLeft = second->wait;
    frames(1);
    EXPECT_FALSE(f.walkers.contains(first));
    EXPECT_EQ(f.nameIds.back(), nameId) << "its name went back to the pool";
    EXPECT_EQ(second->wait, secondLeft) << "the pass stopped at the one that left";
    frames(1);
    EXPECT_EQ(second->wait, secondLeft - 1);
}

TEST_F(CityScreenTest, AWalkerNearTheLeftEdgeTurnsRight) {
    startCity();
    MapClass& f = field();
    MonterObject* w = f.addHeroEp(1, {200, 600});
    ASSERT_NE(w, nullptr);
    w->moveTimer = 0;
    w->moving = false;
    // Next frame: its timer runs out and it picks a target to its right.
    frames(1);
    EXPECT_TRUE(w->moving);
    EXPECT_GT(w->targetX, 0) << "pushed to the right";
    EXPECT_GE(w->moveTimer, 200);
    EXPECT_LT(w->moveTimer, 400);
}

}  // namespace

namespace {

TEST_F(CityScreenTest, MenuButtonsClickAndLeaveForTheirScreens) {
    startCity();
    closeNamePopup();
    struct Case { const char* what; void (citymain::*press)(eng::Node*); int model; } cases[] = {
        {"main hero", &citymain::menuAtkHeroCallback, models::kHeroList},
        {"dragon home", &citymain::menuAtkBuildCallback, models::kDragonHome},
        {"VIP", &citymain::menuVIPCallback, models::kVip},
        {"quests", &citymain::menuQuestCallback, models::kQuests},
        {"top-up", &citymain::menuNaptheCallback, models::kTopUp},
    };
    for (const Case& k : cases) {
        citymain* c = reopen();
        ASSERT_NE(c, nullptr);
        c->setEnable(false);
        (c->*k.press)(nullptr);
        EXPECT_EQ(control->currentModel, models::kCity) << k.what << ": nothing while disabled";
        c->setEnable(true);
        audio().events.clear();
        (c->*k.press)(nullptr);
        EXPECT_EQ(control->currentModel, k.model) << k.what;
        EXPECT_EQ(screen(models::kCity), nullptr) << k.what;
        const std::vector<std::string> played = audio().effectsPlayed();
        ASSERT_FALSE(played.empty()) << k.what;
        EXPECT_EQ(played.front(), "sound/click.ogg") << k.what << ": the click comes first";
        control->removeModel(k.model);
        control->addModel(models::kCity, 0);
    }
}

// Every item of the city's menu, tapped where it is drawn: it leads to its
// screen and Back there comes back to the city, or it opens its popup over
// the city and closing that gives the city back.
TEST_F(CityScreenTest, EveryMenuItemTappedWhereItIsLeadsToItsScreenAndBackReturns) {
    startCity();
    closeNamePopup();
    player().ownedHeroes.front()->lv = 3;  // the top-up items show from level 3
    player().currentData->name = "Mộc An";  // no name popup over the cities to come
    struct Case {
        const char* what;
        eng::Vec2 at;
        const char* frame;  // drawn there
        int model;          // the screen it leads to; 0: a popup of the city
        int popupTag;
    } cases[] = {
        {"main hero portrait", {52, 430}, "heroicon10.png", models::kHeroList, 0},
        {"gold exchange", {636, 450}, "btadd.png", 0, citymain::kExchangeTag},
        {"VIP", {148, 402}, "vip0.png", models::kVip, 0},
        {"quests", {190, 400}, "btmail.png", models::kQuests, 0},
        {"dragon home", {650, 55}, "btoption1.png", models::kDragonHome, 0},
        {"world list", {750, 155}, "btoption2.png", 0, citymain::kWorldsTag},
        {"heroes", {750, 55}, "btoption3.png", models::kHeroList, 0},
        {"top-up", {760, 360}, "btoption0.png", models::kTopUp, 0},
        {"top-up beside the money", {456, 450}, "btadd.png", models::kTopUp, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        citymain* c = reopen();
        ASSERT_NE(c, nullptr);
        eng::MenuItem* item = nullptr;
        for (eng::Node* n : c->mainMenu()->children())
            if (auto* m = dynamic_cast<eng::MenuItem*>(n); m && m->position() == k.at) item = m;
        ASSERT_NE(item, nullptr) << "no menu item at " << k.at.x << ", " << k.at.y;
        if (k.frame == std::string("heroicon10.png")) {
            EXPECT_EQ(shown(item), "heroicon" + std::to_string(player().ownedHeroes.front()->id) + ".png");
        } else {
            EXPECT_EQ(shown(item), k.frame);
        }
        tap(k.at.x, k.at.y);
        if (k.model == 0) {
            eng::Node* popup = c->childByTag(k.popupTag);
            ASSERT_NE(popup, nullptr);
            EXPECT_FALSE(c->enabled);
            wait(0.5);
            if (auto* exchange = dynamic_cast<OpenSilver*>(popup)) exchange->menuCloseCallback(nullptr);
            if (auto* worlds = dynamic_cast<OpenWorld*>(popup)) worlds->menuCloseCallback(nullptr);
            wait(0.5);
            EXPECT_EQ(c->childByTag(k.popupTag), nullptr);
            EXPECT_TRUE(c->enabled);
            continue;
        }
        ASSERT_EQ(control->currentModel, k.model);
        ASSERT_NE(screen(k.model), nullptr);
        EXPECT_EQ(screen(models::kCity), nullptr);
        wait(1);  // its opening has ended
        eng::Stage::get().keyReleased(6);  // Back
        EXPECT_EQ(screen(k.model), nullptr);
        EXPECT_EQ(control->currentModel, models::kCity);
        EXPECT_NE(city(), nullptr);
    }

    // Sound off and on again; the close item leaves for the save slots.
    ASSERT_NE(reopen(), nullptr);
    tap(700, 440);
    EXPECT_FALSE(player().soundOn);
    tap(700, 440);
    EXPECT_TRUE(player().soundOn);
    tap(760, 440);
    EXPECT_EQ(control->currentModel, models::kCreateChar);
    EXPECT_EQ(screen(models::kCity), nullptr);
}

TEST_F(CityScreenTest, PopupsOpenOverTheDisabledCityAndTheirAnswersAreTaken) {
    startCity();
    closeNamePopup();
    citymain* c = city();
    DataObject& data = *player().currentData;

    // The gold exchange: the counters are rewritten and the gain announced.
    c->menuSilverCallback(nullptr);
    ASSERT_NE(c->childByTag(citymain::kExchangeTag), nullptr);
    EXPECT_FALSE(c->enabled);
    EXPECT_FALSE(c->mainMenu()->enabled());
    data.gold = 4321;
    c->actionDelegate(333, 1000);
    EXPECT_EQ(c->childByTag(citymain::kExchangeTag), nullptr);
    EXPECT_FALSE(c->enabled) << "the message dialog stands over it";
    EXPECT_EQ(dynamic_cast<eng::Label*>(c->childByTag(citymain::kGoldTag))->text(), "4321");
    EXPECT_NE(control->childByTag(100), nullptr) << "the message dialog";
    control->closeDialog();
    EXPECT_TRUE(c->enabled);

    // The world list: closed gives the city back; a world leaves for it.
    c->menuAtkMapCallback(nullptr);
    ASSERT_NE(c->childByTag(citymain::kWorldsTag), nullptr);
    EXPECT_EQ(c->childByTag(citymain::kWorldsTag)->localZ(), 1000);
    c->actionDelegate(222, -1);
    EXPECT_EQ(c->childByTag(citymain::kWorldsTag), nullptr);
    EXPECT_TRUE(c->enabled);
    c->menuAtkMapCallback(nullptr);
    c->actionDelegate(222, 0);
    EXPECT_TRUE(c->enabled) << "world 0 re-enables the city";
    EXPECT_TRUE(writable(SaveFiles::worldFile(1)));
    c->menuAtkMapCallback(nullptr);
    c->actionDelegate(222, 2);
    EXPECT_EQ(control->currentModel, models::kWorldBattle);
    EXPECT_EQ(screen(models::kCity), nullptr);

    // The top-up shortcut of a popup.
    c = reopen();
    c->menuSilverCallback(nullptr);
    c->actionDelegate(200, 1);
    EXPECT_EQ(control->currentModel, models::kTopUp);
}

// Back closes the popup standing over the city, the city stays and answers
// Back again once the popup has gone.
TEST_F(CityScreenTest, BackClosesTheGoldExchangeAndTheWorldListButNotTheCity) {
    startCity();
    closeNamePopup();
    citymain* c = city();
    struct Case {
        const char* what;
        void (citymain::*open)(eng::Node*);
        int tag;
    } cases[] = {{"gold exchange", &citymain::menuSilverCallback, citymain::kExchangeTag},
                 {"world list", &citymain::menuAtkMapCallback, citymain::kWorldsTag}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        (c->*k.open)(nullptr);
        wait(0.5);  // the exchange has sprung open
        ASSERT_NE(c->childByTag(k.tag), nullptr);
        ASSERT_FALSE(c->enabled);
        eng::Stage::get().keyReleased(6);
        wait(0.5);  // the exchange sinks before it answers
        EXPECT_EQ(c->childByTag(k.tag), nullptr);
        EXPECT_TRUE(c->enabled);
        EXPECT_EQ(control->currentModel, models::kCity) << "the city did not take that Back for its own";
        ASSERT_EQ(screen(models::kCity), c);
    }
    eng::Stage::get().keyReleased(6);
    EXPECT_EQ(control->currentModel, models::kCreateChar) << "with no popup, Back leaves the city for the save slots";
}

TEST_F(CityScreenTest, SoundButtonTurnsSoundOffAndOnAndStoresIt) {
    startCity();
    closeNamePopup();
    citymain* c = city();
    ASSERT_TRUE(player().soundOn);
    EXPECT_EQ(shown(c->soundItem), "sound1.png");
    c->menuSoundCallback(nullptr);
    EXPECT_FALSE(player().soundOn);
    EXPECT_EQ(shown(c->soundItem), "sound0.png");
    EXPECT_FALSE(audio().musicPlaying);
    EXPECT_TRUE(c->enabled) << "the city stays enabled";
    c->menuSoundCallback(nullptr);
    EXPECT_TRUE(player().soundOn);
    EXPECT_TRUE(audio().musicPlaying);
    EXPECT_EQ(audio().music, "sound/bg.mp3");
    EXPECT_EQ(shown(c->soundItem), "sound1.png");
    EXPECT_TRUE(eng::Stage::get().settings().getBool(SaveFiles::kSoundKey));
}

}  // namespace

namespace {
// The world's name comes in a banner on entering the city: never over the
// player's character or its name; it stands three seconds between its fades
// and is gone after them.
TEST_F(CityScreenTest, TheHomeTownBannerLeavesTheCharacterInSight) {
    startCity();
    closeNamePopup();
    eng::Node* banner = city()->find([](eng::Node* n) {
        auto* s = dynamic_cast<eng::Sprite*>(n);
        return s && s->frameName() == "mvgoworld.png";
    });
    ASSERT_NE(banner, nullptr);
    eng::Rect character = hero()->worldBoundingBox();
    hero()->find([&](eng::Node* n) {
        if (n->visibleInTree() && (dynamic_cast<eng::Label*>(n) || dynamic_cast<eng::Armature*>(n))) {
            const eng::Rect b = n->worldBoundingBox();
            const float x0 = std::min(character.minX(), b.minX()), y0 = std::min(character.minY(), b.minY());
            character = {x0, y0, std::max(character.maxX(), b.maxX()) - x0, std::max(character.maxY(), b.maxY()) - y0};
        }
        return false;
    });
    EXPECT_FALSE(banner->worldBoundingBox().intersects(character));
    wait(2.0);  // 3.1 s after the build: past the fade in, within the three seconds
    EXPECT_EQ(banner->opacity(), 255);
    wait(1.2);  // 4.3 s: faded out and removed
    EXPECT_EQ(city()->find([](eng::Node* n) {
        auto* s = dynamic_cast<eng::Sprite*>(n);
        return s && s->frameName() == "mvgoworld.png";
    }), nullptr);
}
}  // namespace

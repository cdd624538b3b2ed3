#pragma once
#include <gtest/gtest.h>

#include <string>

#include "battle/scene/play.h"
#include "engine/FrameAtlas.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "frame/FrameFixture.h"

// A campaign battle entered without the city: the controller holds a player
// with a small catalogue, one character with an active VIP card, the main
// hero, two guard-post heroes (one fed, one hungry) and nine prepared foes,
// three per wave, in enemyTeam. `openBattle` adds model 30 as the pre-battle
// team screen's last curtain step does.
class BattleTest : public FrameTest {
protected:
    static constexpr int kOrdinaryHeroes = 9;
    static constexpr uint32_t kNow = 1700000000u;
    static constexpr int kCardItid = 7001;
    static constexpr int kCardId = 53;  // VIP level 3
    static constexpr int kMainHeroId = 10;  // the first avatar entry

    void SetUp() override {
        FrameTest::SetUp();
        eng::Stage& stage = eng::Stage::get();
        stage.files().setAssetRoots({ZENDRA_ASSETS});
        for (const char* sheet : {"component/main.plist", "component/component.plist", "component/form.plist",
                                  "component/form2.plist", "player/barass.plist", "player/heroass.plist",
                                  "player/itemass.plist", "player/typeass.plist", "player/hpass.plist",
                                  "player/rankass.plist", "map/mapattack.plist", "map/mapobject.plist"})
            ASSERT_TRUE(stage.frames().addSheet(sheet)) << sheet;
        auto clock = std::make_unique<eng::FakeClock>(kNow);
        fakeClock = clock.get();
        stage.setClock(std::move(clock));
        fill();
    }

    void fill() {
        PlayerClass& p = player();
        p.language = 1;
        p.soundOn = true;
        for (int i = 0; i < 200; ++i) p.texts.push_back("t" + std::to_string(i));
        for (int i = 0; i < 20; ++i) p.opponentNames.push_back("rival" + std::to_string(i));
        // Nine ordinary heroes, then three character avatars.
        for (int id = 1; id <= kOrdinaryHeroes + 3; ++id) {
            eng::Ptr<HeroObjectOpen> e = HeroObjectOpen::create();
            e->id = id;
            e->name = "hero" + std::to_string(id);
            e->aname = "hero" + std::to_string(id);
            e->type = id % 5 + 1;
            e->star = 1;
            e->upc1 = 10;
            e->upc3 = 100;
            e->km1 = 20 + id;
            e->km2 = 40 + id;
            e->km3 = 60 + id;
            p.heroCatalogue.push(e.get());
        }
        // The drop families 1.., 16.., 21.., 26.., 31.. (single pieces) and
        // 41.. (stackable), the VIP card 53.
        for (int id = 1; id <= 60; ++id) {
            eng::Ptr<ItemObjectOpen> e = ItemObjectOpen::create();
            e->id = id;
            e->name = "item" + std::to_string(id);
            e->type = id >= 41 ? 8 : 1;
            e->star = 1;
            p.itemCatalogue.push(e.get());
        }
        for (int id = 1; id <= 70; ++id) {
            eng::Ptr<SkillObject> s = SkillObject::create();
            s->id = id;
            s->type = 1;
            s->upc1 = 7;
            p.skillCatalogue.push(s.get());
        }

        eng::Ptr<DataObject> c = DataObject::create();
        c->id = 1;
        c->name = "Hana";
        c->gold = 100;
        c->vip = kCardItid;
        c->vip1 = kCardId - 50;
        p.characters.push(c.get());
        p.currentData = c.get();

        mainHero = ownHero(kMainHeroId, 0, 0, 0);
        mainHero->lv = 3;
        mainHero->upc1 = 40;
        mainHero->upc2 = 20;
        mainHero->upc3 = 500;
        fedHero = ownHero(2, 1, kNow + 60, kNow + 60);
        hungryHero = ownHero(3, 2, kNow - 1, kNow + 60);

        eng::Ptr<ItemObject> card = ItemObject::create();
        card->id = kCardId;
        card->itid = kCardItid;
        card->upc1 = 5;
        card->upc3 = 50;
        p.ownedItems.push(card.get());

        p.battleMapIndex = 1;
        p.battleMode = 0;
        p.battleGold = 25;  // left over from an earlier battle
        fillTeam();
    }

    // Nine foes, three per wave, the last one the boss.
    void fillTeam() {
        PlayerClass& p = player();
        p.enemyTeam.clear();
        for (int wave = 1; wave <= 3; ++wave)
            for (int i = 0; i < 3; ++i) {
                eng::Ptr<MonterObject> foe = MonterObject::create();
                foe->typeId = 1 + (wave * 3 + i) % kOrdinaryHeroes;
                foe->lv = 2;
                foe->wait = wave;
                foe->marked = wave == 3 && i == 2;
                foe->upc1 = 8;
                foe->upc3 = 60;
                foe->upc6 = 100;
                p.enemyTeam.push(foe.get());
            }
    }

    HeroObject* ownHero(int id, int status, uint32_t rice, uint32_t water) {
        eng::Ptr<HeroObject> h = HeroObject::create();
        h->id = id;
        h->hoid = 500 + player().ownedHeroes.count();
        h->lv = 2;
        h->status = status;
        h->timerice = rice;
        h->timewater = water;
        h->upc1 = 30;
        h->upc3 = 200;
        player().ownedHeroes.push(h.get());
        return h.get();
    }

    // The battle as the team screen's curtain adds it; nothing has run yet.
    play* openBattle() {
        control->addModel(models::kBattle, 0);
        saves.clear();
        return battle();
    }
    play* battle() const { return dynamic_cast<play*>(control->childByTag(models::kBattle)); }
    // Past the opening fade and the first wave's entry: the fight runs.
    play* runningBattle() {
        play* b = openBattle();
        wait(BattleScene::kMaskSeconds + play::kWaveStepDelay + play::kWaveResumeDelay + 0.05);
        return b;
    }

    static void wait(double s) { eng::Stage::get().advanceTime(s); }
    static std::string labelText(eng::Node* parent, int tag) {
        auto* l = dynamic_cast<eng::Label*>(parent ? parent->childByTag(tag) : nullptr);
        return l ? l->text() : std::string("<none>");
    }

    eng::FakeClock* fakeClock = nullptr;
    HeroObject* mainHero = nullptr;
    HeroObject* fedHero = nullptr;
    HeroObject* hungryHero = nullptr;
};

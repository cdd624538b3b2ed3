#pragma once
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <string>

#include "battle/BattleFixture.h"
#include "battle/world/MapClassWorld.h"
#include "battle/world/OpenWorld.h"
#include "battle/world/mapworld.h"
#include "frame/records/GameClass.h"
#include "frame/records/WorldObject.h"

// A world battle opened as the city opens it: the battle fixture's player
// at level 12 with three characters, four worlds (home and worlds of entry level 1, 5 and
// 10, their day and night changes far ahead) and no ranking; the city is a
// probe screen under model 3.
class WorldTest : public BattleTest {
protected:

    void SetUp() override {
        BattleTest::SetUp();
        ASSERT_TRUE(eng::Stage::get().frames().addSheet("map/mapworld.plist"));
        probeAt(models::kCity);
        PlayerClass& p = player();
        // The slot keeps the level its main hero had when it was last saved.
        p.currentData->lv = mainHero->lv = 12;
        p.currentData->role = "role_046";
        for (int id = 2; id <= 3; ++id) {
            eng::Ptr<DataObject> c = DataObject::create();
            c->id = id;
            c->name = "Char" + std::to_string(id);
            c->role = id == 2 ? "role_062" : "role_049";
            p.characters.push(c.get());
        }
        const int levels[] = {1, 1, 5, 10};
        for (int id = 0; id < 4; ++id) {
            eng::Ptr<WorldObject> w = WorldObject::create();
            w->id = id;
            w->name = "World" + std::to_string(id);
            w->lvr = levels[id];
            w->type = 1 + id % 2;
            w->timetype = kNow + 100000;
            w->__x = 150 + 150 * id;
            w->__y = 240;
            p.worlds.push(w.get());
        }
        mainHero->exp = 1000;
    }

    // The scene as addModel(models::kWorldBattle, id) builds it; nothing has run yet.
    mapworld* openWorld(int id) {
        control->addModel(mapworld::kModel, id);
        saves.clear();
        return scene15();
    }
    mapworld* scene15() const { return dynamic_cast<mapworld*>(control->childByTag(mapworld::kModel)); }
    // Past the opening fade: the rivals stand, the steps run.
    mapworld* runningWorld(int id) {
        mapworld* w = openWorld(id);
        wait(BattleScene::kMaskSeconds + 0.02);
        return w;
    }
    int tag15Count() const {
        int n = 0;
        for (const auto& c : control->children())
            if (c->tag() == mapworld::kModel) ++n;
        return n;
    }

    static void put(MonterObject* unit, eng::Vec2 at) {
        unit->setPosition(at);
        if (unit->body) {
            unit->body->SetTransform(b2Vec2(at.x / 32, at.y / 32), 0);
            unit->body->SetLinearVelocity(b2Vec2(0, 0));
        }
    }
    // Units that neither fall nor fire for a while: far apart, full of hit points.
    static void harden(MonterObject* unit, int i) {
        unit->upc3 = unit->hp = 100000000;
        unit->lifetime = 1000000;
        put(unit, {-5000.f - 400.f * float(i), -5000});
    }
};

/*
 * Builds a small city field for tests without the city screen around it: a map generated as text,
 * three characters with stub armatures, and a MapClass wired to a recording delegate. A test makes
 * its map with cityMap(), stores it with writeMap() and then calls build() with the same asset
 * name. Rank entries and opponent names live in the shared `player`, which the field reads through
 * the pointer it is given. TearDown() takes the field down before the data it points to.
 */
#pragma once
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bases/city/MapClass.h"
#include "engine/Armature.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "frame/WidgetFixture.h"
#include "frame/records/PlayerClass.h"
#include "platform/PlatformTestSupport.h"

// A square city of `tiles` x `tiles` tiles of 50 pixels, its hidden layers
// given as (tx, ty, gid) cells.
struct CityCell { int tx, ty, gid; };
inline std::string cityMap(int tiles, const std::vector<CityCell>& main, const std::vector<CityCell>& objects) {
    auto layer = [&](int id, const char* name, const std::vector<CityCell>& cells) {
        std::vector<int> g(static_cast<size_t>(tiles * tiles), 0);
        // Cells are stored row by row: with 20 tiles a side, (3, 2) is index 2 * 20 + 3 = 43.
        // There is no range check, so tx and ty must stay within 0 to tiles - 1; a tx of 20 would
        // land at the start of the next row. If a cell is given twice, the later gid stays.
        for (const CityCell& c : cells) g[static_cast<size_t>(c.ty * tiles + c.tx)] = c.gid;
        std::string csv;
        // The comma goes before each number but the first, as a trailing one would add an empty
        // cell: 2 x 2 tiles with gid 7 at (1, 0) give "0,7,0,0".
        for (size_t i = 0; i < g.size(); ++i) csv += (i ? "," : "") + std::to_string(g[i]);
        return " <layer id=\"" + std::to_string(id) + "\" name=\"" + name + "\" width=\"" + std::to_string(tiles) +
               "\" height=\"" + std::to_string(tiles) + "\" visible=\"0\"><data encoding=\"csv\">" + csv +
               "</data></layer>\n";
    };
    const std::string n = std::to_string(tiles);
    return "<?xml version=\"1.0\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"" +
           n + "\" height=\"" + n + "\" tilewidth=\"50\" tileheight=\"50\">\n" + layer(1, "Main", main) +
           layer(2, "Object", objects) + "</map>\n";
}

// Three characters (classes 1..3 with their armatures), opponent names and
// a scripted random source, on a running scene with a screen (`root`).
class CityFieldTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        eng::Stage& stage = eng::Stage::get();
        auto scripted = std::make_unique<eng::ScriptedRandom>(5);
        random = scripted.get();
        stage.setRandom(std::move(scripted));
        platformtest::useAssetDir(dir.path());
        // An output stream does not create directories, so writeMap("map/...") would write nothing
        // without this one.
        std::filesystem::create_directories(dir.file("map"));
        // Each stub has the same three movements; originX 20 is the middle of the width of 40.
        // Breath and walk loop, while attack1 ends after half a second.
        for (const char* role : {"role_a", "role_b", "role_c", "ui_dachenggong"})
            ASSERT_TRUE(eng::armatures().addFromMemory(
                std::string(role) + ".xml",
                std::string("<armature name=\"") + role + "\" width=\"40\" height=\"60\" originX=\"20\" originY=\"0\">"
                "<movement name=\"breath\" duration=\"1\" loop=\"1\"/><movement name=\"walk\" duration=\"1\" loop=\"1\"/>"
                "<movement name=\"attack1\" duration=\"0.5\" loop=\"0\"/></armature>"));
        const char* roles[] = {"role_a", "role_b", "role_c"};
        // Classes count from 1 and the array from 0, so class 1 gets role_a and class 3 gets
        // role_c. The first one becomes the current character.
        for (int c = 1; c <= 3; ++c) {
            eng::Ptr<DataObject> d = DataObject::create();
            d->id = c;
            d->setRole(roles[c - 1]);
            player.characters.push(d.get());
        }
        player.currentData = player.characters.front();
        player.opponentNames = {"Ann", "Bao", "Cal", "Dan", "Eve"};
    }
    void TearDown() override {
        // The field holds pointers to `player` and `owner` and was built on `root`, so it goes
        // first. Left to the member's destructor, it would outlive the lists cleared below and the
        // base's TearDown().
        field.reset();
        player.characters.clear();
        player.rankEntries.clear();
        player.currentData = nullptr;
        WidgetTest::TearDown();
    }

    // The temporary stream closes at the end of the statement, so the file is complete when
    // build() reads it. A failed write is not reported here.
    void writeMap(const std::string& asset, const std::string& tmx) { std::ofstream(dir.file(asset)) << tmx; }

    // The field as the city builds it, on a map file.
    MapClass& build(const std::string& asset) {
        // A second call replaces the earlier field, and references returned before are then
        // dangling. The delegate and the player are set before addOpen() and addObject() run.
        field = std::make_unique<MapClass>();
        field->iniMap(root.get(), "mapbg0.png", asset, false);
        field->setDelegate(&owner);
        field->setPlayer(&player);
        field->physicWorld(false);
        field->addOpen();
        field->addObject();
        return *field;
    }

    // Entries keep the order of the calls, and a repeated id is not rejected.
    RankObject* rank(int id, int type, int lv) {
        eng::Ptr<RankObject> r = RankObject::create();
        r->id = id;
        r->type = type;
        r->lv = lv;
        player.rankEntries.push(r.get());
        return r.get();
    }

    platformtest::TempDir dir;
    PlayerClass player;
    AnswerRecorder owner;
    // Owned by the stage; this pointer only lets a test reach the source.
    eng::ScriptedRandom* random = nullptr;
    std::unique_ptr<MapClass> field;
};

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/field/MapClassPlay.h"
#include "engine/Stage.h"
#include "engine/TileMap.h"
#include "frame/records/PlayerClass.h"

namespace {

struct Cell {
    int tx, ty;
};

// The gids of a layer with their cells.
std::map<uint32_t, std::vector<Cell>> cellsOf(const eng::TileLayer& layer) {
    std::map<uint32_t, std::vector<Cell>> out;
    for (int ty = 0; ty < layer.height; ++ty)
        for (int tx = 0; tx < layer.width; ++tx)
            if (uint32_t gid = layer.gidAt(tx, ty)) out[gid].push_back({tx, ty});
    return out;
}

class BattleMapsTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Stage::get().reset({800, 480});
        eng::Stage::get().files().setAssetRoots({ZENDRA_ASSETS});
    }
    void TearDown() override { eng::Stage::get().shutdown(); }
};

// Every battle map loads, and holds what the field needs: posts 1..15 once
// each (team heroes stand on post = status), 6 to 9 foe places away from the
// posts on an "Unmain" at least as large as "Main", decor, 50 px tiles, and a
// size that covers the screen.
TEST_F(BattleMapsTest, EveryShippedBattleMapHoldsItsPostsPlacesAndDecor) {
    for (int n = 1; n <= 5; ++n) {
        const std::string file = "map/mapplaybg_" + std::to_string(n) + ".tmx";
        SCOPED_TRACE(file);
        eng::logger().clear();
        eng::Ptr<eng::TileMap> map = eng::TileMap::create(file);
        ASSERT_TRUE(map->loaded());
        EXPECT_TRUE(eng::logger().lines().empty()) << eng::logger().lines().front();
        const eng::TileMapData& d = map->data();
        EXPECT_EQ(d.tileWidth, 50);
        EXPECT_EQ(d.tileHeight, 50);
        EXPECT_GE(map->contentSize().w, 800);
        EXPECT_GE(map->contentSize().h, 480);

        const eng::TileLayer* main = map->layerNamed("Main");
        const eng::TileLayer* unmain = map->layerNamed("Unmain");
        const eng::TileLayer* object = map->layerNamed("Object");
        ASSERT_TRUE(main && unmain && object);
        EXPECT_GE(unmain->width, main->width);
        EXPECT_GE(unmain->height, main->height);
        EXPECT_FALSE(main->visible || unmain->visible || object->visible);  // the game draws them itself

        const auto posts = cellsOf(*main);
        for (uint32_t id = 1; id <= 15; ++id) {
            auto it = posts.find(id);
            EXPECT_TRUE(it != posts.end() && it->second.size() == 1) << "post " << id << " must appear once";
        }
        EXPECT_EQ(posts.size(), 15u) << "only posts 1..15";

        int places = 0;
        for (const auto& [gid, cells] : cellsOf(*unmain)) {
            for (const Cell& c : cells) {
                ++places;
                for (const auto& [id, at] : posts)
                    EXPECT_GT(std::abs(at[0].tx - c.tx) + std::abs(at[0].ty - c.ty), 3)
                        << "foe place " << c.tx << "," << c.ty << " next to post " << id;
            }
        }
        EXPECT_GE(places, 6);
        EXPECT_LE(places, 9);
        EXPECT_FALSE(cellsOf(*object).empty());
    }
}

// The field built on each shipped map finds every post by id.
TEST_F(BattleMapsTest, TheFieldFindsEveryPostOnEveryMap) {
    PlayerClass player;
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        eng::Ptr<eng::Node> scene = eng::Node::create();
        MapClassPlay field;
        field.iniMap(scene.get(), "mapbg0.png", "map/mapplaybg_" + std::to_string(n) + ".tmx", false);
        field.setPlayer(&player);
        field.physicWorld(true);
        field.addObject();
        field.addOpen();
        EXPECT_EQ(field.places.size(), 15u);
        for (int id = 1; id <= 15; ++id) EXPECT_NE(field.getPlaceById(id), nullptr) << "post " << id;
        EXPECT_GE(field.foePlaces.size(), 6u);
    }
}

}  // namespace

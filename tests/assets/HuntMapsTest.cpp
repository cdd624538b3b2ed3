#include <gtest/gtest.h>

#include <string>

#include <pugixml.hpp>

#include "engine/Stage.h"
#include "engine/TileMap.h"

namespace {

class HuntMapsTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Stage::get().reset({800, 480});
        eng::Stage::get().files().setAssetRoots({ZENDRA_ASSETS});
    }
    void TearDown() override { eng::Stage::get().shutdown(); }
    static int tiles(const eng::TileLayer* layer) {
        int n = 0;
        for (int ty = 0; layer && ty < layer->height; ++ty)
            for (int tx = 0; tx < layer->width; ++tx) n += layer->present(tx, ty) ? 1 : 0;
        return n;
    }
};

// One hunting map per level row, all of one size (the screen keeps the first
// map's camera limits), each with its three layers and some attack points;
// the dragon home is large enough for the places dragons and food are put.
TEST_F(HuntMapsTest, EveryLevelHasItsMapAndAllShareOneSize) {
    pugi::xml_document levels;
    ASSERT_TRUE(levels.load_file((std::string(ZENDRA_ASSETS) + "/zendralv.xml").c_str()));
    int rows = 0;
    eng::Size size;
    for (pugi::xml_node row : levels.first_child().children("a")) {
        const std::string file = "map/mapplay" + std::to_string(rows) + ".tmx";
        SCOPED_TRACE(file);
        eng::Ptr<eng::TileMap> map = eng::TileMap::create(file);
        ASSERT_GT(map->contentSize().w, 0);
        if (rows == 0) size = map->contentSize();
        EXPECT_EQ(map->contentSize(), size);
        EXPECT_LE(map->contentSize().h, 300) << "the holder stands at y 330 above the bottom strip";
        for (const char* layer : {"City", "Object", "Object2"}) EXPECT_NE(map->layerNamed(layer), nullptr) << layer;
        EXPECT_GE(tiles(map->layerNamed("City")), 1);
        EXPECT_GE(row.attribute("mid").as_int(), 1);
        ++rows;
    }
    EXPECT_GT(rows, 0);

    eng::Ptr<eng::TileMap> home = eng::TileMap::create("map/maphome0.tmx");
    EXPECT_GE(home->contentSize().w, 400);
    EXPECT_GE(home->contentSize().h, 300);
    EXPECT_NE(home->layerNamed("Object"), nullptr);
}

}  // namespace

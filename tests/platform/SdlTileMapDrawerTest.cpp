#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/Stage.h"
#include "engine/TileMap.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlWindow.h"
#include "platform/PlatformTestSupport.h"

using namespace eng;

namespace {
constexpr int kW = 200, kH = 120;

bool near(Rgb a, Rgb b) { return std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3; }
std::string str(Rgb c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// The visible layers of a map are cut from their tileset's page and laid on
// the grid from the map's lower-left corner, row 0 at the top, mirrored by
// the flip flags; hidden layers, empty cells and tiles of a tileset without a
// page stay undrawn.
TEST(SdlTileMapDrawer, DrawsVisibleLayersFromTheirPageOnTheGrid) {
    platformtest::useDummyDrivers();
    Stage::get().reset({kW, kH});
    platformtest::TempDir dir;
    platformtest::useAssetDir(dir.path());
    std::string error;
    auto window = SdlWindow::open({kW, kH, "test", true}, error);
    ASSERT_TRUE(window) << error;
    auto renderer = std::make_unique<SdlRenderer>(*window);

    // A 20 x 20 page of four 10 px tiles: red, green / blue, white-left-yellow-right.
    const Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255}, yellow{255, 255, 0};
    Image page;
    page.width = page.height = 20;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const Rgb c = y < 10 ? (x < 10 ? red : green) : (x < 10 ? blue : (x < 15 ? white : yellow));
            page.rgba.insert(page.rgba.end(), {c.r, c.g, c.b, 255});
        }
    ASSERT_TRUE(savePng(page, dir.file("tiles.png")));

    const std::string flipped = std::to_string(4u | kTileFlipHorizontal);
    const std::string tmx = R"(<map orientation="orthogonal" width="3" height="2" tilewidth="10" tileheight="10">
 <tileset firstgid="1" name="t" tilewidth="10" tileheight="10" tilecount="4" columns="2">
  <image source="tiles.png" width="20" height="20"/>
 </tileset>
 <tileset firstgid="5" source="other.tsx"/>
 <layer name="Ground" width="3" height="2"><data encoding="csv">1,2,0,3,4,)" + flipped + R"(</data></layer>
 <layer name="Hidden" width="3" height="2" visible="0"><data encoding="csv">0,0,1,0,0,0</data></layer>
 <layer name="Over" width="3" height="2"><data encoding="csv">0,0,5,0,0,0</data></layer>
</map>)";
    Ptr<TileMap> map = TileMap::fromMemory("map.tmx", tmx);
    ASSERT_TRUE(map->loaded());
    Ptr<Scene> scene = Scene::create();
    Stage::get().run(scene);
    map->setPosition(50, 30);
    scene->addChild(map);

    const Image shot = renderer->readPixels();
    ASSERT_FALSE(shot.empty());
    auto px = [&](float x, float y) { return shot.at(static_cast<int>(x), kH - 1 - static_cast<int>(y)); };
    const Rgb black{0, 0, 0};
    struct Probe {
        float x, y;
        Rgb want;
        const char* what;
    } probes[] = {
        {55, 45, red, "top row, gid 1"},
        {65, 45, green, "top row, gid 2"},
        {75, 45, black, "empty cell; the hidden layer's tile and the external tileset's are not drawn"},
        {55, 35, blue, "bottom row, gid 3"},
        {62, 35, white, "gid 4, left half"},
        {68, 35, yellow, "gid 4, right half"},
        {72, 35, yellow, "gid 4 mirrored: its right half on the left"},
        {78, 35, white, "gid 4 mirrored, left half on the right"},
        {45, 35, black, "left of the map"},
        {55, 25, black, "under the map"},
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(near(px(p.x, p.y), p.want)) << p.what << ": " << str(px(p.x, p.y));

    renderer.reset();
    window.reset();
    Stage::get().shutdown();
}

}  // namespace

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Stage.h"
#include "engine/TileMap.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlWindow.h"
#include "platform/SdlRendererFixture.h"

using namespace eng;

namespace {
using namespace platformtest::renderer;

// The renderer tests' window and renderer; each test runs a scene of its own.
class SdlTileMapDrawer : public SdlRendererTest {};

// The visible layers of a map are cut from their tileset's page and laid on
// the grid from the map's lower-left corner, row 0 at the top, mirrored by
// the flip flags; hidden layers, empty cells and tiles of a tileset without a
// page stay undrawn.
TEST_F(SdlTileMapDrawer, DrawsVisibleLayersFromTheirPageOnTheGrid) {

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
}

// A map far larger than the window: only the tiles that reach into it are
// drawn, at their places, wherever the map has been scrolled to; a tile
// taller than the grid still shows over the view's lower edge from a cell
// below it.
TEST_F(SdlTileMapDrawer, DrawsOnlyTheTilesThatReachIntoTheView) {
    // Tile 1 a 10 px red square, tile 2 a 10 x 50 green column (its own tileset).
    Image red, tall;
    red.width = red.height = 10;
    for (int i = 0; i < 100; ++i) red.rgba.insert(red.rgba.end(), {255, 0, 0, 255});
    tall.width = 10;
    tall.height = 50;
    for (int i = 0; i < 500; ++i) tall.rgba.insert(tall.rgba.end(), {0, 255, 0, 255});
    ASSERT_TRUE(savePng(red, dir.file("red.png")));
    ASSERT_TRUE(savePng(tall, dir.file("tall.png")));
    constexpr int kSide = 200;  // cells a side: 2000 x 2000 px
    std::string cells;
    for (int ty = 0; ty < kSide; ++ty)
        for (int tx = 0; tx < kSide; ++tx) {
            // One tall tile in column 5, row 103: from the bottom, cell row 96.
            cells += (tx == 5 && ty == 103) ? "2" : (tx + ty) % 2 ? "1" : "0";
            cells += (tx == kSide - 1 && ty == kSide - 1) ? "" : ",";
        }
    const std::string side = std::to_string(kSide);
    const std::string tmx = R"(<map orientation="orthogonal" width=")" + side + R"(" height=")" + side +
                            R"(" tilewidth="10" tileheight="10">
 <tileset firstgid="1" name="r" tilewidth="10" tileheight="10" tilecount="1" columns="1">
  <image source="red.png" width="10" height="10"/></tileset>
 <tileset firstgid="2" name="t" tilewidth="10" tileheight="50" tilecount="1" columns="1">
  <image source="tall.png" width="10" height="50"/></tileset>
 <layer name="Ground" width=")" + side + R"(" height=")" + side + R"("><data encoding="csv">)" + cells +
                            R"(</data></layer>
</map>)";
    setOption(*renderer, &SdlRenderer::Options::keepsPictures, false);  // the tiles painted every frame, each counted
    Ptr<TileMap> map = TileMap::fromMemory("big.tmx", tmx);
    ASSERT_TRUE(map->loaded());
    Ptr<Scene> scene = Scene::create();
    Stage::get().run(scene);
    scene->addChild(map);
    const Rgb black{0, 0, 0}, redC{255, 0, 0}, green{0, 255, 0};
    struct Case {
        Vec2 mapAt;  // the map's lower-left corner in the window
        Vec2 probe;
        Rgb want;
        const char* what;
    } cases[] = {
        {{0, 0}, {5, 5}, redC, "cell (0, 199)"},
        {{0, 0}, {15, 5}, black, "cell (1, 199) is empty"},
        {{-1003, -995}, {2, 5}, redC, "scrolled: the cell cut by the left edge"},
        {{-1003, -995}, {198, 118}, black, "scrolled: the cell at the top right corner"},
        {{-1003, -995}, {12, 5}, black, "scrolled: an empty cell"},
        // Column 5 is at x 50..60; its cell row 96 at y 960..970, two rows under
        // the view, and the tall tile stands on it up to y 1010.
        {{0, -989}, {55, 10}, green, "a tall tile standing below the view reaches into it"},
    };
    for (const Case& c : cases) {
        map->setPosition(c.mapAt);
        const long before = renderer->quadsDrawn();
        const Image shot = renderer->readPixels();
        const Rgb got = shot.at(static_cast<int>(c.probe.x), kH - 1 - static_cast<int>(c.probe.y));
        EXPECT_TRUE(near(got, c.want)) << c.what << ": " << str(got);
        // About half of the 21 x 13 cells in view hold a tile; far fewer than the map's 20,000.
        EXPECT_LT(renderer->quadsDrawn() - before, 300) << c.what;
    }
    renderer.reset();
    window.reset();
}

// How many pixels of two pictures differ; -1 when their sizes do.
long differingPixels(const Image& a, const Image& b) {
    if (a.width != b.width || a.height != b.height) return -1;
    long n = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) n += a.at(x, y) == b.at(x, y) ? 0 : 1;
    return n;
}

// A map's layers listed three frames running are kept as a picture of the
// whole map and copied from then on, wherever whole pixels take the map, where
// that gives the same pixels as painting them over the frame: an opaque
// ground, or tiles that are opaque or clear. A see-through tile straight on
// what lies under the map is painted every frame, and so is a map placed
// between pixels. Moving the map (off a part of the window too, which then
// shows the clear colour), scrolling it, fading it or putting another map in
// its place draws it anew.
TEST_F(SdlTileMapDrawer, KeptLayersShowTheSamePixelsAsPaintedOnes) {
    setOption(*renderer, &SdlRenderer::Options::drawsChangesOnly, false);  // the caches at work: every frame drawn whole
    renderer->setClearColour({90, 60, 30});  // what lies under the map
    // Tile 1 opaque, a gradient; tile 2 a see-through blue (alpha 128) with a clear corner.
    Image page;
    page.width = 20;
    page.height = 10;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            if (x < 10) page.rgba.insert(page.rgba.end(), {static_cast<uint8_t>(40 + x * 20), static_cast<uint8_t>(200 - y * 15), 70, 255});
            else page.rgba.insert(page.rgba.end(), {20, 40, 250, static_cast<uint8_t>(x < 13 && y < 3 ? 0 : 128)});
        }
    ASSERT_TRUE(savePng(page, dir.file("tiles.png")));
    // 24 x 14 cells of 10 px: larger than the 200 x 120 window.
    auto tmx = [](const std::function<int(int, int)>& ground, const std::function<int(int, int)>& over) {
        auto layer = [](const char* name, const std::function<int(int, int)>& gid) {
            std::string cells;
            for (int ty = 0; ty < 14; ++ty)
                for (int tx = 0; tx < 24; ++tx) cells += std::to_string(gid(tx, ty)) + (tx == 23 && ty == 13 ? "" : ",");
            return std::string(R"( <layer name=")") + name + R"(" width="24" height="14"><data encoding="csv">)" +
                   cells + "</data></layer>\n";
        };
        return std::string(R"(<map orientation="orthogonal" width="24" height="14" tilewidth="10" tileheight="10">
 <tileset firstgid="1" name="t" tilewidth="10" tileheight="10" tilecount="2" columns="2">
  <image source="tiles.png" width="20" height="10"/></tileset>
)") + layer("Ground", ground) + layer("Over", over) + "</map>";
    };
    auto ground = [](int, int) { return 1; };
    auto holes = [](int tx, int ty) { return (tx + ty) % 3 ? 1 : 0; };
    auto seeThrough = [](int tx, int ty) { return (tx * ty) % 4 ? 1 : 2; };
    auto scattered = [](int tx, int ty) { return (tx + 2 * ty) % 5 ? 0 : 2; };
    auto none = [](int, int) { return 0; };
    struct Case {
        const char* what;
        std::function<int(int, int)> ground, over;
        bool kept;
    } cases[] = {
        {"an opaque ground under see-through tiles", ground, scattered, true},
        {"a ground with holes, nothing see-through", holes, none, true},
        {"see-through tiles straight on what lies under the map", seeThrough, scattered, false},
    };
    Ptr<Scene> scene = Scene::create();
    Stage::get().run(scene);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ptr<TileMap> map = TileMap::fromMemory("map.tmx", tmx(c.ground, c.over));
        ASSERT_TRUE(map->loaded());
        map->setPosition(-13, -9);
        scene->addChild(map);
        // The plain picture, then the same with keeping on (the third frame copies).
        auto plainAndKept = [&](const char* step, bool keeps) {
            setOption(*renderer, &SdlRenderer::Options::keepsPictures, false);
            const Image plain = renderer->readPixels();
            setOption(*renderer, &SdlRenderer::Options::keepsPictures, true);
            renderer->readPixels();
            renderer->readPixels();
            const long copies = renderer->keptCopies();
            const Image kept = renderer->readPixels();
            EXPECT_EQ(differingPixels(plain, kept), 0) << step;
            EXPECT_EQ(renderer->keptCopies() - copies, keeps ? 1 : 0) << step;
        };
        plainAndKept("at rest", c.kept);
        // A change shows at once, in the very next frame after a kept one.
        auto changed = [&](const char* step, const std::function<void()>& change, bool keeps) {
            change();
            const Image next = renderer->readPixels();
            setOption(*renderer, &SdlRenderer::Options::keepsPictures, false);
            EXPECT_EQ(differingPixels(renderer->readPixels(), next), 0) << step;
            setOption(*renderer, &SdlRenderer::Options::keepsPictures, true);
            plainAndKept(step, keeps);
        };
        changed("moved", [&] { map->setPosition(-7, -4); }, c.kept);
        // Once the map no longer covers the window, what it leaves shows the
        // clear colour again, not the last frame's map.
        changed("moved off the window's lower left", [&] { map->setPosition(60, 40); }, c.kept);
        changed("moved back", [&] { map->setPosition(-7, -4); }, c.kept);
        // Scrolled frame after frame from a place where it is kept: copied in
        // every frame that puts it at whole pixels, painted in the others.
        auto scrolled = [&](const char* step, float dx) {
            const Vec2 from = map->position();
            std::vector<Image> plain;
            setOption(*renderer, &SdlRenderer::Options::keepsPictures, false);
            for (int i = 1; i <= 4; ++i) {
                map->setPosition(from.x + dx * static_cast<float>(i), from.y);
                plain.push_back(renderer->readPixels());
            }
            setOption(*renderer, &SdlRenderer::Options::keepsPictures, true);
            map->setPosition(from.x, from.y);
            for (int i = 0; i < 3; ++i) renderer->readPixels();
            for (int i = 1; i <= 4; ++i) {
                const float x = from.x + dx * static_cast<float>(i);
                map->setPosition(x, from.y);
                const long copies = renderer->keptCopies();
                EXPECT_EQ(differingPixels(plain[static_cast<size_t>(i - 1)], renderer->readPixels()), 0) << step << " " << i;
                EXPECT_EQ(renderer->keptCopies() - copies, c.kept && x == std::floor(x) ? 1 : 0) << step << " " << i;
            }
            map->setPosition(from.x, from.y);
        };
        scrolled("scrolled by whole pixels", -3);
        scrolled("scrolled by half pixels", -0.5f);
        // Faded, every pixel shows something of what lies under it.
        changed("faded", [&] { map->setOpacity(128); }, false);
        Ptr<TileMap> other = TileMap::fromMemory("map.tmx", tmx(holes, none));
        changed("another map in its place", [&] {
            other->setPosition(-7, -4);
            scene->removeChild(map);
            scene->addChild(other);
            map = other;
        }, true);
        scene->removeChild(map);
    }
    renderer.reset();
    window.reset();
}

}  // namespace

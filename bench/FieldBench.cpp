#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <string>

#include "battle/field/MapClassPlay.h"
#include "engine/Stage.h"
#include "engine/TileMap.h"

using namespace eng;

namespace {

// A battle-sized map (32 x 20 tiles) with four CSV layers, as the shipped maps are.
std::string battleSizedMap() {
    std::string out = R"(<map orientation="orthogonal" width="32" height="20" tilewidth="50" tileheight="50">
 <tileset firstgid="1" name="t" tilewidth="50" tileheight="50" tilecount="64" columns="8">
  <image source="battletiles.png" width="400" height="400"/>
 </tileset>)";
    for (const char* name : {"Ground", "Main", "Unmain", "Object"}) {
        out += std::string("<layer name=\"") + name + "\" width=\"32\" height=\"20\"><data encoding=\"csv\">";
        for (int i = 0; i < 640; ++i) {
            const int gid = name[0] == 'G' ? 17 + i % 8 : (i % 41 == 0 ? 1 + i % 15 : 0);
            out += std::to_string(gid) + (i < 639 ? "," : "");
        }
        out += "</data></layer>";
    }
    return out + "</map>";
}

}  // namespace

// Reading a battle map: parse, four layers of 640 cells.
static void BM_TileMapParse(benchmark::State& state) {
    Stage::get().reset();
    const std::string tmx = battleSizedMap();
    for (auto _ : state) {
        TileMapData d;
        benchmark::DoNotOptimize(parseTileMap(tmx.data(), tmx.size(), "map/bench.tmx", d));
    }
    Stage::get().shutdown();
}
BENCHMARK(BM_TileMapParse)->Unit(benchmark::kMicrosecond);

// One frame of a full field: the physics step and the body positions copied
// to 16 walking units, as the battle scene does it.
static void BM_FieldFrame(benchmark::State& state) {
    Stage::get().reset();
    auto scene = Scene::create();
    Stage::get().run(scene);
    {
        MapClassPlay field;
        field.container = Sprite::create();
        field.container->setContentSize({1600, 1000});
        scene->addChild(field.container.get());
        field.physicWorld(true);
        for (int i = 0; i < 16; ++i) {
            MonterObject* u = field.addHero(nullptr, nullptr, nullptr, {100.0f + 80 * i, 200.0f + 30 * (i % 8)});
            field.heroMoveAngle(u, 0.4f * static_cast<float>(i));
        }
        for (auto _ : state) {
            field.physics->Step(1.0f / 60.0f, 10, 10);
            for (MonterObject* u : field.heroUnits) {
                const b2Vec2 p = u->body->GetPosition();
                u->setPosition(p.x * 32, p.y * 32);
                u->setLocalZ(static_cast<int>(1500 - u->position().y));
            }
        }
    }
    Stage::get().shutdown();
}
BENCHMARK(BM_FieldFrame)->Unit(benchmark::kMicrosecond);

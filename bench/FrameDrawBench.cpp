/*
 * Times a game step together with a full redraw for two scenes put together by hand, one like the
 * city and one like a battle. Each benchmark opens a Window, fills a map node and a HUD through
 * its helpers, and then hands over to frames, which holds the timed loop. Building the scene thus
 * stays out of the measurement. If open fails it has already marked the run as skipped, and the
 * benchmark must return at once, since there is no scene to add to.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/Armature.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlWindow.h"
#include "frame/widgets/RuneClass.h"

// One drawn frame in SDL's software renderer on the dummy video driver, on
// the shipped sheets and armatures: a scrolled ground of 50 px tiles with
// decor, walking actors and a HUD (the city), or a battle field with guard
// posts, units with name bars, flying shots and the skill bar.
namespace {

using namespace eng;

// Owns the window, the renderer and the running scene of one benchmark. The helpers below need a
// successful open first; until then scene and renderer are null.
struct Window {
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<SdlRenderer> renderer;
    Ptr<Scene> scene;
    bool open(benchmark::State& state) {
        // The final 0 keeps a driver already set in the environment, so dummy is just the default.
        // SDL reads the variable when video starts, hence before the window opens.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        Stage& stage = Stage::get();
        stage.reset({800, 480});
        // The files come before the sheets and armatures, whose paths are relative to the asset
        // directory.
        stage.setFiles(std::make_unique<Files>(std::vector<std::string>{ZENDRA_ASSET_DIR}, "/tmp/"));
        for (const char* sheet : {"component/main.plist", "component/component.plist", "component/form.plist",
                                  "player/hpass.plist", "player/barass.plist", "player/skillass.plist",
                                  "player/npcass.plist", "map/mapobject.plist", "map/mapattack.plist",
                                  "map/mapworld.plist"})
            stage.frames().addSheet(sheet);
        for (const char* a : {"1002_dragon_mercurium_b_3", "1020_dragon_fire_a_3", "1055_dragon_coral_a_3"})
            armatures().addFiles(std::string("spine/skel/") + a + ".png", std::string("spine/skel/") + a + ".plist",
                                 std::string("spine/skel/") + a + ".xml");
        // The picture and plist names carry an extra 0 after the role, the ExportJson does not:
        // role_046 loads role_0460.png, role_0460.plist and role_046.ExportJson from its own
        // directory.
        for (const char* a : {"role_046", "role_049", "role_062"}) {
            const std::string f = std::string("spine/skelplayer/") + a + "/" + a;
            armatures().addFiles(f + "0.png", f + "0.plist", f + ".ExportJson");
        }
        armatures().addFiles("spine/skill/11/NZ1.png", "spine/skill/11/NZ1.plist", "spine/skill/11/NZ1.xml");
        std::string error;
        // The last option asks for the software renderer.
        window = SdlWindow::open({800, 480, "bench", true}, error);
        if (!window) {
            state.SkipWithError(error.c_str());
            return false;
        }
        renderer = std::make_unique<SdlRenderer>(*window);
        scene = Scene::create();
        stage.run(scene);
        return true;
    }
    // The renderer was built on the window, so it goes first. This also runs after a failed open,
    // where resetting the null pointers does nothing.
    ~Window() {
        renderer.reset();
        window.reset();
        Stage::get().shutdown();
    }
    // Without a parent the node goes straight into the scene. The raw pointer is taken before the
    // move empties `n`; it does not own the node and lives as long as the tree holds it.
    Node* add(Ptr<Node> n, Vec2 at, int z = 0, Node* parent = nullptr) {
        n->setPosition(at);
        Node* raw = n.get();
        (parent ? parent : scene.get())->addChild(std::move(n), z);
        return raw;
    }
    Node* actor(const std::string& armature, Vec2 at, const std::string& movement, Node* parent) {
        auto a = Armature::create(armature);
        a->play(movement);
        // Depth falls with height, so actors lower on the screen cover those behind them: y 320
        // gives z 1180, y 440 gives 1060.
        return add(a, at, 1500 - static_cast<int>(at.y), parent);
    }
    // Lays 50-point tiles by their centres, under the rest of the map at z -10. The frame number
    // is even, from 0 to 14: x 1, y 1 gives 10 % 8 * 2 = 4, so mapobj2_4.png.
    void ground(Node* map, int cols, int rows) {
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < cols; ++x)
                add(Sprite::fromFrame("mapobj2_" + std::to_string((x * 7 + y * 3) % 8 * 2) + ".png"),
                    {x * 50.0f + 25, y * 50.0f + 25}, -10, map);
    }
    void frames(benchmark::State& state) {
        // The game's frame, then the drawing (every frame, even where the
        // window run would keep an unchanged picture).
        for (auto _ : state) {
            // A fixed step moves the animations equally far per iteration, however fast the
            // machine is.
            Stage::get().advance(1.0 / 60.0);
            renderer->redrawFrame(*scene);
        }
    }
};

}  // namespace

static void BM_DrawCityFrame(benchmark::State& state) {
    Window w;
    if (!w.open(state)) return;
    // The ground is 1200 x 800 points. With this offset the window shows x 300 to 1100 and y 200
    // to 680 of it, so part of the tiles and decor lies outside.
    Node* map = w.add(Node::create(), {-300, -200});
    w.ground(map, 24, 16);
    for (int i = 0; i < 18; ++i)
        w.add(Sprite::fromFrame("mapobj" + std::to_string(i % 8) + ".png"), {100.0f + i * 61 % 1100, 80.0f + i * 37 % 700},
              1500 - (80 + i * 37 % 700), map);
    // The figures have a fixed depth of 900, under the walkers below, whose z runs from 1060 to
    // 1180; the title is one step above its figure.
    for (int k = 1; k <= 5; ++k) {
        w.add(Sprite::fromFrame("mvnpc" + std::to_string(k) + ".png"), {250.0f + k * 140, 420}, 900, map);
        w.add(Sprite::fromFrame("npctitle.png"), {250.0f + k * 140, 500}, 901, map);
    }
    const char* walkers[] = {"role_046", "role_049", "role_062", "role_046", "role_062", "role_049"};
    for (int i = 0; i < 6; ++i) w.actor(walkers[i], {420.0f + i * 90, 320.0f + (i % 3) * 60}, "walk", map);
    w.actor("role_049", {700, 440}, "breath", map);
    // HUD
    w.add(Sprite::fromFrame("mvbarinfobg.png"), {115, 440}, 100);
    // The HUD has no parent given, so it hangs on the scene and ignores the map's offset. The map
    // node itself has z 0, which puts everything from 100 up over it.
    for (int i = 0; i < 3; ++i) w.add(Label::create("12345"), {150, 460.0f - i * 20}, 101);
    for (int i = 0; i < 4; ++i) w.add(Sprite::fromFrame("btoption" + std::to_string(i) + ".png"), {760, 60.0f + i * 90}, 100);
    w.add(Sprite::fromFrame("btmovect.png"), {100, 100}, 100);
    w.add(Sprite::fromFrame("btmove0.png"), {100, 100}, 101);
    w.add(Sprite::fromFrame("mvbarexpbg.png"), {400, 7}, 100);
    w.frames(state);
}
BENCHMARK(BM_DrawCityFrame)->Unit(benchmark::kMicrosecond);

static void BM_DrawBattleFrame(benchmark::State& state) {
    Window w;
    if (!w.open(state)) return;
    Node* map = w.add(Node::create(), {-400, -260});
    w.ground(map, 32, 20);
    // Three rows of five posts: p = 7 is column 2, row 1, at (760, 490).
    for (int p = 0; p < 15; ++p)
        w.add(Sprite::fromFrame("mvattack.png"), {500.0f + p % 5 * 130, 380.0f + p / 5 * 110}, 10, map);
    const char* units[] = {"1002_dragon_mercurium_b_3", "1020_dragon_fire_a_3", "1055_dragon_coral_a_3", "role_046"};
    // Two rows of six units. Units 0, 3, 6 and 9 attack, which is one of each armature, while the
    // others breathe. The bars are children of their units and filled from 30 to 85 of 100, so no
    // two are alike.
    for (int i = 0; i < 12; ++i) {
        const Vec2 at{480.0f + i % 6 * 130, 360.0f + i / 6 * 150};
        Node* u = w.actor(units[i % 4], at, i % 3 == 0 ? "attack1" : "breath", map);
        auto bar = RuneClass::create();
        bar->setPro(1, "mvnamechar.png", "mvnamecharhp.png", "mvnamecharhp.png", 80, 21, 40, 145, 1);
        bar->setMax(100);
        bar->setValue(30 + i * 5);
        w.add(bar, {0, 0}, 5, u);
    }
    for (int i = 0; i < 6; ++i) w.actor("NZ1", {520.0f + i * 70, 430}, "fly", map)->setScale(0.6f);
    // The fills are 3, 5, 7 and 9 of 10, so no slot is empty or full. The icon lies one step below
    // its slot.
    for (int i = 0; i < 4; ++i) {
        auto skill = RuneClass::create();
        skill->setPro(i, "mvitemshop2.png", "mvitemshop1_dis.png", "mvitem_time.png", 75, 75, 0, 0, 0);
        skill->setMax(10);
        skill->setValue(3 + i * 2);
        w.add(skill, {500.0f + i * 80, 40}, 100);
        w.add(Sprite::fromFrame("skillicon" + std::to_string(i + 1) + ".png"), {500.0f + i * 80, 40}, 99);
    }
    w.add(Sprite::fromFrame("mvbarhpct.png"), {90, 450}, 100);
    w.add(Sprite::fromFrame("mvbarhpactive.png"), {90, 450}, 101);
    w.add(Sprite::fromFrame("mvbarmpactive.png"), {90, 428}, 101);
    w.frames(state);
}
BENCHMARK(BM_DrawBattleFrame)->Unit(benchmark::kMicrosecond);

#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "battle/field/MapClassPlay.h"
#include "engine/Armature.h"
#include "engine/Layer.h"
#include "engine/Stage.h"
#include "frame/control/ActionDelegate.h"
#include "frame/records/PlayerClass.h"

// A layer of a fixture map: its name and its rows of gids, top row first.
struct FixtureLayer {
    std::string name;
    std::vector<std::vector<int>> rows;
};

// A TMX document of w x h tiles of `tile` px with the given layers (CSV).
inline std::string fixtureTmx(int w, int h, int tile, const std::vector<FixtureLayer>& layers) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" "
                      "renderorder=\"right-down\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
                      "\" tilewidth=\"" + std::to_string(tile) + "\" tileheight=\"" + std::to_string(tile) + "\">\n";
    for (const FixtureLayer& l : layers) {
        const int lh = static_cast<int>(l.rows.size());
        const int lw = lh ? static_cast<int>(l.rows[0].size()) : 0;
        out += " <layer name=\"" + l.name + "\" width=\"" + std::to_string(lw) + "\" height=\"" + std::to_string(lh) +
               "\" visible=\"0\">\n  <data encoding=\"csv\">\n";
        for (int y = 0; y < lh; ++y)
            for (int x = 0; x < lw; ++x)
                out += std::to_string(l.rows[static_cast<size_t>(y)][static_cast<size_t>(x)]) +
                       (y == lh - 1 && x == lw - 1 ? "\n" : ",");
        out += "  </data>\n </layer>\n";
    }
    return out + "</map>\n";
}

// An empty w x h grid of gids.
inline std::vector<std::vector<int>> grid(int w, int h) {
    return std::vector<std::vector<int>>(static_cast<size_t>(h), std::vector<int>(static_cast<size_t>(w), 0));
}

// Records what the field reports to its owner.
class RecordingOwner : public ActionDelegate {
public:
    void actionDelegate(int code, int value) override { calls.push_back({code, value}); }
    std::string getText(int id) override { return "text" + std::to_string(id); }
    std::vector<std::pair<int, int>> calls;
};

// A fresh stage with a scripted random source, the shipped sheets and a temp
// asset root for fixture maps, a player with a small hero catalogue and test
// armatures: every unit look has "breath", "walk" (looping) and "attack1"
// (0.5 s, once); every effect one 0.5 s movement; wings two movements.
class FieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Stage& stage = eng::Stage::get();
        stage.reset({800, 480});
        std::string tmpl = (std::filesystem::temp_directory_path() / "zendra-field-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        std::filesystem::create_directories(dir + "/map");
        stage.setFiles(std::make_unique<eng::Files>(std::vector<std::string>{dir, ZENDRA_ASSETS}, dir));
        auto scripted = std::make_unique<eng::ScriptedRandom>(7);
        random = scripted.get();
        stage.setRandom(std::move(scripted));
        for (const char* sheet : {"component/component.plist", "map/mapattack.plist", "map/mapobject.plist", "player/barass.plist",
                                  "player/hpass.plist", "player/rankass.plist", "spine/ui/electric_ball.plist",
                                  "spine/ui/guangsuqiege.plist"})
            stage.frames().addSheet(sheet);
        for (const char* look : {"role_046", "hero1", "hero2", "hero3"}) addArmature(look, kUnitMovements);
        for (const char* effect : {"ui_dachenggong", "role_death", "addSpeed", "NZ5", "FLJ5", "QBT2", "YNE4", "HY1",
                                   "ZK2", "ABL4", "SP4"})
            addArmature(effect, "<movement name=\"play\" duration=\"0.5\" loop=\"false\"/>");
        for (const char* wing : {"wing_m_01", "wing_m_02", "wing_m_03"})
            addArmature(wing, "<movement name=\"rest\"/><movement name=\"flap\"/>");
        scene = eng::Scene::create();
        stage.run(scene);
        fillPlayer();
    }

    void TearDown() override {
        field.reset();
        scene.reset();
        eng::Stage::get().shutdown();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    static constexpr const char* kUnitMovements =
        "<movement name=\"breath\"/><movement name=\"walk\"/>"
        "<movement name=\"attack1\" duration=\"0.5\" loop=\"false\"/>";

    static void addArmature(const std::string& name, const std::string& movements) {
        eng::armatures().addFromMemory(name + ".xml", "<armature name=\"" + name +
                                                          "\" width=\"60\" height=\"60\">" + movements + "</armature>");
    }

    void fillPlayer() {
        for (int id = 1; id <= 3; ++id) {
            eng::Ptr<HeroObjectOpen> e = HeroObjectOpen::create();
            e->id = id;
            e->aname = "hero" + std::to_string(id);
            player.heroCatalogue.push(e.get());
        }
        eng::Ptr<DataObject> c = DataObject::create();
        c->id = 1;
        c->name = "Aldo";
        c->role = "role_046";
        player.characters.push(c.get());
        player.currentData = c.get();
        player.opponentNames = {"Name one", "Name two", "Name three"};
    }

    // Writes a fixture map under the temp root; returns its asset path.
    std::string writeMap(const std::string& name, const std::string& tmx) {
        const std::string rel = "map/" + name + ".tmx";
        std::ofstream(dir + "/" + rel) << tmx;
        return rel;
    }

    // The scene's build order, on the map `tmxFile`.
    void build(const std::string& tmxFile) {
        field = std::make_unique<MapClassPlay>();
        field->iniMap(scene.get(), "mapbg0.png", tmxFile, false);
        field->setDelegate(&owner);
        field->setPlayer(&player);
        field->physicWorld(true);
        field->addObject();
        field->addOpen();
    }

    eng::Ptr<HeroObject> ownHero(int catalogueId, int status) {
        eng::Ptr<HeroObject> h = HeroObject::create();
        h->id = catalogueId;
        h->hoid = 100 + catalogueId;
        h->lv = 5;
        h->status = status;
        h->upc3 = 500;
        h->upc6 = 120;
        player.ownedHeroes.push(h.get());
        return h;
    }

    // One frame of the scene: the physics step, the bodies copied to the nodes.
    void stepFrame() {
        field->physics->Step(1.0f / 60.0f, 10, 10);
        for (auto* list : {&field->heroUnits, &field->foeUnits})
            for (MonterObject* u : *list)
                if (u->body) u->setPosition(u->body->GetPosition().x * 32, u->body->GetPosition().y * 32);
        eng::Stage::get().advance(1.0 / 60.0);
    }

    std::string dir;
    eng::ScriptedRandom* random = nullptr;
    eng::Ptr<eng::Scene> scene;
    PlayerClass player;
    RecordingOwner owner;
    std::unique_ptr<MapClassPlay> field;
};

#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "frame/control/ActionDelegate.h"
#include "frame/records/DataObject.h"
#include "frame/records/HeroObject.h"
#include "frame/records/HeroObjectOpen.h"
#include "frame/records/ItemObject.h"
#include "frame/records/ItemObjectOpen.h"
#include "frame/records/PlayerClass.h"
#include "frame/records/SkillObject.h"
#include "frame/save/GameStart.h"
#include "frame/save/SaveFiles.h"
#include "heroes/panels/HeroPanel.h"
#include "heroes/popups/ItemPopup.h"

// The screen a panel or a popup answers to: every answer is recorded, with
// what the hero looked like at that moment; texts come from the player's text
// table when it is filled, else "t<id>".
struct PanelOwner : ActionDelegate {
    struct Answer {
        int code, value;
        bool operator==(const Answer& o) const { return code == o.code && value == o.value; }
    };
    void actionDelegate(int code, int value) override {
        answers.push_back({code, value});
        if (watched) seen.emplace_back(*watched);
        if (then) then(code, value);
    }
    std::string getText(int id) override {
        if (texts && id >= 0 && static_cast<size_t>(id) < texts->size()) return (*texts)[static_cast<size_t>(id)];
        return "t" + std::to_string(id);
    }
    struct Seen {
        int addition, upc1, upc3, km1;
        explicit Seen(const HeroObject& h) : addition(h.addition), upc1(h.upc1), upc3(h.upc3), km1(h.km1) {}
    };
    std::vector<Answer> answers;
    const HeroObject* watched = nullptr;  // the hero whose state each answer records
    std::vector<Seen> seen;
    std::function<void(int, int)> then;   // runs after recording, as a screen would act
    const std::vector<std::string>* texts = nullptr;
};

inline std::ostream& operator<<(std::ostream& os, const PanelOwner::Answer& a) {
    return os << "(" << a.code << ", " << a.value << ")";
}

// A plain 800 x 480 screen with the shipped sprite sheets, a seeded random
// source, one character and a small catalogue, on which each hero panel and
// item popup is built the way the roster, the forge and the shop build them.
//
// Hero catalogue: ids 1..12, star id % 5 + 1, type id % 5 + 1, skills
// 3 id - 2 .. 3 id. Item catalogue ids 1..120: 1..30 equipment of type
// (id - 1) % 6 + 1, 41..50 gems (7), 51..60 VIP cards (8), 61..72 souls of
// heroes 1..12 (9), 110 and 111 food (11), every other id a consumable (10).
// Skills 1..36: gold 100, money 10, type 1.
class HeroPanelHarness : public ::testing::Test {
protected:
    static constexpr int kHeroes = 12;
    static constexpr int kItems = 120;
    static constexpr int kSkills = 36;

    void SetUp() override {
        eng::Stage& stage = eng::Stage::get();
        stage.reset({800, 480});
        stage.files().setAssetRoots({ZENDRA_ASSETS});
        for (const char* sheet : {"component/main.plist", "component/component.plist", "component/form.plist",
                                  "player/typeass.plist", "player/infoass.plist", "player/heroass.plist",
                                  "player/itemass.plist", "player/skillass.plist", "player/rankass.plist"})
            ASSERT_TRUE(stage.frames().addSheet(sheet)) << sheet;
        auto scripted = std::make_unique<eng::ScriptedRandom>(7);
        random = scripted.get();
        stage.setRandom(std::move(scripted));
        scene = eng::Scene::create();
        root = eng::Layer::create();
        scene->addChild(root);
        stage.run(scene);

        eng::Ptr<DataObject> c = DataObject::create();
        c->id = 1;
        player.characters.push(c.get());
        player.currentData = c.get();
        fillCatalogues();
    }
    void TearDown() override {
        root.reset();
        scene.reset();
        eng::Stage::get().shutdown();
    }

    void fillCatalogues() {
        for (int id = 1; id <= kHeroes; ++id) {
            eng::Ptr<HeroObjectOpen> e = HeroObjectOpen::create();
            e->id = id;
            e->name = "hero" + std::to_string(id);
            e->star = id % 5 + 1;
            e->type = id % 5 + 1;
            e->km1 = 3 * id - 2;
            e->km2 = 3 * id - 1;
            e->km3 = 3 * id;
            player.heroCatalogue.push(e.get());
        }
        for (int id = 1; id <= kItems; ++id) {
            eng::Ptr<ItemObjectOpen> e = ItemObjectOpen::create();
            e->id = id;
            e->name = "item" + std::to_string(id);
            e->star = 2;
            e->type = id <= 30 ? (id - 1) % 6 + 1
                      : id >= 41 && id <= 50 ? 7
                      : id >= 51 && id <= 60 ? 8
                      : id >= 61 && id <= 72 ? 9
                      : id == 110 || id == 111 ? 11
                                               : 10;
            e->price = 2 * e->star + id;
            player.itemCatalogue.push(e.get());
        }
        for (int id = 1; id <= kSkills; ++id) {
            eng::Ptr<SkillObject> s = SkillObject::create();
            s->id = id;
            s->name = "skill" + std::to_string(id);
            s->des = "does " + std::to_string(id);
            s->type = 1;
            s->gold = 100;
            s->money = 10;
            player.skillCatalogue.push(s.get());
        }
    }

    // The shipped English texts and catalogues in place of the small ones.
    void useShippedData() {
        player.language = 1;
        SaveFiles::readTexts(player);
        GameStart::readHeroCatalogue(player);
        GameStart::readItemCatalogue(player);
        GameStart::readSkillCatalogue(player);
        owner.texts = &player.texts;
    }

    // The fixture hero: catalogue id 3 at level 12 with points spent, two
    // skills learned, +2, wearing item 5 at +3 (`fixtureWorn`), with a bag of
    // four pieces of equipment in cells 0..3, five stacks in 4..8 and four of
    // its souls in cell 9. 5000 gold and 20 xu.
    HeroObject* fixtureHero() {
        data().gold = 5000;
        data().money = 20;
        HeroObject* h = ownHero(3, 12);
        h->upc1 = 146;
        h->upc3 = 1320;
        h->upc4 = 34;
        h->upc5 = 21;
        h->upc7 = 5;
        h->km1 = 4;
        h->km3 = 3;
        h->skc1 = 5;
        h->skc2 = 2;
        h->addition = 2;
        fixtureWorn = ownItem(5, 900, -1);
        fixtureWorn->hoid = h->hoid;
        fixtureWorn->addition = 3;
        fixtureWorn->lc = 40;
        fixtureWorn->upc1 = 18;
        fixtureWorn->upc2 = 6;
        fixtureWorn->upc7 = 2;
        int cell = 0;
        for (int id : {2, 13, 24, 4}) {
            ownItem(id, 1000 + cell, cell)->addition = cell % 3;
            ++cell;
        }
        for (auto [id, n] : {std::pair{42, 5}, {45, 2}, {101, 9}, {110, 3}, {111, 1}, {3 + 60, 4}}) {
            ownItem(id, 1000 + cell, cell, n);
            ++cell;
        }
        return h;
    }

    // An owned hero of catalogue id `id` at level `lv`.
    HeroObject* ownHero(int id, int lv, int hoid = 0) {
        eng::Ptr<HeroObject> h = HeroObject::create();
        h->id = id;
        h->lv = lv;
        h->hoid = hoid ? hoid : 1000 + player.ownedHeroes.count();
        h->skc1 = 1;
        h->upc1 = 100;
        h->upc3 = 1000;
        h->upc4 = 20;
        h->upc6 = 150;
        player.ownedHeroes.push(h.get());
        return h.get();
    }
    // An owned item in bag cell `cell` (-1: none).
    ItemObject* ownItem(int id, int itid, int cell, int count = 1) {
        eng::Ptr<ItemObject> it = ItemObject::create();
        it->id = id;
        it->itid = itid;
        it->indexbag = cell;
        it->count = count;
        player.ownedItems.push(it.get());
        return it.get();
    }
    ItemObjectOpen& itemEntry(int id) { return *player.itemCatalogue.at(static_cast<size_t>(id - 1)); }
    SkillObject& skill(int id) { return *player.skillCatalogue.at(static_cast<size_t>(id - 1)); }
    DataObject& data() { return *player.currentData; }

    // The panel as the roster makes it: sized, told its owner and player, built
    // for the hero and added under tag 44.
    template <class Panel>
    Panel* openPanel(HeroObject* hero) {
        eng::Ptr<Panel> p = Panel::create();
        p->setContentSize({420, 352});
        p->setAnchor({0.5f, 0.5f});
        p->setPosition(580, 240);
        p->setDelegate(&owner);
        p->setPlayer(&player);
        p->setHero(hero);
        root->addChild(p, HeroPanel::kPanelZ, HeroPanel::kPanelTag);
        return p.get();
    }
    // A popup as its owners open it: told its owner and player, filled, added
    // under tag 55 at z-order 1000.
    template <class Popup, class Shown>
    Popup* openPopup(Shown* shown, int mode = -1) {
        eng::Ptr<Popup> p = Popup::create();
        p->setDelegate(&owner);
        p->setPlayer(&player);
        if constexpr (requires { p->setItem(shown, mode); }) p->setItem(shown, mode);
        else p->setItem(shown);
        root->addChild(p, ItemPopup::kPopupZ, ItemPopup::kPopupTag);
        return p.get();
    }

    static void wait(double seconds) { eng::Stage::get().advanceTime(seconds); }
    static void tap(eng::Node* node) { eng::Stage::get().tapNode(node); }
    template <class T = eng::Label>
    static T* child(eng::Node* parent, int tag) {
        return dynamic_cast<T*>(parent ? parent->childByTag(tag) : nullptr);
    }
    static int countTagged(eng::Node* parent, int tag) {
        int n = 0;
        for (const auto& c : parent->children()) n += c->tag() == tag;
        return n;
    }
    static std::string textOf(eng::Node* parent, int tag) {
        auto* l = child(parent, tag);
        return l ? l->text() : std::string("<none>");
    }
    static std::string frameOf(eng::Node* parent, int tag) {
        auto* s = child<eng::Sprite>(parent, tag);
        return s ? s->frameName() : std::string("<none>");
    }

    eng::Ptr<eng::Scene> scene;
    eng::Ptr<eng::Layer> root;
    eng::ScriptedRandom* random = nullptr;
    PlayerClass player;
    PanelOwner owner;
    ItemObject* fixtureWorn = nullptr;
};

/*
 * Gives the battle control tests a player with one current character, an in-memory frame sheet and
 * a scripted random source, plus helpers that fill the catalogues and owned lists. The records
 * made by the helpers belong to the player's lists, and the returned plain pointers are valid as
 * long as the record stays listed. Catalogue ids follow position, with id n at n - 1, so the
 * helpers append in order. Tests stock the player before they build the control under test.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Stage.h"
#include "frame/WidgetFixture.h"
#include "frame/records/PlayerClass.h"

// The frames of the battle controls, with the sizes the shipped sheets give them.
inline const char* kControlsSheet = R"(<sheet>
  <frame name="btmovect.png" x="0" y="0" w="160" h="160"/>
  <frame name="btmove0.png" x="0" y="0" w="64" h="64"/>
  <frame name="btmove1.png" x="0" y="0" w="64" h="64"/>
  <frame name="mvitemshop1_dis.png" x="0" y="0" w="75" h="75"/>
  <frame name="mvitemshop2.png" x="0" y="0" w="75" h="75"/>
  <frame name="mvitemshop3.png" x="0" y="0" w="75" h="75"/>
  <frame name="mvitem_time.png" x="0" y="0" w="75" h="75"/>
  <frame name="mvitem0.png" x="0" y="0" w="75" h="75"/>
  <frame name="mvitem1.png" x="0" y="0" w="75" h="75"/>
  <frame name="mvitemlock.png" x="0" y="0" w="56" h="56"/>
  <frame name="mvexpct.png" x="0" y="0" w="150" h="13"/>
  <frame name="mvexp.png" x="0" y="0" w="150" h="13"/>
  <frame name="mvexpmask.png" x="0" y="0" w="150" h="13"/>
  <frame name="skillicon0.png" x="0" y="0" w="60" h="60"/>
  <frame name="skillicon1000.png" x="0" y="0" w="60" h="60"/>
  <frame name="heroicon1.png" x="0" y="0" w="80" h="80"/>
  <frame name="heroicon3.png" x="0" y="0" w="80" h="80"/>
  <frame name="heroicon12.png" x="0" y="0" w="80" h="80"/>
</sheet>)";

// A running 800 x 480 screen (`root`) with a player: one character, a main
// hero and small catalogues the tests fill.
class ControlsTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        ASSERT_TRUE(eng::frames().addSheetFromMemory("test/controls.plist", kControlsSheet));
        auto scripted = std::make_unique<eng::ScriptedRandom>(7);
        // The pointer is taken before the move, as the stage owns the generator from then on and
        // tests still need it to script draws.
        random = scripted.get();
        eng::Stage::get().setRandom(std::move(scripted));
        eng::Ptr<DataObject> data = DataObject::create();
        player.characters.push(data.get());
        // `currentData` names the record held in `characters`, so what a test sets through
        // `data()` is seen by a control reading the player.
        player.currentData = data.get();
    }
    void TearDown() override {
        player.characters.clear();
        // From here on `data()` must not be called, since it dereferences this pointer.
        player.currentData = nullptr;
        WidgetTest::TearDown();
    }

    // Hero catalogue entry `id` with the given skills, and the skills' entries
    // (skill id n at position n - 1) costing `mana` each.
    HeroObject* mainHero(int id, int skill1, int skill2, int skill3, std::initializer_list<int> manaBySkillId) {
        // Pads the catalogue with plain entries up to `id`: asking for hero 12 on an empty list
        // makes 12 entries and fills in the last.
        while (player.heroCatalogue.count() < id) {
            eng::Ptr<HeroObjectOpen> e = HeroObjectOpen::create();
            e->id = player.heroCatalogue.count() + 1;
            player.heroCatalogue.push(e.get());
        }
        HeroObjectOpen* entry = player.heroCatalogue.atInt(id - 1);
        entry->km1 = skill1;
        entry->km2 = skill2;
        entry->km3 = skill3;
        // Ids continue from the catalogue's count. On an empty catalogue {30, 20, 50} becomes
        // skills 1, 2 and 3, while a further call would add 4, 5 and 6.
        for (int mana : manaBySkillId) {
            eng::Ptr<SkillObject> s = SkillObject::create();
            s->id = player.skillCatalogue.count() + 1;
            s->mana = mana;
            player.skillCatalogue.push(s.get());
        }
        eng::Ptr<HeroObject> hero = HeroObject::create();
        hero->id = id;
        player.ownedHeroes.push(hero.get());
        return hero.get();
    }
    void itemCatalogue(int entries) {
        for (int i = 0; i < entries; ++i) {
            eng::Ptr<ItemObjectOpen> e = ItemObjectOpen::create();
            e->id = player.itemCatalogue.count() + 1;
            player.itemCatalogue.push(e.get());
        }
    }
    // `catalogueId` says which kind of item it is, `itid` names this one stack, and the
    // character's slots refer to the latter.
    ItemObject* own(int catalogueId, int itid, int count) {
        eng::Ptr<ItemObject> item = ItemObject::create();
        item->id = catalogueId;
        item->itid = itid;
        item->count = count;
        player.ownedItems.push(item.get());
        return item.get();
    }
    DataObject& data() { return *player.currentData; }

    static std::string labelText(eng::Node* parent, int tag) {
        auto* l = dynamic_cast<eng::Label*>(parent ? parent->childByTag(tag) : nullptr);
        return l ? l->text() : std::string("<none>");
    }
    static std::string frameOf(eng::Node* node) {
        auto* s = dynamic_cast<eng::Sprite*>(node);
        return s ? s->frameName() : std::string("<none>");
    }

    PlayerClass player;
    // As a base class member it is destroyed after the members of a derived fixture, so it
    // outlives a control that has it as delegate.
    AnswerRecorder owner;
    eng::ScriptedRandom* random = nullptr;
};

/*
 * Gives popup tests a player with one character, a frame sheet for the popups to draw from and a
 * random source the test can script, all on top of the set-up of WidgetTest. A test fills the
 * player with catalogue() and own(), opens its popup, and reads the result back with menuOf() and
 * labelText(). The character exists only between SetUp() and TearDown().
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

// Frames of the city's popups, with the sizes the shipped sheets give them.
inline const char* kCityPopupSheet = R"(<sheet>
  <frame name="mvformprocess.png" x="0" y="0" w="380" h="440"/>
  <frame name="btnormal.png" x="0" y="0" w="150" h="66"/>
  <frame name="btnormal_dis.png" x="0" y="0" w="150" h="66"/>
  <frame name="mvitem0.png" x="0" y="0" w="75" h="75"/>
  <frame name="mvitem1.png" x="0" y="0" w="75" h="75"/>
  <frame name="mvitem2.png" x="0" y="0" w="75" h="75"/>
  <frame name="mvitem5.png" x="0" y="0" w="75" h="75"/>
  <frame name="mvgold.png" x="0" y="0" w="40" h="40"/>
  <frame name="eggicon1.png" x="0" y="0" w="60" h="70"/>
  <frame name="mvloading.png" x="0" y="0" w="60" h="60"/>
  <frame name="mvtxt.png" x="0" y="0" w="60" h="43"/>
</sheet>)";

// A player with one character and a small item catalogue: entry id n has
// type `types[n - 1]`.
class PopupTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // A failure here returns from SetUp() at once: the test body is skipped but TearDown()
        // still runs, so that has to work with no character added.
        ASSERT_TRUE(eng::frames().addSheetFromMemory("test/citypopups.plist", kCityPopupSheet));
        auto scripted = std::make_unique<eng::ScriptedRandom>(3);
        // The bare pointer is taken before the move, since the stage owns the source from then on
        // and `scripted` is left empty.
        random = scripted.get();
        eng::Stage::get().setRandom(std::move(scripted));
        eng::Ptr<DataObject> data = DataObject::create();
        player.characters.push(data.get());
        player.currentData = data.get();
    }
    void TearDown() override {
        player.characters.clear();
        player.currentData = nullptr;
        WidgetTest::TearDown();
    }

    void catalogue(std::initializer_list<int> types) {
        // Numbering goes on from what is there: catalogue({5, 2}) gives ids 1 and 2, and a later
        // catalogue({0}) gives id 3.
        int id = player.itemCatalogue.count() + 1;
        for (int t : types) {
            eng::Ptr<ItemObjectOpen> e = ItemObjectOpen::create();
            e->id = id++;
            e->type = t;
            e->star = 1;
            e->name = "item" + std::to_string(e->id);
            player.itemCatalogue.push(e.get());
        }
    }
    // Neither number is checked: a catalogueId without an entry is accepted, and an itid used
    // twice makes two items. The caller does not own the returned pointer.
    ItemObject* own(int catalogueId, int itid, int count = 1) {
        eng::Ptr<ItemObject> item = ItemObject::create();
        item->id = catalogueId;
        item->itid = itid;
        item->count = count;
        player.ownedItems.push(item.get());
        return item.get();
    }
    DataObject& data() { return *player.currentData; }

    // Null when the tag is absent or belongs to something other than a menu; `panel` itself must
    // not be null.
    static eng::Menu* menuOf(eng::Node* panel, int tag) { return dynamic_cast<eng::Menu*>(panel->childByTag(tag)); }
    static std::string labelText(eng::Node* parent, int tag) {
        auto* l = dynamic_cast<eng::Label*>(parent ? parent->childByTag(tag) : nullptr);
        return l ? l->text() : std::string("<none>");
    }

    PlayerClass player;
    AnswerRecorder owner;
    eng::ScriptedRandom* random = nullptr;
};

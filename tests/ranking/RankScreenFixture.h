#pragma once
#include <string>
#include <vector>

#include "engine/Armature.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "frame/FrameFixture.h"
#include "frame/PersistFixture.h"
#include "frame/startup/loading.h"

inline constexpr int kCity = 3, kRanking = 9, kTeam = 12, kOpponent = 13;

// The ranking screen and the opponent view on a started game (slot 1, the
// shipped catalogues, the generated ranking), with every sheet and armature
// they show. The city and the team screen are probes.
class RankScreenTest : public PersistTest {
protected:
    void SetUp() override {
        PersistTest::SetUp();
        for (const char* sheet : {"component/main.plist", "component/component.plist", "component/form.plist",
                                  "player/typeass.plist", "player/vipass.plist", "player/heroass.plist",
                                  "player/itemass.plist", "player/rankass.plist", "player/barass.plist",
                                  "map/mapattack.plist"})
            ASSERT_TRUE(eng::frames().addSheet(sheet)) << sheet;
        eng::Ptr<loading> loader = loading::create();
        loader->iniAni(4);
        loader->iniAni(6);
        ASSERT_EQ(startSlot(1), GameStart::Result::Started);
        player().soundOn = true;
        player().texts.clear();
        for (int i = 0; i < 200; ++i) player().texts.push_back("text " + std::to_string(i));
        for (int model : {kCity, kTeam}) ModelTable::setTestRow(model, screenRow<ProbeScreen>);
    }
    void TearDown() override {
        ModelTable::clearTestRows();
        PersistTest::TearDown();
    }

    // Replaces the ranking with entries of these names; entry i has id i + 1
    // unless its name is "me" (the player's own entry, id -1).
    void rankEntries(const std::vector<std::string>& names) {
        player().rankEntries.clear();
        for (size_t i = 0; i < names.size(); ++i) {
            eng::Ptr<RankObject> e = RankObject::create();
            e->id = names[i] == "me" ? -1 : static_cast<int>(i) + 1;
            e->setName(names[i]);
            e->type = 1;
            e->lv = 20 + static_cast<int>(i);
            e->exp = 100;
            player().rankEntries.push(e.get());
        }
    }

    // The first catalogue item of that star (and an equipment type).
    int itemOfStar(int star) const {
        for (ItemObjectOpen* it : player().itemCatalogue)
            if (it->star == star && it->type >= 1 && it->type <= 6) return it->id;
        ADD_FAILURE() << "no item of star " << star;
        return 0;
    }

    template <class T>
    T* open(int model, int argument = 0) {
        clicks0 = clicks();
        control->addModel(model, argument);
        return dynamic_cast<T*>(control->childByTag(model));
    }
    int clicks() const {
        int n = 0;
        for (const std::string& f : static_cast<eng::RecordingAudio&>(eng::audio()).effectsPlayed())
            n += f == "sound/click.ogg";
        return n;
    }
    static void wait(double s) { eng::Stage::get().advanceTime(s); }

    int clicks0 = 0;
};


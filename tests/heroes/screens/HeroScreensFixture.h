#pragma once
#include <string>
#include <vector>

#include "engine/Menu.h"
#include "frame/ScreenFixture.h"
#include "frame/records/Catalogue.h"
#include "frame/widgets/ControlObject.h"


// The hero screens on a started game (slot 1, the shipped catalogues), with
// the panels' sheets, the city and the shop as probes, every quest open, and
// the roster's fixture save:
//   heroes, in list order: the main hero (catalogue 10, team post 1, level 3),
//   `scout` (3), `guard` (5, team post 4), `spare` (1), `extra` (2);
//   the main hero wears `sword` (catalogue 12, slot 1, +2) and `charm`
//   (catalogue 39, star 4, slot 6);
//   the bag holds `blade` (catalogue 13, type 1) in cell 2, `boots`
//   (catalogue 17) in cell 0, `potions` (catalogue 101, a stack of 3) in
//   cell 1 and 4 souls of hero 3 (catalogue 63) in cell 5.
class HeroScreensTest : public ScreenTest {
protected:
    std::vector<int> probes() const override { return {models::kCity, models::kShop}; }

    void SetUp() override {
        ScreenTest::SetUp();
        for (const char* sheet : {"player/infoass.plist", "player/skillass.plist"})
            ASSERT_TRUE(eng::frames().addSheet(sheet)) << sheet;
        eng::Ptr<loading> loader = loading::create();
        for (int group : {1, 2, 3}) loader->iniAni(group);  // the ordinary heroes' armatures
        for (QuestObject* q : player().quests) q->isok = false;
        data().gold = 50000;
        data().money = 9000;
        data().lc = 1000;
        data().timesummond1 = 0;
        data().timesummond2 = 0;
        player().ownedHeroes.clear();
        player().ownedItems.clear();

        main = hero(10, 1001, 1);
        main->lv = 3;
        main->exp = 100;
        main->lc = 300;
        scout = hero(3, 1002, 0);
        guard = hero(5, 1003, 4);
        spare = hero(1, 1004, 0);
        extra = hero(2, 1005, 0);

        sword = item(12, 2001, -1);
        sword->hoid = main->hoid;
        sword->addition = 2;
        sword->lc = 40;
        sword->upc1 = 18;
        sword->upc2 = 7;
        sword->upc3 = 50;
        charm = item(39, 2002, -1);
        charm->hoid = main->hoid;
        charm->lc = 10;
        charm->upc4 = 3;
        blade = item(13, 2003, 2);
        blade->lc = 60;
        blade->upc1 = 30;
        blade->upc2 = 9;
        blade->upc3 = 80;
        boots = item(17, 2004, 0);
        potions = item(101, 2005, 1, 3);
        souls = item(63, 2006, 5, 4);
    }

    HeroObject* hero(int id, int hoid, int status) {
        eng::Ptr<HeroObject> h = HeroObject::create();
        h->id = id;
        h->hoid = hoid;
        h->status = status;
        h->lv = 1;
        h->skc1 = 1;
        h->lc = 100;
        h->upc1 = 100;
        h->upc2 = 0;
        h->upc3 = 1000;
        h->upc4 = 20;
        h->upc6 = 150;
        player().ownedHeroes.push(h.get());
        return h.get();
    }
    ItemObject* item(int id, int itid, int cell, int count = 1) {
        eng::Ptr<ItemObject> it = ItemObject::create();
        it->id = id;
        it->itid = itid;
        it->indexbag = cell;
        it->count = count;
        player().ownedItems.push(it.get());
        return it.get();
    }
    // Goods in every free cell from `from` on.
    void fillBag(int from) {
        for (int c = from; c < 30; ++c)
            if (!inCell(c)) item(101, 3000 + c, c);
    }
    ItemObject* inCell(int c) const {
        for (ItemObject* it : player().ownedItems)
            if (it->indexbag == c) return it;
        return nullptr;
    }
    bool owned(const ItemObject* it) const {
        for (ItemObject* o : player().ownedItems)
            if (o == it) return true;
        return false;
    }
    DataObject& data() const { return *player().currentData; }
    const ItemObjectOpen& entry(int id) const { return *Catalogue::item(player(), id); }
    bool questDone(int i) const { return player().quests.atInt(i)->isok; }
    static std::vector<std::string>& hostCalls() { return static_cast<eng::RecordingHostBridge&>(eng::host()).calls; }
    static void back() { eng::Stage::get().keyReleased(6); }
    void closeMessages() {
        control->closeDialog();
        control->removeChildByTag(GameControl::kNoticeTag, true);
    }

    HeroObject *main = nullptr, *scout = nullptr, *guard = nullptr, *spare = nullptr, *extra = nullptr;
    ItemObject *sword = nullptr, *charm = nullptr, *blade = nullptr, *boots = nullptr, *potions = nullptr,
               *souls = nullptr;
};

#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bases/home/MapHome.h"
#include "bases/home/homedragon.h"
#include "engine/Label.h"
#include "frame/ScreenFixture.h"
#include "frame/records/Catalogue.h"
#include "frame/widgets/ListApp.h"
#include "frame/widgets/RuneCircleClass.h"

// A started game whose character owns the heroes and food a test gives it,
// with the dragon home (16) or the team screen (12) opened through the
// controller.
class HomeTest : public ScreenTest {
protected:
    HeroObject* giveHero(int id, int status = 0, int lc = 0) {
        eng::Ptr<HeroObject> h = control->getHero(Catalogue::hero(player(), id));
        h->status = status;
        h->lc = lc;
        player().ownedHeroes.push(h.get());
        return h.get();
    }
    ItemObject* giveItem(int id, int count) {
        eng::Ptr<ItemObject> item = control->getItem(Catalogue::item(player(), id));
        item->count = count;
        player().ownedItems.push(item.get());
        return item.get();
    }
    // Takes every owned item of that catalogue id away.
    void dropOwned(int id) {
        for (ItemObject* i : std::vector<ItemObject*>(player().ownedItems.begin(), player().ownedItems.end()))
            if (i->id == id) player().ownedItems.remove(i);
    }
    ItemObject* owned(int id) const {
        for (ItemObject* i : player().ownedItems)
            if (i->id == id) return i;
        return nullptr;
    }
    // Drops every team post, so a test starts from an empty team.
    void clearTeam() {
        for (HeroObject* h : player().ownedHeroes) h->status = 0;
    }
    // A row of one of the screen's lists, as a tap reports it.
    static void pick(homedragon* screen, ListApp* list, int code, int row) {
        list->selected = list->items.atInt(row);
        screen->actionDelegate(code, list->items.atInt(row)->value);
    }
    static int rowOf(ListApp* list, int value) {
        for (int i = 0; i < list->items.count(); ++i)
            if (list->items.atInt(i)->value == value) return i;
        return -1;
    }
    static std::string label(homedragon* s, int tag) {
        auto* l = dynamic_cast<eng::Label*>(s->childByTag(tag));
        return l ? l->text() : std::string("<none>");
    }
    static std::string statusOf(MonterObject* dragon) {
        auto* l = dynamic_cast<eng::Label*>(dragon->childByTag(MapHome::kStatusLabelTag));
        return l ? l->text() : std::string("<none>");
    }
    static eng::Rgb statusColour(MonterObject* dragon) {
        return dragon->childByTag(MapHome::kStatusLabelTag)->color();
    }
};

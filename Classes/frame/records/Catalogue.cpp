/*
 * Turns ids counted from 1 into positions counted from 0. An id below 1 gives null before the
 * subtraction, so INT_MIN cannot overflow.
 */
#include "frame/records/Catalogue.h"

#include "frame/records/PlayerClass.h"

HeroObjectOpen* Catalogue::hero(const PlayerClass& player, int id) {
    return id >= 1 ? player.heroCatalogue.atInt(id - 1) : nullptr;
}

ItemObjectOpen* Catalogue::item(const PlayerClass& player, int id) {
    return id >= 1 ? player.itemCatalogue.atInt(id - 1) : nullptr;
}

SkillObject* Catalogue::skill(const PlayerClass& player, int id) {
    return id >= 1 ? player.skillCatalogue.atInt(id - 1) : nullptr;
}

#pragma once

class HeroObjectOpen;
class ItemObjectOpen;
class PlayerClass;
class SkillObject;

// Catalogue entry by id (entry id n sits at position n - 1); null when the id
// names no entry. Use these wherever an id comes from data.
class Catalogue {
public:
    static HeroObjectOpen* hero(const PlayerClass& player, int id);
    static ItemObjectOpen* item(const PlayerClass& player, int id);
    static SkillObject* skill(const PlayerClass& player, int id);
};

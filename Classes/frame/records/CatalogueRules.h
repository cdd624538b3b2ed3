#pragma once

class HeroObjectOpen;
class ItemObjectOpen;

// What a catalogue entry of a hero or an item gets from its numbers as read:
// its stats by type, skills, power and prices. Pure: no stage, no files; the
// start calls it for every entry it reads (GameStart), and any sum or product
// stays inside the int range whatever a hand-edited catalogue holds.
class CatalogueRules {
public:
    // The battle potions (item type 10) by catalogue id, in bands: up to
    // kLastHealPotion they give hit points (upc1), then mana (upc2), then
    // both; kPowerPotion fills the power gauge (upc1) and
    // kDoubleExperiencePotion doubles experience for upc2 seconds.
    enum PotionId {
        kLastHealPotion = 103, kLastManaPotion = 105, kLastFullPotion = 107,
        kPowerPotion = 108, kDoubleExperiencePotion = 109,
    };

    // Stores the eight stats into the entry.
    static void getHeroInfo(HeroObjectOpen* entry, int upc1, int upc2, int upc3, int upc4, int upc5, int upc6,
                            int upc7, int upc8);
    static void getItemInfo(ItemObjectOpen* entry, int upc1, int upc2, int upc3, int upc4, int upc5, int upc6,
                            int upc7, int upc8);
    // Stats, skills, power and prices that follow from an entry as read.
    static void deriveHero(HeroObjectOpen& entry);
    static void deriveItem(ItemObjectOpen& entry);
};

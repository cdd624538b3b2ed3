#pragma once
#include <functional>

class GameplayDelegate;
class HeroObjectOpen;
class ItemObjectOpen;
class PlayerClass;
class RankDelegate;

// Starting a save slot: the catalogues in the current language with their
// derived stats and prices, the chosen character's files (made from the
// starting set and the templates for a new character), the ranking, and the
// game marked as loaded. The save-slot screen's start button calls `start`
// and, when it answers Started, opens the city. The ranking is the game's
// part: the program's assembly (app/GameParts) installs it with
// `setRankingLoad`.
class GameStart {
public:
    enum class Result {
        Started,
        NoCharacter,     // no character is chosen
        ShortCatalogue,  // the catalogues lack entries the starting set needs
        UnreadableSave,  // one of the character's files exists but cannot be parsed
        DamagedSave,     // a started (or named) character lacks a file, or a file lacks its rows
        UnfinishedSave,  // the last save of its files could not be finished at this start (see
                         // `GameplayDelegate::unfinishedSaveOf`): they are left for the player to rescue
    };

    // Reads everything for `player.currentData`. Anything but Started leaves
    // every file as it was and `gameLoaded` false. A new character's files
    // (heroes, items, the copies of the templates, its slot row and the
    // ranking) are saved as one set, so that a stop halfway leaves it new.
    static Result start(PlayerClass& player, GameplayDelegate& control, RankDelegate& ranking);

    // Loads (or first makes), grows and saves the player's ranking; called
    // by `start` once the character's files are read. Without one installed
    // the start leaves the ranking as it is.
    using RankingLoad = std::function<void(PlayerClass& player, RankDelegate& ranking, GameplayDelegate& saves)>;
    static void setRankingLoad(RankingLoad load);

    // Empty the catalogue and read it from its shipped file, deriving each entry.
    static void readHeroCatalogue(PlayerClass& player);
    static void readItemCatalogue(PlayerClass& player);
    static void readSkillCatalogue(PlayerClass& player);

    // The starting bag: item catalogue positions (from 0) and stack sizes.
    struct BagEntry {
        int position;
        int count;
    };
    static constexpr BagEntry kStartingBag[] = {{1, 1},   {5, 1},   {10, 1},  {16, 1},  {26, 1},
                                                {40, 3},  {41, 4},  {42, 5},  {101, 5}, {104, 5},
                                                {108, 2}, {109, 5}, {110, 5}};
};

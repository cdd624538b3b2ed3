#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <pugixml.hpp>

class GameplayDelegate;
class HeroObjectOpen;
class ItemObjectOpen;
class PlayerClass;
class RankDelegate;
class RankObject;

// The computer opponents of the ranking: rolls an opponent's team of five on
// the 3 x 3 formation grid and its six items, keeps the ranking file (made
// from the shipped template on the first start, grown by the time passed at
// every start) and fills the player's `rankEntries`. Made by its user for one
// call and deleted after it.
class RankClass {
public:
    using Pool = std::vector<int>;
    using ItemPools = std::array<Pool, 6>;

    static constexpr const char* kRankFile = "\\zendrarank9.xml";  // in the writable directory
    static constexpr const char* kRankTemplate = "zendrarank.xml";

    RankClass();
    ~RankClass();
    RankClass(const RankClass&) = delete;
    RankClass& operator=(const RankClass&) = delete;

    void setDelegate(RankDelegate* delegate);
    void setPlayer(PlayerClass* player);
    // Where the ranking file is saved (with the caller's open save point);
    // without one it is written on its own.
    void setSaves(GameplayDelegate* saves) { saves_ = saves; }

    // Loads (or first generates), grows and saves the ranking file, then fills
    // `rankEntries` with its opponents and the player's own entry, sorted by
    // level and experience, without the last entry.
    void loadData();
    // The player's own entry (id -1), appended to `rankEntries`.
    RankObject* getMyRank();
    // Fills `entry` as an opponent outside the ranking; it is neither listed
    // nor saved.
    RankObject* getNewRank(RankObject* entry, int id, int level, int cls);

    // ---- pools -----------------------------------------------------------------
    void addHoId(Pool& row1, Pool& row2, Pool& row3);
    void addPoss(Pool& pool, int from, int to);
    int getPoss(Pool& pool, bool flag);
    int getHoId(int count1, int count2, int count3, Pool& row1, Pool& row2, Pool& row3);
    void addItId(int minStar, ItemPools& pools);
    int getItId(int type, ItemPools& pools);
    int getRandomItId(Pool& pool);
    HeroObjectOpen* getHeroById(int id);
    ItemObjectOpen* getItemById(int id);

    // A rolled team: hero ids, their cells and the power they give.
    struct Team {
        std::array<int, 5> hero{};
        std::array<int, 5> cell{};
        int power = 0;
    };
    // Rolled items: ids by slot type 1..6, plus levels and the power they add.
    struct Items {
        std::array<int, 6> item{};
        std::array<float, 6> plus{};
        int power = 0;
    };
    Team rollTeam(int cls, int level);
    Items rollItems(int level, int powerFactor);

    uint32_t now() const { return now_; }

private:
    void generate(pugi::xml_node row);  // first generation of one opponent
    void grow(pugi::xml_node row);      // growth pass of one opponent
    void writeTeam(pugi::xml_node row, const Team& team, const Items& items);
    void readEntry(pugi::xml_node row);
    std::string opponentName(int nameId) const;
    float draw();

    PlayerClass* player_ = nullptr;  // not owned
    uint32_t now_ = 0;
    std::string path_;                   // full path of the ranking file
    RankDelegate* delegate_ = nullptr;   // not owned
    GameplayDelegate* saves_ = nullptr;  // not owned
    std::array<Pool, 3> heroPools_;
    std::array<Pool, 3> cellPools_;
    ItemPools itemPools_;
};

// Ranking order: the higher level first; on equal levels the higher experience.
bool sortRankByLv(const RankObject* a, const RankObject* b);

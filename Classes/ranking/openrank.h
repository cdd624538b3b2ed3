#pragma once
#include "frame/control/ActionDelegate.h"
#include "ranking/RankView.h"

class ListApp;
class RankObject;

// The ranking screen (model 9), view only: every entry of the ranking in a
// horizontal list with its class icon, name, level and place badge, and the
// detail panel of the tapped entry (the first one when the screen opens).
// Close and the Back key return to the city.
class openrank : public RankView, public ActionDelegate {
public:
    static constexpr int kListTag = 5;
    static constexpr int kListCode = 3;
    static constexpr int kCellNameTag = 10, kCellLevelTag = 12;

    static eng::Ptr<openrank> create();
    ~openrank() override;

    void setPlayer(PlayerClass* p) override;
    void addAppItem();
    void updateAppItem();
    // One list cell for the entry at `index`.
    void openHeroInfo(int index, RankObject* entry);
    void openRankInfo(RankObject* entry);
    void openRankHeroInfo(int heroId, int cell) { showHero(heroId, cell); }
    void openRankItemInfo(int itemId, int plus, int slot) { showItem(itemId, plus, slot); }
    void menuCloseCallback(eng::Node* sender) override;

    // ---- ActionDelegate ------------------------------------------------------------
    void actionDelegate(int code, int value) override;
    std::string getText(int id) override;

    ListApp* list() const { return list_; }
    RankObject* shown() const { return shown_; }
    std::string className() const override { return "openrank"; }

private:
    ListApp* list_ = nullptr;     // child
    RankObject* shown_ = nullptr;  // an element of the ranking
};

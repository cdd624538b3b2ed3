#pragma once
#include "frame/control/ActionDelegate.h"
#include "frame/control/RankDelegate.h"
#include "engine/Sprite.h"
#include "ranking/RankView.h"

class MonterObject;
class RankObject;

// The opponent view (model 13): one computer opponent, from the ranking or
// rolled afresh for a rival outside it, shown like the ranking's detail panel
// but facing the other way, with its place bar and a fight button. The fight
// turns the opponent's five heroes into the enemy team (all in wave 1) and
// opens the pre-battle team screen. Close and the Back key return to the city.
class openhero : public RankView, public ActionDelegate, public RankDelegate {
public:
    static constexpr int kBarIconTag = 1, kBarTextTag = 2;
    static constexpr int kFightLabelTag = 0;
    static constexpr int kModeOpponent = 2;

    static eng::Ptr<openhero> create();
    ~openhero() override;

    void setPlayer(PlayerClass* p) override;
    // Shows the entry of `rankEntries` with that id, or a fresh opponent rolled
    // from the level and class the city stored.
    void openChar(int id);
    void openheroInfo(RankObject* entry, int place);
    void openheroHeroInfo(int heroId, int cell) { showHero(heroId, cell); }
    void openheroItemInfo(int itemId, int plus, int slot) { showItem(itemId, plus, slot); }
    void menuFightCallback(eng::Node* sender);
    void menuCloseCallback(eng::Node* sender) override;

    // One foe of the fight from hero `heroId` of an opponent of level `level`
    // standing in `cell`; null for id 0 or an id the catalogue lacks.
    eng::Ptr<MonterObject> getMonterInfo(int heroId, int level, int cell, bool leader);

    // ---- ActionDelegate ------------------------------------------------------------
    void actionDelegate(int code, int value) override;
    std::string getText(int id) override;
    // ---- RankDelegate --------------------------------------------------------------
    int getExp(int level) override;
    int getCountHero() override;

    RankObject* shown() const { return shown_; }
    int place() const { return place_; }
    eng::MenuItem* fightButton() const { return fight_; }
    eng::Sprite* placeBar() const { return placeBar_; }
    std::string className() const override { return "openhero"; }

private:
    void addPlaceBar(const RankObject& entry, int place);

    RankObject* shown_ = nullptr;    // a ranking entry or `rolled_`
    eng::Ptr<RankObject> rolled_;    // an opponent outside the ranking, only for this screen
    eng::MenuItem* fight_ = nullptr;  // child of the close menu
    eng::Sprite* placeBar_ = nullptr;  // child
    int place_ = 0;
};

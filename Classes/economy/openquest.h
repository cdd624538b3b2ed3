#pragma once
#include <cstddef>
#include <string>

#include "engine/Menu.h"
#include "frame/control/ActionDelegate.h"
#include "frame/control/GameLayer.h"

class AppObject;
class ItemObject;
class ItemObjectOpen;
class ListApp;
class QuestObject;

// The quest screen (model 11): one row per quest of the character with its
// state and rewards (up to three items with counts, and gold); the reward of
// a done quest is claimed once, and the claim saves the quests, the items
// and the character at once. Close and the Back key return to the city.
//
// A claim is refused (text 90) while fewer than three bag cells are free, or
// when the cells its rewards need (each equipment unit, and each stackable
// kind not yet owned) do not fit in the bag: no reward is ever lost, and the
// quest stays claimable.
class openquest : public GameLayer, public ActionDelegate {
public:
    static constexpr int kBackdropTag = 0;
    static constexpr int kListTag = 5;
    static constexpr int kListCode = 3, kClaimCode = 100;
    static constexpr int kMailTag = 10, kNameTag = 11, kStatusTag = 12;
    static constexpr int kRewardTags[4] = {15, 16, 17, 18};  // it1, it2, it3, gold
    static constexpr int kBagCells = 30;
    static constexpr int kLeastFreeCells = 3;
    static constexpr std::size_t kTextCapacity = 70;

    static eng::Ptr<openquest> create();
    bool init() override;
    ~openquest() override;

    void setPlayer(PlayerClass* p) override;
    // Flag, Back key, the close menu and the list (scrolling, claim buttons).
    void setEnable(bool on) override;
    void onKeyReleased(int keyCode) override;
    void updateBegin();

    void addAppItem();
    void updateAppItem();
    // One row for the quest at `index`.
    void openHeroInfo(int index, QuestObject* quest);
    void addQuestItem(int tag, QuestObject* quest, AppObject* row, int itemId, int count, int x, int y);
    // Grants `count` units of catalogue item `id`.
    void getItemGift(int id, int count);
    void menuCloseCallback(eng::Node* sender);

    // ---- ActionDelegate ------------------------------------------------------------
    // The claim buttons: code 100 with the row's quest index.
    void actionDelegate(int code, int value) override;
    std::string getText(int id) override;

    // First owned item with that catalogue id, or null.
    ItemObject* getItemById(int id) const;
    // First catalogue entry with that id, or null.
    ItemObjectOpen* getItemOpenById(int id) const;
    // Owned items lying in bag cells 0..29.
    int getCountBag() const;
    // The bag cells that granting the quest's rewards takes.
    int cellsNeeded(const QuestObject& quest) const;

    ListApp* list() const { return list_; }
    std::string className() const override { return "openquest"; }

private:
    void showTaken(AppObject* row);

    eng::Menu* menu_ = nullptr;  // child
    ListApp* list_ = nullptr;    // child
};

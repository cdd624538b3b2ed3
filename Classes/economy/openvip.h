#pragma once
#include <cstddef>
#include <string>

#include "frame/control/ActionDelegate.h"
#include "frame/control/GameLayer.h"
#include "frame/widgets/AppObject.h"
#include "frame/widgets/ControlObject.h"

class ItemObject;
class ListApp;

// The VIP card screen (model 10): the ten cards (catalogue ids 51..60) with
// the owned counts, the active card's slot and its stat list. Using a card
// makes it the active one: it leaves the bag, gives the character its power
// and its VIP level, and the card it replaces comes back into the bag; a tap
// on the slot puts the active card back; either saves the character's whole
// set. Close and the Back key return to the city; the shop button opens the
// shop's VIP tab.
class openvip : public GameLayer, public ActionDelegate {
public:
    static constexpr int kBackdropTag = 0;
    static constexpr int kListTag = 5;
    static constexpr int kListCode = 3, kUseCode = 100;
    static constexpr int kCountTag = 11, kGlowTag = 49;
    static constexpr int kFirstCard = 51, kCards = 10;
    static constexpr std::size_t kTextCapacity = 70;

    static eng::Ptr<openvip> create();
    bool init() override;
    ~openvip() override;

    void setPlayer(PlayerClass* p) override;
    void setEnable(bool on) override;
    void onKeyReleased(int keyCode) override;
    void updateBegin();

    void addShopItem(int id, int x, int y);
    void addAppItem();
    // The stat rows of `card`, or none for null.
    void updateAppItem(ItemObject* card);
    void openHeroInfo(int textId, int value);
    void menuItemCallback(eng::Node* sender);
    void menuShopCallback(eng::Node* sender);
    void menuCloseCallback(eng::Node* sender);

    // ---- ActionDelegate ------------------------------------------------------------
    // The cards' use buttons: code 100 with the card's catalogue id.
    void actionDelegate(int code, int value) override;
    std::string getText(int id) override;

    // First owned item with that catalogue id / the owned item with that instance id, or null.
    ItemObject* getItemById(int id) const;
    ItemObject* getItemByItid(int itid) const;

    // ---- inspection ------------------------------------------------------------
    ControlObject* activeSlot() const { return slot_; }
    AppObject* cardCell(int id) const;
    ListApp* statList() const { return list_; }
    std::string className() const override { return "openvip"; }

private:
    // The active card back into the free cell `cell`: slot emptied, level
    // and power taken back, its cell usable again.
    void returnCard(ItemObject* card, int cell);
    void addGlow(AppObject* cell);
    // The active card, if any, back into the free bag cell; false (and text
    // 73) when the bag has none, which blocks every change of the card.
    bool putBackActiveCard();

    eng::Menu* menu_ = nullptr;        // child
    ListApp* list_ = nullptr;          // child
    ControlObject* slot_ = nullptr;    // child of the menu
    eng::RefList<AppObject> cards_;    // the ten cells, ids 51..60
};

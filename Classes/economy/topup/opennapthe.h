#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "economy/topup/CardCharge.h"
#include "economy/topup/GatewayConfig.h"
#include "engine/Http.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/TextBox.h"
#include "frame/control/GameLayer.h"
#include "frame/records/PendingTopUp.h"

class ItemObject;

// The card top-up screen (model 14): the player picks one of six card types,
// types the card's PIN (shown masked) and serial, and sends them to the
// payment gateway; a credited card adds xu to the current character.
//
// One request at a time: from the send until its completion the menu and the
// Back key are off (the boxes stay editable) and the spinner turns. Every
// request ends: a reply, a failure, or a time-out of the HTTP client; only the
// completion of the one outstanding request is taken, so a reply is credited
// at most once, and the screen cancels it when it goes away.
//
// Before a card is sent its reference, type, time and the serial's last four
// characters are saved as an unanswered card (never the PIN or the whole
// serial); a card that cannot be recorded is not sent. An answer of the
// gateway clears it in the same save as the credit; a request that got no
// answer keeps it, and the next open of the screen shows the newest one with
// its reference and time, for the player to claim with the operator.
//
// A send is refused, with only the status line changed, after six failed
// replies on this screen, for a PIN or serial outside 5..80 bytes (that box is
// emptied) and without a readable gateway configuration. It always closes to
// the city.
//
// The first-top-up gift comes with the first credited card above 2999 xu. When
// the bag lacks the cells for it then, the card is credited and counted and
// the gift waits (the character's `isgiftnap`, saved with it) until the screen
// is opened with the cells free.
class opennapthe : public GameLayer {
public:
    static constexpr int kBackdropTag = 5;
    static constexpr int kStatusTag = 70;
    static constexpr int kPinTag = 71;
    static constexpr int kSerialTag = 72;
    static constexpr int kMenuTag = 111;
    static constexpr int kGiftHeadingTag = 171;
    static constexpr int kGiftCellTag = 172;      // 172..176
    static constexpr int kGiftIconTag = 180;      // 180..184
    static constexpr int kGiftArmatureTag = 190;  // 190..194
    static constexpr int kPanelTag = 199;
    static constexpr int kSpinnerTag = 333;
    static constexpr int kCardTypes = 6;
    static constexpr int kGiftCells = 5;
    static constexpr int kLockAfter = 5;  // failures; one more locks the send
    static constexpr int kMaxCountNapVL = 9999999;

    static eng::Ptr<opennapthe> create();
    bool init() override;
    ~opennapthe() override;

    void setPlayer(PlayerClass* p) override;
    void setEnable(bool on) override;
    void onKeyReleased(int keyCode) override;

    void openNap(int type);
    // The six card-type items; each chooses its type while the screen is enabled.
    void menuType1Callback(eng::Node*) { menuTypeCallback(1); }
    void menuType2Callback(eng::Node*) { menuTypeCallback(2); }
    void menuType3Callback(eng::Node*) { menuTypeCallback(3); }
    void menuType4Callback(eng::Node*) { menuTypeCallback(4); }
    void menuType5Callback(eng::Node*) { menuTypeCallback(5); }
    void menuType6Callback(eng::Node*) { menuTypeCallback(6); }
    void menuTypeCallback(int type);
    void menuNap1Callback(eng::Node* sender);
    void menuCloseCallback(eng::Node* sender);
    void openMenhgia();

    // ---- the request and its reply -------------------------------------------
    void checkNap(const std::string& pin, const std::string& serial);
    void ClientExec(const std::string& url, const std::string& pin, const std::string& serial);
    // Takes the reply of `attempt` when it is the outstanding request; any
    // other (late, repeated) completion is ignored.
    void onHttpRequestCompleted(uint64_t attempt, const eng::HttpResponse& response);
    // Counts a credited top-up of `xu` and grants the first-top-up gift, or
    // keeps it waiting when the bag lacks the cells.
    void addCountNapVL(int xu);
    // The gift is still to come: no counted top-up yet, or one whose gift waits.
    bool giftPending() const;
    // The first owned item with that catalogue id, or null.
    ItemObject* getItemById(int id) const;
    // Bag cells the first-top-up gift still needs (0 once it was given), and
    // the bag's free cells.
    int giftCellsNeeded() const;
    int freeBagCells() const;

    // ---- inspection ------------------------------------------------------------
    int cardType() const { return cardType_; }
    int failures() const { return failures_; }
    void setFailures(int n) { failures_ = n; }
    bool sending() const { return pending_ != 0; }
    uint64_t pendingAttempt() const { return pendingAttempt_; }
    const std::string& pendingRef() const { return pendingRef_; }
    // The character's cards without an answer (the player's record), oldest first.
    const std::vector<PendingTopUp>& unanswered() const;
    eng::TextBox* pinBox() const { return pinBox_; }
    eng::TextBox* serialBox() const { return serialBox_; }
    eng::Label* status() const { return status_; }
    eng::MenuItem* typeItem(int type) const { return type >= 1 && type <= kCardTypes ? typeItems_[type - 1] : nullptr; }
    eng::MenuItem* sendItem() const { return sendItem_; }
    eng::MenuItem* closeItem() const { return closeItem_; }
    eng::Menu* menu() const { return menu_; }

    std::string className() const override { return "opennapthe"; }

private:
    void setStatus(const std::string& text, eng::Rgb colour);
    void removeGiftStrip();
    void buildGiftStrip();
    // The items and the hero of the gift, saved; the strip goes.
    void grantGift();
    // A waiting gift now that the screen opens: granted when it fits, else
    // the status says how many cells to free.
    void grantWaitingGift();
    std::string giftWaitingText() const;
    std::string text(int id) const;
    // `left` is where the label's left edge goes.
    eng::Label* addLabel(eng::Node* parent, const std::string& text, float left, float y, int z, int tag = -1);

    int failures_ = 0;
    int cardType_ = 0;
    eng::MenuItem* typeItems_[kCardTypes] = {};  // children of the menu
    eng::MenuItem* sendItem_ = nullptr;
    eng::MenuItem* closeItem_ = nullptr;
    eng::Menu* menu_ = nullptr;           // child
    eng::Label* status_ = nullptr;        // child
    eng::TextBox* pinBox_ = nullptr;      // child
    eng::TextBox* serialBox_ = nullptr;   // child

    std::optional<GatewayConfig> config_;  // read at each accepted send
    eng::HttpClient::Handle pending_ = 0;  // the one outstanding request, 0 when none
    uint64_t pendingAttempt_ = 0;
    uint64_t attempts_ = 0;
    std::string pendingRef_;
};

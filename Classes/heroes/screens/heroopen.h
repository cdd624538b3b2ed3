#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Menu.h"
#include "frame/control/ActionDelegate.h"
#include "frame/control/GameLayer.h"
#include "frame/control/Models.h"
#include "frame/widgets/AppObject.h"

class HeroObject;
class HeroObjectOpen;
class ListApp;

// The summoning screen (model 6): two jars with a summon button each. The
// gold summon costs 20000 gold and draws from the ordinary heroes of at most
// three stars, the money summon 4000 xu and draws from every ordinary hero.
// After a summon its button counts down a cooldown (20 minutes for gold, 2 for
// money); once a second a button whose cooldown is over is restored and, when
// its currency suffices, enabled. A summon is refused while more than 20
// heroes are owned, and when its pool is empty.
//
// A summon pays, stamps the cooldown, adds the drawn hero and saves the hero
// list together with the character (so a restart keeps the price paid and the
// cooldown) and shows a reveal of the new hero until its get button is
// pressed, which completes quest 0 (its notice comes after the reveal, not
// over it). The screen stays disabled during the reveal (a message box that
// comes and goes does not give it back its buttons) and a second reveal
// cannot start over a standing one.
//
// The screen starts without a mask. Close and the Back key return to the
// city, only while the screen is enabled (disabling switches the key off).
//
// Summon button tags: 5 (gold) and 6 (money) while counting down, 10 and 11
// once restored; each carries its caption with tag 10.
class heroopen : public GameLayer, public ActionDelegate {
public:
    static constexpr int kModel = models::kSummon;
    static constexpr int kBackdropTag = 30, kGoldJarTag = 8, kMoneyJarTag = 9, kMenuTag = 6;
    static constexpr int kGoldPriceTag = 10, kMoneyPriceTag = 11, kCaptionTag = 10;
    static constexpr int kGoldCounting = 5, kGoldRestored = 10, kMoneyCounting = 6, kMoneyRestored = 11;
    // The reveal.
    static constexpr int kRevealMaskTag = 47, kBadgeTag = 48, kArmatureTag = 49, kTypeTag = 50, kNameTag = 51,
                         kStatListTag = 52, kGetMenuTag = 53;
    static constexpr int kGoldPrice = 20000, kMoneyPrice = 4000;
    static constexpr uint32_t kGoldCooldown = 1200, kMoneyCooldown = 120;
    static constexpr int kMostHeroes = 20;
    static constexpr int kGoldMostStars = 3;

    static eng::Ptr<heroopen> create();
    bool init() override;
    ~heroopen() override;

    void setPlayer(PlayerClass* p) override;
    void setEnable(bool on) override;
    void onKeyReleased(int keyCode) override;

    void menuOpen1Callback(eng::Node* sender);
    void menuOpen2Callback(eng::Node* sender);
    void updateSecond(float dt);
    void heroopenCloseCallback(eng::Node* sender);
    void menuGetHeroCallback(eng::Node* sender);
    void onOpenGilfFinish(eng::Node* node);

    // Completes a summon with the drawn entry and shows the reveal.
    void openTower(HeroObjectOpen* entry);
    void openInfo(HeroObject* hero);
    AppObject* openHeroInfo(int k, int textId, int value);
    // The first owned hero of that catalogue id, or null.
    HeroObject* getHeroById(int id) const;
    // The catalogue entries a summon draws from, in catalogue order.
    std::vector<HeroObjectOpen*> pool(bool gold) const;

    // ---- ActionDelegate (nothing reports to this screen) ------------------------------
    void actionDelegate(int, int) override {}
    std::string getText(int id) override;

    // ---- inspection ------------------------------------------------------------
    eng::MenuItem* goldButton() const { return gold_; }
    eng::MenuItem* moneyButton() const { return money_; }
    eng::MenuItem* closeButton() const { return close_; }
    eng::Menu* menu() const { return menu_; }
    bool revealing() const { return childByTag(kRevealMaskTag) != nullptr; }
    std::string className() const override { return "heroopen"; }

    uint32_t now = 0;     // the last time read
    int secondsLeft = 0;  // the last countdown computed

private:
    eng::MenuItem* addSummonButton(float x, eng::NodeFn press);
    void addPrice(int tag, const std::string& text, float x, bool affordable, const std::string& icon, float iconX);
    // One summon: the checks, the payment, the cooldown, the draw.
    void summon(bool gold);
    // A button's once-a-second step from its cooldown stamp and balance.
    void tick(eng::MenuItem* button, uint32_t stamp, int restoredTag, bool affordable);
    static void setCaption(eng::MenuItem* button, const std::string& text);

    ListApp* statList_ = nullptr;  // child while the reveal stands
    eng::Menu* menu_ = nullptr;    // child, tag 6
    eng::MenuItem* gold_ = nullptr;
    eng::MenuItem* money_ = nullptr;
    eng::MenuItem* close_ = nullptr;
};

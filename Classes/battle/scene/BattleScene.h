#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/scene/CombatRules.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "frame/control/ActionDelegate.h"
#include "frame/control/GameLayer.h"

class ControlHpMonter;
class ControlMoveClass;
class ControlSkillClass;
class FireObject;
class GameClass;
class HeroObject;
class HeroObjectOpen;
class ItemObject;
class ItemObjectOpen;
class ListApp;
class MapClassPlay;
class MonterObject;
class RuneClass;
class SkillObject;
class TipClass;

// What the campaign battle and the world battle share: the fields, the build
// of the field and the HUD, freezing, the per-frame and per-second steps, the
// input (touches, Back, the answers of the controls, Auto and sound), the
// combat rules, the counters of the player's side and the kill rewards with
// the new-hero popup.
//
// Use: create, setDelegate, setPlayer, then setWorld builds everything under a
// mask that fades for 0.5 s; updateBegin then starts the fight. A derived
// scene overrides only the build steps it does differently (the field, the
// banner text, the wave gauge, extra tips, the scene menu, the team) and what
// happens once the fight starts; in the step it overrides only what a cleared
// field and the character's death lead to (waves and the end of a campaign
// fight, the way home of the world). The scene owns the field, the battle state
// and the four controls and deletes them with itself. The battle keeps
// running under the new-hero popup.
class BattleScene : public GameLayer, public ActionDelegate {
public:
    static constexpr int kWaveGaugeTag = 67;
    static constexpr int kLevelTag = 69;
    static constexpr int kGoldTag = 71;
    static constexpr int kMenuTag = 76;
    static constexpr int kXexpLabelTag = 108;
    static constexpr int kXexpIconTag = 109;
    static constexpr int kMaskTag = 552;
    static constexpr int kAutoLabelTag = 10;
    static constexpr int kTalkTag = 444;  // talk bubble of a tapped rival
    // A unit fires only while its side has at most this many shots in flight.
    static constexpr int kPlayerShotCap = 12;
    static constexpr int kFoeShotCap = 10;
    // The new-hero popup: mask, banner, armature, type icon, name, stat list, menu.
    static constexpr int kPopupMaskTag = 47, kPopupBannerTag = 48, kPopupArmatureTag = 49, kPopupTypeTag = 50,
                         kPopupNameTag = 51, kPopupListTag = 52, kPopupMenuTag = 53;
    // Where the popup's type icon and name come to rest: above the hero, on the
    // screen, left of the banner. The stat list's top stays under the banner and
    // its right edge left of the Auto and world-list buttons (from x 720).
    static constexpr float kPopupTypeY = 400, kPopupNameY = 405;
    static constexpr int kPopupListTop = 370, kPopupListLeft = 338;
    // The new hero's Receive: between the direction pad and the stat list,
    // a little smaller than a plain button to fit there.
    static constexpr eng::Vec2 kReceiveAt{264, 150};
    static constexpr float kReceiveScale = 0.96f;
    // Children of a unit.
    static constexpr int kUnitGaugeTag = 11, kBuffAuraTag = 31, kPowerAuraTag = 33;
    static constexpr int kTipY = 305;
    static constexpr float kMaskSeconds = 0.5f;

    BattleScene();
    bool init() override;
    ~BattleScene() override;

    void setEnable(bool on) override;
    // Builds the battle; the argument is the derived scene's (the world id).
    virtual void setWorld(int argument);
    // End of the opening fade: input on, both steps scheduled, then startFight.
    virtual void updateBegin(eng::Node* mask);
    // 1 rewrites the gold label, 3 the level label; anything else nothing.
    void setModel(int which);

    // ---- ActionDelegate ------------------------------------------------------
    void actionDelegate(int code, int value) override;
    std::string getText(int id) override;

    // ---- the two steps (every frame, every second) ----------------------------
    // Physics, character and camera, then every hero-side unit, every foe, the
    // player side's shots and the foes' shots, in that order. A death of the
    // character or a cleared field that ends the battle stops it at once (the
    // shots spent in that pass are removed). A fallen character in a scene
    // that keeps running (the world under its list) is out of the fight: it
    // neither acts nor is aimed at or hit, and its shots still in flight earn
    // nothing. Timers count frames; only the physics uses dt.
    void update(float dt) override;
    // Double-experience countdown, then one PP and one MP.
    virtual void updateSecond(float dt);

    // Input off, every schedule cancelled, the scene menu and the skill bar
    // off; unfreeze undoes it and schedules both steps again.
    void freeze();
    void unfreeze();
    bool frozen() const { return frozen_; }
    bool characterFallen() const { return characterFallen_; }

    // ---- input -----------------------------------------------------------------
    // Only the first touch of a set counts, and only while enabled: the pad
    // walks the character; a tap looks for a rival to talk to (tag 444).
    void onTouchesBegan(const std::vector<eng::Touch>& touches) override;
    void onTouchesMoved(const std::vector<eng::Touch>& touches) override;
    void onTouchesEnded(const std::vector<eng::Touch>& touches) override;
    void onTouchesCancelled(const std::vector<eng::Touch>& touches) override;
    // Back calls menuCloseCallback.
    void onKeyReleased(int keyCode) override;
    // The scene's way out (its close button and Back).
    virtual void menuCloseCallback(eng::Node* sender) = 0;
    // Auto hands the character to the step and back; sound switches sound.
    virtual void menuAutoCallback(eng::Node* sender);
    virtual void menuSoundCallback(eng::Node* sender);

    // ---- lookups (first match from the front; null when none) ----------------
    HeroObject* getHeroById(int id) const;
    ItemObject* getItemByItid(int itid) const;
    ItemObject* getItemById(int id) const;
    ItemObjectOpen* getItemOpenById(int id) const;
    // Stops the node's actions and removes it with its children.
    void removefinish(eng::Node* node);

    // ---- combat rules ----------------------------------------------------------
    // Damage of one attack, also kept in the battle state.
    int getSatthuong(MonterObject* attacker, MonterObject* defender);
    // One shot at `position` (map coordinates) flying at `angle` degrees;
    // `life` in frames, `speed` in pixels per frame.
    FireObject* addFire(int size, int fireType, int damage, eng::Vec2 position, int angle, bool playerSide,
                        bool returns, int life, float speed, bool spin, bool byPlayer, bool hitsHero);
    // Every shot of the pattern from the unit's position along its angle.
    void firePattern(CombatRules::Pattern pattern, MonterObject* unit, int fireType, int damage, bool playerSide,
                     bool byPlayer, bool hitsHero);
    // The character's attack (skill null) or skill from the controls; the
    // caller takes the mana.
    void addSkill(MonterObject* unit, SkillObject* skill);
    // Power-up (skill null) or a timed skill buff with its aura.
    void addBuff(MonterObject* unit, SkillObject* skill, bool scaled);
    // Ends the unit's running buff; a stunned unit stands again.
    void endBuff(MonterObject* unit);
    void updateHp(int delta);
    void updateMp(int delta);
    void updatePp(int delta);
    void updateExp(int delta);
    int updateGold(int gold) { return gold; }

    // ---- kill rewards and the new-hero popup -------------------------------------
    // The reward for a foe killed by the character's shot.
    void updateItem(MonterObject* foe);
    // Grants a new owned hero of that entry (saved at once) and shows it. The
    // popup's stat list takes no touch, so the scene's buttons beside it answer.
    void openTower(HeroObjectOpen* entry);
    void openInfo(HeroObject* hero);
    void openHeroInfo(int index, int textId, int value);
    // Closes the popup; the scene's input comes back only if it is running.
    void menuGetHeroCallback(eng::Node* sender);
    // Takes the popup away (nothing when none stands) and leaves the input as it is:
    // at the end of a battle, before the screen that comes over it.
    void closeHeroPopup();
    void onOpenGilfFinish(eng::Node* node);

    std::string className() const override { return "BattleScene"; }

    // Fields, in the order the two scenes share.
    uint32_t now = 0;
    std::unique_ptr<MapClassPlay> battlefield;
    HeroObject* mainHero = nullptr;  // first owned hero; not owned
    std::unique_ptr<GameClass> battleState;
    std::unique_ptr<ControlMoveClass> pad;
    std::unique_ptr<ControlSkillClass> skillBar;
    std::unique_ptr<ControlHpMonter> targetPanel;
    std::unique_ptr<TipClass> tips;
    RuneClass* expBar = nullptr;  // children of the scene
    RuneClass* hpBar = nullptr;
    RuneClass* mpBar = nullptr;
    RuneClass* ppBar = nullptr;
    ListApp* infoList = nullptr;          // the popup's stat list while it is open
    eng::MenuItem* soundItem = nullptr;   // in the scene menu

protected:
    // ---- build steps, in order ---------------------------------------------------
    virtual void buildField();             // the battlefield and its map
    virtual std::string bannerText();      // the title banner's line
    void buildBanner();
    void buildCharacter();
    void placeCamera();
    void buildState();
    void markDoubleExp();
    // The gauge of battleState's waveCount waves (one to three stars; tag
    // 66 + N is wave N's star).
    virtual void buildWaveGauge();
    virtual void addOpeningTips() {}       // right after the message lines
    void buildControls();
    void buildBars();
    void buildLabels();
    virtual void buildMenu() = 0;          // tag 76; built from the buttons below
    virtual void placeTeam() {}            // guard-post heroes
    void startMask();
    // After the fade, with input on and both steps scheduled.
    virtual void startFight() {}

    // Scene menu buttons, added to `menu` in the caller's order.
    void addAutoButton(eng::Menu& menu);
    void addPortraitButton(eng::Menu& menu);
    void addSoundButton(eng::Menu& menu);
    void addMenuButton(eng::Menu& menu, const std::string& frame, eng::Vec2 at, eng::NodeFn press);
    // ---- what the step leaves to the derived scene ------------------------------
    // The last foe on the field fell; true when that ends the battle (the
    // step stops at once).
    virtual bool onFieldCleared() { return false; }
    // The character fell (its experience penalty and the dialog are done);
    // the step stops right after.
    virtual void onCharacterDied() {}
    // Answers the scene takes while it is disabled; every other code is
    // ignored then.
    virtual void actionWhileDisabled(int /*code*/, int /*value*/) {}

    // ---- parts of the step -------------------------------------------------------
    enum class Outcome { Go, EndPass, EndStep };
    void followCharacter();
    Outcome stepHeroUnit(MonterObject* unit);
    // False when the hero side is empty: the foes' pass ends.
    bool stepFoe(MonterObject* unit);
    // Power and buff timers shared by both sides.
    void tickPower(MonterObject* unit);
    void tickBuffTimer(MonterObject* unit);
    void roam(MonterObject* unit);
    void chase(MonterObject* unit, MonterObject* foe);
    void attack(MonterObject* unit, MonterObject* foe);
    void attackAsFoe(MonterObject* unit, MonterObject* hero);
    // One pass over a shot list; false when the step must stop.
    bool flyShots(bool playerSide);
    bool flyPlayerShot(FireObject* shot);
    bool flyFoeShot(FireObject* shot);
    // The common part of a shot's move: life, return and flight. False when
    // the shot ran out and is queued for removal.
    bool moveShot(FireObject* shot);
    // Marks the shot spent, queues it and plays its hit effect.
    void hitShot(FireObject* shot);
    void dropShots(eng::RefList<FireObject>& shots);
    // A unit of the hero side leaves the field (its name back in the pool,
    // the target panel cleared when it shows it).
    void removeHeroSide(MonterObject* unit);
    void rivalRule(MonterObject* unit);
    // The character fell: to a hostile hero's shot (10 % of the level's need
    // and the die sound) or to a foe's shot (5 %).
    virtual void characterDies(bool byHero);
    void setUnitPosition(MonterObject* unit);
    // The potion of the catalogue entry `id` (code 88).
    void usePotion(int id);
    void addDoubleExperience(int seconds);
    void showDoubleExperience();

    // The unit's bonus item: the active VIP card, or null.
    ItemObject* bonusItem() const;
    // Moves the unit's gauge (child tag 11) to its hp.
    static void showUnitHp(MonterObject* unit);
    void addTip(const std::string& text, int colour);

private:
    void scheduleSteps();
    bool frozen_ = true;
    bool characterFallen_ = false;  // set by characterDies
    eng::Label* autoLabel_ = nullptr;  // on the Auto button  // nothing is scheduled until the fade ends
};

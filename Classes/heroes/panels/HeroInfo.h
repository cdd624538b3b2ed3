#pragma once
#include <string>

#include "engine/Label.h"
#include "engine/Menu.h"
#include "frame/widgets/AppObject.h"
#include "frame/widgets/ControlObject.h"
#include "frame/widgets/ListApp.h"
#include "heroes/panels/HeroPanel.h"

// The stats and potential-points panel: the hero's type, one row per stat it
// has, and four potential buttons. A hero has one point per level; each press
// spends one, raises stats by the kind's rule with one random number per
// press, and then reports actionDelegate(31, 0). All four
// buttons are disabled whenever the points spent reach the level.
//
// Button fields: `value1` = `value2` = the kind 1..4, `value3` = the points
// spent in it (the hero's km1..km4).
class HeroInfo : public HeroPanel {
public:
    static constexpr int kSpentCode = 31;
    static constexpr int kListCode = 3;
    static constexpr int kTypeIconTag = 3;
    static constexpr int kTypeTextTag = 4;
    static constexpr int kListTag = 66;
    static constexpr int kButtonMenuTag = 101;
    static constexpr int kPointsTag = 6;
    static constexpr int kKinds = 4;
    static constexpr int kStats = 8;
    // Row children.
    static constexpr int kStatNameTag = 10;
    static constexpr int kStatValueTag = 11;

    static eng::Ptr<HeroInfo> create();
    bool init() override;

    void setHero(HeroObject* hero) override;
    // The same hero (equal hoid): values in place; another: rows rebuilt.
    void updateHero(HeroObject* hero) override;
    void setEnable(eng::Node* sender, bool on) override;
    void menuTiemnangCallback(ControlObject* button);

    // One stat row (value = k, amount = the stat), null for a value of 0, so
    // stats a hero lacks get no row. The summoning screen lists with it too.
    static eng::Ptr<AppObject> statRow(ActionDelegate* texts, int k, int textId, int value);
    // statRow appended to the stat list.
    AppObject* openHeroInfo(int k, int textId, int value);
    // The values of the existing rows from the hero; no row is added.
    void updateherodis();

    ControlObject* button(int kind) const { return buttons.atInt(kind - 1); }
    int pointsLeft() const;
    std::string className() const override { return "HeroInfo"; }

    ListApp* statList = nullptr;         // child
    eng::RefList<ControlObject> buttons;  // kinds 1..4

private:
    void buildRows();
    void showType();
    // Counts from the hero, the points-left label and the all-spent rule.
    void showPoints(bool refreshCounts);
    eng::Label* pointsLabel() const;
};

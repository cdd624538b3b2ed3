#pragma once
#include <array>
#include <string>

#include "frame/widgets/AppObject.h"
#include "frame/widgets/ListApp.h"
#include "heroes/panels/HeroPanel.h"

class SkillObject;

// The skills panel: the hero's three skills, each with its level, the price of
// its next level and a level-up button. Row 2 opens from hero level 5, row 3
// from level 10. The price of level L is the skill's gold x (L + 1) in gold
// for L up to 4, then its money x (L - 4) in xu; a row's button is enabled only
// while the current character can pay it.
//
// A button reports actionDelegate(30, row); the owner answers with
// upgradeSkill(row), which charges the price, raises the level and gates every
// open row again against the new balance.
//
// Row fields: `value` the row 1..3, `subValue` the skill id, `amount` the
// skill's level, `active` whether its button may be enabled.
class HeroSkill : public HeroPanel {
public:
    static constexpr int kRaiseCode = 30;
    static constexpr int kListCode = 3;
    static constexpr int kListTag = 5;
    static constexpr int kRows = 3;
    // Row children.
    static constexpr int kPriceTag = 10;
    static constexpr int kCurrencyTag = 11;
    static constexpr int kIconTag = 1;
    static constexpr int kLevelTag = 12;
    static constexpr int kNameTag = 13;
    static constexpr int kDescriptionTag = 14;
    static constexpr int kTypeTag = 15;

    struct Price {
        int amount = 0;
        bool inMoney = false;  // xu from level 5, gold below
    };
    static Price priceOf(const SkillObject& skill, int level);
    // The hero level from which a row opens: 1, 5, 10.
    static int openingLevel(int row);

    static eng::Ptr<HeroSkill> create();
    bool init() override;

    void setHero(HeroObject* hero) override;
    // Another hero: the rows are built again; the same hero: nothing.
    void updateHero(HeroObject* hero) override;
    void setEnable(eng::Node* sender, bool on) override;
    // One row, or null when the skill id names no skill.
    AppObject* openHeroSkill(int row, int skillId, int level);
    // Pays the shown price of the row's next level from the current character
    // (gold up to level 4, money from 5), raises the level (a type-0 skill adds
    // its stat gains) and gates every open row against the new balance. False,
    // with nothing changed, when the row is locked or absent or the balance no
    // longer covers the price.
    bool upgradeSkill(int row);

    AppObject* rowAt(int row) const;
    std::string className() const override { return "HeroSkill"; }

    ListApp* skillList = nullptr;  // child

private:
    void buildRows();
    bool isOpen(int row) const;
    // Price text, currency icon, colour and button of an open row from its level.
    void gate(AppObject* row);
    void showLevel(AppObject* row);
    int balance(bool inMoney) const;

    bool enabled_ = true;
    std::array<bool, kRows + 1> open_{};  // by row, as built
};

/*
 * Lists a hero's skills as rows and sells their next levels. buildRows makes each row through
 * openHeroSkill, which fixes in `open_` whether the hero's level unlocks it; gate then sets price,
 * colour and button of an open row from the current balance. upgradeSkill pays, writes the new
 * level to the hero and runs gate over the open rows again, since they share one balance. A button
 * is pressable only if its row is open, the price is covered and `enabled_` is set.
 */
#include "heroes/panels/HeroSkill.h"

#include "engine/Label.h"
#include "frame/control/ActionDelegate.h"
#include "frame/records/Catalogue.h"
#include "frame/records/DataObject.h"
#include "frame/records/HeroObject.h"
#include "frame/records/HeroObjectOpen.h"
#include "frame/records/PlayerClass.h"
#include "frame/records/SkillObject.h"
#include "heroes/PanelText.h"

namespace {
constexpr int kLevelCaption = 5;
constexpr int kButtonText = 14;
constexpr int kOpeningCaption = 62;
constexpr int kPriceCaption = 63;
constexpr int kNotLearned = 64;
constexpr int kLastGoldLevel = 4;
constexpr float kScale = 0.8f;
constexpr float kIconScale = 0.6f;
constexpr int kLabelZ = 600;
constexpr float kTextLeft = 100;
// The description wraps between the text's left edge and the row's right
// edge, two lines of 12 px at most, under the name and above the type and the
// Upgrade button.
constexpr float kDescriptionScale = 0.6f;
constexpr float kDescriptionRight = 370;
constexpr float kDescriptionTop = 104;
constexpr eng::Rgb kLevelColour{138, 255, 0};
constexpr const char* kGoldIcon = "mvgold.png";
constexpr const char* kMoneyIcon = "mvmoney.png";
constexpr const char* kButtonOff = "btsmall_dis.png";

struct TypeLook {
    int textId;
    eng::Rgb colour;
};
TypeLook typeLook(int type) {
    switch (type) {
        case 0: return {56, paneltext::kMagenta};
        case 1: return {57, paneltext::kGreen};
        case 2: return {58, {255, 174, 0}};
        default: return {59, paneltext::kRed};
    }
}

// A reference, so that upgradeSkill raises the level in the hero itself.
int& levelOf(HeroObject& h, int row) {
    switch (row) {
        case 1: return h.skc1;
        case 2: return h.skc2;
        default: return h.skc3;
    }
}

int skillIdOf(const HeroObjectOpen& e, int row) {
    switch (row) {
        case 1: return e.km1;
        case 2: return e.km2;
        default: return e.km3;
    }
}

eng::Label* labelOf(eng::Node* row, int tag) { return dynamic_cast<eng::Label*>(row->childByTag(tag)); }
}  // namespace

// `level` is the level already reached, so the result pays for the one after it. With gold 100 and
// money 3, level 0 costs 100 gold, level 4 costs 500 gold, level 5 costs 3 money and level 6 costs
// 6.
HeroSkill::Price HeroSkill::priceOf(const SkillObject& skill, int level) {
    if (level <= kLastGoldLevel) return {skill.gold * (level + 1), false};
    return {skill.money * (level - kLastGoldLevel), true};
}

int HeroSkill::openingLevel(int row) { return row == 2 ? 5 : row == 3 ? 10 : 1; }

eng::Ptr<HeroSkill> HeroSkill::create() { return eng::createNode<HeroSkill>(); }

bool HeroSkill::init() { return eng::Sprite::init(); }

void HeroSkill::setHero(HeroObject* h) {
    hero = h;
    eng::Ptr<ListApp> list = ListApp::create();
    list->setDelegate(delegate);
    list->setTable(380, 295, 20, 30, 380, 144, true, kListCode, true);
    addChild(list, 10, kListTag);
    skillList = list.get();
    buildRows();
}

// The same hero is left alone even if its values changed: levels bought here are already shown by
// upgradeSkill, and locks stay as they were built.
void HeroSkill::updateHero(HeroObject* h) {
    if (!h || (hero && h->hoid == hero->hoid)) return;
    hero = h;
    buildRows();
}

void HeroSkill::setEnable(eng::Node*, bool on) {
    // Remembered as well as passed on, so that rows built or gated while the panel is off do not
    // get a live button.
    enabled_ = on;
    if (skillList) skillList->setEnable(on);
}

void HeroSkill::buildRows() {
    if (!skillList) return;
    skillList->items.clear();
    // Cleared first, because openHeroSkill returns early for an unknown skill and would leave the
    // previous hero's lock state in that slot.
    open_.fill(false);
    const HeroObjectOpen* entry = hero && player ? Catalogue::hero(*player, hero->id) : nullptr;
    if (entry)
        for (int row = 1; row <= kRows; ++row) openHeroSkill(row, skillIdOf(*entry, row), levelOf(*hero, row));
    skillList->setPro(false);
}

// The range is checked before the index is used; slot 0 of `open_` exists so that rows can index
// it directly.
bool HeroSkill::isOpen(int row) const { return row >= 1 && row <= kRows && open_[static_cast<size_t>(row)]; }

// Without a player or a current character the balance is 0, so any row with a price above 0 stays
// disabled.
int HeroSkill::balance(bool inMoney) const {
    const DataObject* data = player ? player->currentData : nullptr;
    if (!data) return 0;
    return inMoney ? data->money : data->gold;
}

AppObject* HeroSkill::openHeroSkill(int row, int skillId, int level) {
    const SkillObject* skill = player ? Catalogue::skill(*player, skillId) : nullptr;
    if (!skill || !hero || row < 1 || row > kRows) return nullptr;
    eng::Ptr<AppObject> r = AppObject::create();
    r->value = row;
    r->subValue = skillId;
    r->amount = level;
    // Made before the branch because both kinds of row need it: a locked row shows its opening
    // level here, an open row gets its price from gate.
    eng::Label* price = paneltext::add(r, "", kScale, paneltext::kWhite, kLabelZ, kPriceTag);
    const bool open = row == 1 || hero->lv >= openingLevel(row);
    open_[static_cast<size_t>(row)] = open;
    if (open) {
        r->setPro("mvlistf.png", 0, 0);
        eng::Ptr<eng::Sprite> currency = getSprite(kCurrencyTag, kGoldIcon, 0, 25);
        currency->setScale(kIconScale);
        r->addChild(currency, kLabelZ, kCurrencyTag);
    } else {
        r->setPro("mvlistf_dis.png", 0, 0);
        r->active = false;
        price->setText(paneltext::captioned(text(kOpeningCaption), openingLevel(row)));
        paneltext::placeLeft(price, kTextLeft, 30);
    }

    r->icon = getSprite(kIconTag, "skillicon" + std::to_string(skillId) + ".png", 50, 70);
    r->addChild(r->icon, 10, kIconTag);
    eng::Label* name = paneltext::add(r, skill->name, kScale, paneltext::kOrange, kLabelZ, kNameTag);
    paneltext::placeLeft(name, kTextLeft, 120);
    paneltext::add(r, "", kScale, kLevelColour, kLabelZ, kLevelTag);
    // Needs the name label to exist already, since the level is placed after the name's width.
    showLevel(r);
    eng::Label* des = paneltext::add(r, skill->des, kDescriptionScale, paneltext::kWhite, kLabelZ, kDescriptionTag);
    des->setAlign(eng::TextAlign::Left);
    // The wrap width is in unscaled units: 270 on screen at scale 0.6 is 450.
    des->setWrapWidth((kDescriptionRight - kTextLeft) / kDescriptionScale);
    // Placed by its centre so that the top stays at 104 for one line or two: an unscaled height of
    // 20 gives 104 - 6 = 98.
    paneltext::placeLeft(des, kTextLeft, kDescriptionTop - des->contentSize().h * kDescriptionScale / 2);
    const TypeLook look = typeLook(skill->type);
    eng::Label* type = paneltext::add(r, text(look.textId), kScale, look.colour, kLabelZ, kTypeTag);
    paneltext::placeLeft(type, kTextLeft, 60);

    r->setDelegate(delegate, kRaiseCode);
    if (open) {
        r->active = true;
        // Runs before addButton, so here it only decides `active`, and the button is then made in
        // the matching state.
        gate(r);
    } else {
        price->setColor(paneltext::kRed);
    }
    // Rows rebuilt while the panel is switched off (a message box over the
    // roster) wait for setEnable like the others.
    r->addButton("btsmall.png", kButtonOff, kButtonText, 310, 40, r->active && enabled_);
    // The list's reference keeps the row alive after this method; the returned pointer is good
    // until the items are cleared.
    skillList->items.push(r);
    return r.get();
}

void HeroSkill::showLevel(AppObject* r) {
    eng::Label* name = labelOf(r, kNameTag);
    eng::Label* level = labelOf(r, kLevelTag);
    if (!name || !level) return;
    level->setText(r->amount < 1 ? "(" + text(kNotLearned) + ")"
                                 : "(" + paneltext::captioned(text(kLevelCaption), r->amount) + ")");
    // The name starts at 100, so 110 leaves a gap of 10. A name 150 wide and a level text 50 wide
    // give 120 + 110 + 20 = 250 as the centre.
    level->setPosition(name->contentSize().w * kScale + 110 + level->contentSize().w * kScale / 2, 120);
}

void HeroSkill::gate(AppObject* r) {
    const SkillObject* skill = player ? Catalogue::skill(*player, r->subValue) : nullptr;
    eng::Label* price = labelOf(r, kPriceTag);
    auto* currency = dynamic_cast<eng::Sprite*>(r->childByTag(kCurrencyTag));
    // A locked row has no currency sprite and so would be left unchanged here.
    if (!skill || !price || !currency) return;
    const Price p = priceOf(*skill, r->amount);
    price->setText(paneltext::captioned(text(kPriceCaption), p.amount));
    paneltext::placeLeft(price, kTextLeft, 30);
    // Set on each call, since the currency changes once a skill goes from level 4 to level 5.
    currency->setFrame(p.inMoney ? kMoneyIcon : kGoldIcon);
    currency->setPosition(price->contentSize().w * kScale + 105 + currency->contentSize().w * kIconScale / 2, 25);
    r->active = balance(p.inMoney) >= p.amount;
    price->setColor(r->active ? paneltext::kGreen : paneltext::kRed);
    if (!r->button) return;  // still being built: addButton follows `active`
    if (r->active) r->button->setEnabled(enabled_);
    else r->setDisable(kButtonOff);
}

// Searches by `value`, because a row whose skill is unknown is absent and shifts the positions of
// those after it.
AppObject* HeroSkill::rowAt(int row) const {
    if (!skillList) return nullptr;
    for (AppObject* r : skillList->items)
        if (r->value == row) return r;
    return nullptr;
}

bool HeroSkill::upgradeSkill(int row) {
    AppObject* r = rowAt(row);
    const SkillObject* skill = r && player ? Catalogue::skill(*player, r->subValue) : nullptr;
    DataObject* data = player ? player->currentData : nullptr;
    // Every check comes before the payment, so a refusal leaves balance, hero and rows as they
    // were.
    if (!r || !skill || !hero || !data || !isOpen(row)) return false;
    // Computed from the row's level before it is raised. With skill gold 200 at level 1 the price
    // is 400; a balance of 1000 falls to 600, which just covers the next price of 600.
    const Price p = priceOf(*skill, r->amount);
    if (balance(p.inMoney) < p.amount) return false;
    (p.inMoney ? data->money : data->gold) -= p.amount;

    r->amount = ++levelOf(*hero, row);
    showLevel(r);
    if (skill->type == 0) {
        // The first two gains go only to a hero that already has a value above 0 there; the third
        // is added to every hero.
        if (hero->upc1 > 0) hero->upc1 += skill->upc1;
        if (hero->upc2 > 0) hero->upc2 += skill->upc2;
        hero->upc3 += skill->upc3;
    }
    // The payment lowered the balance that every open row was gated on.
    for (AppObject* other : skillList->items)
        if (isOpen(other->value)) gate(other);
    return true;
}

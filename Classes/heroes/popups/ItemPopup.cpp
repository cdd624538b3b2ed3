/*
 * Supplies the frame, row builders, buttons and animations from which the item popups put
 * themselves together. A subclass calls buildFrame first, since it creates the panel the other
 * parts hang on, then makeList before any row, and finish last. Buttons lead to answer, which
 * passes a number to the delegate; the close button gets there by way of the closing animation and
 * closefinish. The delegate has to be set before building starts, because captions are fetched
 * through it and the list receives it.
 */
#include "heroes/popups/ItemPopup.h"

#include <utility>

#include "engine/Action.h"
#include "engine/Services.h"
#include "frame/control/ActionDelegate.h"
#include "frame/records/ItemObjectOpen.h"
#include "heroes/PanelText.h"

namespace {
constexpr float kMaskSeconds = 0.35f;
constexpr float kLongStep = 0.3f;
constexpr float kShortStep = 0.1f;
constexpr float kPeakScale = 1.3f;
constexpr float kPanelX = 400;
constexpr float kPeakY = 300;
constexpr float kRestY = 240;
constexpr float kHiddenY = -240;
constexpr float kScale = 0.8f;
constexpr int kRowLabelZ = 600;
constexpr float kRowY = 20;
constexpr float kTextLeft = 90;  // left edge of the name and the power or count line
constexpr int kLastEquipmentType = 6;
constexpr int kFirstStatName = 40;
constexpr int kFirstTypeName = 95;
constexpr int kFirstDescription = 101;
constexpr int kFirstClassName = 144;
constexpr int kFirstClassNote = 149;
constexpr eng::Rgb kGrey{170, 170, 170};  // readable on the navy panel
}  // namespace

ItemPopup::~ItemPopup() { eng::logf("REMOVE ITEM VIEW INFO GAME"); }

eng::Ptr<eng::Sprite> ItemPopup::getSprite(int tag, const std::string& frame, float x, float y) {
    eng::Ptr<eng::Sprite> s = eng::Sprite::fromFrame(frame);
    s->setTag(tag);
    s->setPosition(x, y);
    return s;
}

eng::Rgb ItemPopup::starColour(int star) {
    switch (star) {
        case 2: return {0, 255, 0};
        case 3: return {80, 160, 255};
        case 4: return {255, 190, 255};
        case 5: return {255, 180, 0};
        case 6: return {255, 78, 0};
        default: return kGrey;
    }
}

// Types 1 to 6 count as equipment; a null entry does not.
bool ItemPopup::isEquipment(const ItemObjectOpen* entry) {
    return entry && entry->type >= 1 && entry->type <= kLastEquipmentType;
}

std::string ItemPopup::text(int id) const { return delegate ? delegate->getText(id) : std::string(); }

void ItemPopup::buildFrame(const ItemObjectOpen* entry) {
    setFrame("bgmask.png");
    setPosition(400, 240);
    // The backdrop starts transparent and the panel below starts at scale 0 under the screen;
    // finish animates both into view.
    setOpacity(0);

    eng::Ptr<eng::Sprite> p = getSprite(kPanelTag, "formview.png", kPanelX, kHiddenY);
    p->setScale(0);
    addChild(p, 5, kPanelTag);
    panel = p.get();
    if (!entry) return;  // an id that names no catalogue entry: an empty panel that can still be closed

    panel->addChild(getSprite(kIconTag, "itemicon" + std::to_string(entry->id) + ".png", 208, 335), 100, kIconTag);
    // The whole catalogue name, however long the catalogue allows it to be.
    eng::Label* name = paneltext::add(panel, entry->name, 1, starColour(entry->star), 5, kNameTag);
    paneltext::placeLeft(name, kTextLeft, 285);
}

void ItemPopup::addLine(const std::string& line) {
    eng::Label* l = paneltext::add(panel, line, 1, paneltext::kWhite, 5, kLineTag);
    paneltext::placeLeft(l, kTextLeft, 255);
}

void ItemPopup::makeList(bool touchLocked) {
    eng::Ptr<ListApp> l = ListApp::create();
    l->setDelegate(delegate);
    l->setTable(380, 150, 20, 75, 380, 30, true, kListCode, touchLocked);
    panel->addChild(l, 10, kListTag);
    list = l.get();
}

// Needs the list from makeList. The list's items keep the row alive, so the returned pointer is
// only borrowed.
AppObject* ItemPopup::addRow(int row, int amount) {
    eng::Ptr<AppObject> r = AppObject::create();
    r->setPro("mvlistinfo.png", 0, 0);
    r->value = row;
    r->amount = amount;
    list->items.push(r);
    return r.get();
}

eng::Label* ItemPopup::rowLabel(AppObject* row, const std::string& s, eng::Rgb colour) {
    return paneltext::add(row, s, kScale, colour, kRowLabelZ, kRowLabelTag);
}

void ItemPopup::addClassRow(const ItemObjectOpen& entry) {
    // A bonus below 1 means no class row, and number 8 is then left out.
    if (entry.bonus < 1) return;
    AppObject* row = addRow(kClassRow, entry.bonus);
    row->addChild(getSprite(eng::kNoTag, "rankchar" + std::to_string(entry.bonus) + ".png", 18, 15), 150);
    eng::Rgb colour = paneltext::kWhite;
    switch (entry.bonus) {
        case 1: colour = {255, 170, 0}; break;
        case 2: colour = {255, 190, 255}; break;
        case 3: colour = {0, 170, 255}; break;
        default: break;
    }
    // Bonus 1 reads its name from text id 145 and its note from 150. The two id ranges stay apart
    // for bonus values up to 5.
    paneltext::placeLeft(rowLabel(row, text(kFirstClassName + entry.bonus), colour), 35, kRowY);
    paneltext::placeRight(rowLabel(row, text(kFirstClassNote + entry.bonus), paneltext::kWhite), 365, kRowY);
}

void ItemPopup::addTypeRow(const ItemObjectOpen& entry, bool equipment) {
    AppObject* row = addRow(kTypeRow, entry.type);
    paneltext::placeLeft(rowLabel(row, text(kFirstTypeName + entry.type), equipment ? paneltext::kGold : paneltext::kWhite),
                         10, kRowY);
    if (!equipment) return;
    // Stars are laid from the right edge leftwards, 30 apart: three stars sit at x = 353, 323 and
    // 293.
    for (int i = 0; i < entry.star; ++i)
        row->addChild(getSprite(eng::kNoTag, "mvstarsmall.png", 353.0f - 30.0f * static_cast<float>(i), 15), 100);
}

void ItemPopup::addStatRow(int k, int value, const std::string& valueText, eng::Rgb colour, bool greyName) {
    // Stat 1 becomes row 10 and stat 8 row 17, just below the price row's 18.
    AppObject* row = addRow(kFirstStatRow - 1 + k, value);
    paneltext::placeLeft(rowLabel(row, text(kFirstStatName + k), greyName ? colour : paneltext::kWhite), 10, kRowY);
    paneltext::placeRight(rowLabel(row, valueText, colour), 365, kRowY);
}

void ItemPopup::addPriceRow(int row, int captionId, int amount, const std::string& icon) {
    AppObject* r = addRow(row, amount);
    paneltext::placeLeft(rowLabel(r, text(captionId), paneltext::kGold), 10, kRowY);
    // The amount ends at 325 instead of the usual 365, leaving room for the currency icon at 350.
    paneltext::placeRight(rowLabel(r, std::to_string(amount), paneltext::kGold), 325, kRowY);
    eng::Ptr<eng::Sprite> i = getSprite(kRowLabelTag, icon, 350, 15);
    i->setScale(0.6f);
    r->addChild(i, kRowLabelZ, kRowLabelTag);
}

void ItemPopup::addDescriptionRow(const ItemObjectOpen& entry) {
    AppObject* row = addRow(kGoodsDescriptionRow, entry.type);
    paneltext::placeLeft(rowLabel(row, text(kFirstDescription + entry.type), paneltext::kMagenta), 10, kRowY);
}

eng::Ptr<eng::MenuItem> ItemPopup::makeButton(const std::string& disabledFrame, int textId, float x, float y,
                                              eng::NodeFn press) {
    eng::Ptr<eng::MenuItem> b = eng::MenuItem::fromFrames("btsmall.png", "", disabledFrame, std::move(press));
    b->setPosition(x, y);
    paneltext::add(b, text(textId), kScale, paneltext::kWhite, 0, eng::kNoTag)->setPosition(60, 33);
    return b;
}

void ItemPopup::finish(std::initializer_list<eng::MenuItem*> buttons) {
    eng::Ptr<eng::Menu> menu = eng::Menu::create();
    menu->setPosition(0, 0);
    // The pointers are borrowed: the caller has to hold its references until the menu has taken
    // each button as a child.
    for (eng::MenuItem* b : buttons) menu->addChild(b);
    eng::Ptr<eng::MenuItem> close =
        eng::MenuItem::fromFrames("closedialog.png", "", "", [this](eng::Node* s) { menuCloseCallback(s); });
    close->setPosition(407, 390);
    menu->addChild(close);
    panel->addChild(menu, 5, kMenuTag);
    // The list is null when there was no entry to show.
    if (list) list->setPro(false);

    using namespace eng::act;
    runAction(fadeTo(kMaskSeconds, 255));
    // Scale and move run side by side, each 0.3 s to an overshoot and 0.1 s back to rest. The
    // callback that ends the move stops what is left and sets the exact final scale and position.
    panel->runAction(sequence({scaleTo(kLongStep, kPeakScale), scaleTo(kShortStep, 1)}));
    panel->runAction(sequence({moveTo(kLongStep, {kPanelX, kPeakY}), moveTo(kShortStep, {kPanelX, kRestY}),
                               call([](eng::Node* p) {
                                   p->stopAllActions();
                                   p->setScale(1);
                                   p->setPosition(kPanelX, kRestY);
                               })}));
}

void ItemPopup::menuCloseCallback(eng::Node*) {
    // closing_ is never reset, so a popup closes once and further calls do nothing. Before
    // buildFrame there is no panel to animate.
    if (closing_ || !panel) return;
    closing_ = true;
    // Keeps the other buttons from answering while the panel is on its way out.
    if (auto* menu = dynamic_cast<eng::Menu*>(panel->childByTag(kMenuTag))) menu->setEnabled(false);
    using namespace eng::act;
    stopAllActions();
    // Closing may begin while the popup is still opening. Left running, the opening sequence would
    // end by putting the panel back at full scale and rest position.
    panel->stopAllActions();
    runAction(fadeTo(kMaskSeconds, 0));
    panel->runAction(sequence({scaleTo(kShortStep, kPeakScale), scaleTo(kLongStep, 0)}));
    panel->runAction(sequence({moveTo(kShortStep, {kPanelX, kPeakY}), moveTo(kLongStep, {kPanelX, kHiddenY}),
                               call([this](eng::Node* s) { closefinish(s); })}));
}

void ItemPopup::closefinish(eng::Node*) {
    // The answer may make the owner release the popup, so a reference is held until the method
    // ends; answering comes last for the same reason.
    eng::Ptr<ItemPopup> keep(this);
    panel->stopAllActions();
    panel->setScale(0);
    stopAllActions();
    answer(kClosed);
}

void ItemPopup::answer(int value) {
    // Buttons also call this directly, not just closefinish, so it needs its own hold. Without a
    // delegate the answer is dropped.
    eng::Ptr<ItemPopup> keep(this);
    if (delegate) delegate->actionDelegate(kAnswerCode, value);
}

/*
 * Raises a piece of equipment by one level at the cost of gems, with a chance that grows with the
 * gems' points. A tap in the bag opens a popup, whose answer sells the item or puts it into a
 * slot; slots keep only an item's itid, and the item is looked up again when needed. Each change
 * of the slots goes on to updateNgocItem, which sets the gauge, the chance and the forge button.
 * menuRenCallback spends the gems, draws against the gauge and, on success, raises the stats.
 * Counts and stats of items change only on a sale or a forging, and both are followed by a save.
 */
#include "economy/loren.h"

#include <algorithm>

#include "Constants/Saturate.h"
#include "engine/Armature.h"
#include "engine/Label.h"
#include "engine/Services.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "frame/control/GameplayDelegate.h"
#include "frame/control/InterfaceJNI.h"
#include "frame/control/Models.h"
#include "frame/records/Catalogue.h"
#include "frame/records/PlayerClass.h"
#include "frame/widgets/ListApp.h"
#include "frame/widgets/RuneClass.h"
#include "frame/widgets/ScreenChrome.h"
#include "heroes/PanelText.h"
#include "heroes/panels/HeroBag.h"
#include "heroes/popups/ItemView.h"

namespace {

constexpr const char* kClick = "sound/click.ogg";
constexpr int kShopGemTab = 7;
constexpr int kTextTitle = 24, kTextShop = 71, kTextForge = 14, kTextChance = 65, kTextStatFirst = 40,
              kTextFailed = 68, kTextForged = 69;
constexpr int kStats = 8;
constexpr int kForgeQuest = 3;
// Entry types up to 6 are equipment and go into the main slot, type 7 goes into the other slots.
// For higher types the popup is opened without the forge choice.
constexpr int kLastEquipment = 6, kGem = 7;
constexpr const char* kMainEmpty = "itemtype1.png";
constexpr const char* kGemEmpty = "itemtype7.png";
constexpr eng::Rgb kPreviewRed{255, 160, 150};

// Stats are numbered from 1; a number outside 1 to 8 reads as 0.
int statOf(const ItemObject& item, int k) {
    const int stats[kStats] = {item.upc1, item.upc2, item.upc3, item.upc4, item.upc5, item.upc6, item.upc7, item.upc8};
    return k >= 1 && k <= kStats ? stats[k - 1] : 0;
}

std::string chanceText(const std::string& caption, int percent) { return caption + ": " + std::to_string(percent) + "%"; }

// A new value of a stat the forge raises: lo..hi - 1, from one fresh draw;
// the ends are sums of a stat and its forge level, taken wide.
int roll(long long lo, long long hi) {
    // The arithmetic runs in floating point, and the result returns to the int range only in the
    // last step, so a huge stat from a save file stays at the limit instead of wrapping.
    const float r = eng::random().next01();
    return saturateInt(static_cast<double>(static_cast<float>(lo) + static_cast<float>(hi - lo) * r));
}

// The range a stat `value` at forge level `n` takes on the next success.
struct Gain {
    long long lo, hi;
};
// Shared by the preview and the forging, so both use the same bounds. A value of 100 at level 2
// gives 103 and 106 in rows 1 and 2, and 115 and 121 in row 3.
Gain gainOf(int row, int value, int n) {
    const long long v = value, k = n;
    if (row == 3) return {v + 5 * k + 5, v + 7 * k + 7};
    return {v + k + 1, v + 2 * k + 2};
}

}  // namespace

eng::Ptr<loren> loren::create() { return eng::createNode<loren>(); }

bool loren::init() {
    if (!GameLayer::init()) return false;
    enabled = true;
    textBuffer.reserve(kTextCapacity);
    slots_.clear();
    InterfaceJNI::removeAds();
    return true;
}

loren::~loren() {
    for (ControlObject* s : slots_) {
        s->removeAllChildren(true);
        s->removeFromParent();
    }
    slots_.clear();
    unscheduleAll();
    setKeypadEnabled(false);
    textBuffer.clear();
}

std::string loren::getText(int id) { return delegate ? delegate->getText(id) : std::string(); }

// The item's `id` names its catalogue entry, while `itid` tells one owned item from another. Null
// without an item or a player.
ItemObjectOpen* loren::entryOf(const ItemObject* item) const {
    return item && player ? Catalogue::item(*player, item->id) : nullptr;
}

// A tag that names no label is passed over, so callers need not check that the label exists.
void loren::setLabel(int tag, const std::string& text) {
    if (auto* label = dynamic_cast<eng::Label*>(childByTag(tag))) label->setText(text);
}

// ---- building ----------------------------------------------------------------------------
void loren::setPlayer(PlayerClass* p) {
    // Set the delegate first, since every caption is read through getText, which gives empty text
    // without one. The callbacks made here use the gauge, the slots and the bag, and all of these
    // exist once this method ends.
    player = p;
    ScreenChrome::addTitle(*this, getText(kTextTitle), kTitleX);
    ScreenChrome::addBackdrop(*this, kBackdropTag);
    if (eng::Ptr<eng::Sprite> right = getSprite(0, "bgform_rightct.png", 580, 240)) addChild(right, 5, 0);

    buttonMenu_ = ScreenChrome::addCloseMenu(*this, [this](eng::Node* s) { menuCloseCallback(s); });
    auto button = [this](const char* disabled, int textId, float x, float y, eng::NodeFn press) {
        eng::Ptr<eng::MenuItem> item = eng::MenuItem::fromFrames("btnormal.png", "", disabled, std::move(press));
        item->setPosition(x, y);
        eng::Ptr<eng::Label> caption = eng::Label::create(getText(textId));
        caption->setPosition(75, 38);
        item->addChild(caption, 10, 0);
        buttonMenu_->addChild(item);
        return item.get();
    };
    button("", kTextShop, 700, 40, [this](eng::Node* s) { menuShopCallback(s); });
    forgeButton_ = button("btnormal_dis.png", kTextForge, 200, 40, [this](eng::Node* s) { menuRenCallback(s); });
    // Starts disabled because no piece is in the main slot; updateAppItem and updateNgocItem
    // switch it from then on.
    forgeButton_->setEnabled(false);

    eng::Ptr<RuneClass> bar = RuneClass::create();
    bar->setPro(1, "mvexpct.png", "mvexp.png", "mvexpmask.png", 150, 13, 200, 240, 1);
    addChild(bar, 500, kBarTag);
    bar->setMax(100);
    bar->setValue(0);
    bar_ = bar.get();

    eng::Label* chance = paneltext::add(this, chanceText(getText(kTextChance), 0), 0.7f, paneltext::kMagenta, 600,
                                        kChanceTag);
    // Over the gauge, not on it: the 13-pixel gauge is lower than a line of text.
    chance->setPosition(200, 257);
    paneltext::add(this, "", 1, paneltext::kWhite, 600, kLevelTag)->setPosition(60, 245);
    paneltext::add(this, "", 1, paneltext::kWhite, 600, kNextLevelTag)->setPosition(330, 245);

    eng::Ptr<eng::Menu> menu = eng::Menu::create();
    menu->setPosition(0, 0);
    for (int k = 1; k <= kSlots; ++k) {
        const bool main = k == kMainSlot;
        eng::Ptr<ControlObject> s = ControlObject::create();
        // The main slot stands in the middle and the others in two columns beside it, 75 apart in
        // height: k = 2 gives (60, 370), k = 3 gives (330, 370) and k = 4 gives (60, 295).
        const int x = main ? 200 : 60 + ((k - 2) % 2) * 270;
        const int y = main ? 333 : 370 - ((k - 2) / 2) * 75;
        s->setPro(k, main ? "mvshop1.png" : "mvitem5.png", main ? "mvshop1_dis.png" : "mvitem0.png", this,
                  [this](ControlObject* c) { menuItemCallback(c); }, x, y);
        s->setDisabledImage(eng::Sprite::fromFrame(main ? "mvshop1_dis.png" : "mvitem0.png"));
        s->setContentSize({75, 75});
        s->setAnchor({0.5f, 0.5f});
        if (!main) s->setScale(0.8f);
        s->icon = eng::Sprite::fromFrame(main ? kMainEmpty : kGemEmpty);
        if (s->icon) {
            s->icon->setPosition(main ? 75.0f : 37.5f, main ? 72.0f : 37.5f);
            s->addChild(s->icon, main ? 5 : -5);
        }
        s->value1 = k;
        // 0 marks an empty slot; otherwise this is the itid of the item in it. getCountBag, putIn
        // and the forging all rely on this, so fillSlot and emptySlot must keep it true.
        s->value2 = 0;
        s->setEnabled(false);
        menu->addChild(s);
        slots_.push(s.get());
    }
    addChild(menu, 100, kSlotMenuTag);
    slotMenu_ = menu.get();
    paneltext::add(this, "", 1, paneltext::kMagenta, 300, kSlotLevelTag)->setPosition(250, 385);

    eng::Ptr<HeroBag> bag = HeroBag::create();
    bag->setContentSize({420, 352});
    bag->setAnchor({0.5f, 0.5f});
    bag->setPosition(580, 240);
    bag->setDelegate(this);
    bag->setPlayer(player);
    bag->setHero(nullptr);
    addChild(bag, 5, kBagTag);
    bag_ = bag.get();

    addAppItem();
    ScreenChrome::startMask(*this, [this] { updateBegin(); });
}

void loren::updateBegin() { ScreenChrome::endMask(*this); }

void loren::addAppItem() {
    eng::Ptr<ListApp> list = ListApp::create();
    list->setDelegate(this);
    list->setTable(380, 140, 2, 75, 380, 30, true, kListCode, true);
    addChild(list, 10, kListTag);
    list_ = list.get();
}

void loren::setEnable(bool on) {
    GameLayer::setEnable(on);
    // The parts are tested because they stay null until setPlayer has built them.
    if (buttonMenu_) buttonMenu_->setEnabled(on);
    if (slotMenu_) slotMenu_->setEnabled(on);
    if (bag_) bag_->setEnable(this, on);
    if (on) InterfaceJNI::removeAds();
}

void loren::onKeyReleased(int keyCode) {
    if (keyCode == static_cast<int>(eng::Key::Back)) menuCloseCallback(nullptr);
}

ItemObject* loren::getItemByItid(int itid) const {
    // Ids start at 1, so the 0 of an empty slot finds nothing, and callers can pass a slot's
    // value2 without testing it.
    if (!player || itid < 1) return nullptr;
    for (ItemObject* it : player->ownedItems)
        if (it->itid == itid) return it;
    return nullptr;
}

// The number of slots holding this item. One stack of gems can lie in several slots, so the answer
// can be above 1.
int loren::getCountBag(const ItemObject* item) const {
    if (!item) return 0;
    int n = 0;
    for (ControlObject* s : slots_) n += s->value2 == item->itid;
    return n;
}

// Clears `current_` before the item leaves the player, so the selection does not point to a
// removed item. Callers must not use the item afterwards.
void loren::removeOwned(ItemObject* item) {
    if (current_ == item) current_ = nullptr;
    player->removeOwnedItem(item);
}

// ---- the bag and the popup ----------------------------------------------------------------
void loren::actionDelegate(int code, int value) {
    // The enabled state tells the two senders apart: while enabled, a code is a tap in the bag and
    // the value an itid; while disabled, the value is the popup's choice. The tap disables the
    // screen before the popup appears, which makes the next answer land in the second half.
    if (enabled) {
        if (delegate) delegate->openSound(kClick);
        if (code != kTapCode || !player) return;
        ItemObject* item = getItemByItid(value);
        if (!item) return;
        setEnable(false);
        current_ = item;
        entry_ = entryOf(item);
        eng::Ptr<ItemView> popup = ItemView::create();
        popup->setDelegate(this);
        popup->setPlayer(player);
        popup->setItem(item, entry_ && entry_->type <= kGem ? ItemView::kIntoForge : 0);
        addChild(popup, ItemView::kPopupZ, kPopupTag);
        return;
    }
    auto* popup = dynamic_cast<ItemView*>(childByTag(kPopupTag));
    if (!popup) return;  // only the popup answers while the forge is disabled
    if (value < 1) {
        removeChildByTag(kPopupTag, true);
        setEnable(true);
        return;
    }
    // The popup is closed before the choice is carried out, and its pointer is not used again. The
    // item and its entry come from `current_` and `entry_`, kept since the tap.
    popup->menuCloseCallback(nullptr);
    ItemObject* item = current_;
    const ItemObjectOpen* entry = entry_;
    if (!item || !entry) return;
    if (value == kSell) {
        sell(item, *entry);
        if (delegate) delegate->saveAll();
    } else if (value == kPutIn) {
        putIn(item, *entry);
    }
}

void loren::sell(ItemObject* item, const ItemObjectOpen& entry) {
    // Gold and counts come from the save files: they stay inside the int range.
    if (DataObject* character = player->currentData) character->gold = addCapped(character->gold, entry.price);
    // Stacked items lose one piece per sale and are removed at zero; equipment is a single piece
    // and goes at once. The slots are counted before the item can be removed, because its itid is
    // read for that.
    if (entry.type > kLastEquipment) {
        item->count = addCapped(item->count, -1);
        const int inSlots = getCountBag(item);
        if (inSlots > 0) bag_->updateControlBag(item, inSlots);
        else bag_->removeControlBag(item);
        if (item->count <= 0) removeOwned(item);
    } else {
        bag_->updateHero(nullptr, HeroBag::kLeft, item);
        removeOwned(item);
    }
}

// Changes the slot only: the item's count is untouched and the bag must be told by the caller. The
// former effect is removed first, as the main slot can be refilled without being emptied.
void loren::fillSlot(ControlObject* s, ItemObject* item) {
    s->setIcon("itemicon" + std::to_string(item->id) + ".png");
    s->value2 = item->itid;
    s->setEnabled(true);
    s->removeChildByTag(kSlotEffectTag, true);
    const bool main = s->value1 == kMainSlot;
    eng::Ptr<eng::Armature> effect = eng::Armature::create(main ? "ui_xuanzhong" : "ronglian1");
    if (main) {
        effect->setPosition(75, 72);
        s->addChild(effect, 150, kSlotEffectTag);
    } else {
        effect->setScale(0.9f);
        effect->setPosition(36, 36);
        s->addChild(effect, 50, kSlotEffectTag);
        effect->setMovementHandler(&GameLayer::onMovementEvent);
    }
    effect->playIndex(0);
}

// Once value2 is 0 the item can no longer be found through the slot, so look it up before this
// call and count its slots after it.
void loren::emptySlot(ControlObject* s) {
    s->setIcon(s->value1 == kMainSlot ? kMainEmpty : kGemEmpty);
    s->value2 = 0;
    s->removeChildByTag(kSlotEffectTag, true);
    s->setEnabled(false);
}

void loren::putIn(ItemObject* item, const ItemObjectOpen& entry) {
    if (entry.type > kLastEquipment) {
        // The gem takes the first empty slot; with all slots full nothing is placed and the bag is
        // told the same number as before. Placing spends nothing, since the count falls in
        // menuRenCallback.
        for (int k = kMainSlot + 1; k <= kSlots; ++k) {
            ControlObject* s = slot(k);
            if (s->value2 >= 1) continue;
            fillSlot(s, item);
            break;
        }
        bag_->updateControlBag(item, getCountBag(item));
    } else {
        ControlObject* main = slot(kMainSlot);
        // The old piece still lies in the slot here, so its count includes the place it is about
        // to lose; the 1 taken off reports the state after fillSlot.
        if (ItemObject* old = getItemByItid(main->value2)) bag_->updateControlBag(old, getCountBag(old) - 1);
        fillSlot(main, item);
        bag_->updateControlBag(item, getCountBag(item));
        updateAppItem(item);
    }
    // Runs last because it reads the filled slots, and because its chance overrules the button
    // state that updateAppItem has just set.
    updateNgocItem();
}

// ---- the slots ------------------------------------------------------------------------------
void loren::menuItemCallback(ControlObject* s) {
    if (!enabled || !s || s->value2 < 1) return;
    // Looked up before emptySlot clears the itid; the bag is updated after it, when the slot no
    // longer counts.
    ItemObject* item = getItemByItid(s->value2);
    current_ = item;
    emptySlot(s);
    if (s->value1 == kMainSlot) {
        updateAppItem(nullptr);
        forgeButton_->setEnabled(false);
    }
    if (item) bag_->updateControlBag(item, getCountBag(item));
    updateNgocItem();
}

// ---- the chance and the preview -------------------------------------------------------------
void loren::updateNgocItem() {
    ItemObject* main = getItemByItid(slot(kMainSlot)->value2);
    // Without a main piece the gems in the slots count for nothing and the gauge is cleared. The
    // forge button is not touched here; updateAppItem(nullptr) has switched it off when the piece
    // was taken out.
    if (!main) {
        bar_->setMax(0);
        bar_->setValue(0);
        bar_->setEmpty();
        percent_ = 0;
        setLabel(kChanceTag, chanceText(getText(kTextChance), 0));
        return;
    }
    // Each level makes the next one dearer: level 0 needs 80 points for certainty, level 2 needs
    // 200, so gems worth 50 points give 25 percent there. The sum is kept wide, as levels and
    // points can be large.
    const long long max = 60LL * std::max(0, main->addition) + 80;
    long long points = 0;
    for (int k = kMainSlot + 1; k <= kSlots; ++k)
        if (ItemObject* gem = getItemByItid(slot(k)->value2)) points += gem->upc1;
    const int shownMax = static_cast<int>(std::min<long long>(max, INT32_MAX));
    bar_->setMax(shownMax);
    // The gauge is more than a picture: menuRenCallback draws against its value and maximum.
    // Points beyond the maximum are cut off, which makes the full gauge a certain success.
    bar_->setValue(static_cast<int>(std::clamp<long long>(points, 0, shownMax)));
    const double share = static_cast<double>(points) * 100.0 / static_cast<double>(max);
    // The fraction is dropped, so 1 point of 200 counts as 0 percent and leaves the forge button
    // disabled.
    percent_ = static_cast<int>(std::clamp(share, 0.0, 100.0));
    setLabel(kChanceTag, chanceText(getText(kTextChance), percent_));
    forgeButton_->setEnabled(percent_ != 0);
}

void loren::updateAppItem(ItemObject* item) {
    // The rows are rebuilt from nothing on every call; a null item leaves the list and the level
    // labels empty. setPro at the end comes after the rows are in place.
    list_->items.clear();
    auto* slotLevel = dynamic_cast<eng::Label*>(childByTag(kSlotLevelTag));
    if (item) {
        const int n = item->addition;
        if (slotLevel) {
            slotLevel->setText(n >= 1 ? paneltext::plus(n) : "");
            // Half the width is taken off so that the text ends at 260 however many digits the
            // level has.
            slotLevel->setPosition(260 - slotLevel->contentSize().w / 2, 385);
        }
        setLabel(kLevelTag, paneltext::plus(n));
        setLabel(kNextLevelTag, paneltext::plus(addCapped(n, 1)));
        for (int k = 1; k <= kStats; ++k) {
            const int v = statOf(*item, k);
            // Stats of 0 get no row. The stat's own number is passed on, not its place in the
            // list, because the preview depends on it.
            if (v != 0) openHeroInfo(k, kTextStatFirst + k, v, n);
        }
        forgeButton_->setEnabled(true);
    } else {
        if (slotLevel) slotLevel->setText("");
        setLabel(kLevelTag, "");
        setLabel(kNextLevelTag, "");
        forgeButton_->setEnabled(false);
    }
    list_->setPro(false);
}

void loren::openHeroInfo(int row, int textId, int value, int level) {
    eng::Ptr<AppObject> r = AppObject::create();
    r->setPro("mvlistinfo.png", 0, 0);
    r->value = textId;
    r->amount = value;
    eng::Label* number = paneltext::add(r.get(), std::to_string(value), 0.8f, paneltext::kGreen, 600, 10);
    // The labels are placed by their middle: half the drawn width is added here to start the
    // number at 30, and taken off for the range below to end it at 355. A number 50 wide is drawn
    // 40 wide and stands at 50.
    number->setPosition(0.8f * number->contentSize().w / 2 + 30, 20);
    paneltext::add(r.get(), getText(textId), 0.8f, paneltext::kWhite, 600, 12)->setPosition(190, 20);
    std::string preview = std::to_string(value);
    // Forging raises the first three stats alone; the other rows show their present value as the
    // preview.
    if (row >= 1 && row <= 3) {
        const Gain g = gainOf(row, value, level);
        preview = std::to_string(saturateInt(g.lo)) + "-" + std::to_string(saturateInt(g.hi));
    }
    eng::Label* range = paneltext::add(r.get(), preview, 0.8f, kPreviewRed, 600, 13);
    range->setPosition(355 - 0.8f * range->contentSize().w / 2, 20);
    list_->items.push(r.get());
}

// ---- forging --------------------------------------------------------------------------------
void loren::menuRenCallback(eng::Node*) {
    if (!enabled || !player) return;
    ItemObject* item = getItemByItid(slot(kMainSlot)->value2);
    if (!item) return;

    // Spends the gems but leaves the gauge as it was, since the draw below still needs it. A call
    // of updateNgocItem in this loop would find the slots emptied and lower the chance.
    for (int k = kMainSlot + 1; k <= kSlots; ++k) {
        ControlObject* s = slot(k);
        ItemObject* gem = getItemByItid(s->value2);
        if (!gem) continue;
        // A stack lying in two slots is met twice and loses one piece each time. Removal stands
        // last, because the slot and the bag are updated while the gem still exists.
        gem->count = addCapped(gem->count, -1);
        emptySlot(s);
        bag_->removeControlBag(gem);
        if (gem->count <= 0) removeOwned(gem);
    }

    const float r = eng::random().next01();
    // With a maximum of 200 and a value of 50, draws of 0.25 and above fail, which leaves a chance
    // of 25 percent. The test uses the gauge itself and not the rounded `percent_`. A failure
    // leaves the piece's level and stats as they were.
    if (r * static_cast<float>(bar_->max) >= static_cast<float>(bar_->value)) {
        updateAppItem(item);
        updateNgocItem();
        // The gems are spent either way.
        if (delegate) {
            delegate->openDialog(1, getText(kTextFailed), "");
            delegate->saveAll();
        }
        return;
    }

    // The level before the step: all three stats are raised by it, matching the range the preview
    // showed, and only then does stepUp change the level.
    const int n = item->addition;
    int* stats[] = {&item->upc1, &item->upc2, &item->upc3};
    for (int row = 1; row <= 3; ++row) {
        int& v = *stats[row - 1];
        // A stat the piece does not have stays at 0 instead of growing from nothing.
        if (v <= 0) continue;
        const Gain g = gainOf(row, v, n);
        v = roll(g.lo, g.hi);
    }
    stepUp(item->addition);
    item->lc = addCapped(item->lc, 10);
    // The bag, the preview and the gauge are refreshed after the level has changed, as the next
    // attempt has new ranges and a higher maximum.
    bag_->updateItemAddition(item);
    updateAppItem(item);
    updateNgocItem();
    if (delegate) {
        delegate->openDialog(1, getText(kTextForged), paneltext::plus(item->addition));
        delegate->openQuest(kForgeQuest);
        // Saves after gems, stats and level are all settled, so the cost and the gain are stored
        // together.
        delegate->saveAll();
    }
}

// ---- leaving --------------------------------------------------------------------------------
void loren::menuShopCallback(eng::Node*) {
    if (!delegate) return;
    // The shop is put up before the forge is removed. Nothing follows the removal, since this
    // screen may be gone by then.
    delegate->addModel(models::kShop, kShopGemTab);
    delegate->removeModel(models::kForge);
}

void loren::menuCloseCallback(eng::Node*) { leaveTo(models::kCity, models::kForge); }

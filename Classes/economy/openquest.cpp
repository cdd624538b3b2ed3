/*
 * Builds the scrolling quest list and pays out rewards when a claim button is pressed. setPlayer
 * puts up the title, backdrop and close menu, then fills the list with one row per quest. A row
 * carries its quest's index, which comes back through actionDelegate and picks both the quest and
 * the row to repaint. A claim first checks the bag space with cellsNeeded, then marks the quest,
 * repaints the row, grants the items and gold, and saves before the closing dialog.
 */
#include "economy/openquest.h"

#include <algorithm>
#include <climits>
#include <set>

#include "Constants/TextCap.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "frame/control/GameplayDelegate.h"
#include "frame/control/InterfaceJNI.h"
#include "frame/control/Models.h"
#include "frame/records/PlayerClass.h"
#include "frame/widgets/AppObject.h"
#include "frame/widgets/ListApp.h"
#include "frame/widgets/ScreenChrome.h"

namespace {

constexpr const char* kClick = "sound/click.ogg";
constexpr int kTextTitle = 28, kTextClaim = 29, kTextDone = 86, kTextNotDone = 87, kTextTaken = 88,
              kTextBagFull = 90, kTextClaimed = 91;
constexpr int kLargestEquipment = 6;  // item types 1..6 never stack
constexpr float kLeftEdge = 90;
constexpr int kRewardX[4] = {400, 460, 520, 580};
constexpr int kRewardY = 35;
constexpr eng::Rgb kNameColour{255, 150, 0}, kGreen{0, 255, 0}, kRed{255, 160, 150}, kWhite{255, 255, 255};

enum class State { NotDone, Claimable, Taken };

// A claimed quest has both flags set, so isget has to be tested first; otherwise a taken reward
// would read as claimable.
State stateOf(const QuestObject& q) {
    if (q.isget) return State::Taken;
    return q.isok ? State::Claimable : State::NotDone;
}

// A label whose left edge stays at x 90 whatever its text.
void placeLeft(eng::Label* label, float y) {
    // Half the drawn width is added because the position is the label's centre: a text 200 wide at
    // scale 0.8 gets x 0.8 * 200 / 2 + 90 = 170 and spans 90 to 250. Set the scale and the text
    // before calling, and call again when the text changes.
    label->setPosition(label->scaleX() * label->contentSize().w / 2 + kLeftEdge, y);
}

}  // namespace

eng::Ptr<openquest> openquest::create() { return eng::createNode<openquest>(); }

bool openquest::init() {
    if (!GameLayer::init()) return false;
    enabled = true;
    textBuffer.reserve(kTextCapacity);
    InterfaceJNI::removeAds();
    return true;
}

openquest::~openquest() {
    setKeypadEnabled(false);
    textBuffer.clear();
    removeAllChildren(true);
    eng::logf("remove openquest game");
}

void openquest::setPlayer(PlayerClass* p) {
    player = p;
    ScreenChrome::addTitle(*this, capText(getText(kTextTitle), kTextCapacity), 200);
    ScreenChrome::addBackdrop(*this, kBackdropTag);
    menu_ = ScreenChrome::addCloseMenu(*this, [this](eng::Node* s) { menuCloseCallback(s); });
    addAppItem();
    ScreenChrome::startMask(*this, [this] { updateBegin(); });
}

void openquest::updateBegin() { ScreenChrome::endMask(*this); }

// menu_ and list_ are null until setPlayer has built them, so an earlier call skips them.
void openquest::setEnable(bool on) {
    GameLayer::setEnable(on);
    if (menu_) menu_->setEnabled(on);
    if (list_) list_->setEnable(on);
    if (on) InterfaceJNI::removeAds();
}

void openquest::onKeyReleased(int keyCode) {
    if (keyCode == static_cast<int>(eng::Key::Back)) menuCloseCallback(nullptr);
}

// ---- the rows ------------------------------------------------------------------------
void openquest::addAppItem() {
    eng::Ptr<ListApp> list = ListApp::create();
    list->setDelegate(this);
    list->setTable(750, 335, 25, 75, 750, 72, true, kListCode, true);
    addChild(list, 10, kListTag);
    list_ = list.get();
    updateAppItem();
}

// Quest i must end up at row i, because a claim uses one number for both lists. Leaving out a
// quest or sorting the rows here would make showTaken repaint the wrong row.
void openquest::updateAppItem() {
    list_->items.clear();
    for (int i = 0; i < player->quests.count(); ++i) openHeroInfo(i, player->quests.atInt(i));
    list_->setPro(false);
}

void openquest::openHeroInfo(int index, QuestObject* quest) {
    const State state = stateOf(*quest);
    eng::Ptr<AppObject> row = AppObject::create();
    row->setPro(state == State::Taken ? "mvlistquest_dis.png" : "mvlistquest.png", 0, 0);
    row->value = index;
    row->active = state == State::Claimable;

    if (eng::Ptr<eng::Sprite> mail = getSprite(kMailTag, state == State::Taken ? "btmaildis.png" : "btmail.png", 40, 35)) {
        row->icon = mail;
        row->addChild(mail, 100, kMailTag);
    }
    eng::Ptr<eng::Label> name = eng::Label::create(capText(quest->name, kTextCapacity));
    name->setScale(0.8f);
    name->setColor(kNameColour);
    placeLeft(name.get(), 50);
    row->addChild(name, 600, kNameTag);

    const int statusText = state == State::Taken ? kTextTaken : state == State::Claimable ? kTextDone : kTextNotDone;
    eng::Ptr<eng::Label> status = eng::Label::create(capText(getText(statusText), kTextCapacity));
    status->setScale(0.8f);
    status->setColor(state == State::Taken ? kRed : state == State::Claimable ? kGreen : kWhite);
    placeLeft(status.get(), 25);
    row->addChild(status, 600, kStatusTag);

    row->setDelegate(this, kClaimCode);
    row->addButton("btsmall.png", "btsmall_dis.png", kTextClaim, 680, 38, row->active);

    // The four rewards run in the order of kRewardTags and kRewardX. Gold has no item id, so it
    // goes in as 0, which addQuestItem turns into the gold picture.
    const int ids[4] = {quest->it1, quest->it2, quest->it3, 0};
    const int counts[4] = {quest->itc1, quest->itc2, quest->itc3, quest->gold};
    for (int k = 0; k < 4; ++k) addQuestItem(kRewardTags[k], quest, row.get(), ids[k], counts[k], kRewardX[k], kRewardY);
    list_->items.push(row.get());
}

// Stacks three pieces at one spot: the picture at order 5, the frame at 10 and the amount at 15.
// The frame is the one that carries the tag, because showTaken looks it up later to swap its
// image.
void openquest::addQuestItem(int tag, QuestObject* quest, AppObject* row, int itemId, int count, int x, int y) {
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    if (eng::Ptr<eng::Sprite> frame = getSprite(tag, quest->isget ? "mvitem0.png" : "mvitem5.png", fx, fy)) {
        frame->setScale(0.65f);
        row->addChild(frame, 10, tag);
    }
    const std::string icon = itemId < 1 ? "mvgold.png" : "itemicon" + std::to_string(itemId) + ".png";
    if (eng::Ptr<eng::Sprite> picture = getSprite(eng::kNoTag, icon, fx, fy)) {
        picture->setScale(0.65f);
        row->addChild(picture, 5);
    }
    eng::Ptr<eng::Label> amount = eng::Label::create(std::to_string(count));
    amount->setScale(0.7f);
    // Keeps the right edge of the number at x + 20 however many digits it has: with x 400 and a
    // width of 40 the centre is 420 - 14 = 406 and the text ends at 420.
    amount->setPosition(fx + 20 - 0.7f * amount->contentSize().w / 2, fy - 10);
    row->addChild(amount, 15);
}

// ---- claiming ------------------------------------------------------------------------
void openquest::actionDelegate(int code, int value) {
    if (!enabled) return;
    delegate->openSound(kClick);
    if (code != kClaimCode) return;
    QuestObject* quest = player->quests.atInt(value);
    // The quest's own flags decide, not the look of the row: once isget is set below, another
    // press for the same quest ends here.
    if (!quest || !quest->isok || quest->isget) return;
    const int used = getCountBag();
    // With 28 cells used only 2 are free and the claim stops; with 26 used, rewards needing 4 just
    // fit and 5 are refused. The test must come before any change, as getItemGift gives up
    // silently when no item can be made.
    if (kBagCells - used < kLeastFreeCells || used + cellsNeeded(*quest) > kBagCells) {
        delegate->openDialog(1, getText(kTextBagFull), "");
        return;
    }
    quest->isok = true;
    quest->isget = true;
    showTaken(list_->items.atInt(value));

    getItemGift(quest->it1, quest->itc1);
    getItemGift(quest->it2, quest->itc2);
    getItemGift(quest->it3, quest->itc3);
    if (DataObject* character = player->currentData) {
        // Summed as long long because two large int amounts could overflow: 2147483000 + 1000 ends
        // at INT_MAX, and a negative sum ends at 0.
        const long long gold = static_cast<long long>(character->gold) + quest->gold;
        character->gold = static_cast<int>(std::clamp<long long>(gold, 0, INT_MAX));
    }
    {
        // The extra braces end the SavePoint's life after the four saves and before the dialog
        // opens.
        SavePoint point(delegate);
        delegate->saveQuest(player->quests);
        delegate->saveItem(player->ownedItems);
        delegate->saveHero(player->ownedHeroes);
        delegate->saveData(player->characters);
    }
    delegate->openDialog(1, getText(kTextClaimed), "");
}

// Repaints the claimed row in place instead of rebuilding the list. It finds the parts by the tags
// openHeroInfo gave them and passes over a part that is not there.
void openquest::showTaken(AppObject* row) {
    if (!row) return;
    if (row->icon) row->icon->setFrame("btmaildis.png");
    if (auto* status = dynamic_cast<eng::Label*>(row->childByTag(kStatusTag))) {
        status->setText(capText(getText(kTextTaken), kTextCapacity));
        status->setColor(kRed);
        placeLeft(status, status->position().y);
    }
    row->active = false;
    row->setDisable("btsmall_dis.png");
    row->setFrame("mvlistquest_dis.png");
    for (int tag : kRewardTags)
        if (auto* frame = dynamic_cast<eng::Sprite*>(row->childByTag(tag))) frame->setFrame("mvitem0.png");
}

// Has to follow the same rules as getItemGift: id 0, an unknown id or a count below 1 costs
// nothing in both. Two units of equipment plus one new stackable kind named twice come to 2 + 1 =
// 3 cells.
int openquest::cellsNeeded(const QuestObject& quest) const {
    const int ids[3] = {quest.it1, quest.it2, quest.it3};
    const int counts[3] = {quest.itc1, quest.itc2, quest.itc3};
    int cells = 0;
    std::set<int> newStacks;
    for (int k = 0; k < 3; ++k) {
        const ItemObjectOpen* entry = ids[k] != 0 ? getItemOpenById(ids[k]) : nullptr;
        if (!entry || counts[k] < 1) continue;
        if (entry->type <= kLargestEquipment) {
            // The cap of 31 is already more than the bag holds, so a huge count is still refused,
            // while the sum of three rewards stays at 93 or less.
            cells += std::min(counts[k], kBagCells + 1);
        } else if (!getItemById(ids[k])) {
            newStacks.insert(ids[k]);
        }
    }
    return cells + static_cast<int>(newStacks.size());
}

void openquest::getItemGift(int id, int count) {
    if (id == 0 || count < 1) return;
    ItemObjectOpen* entry = getItemOpenById(id);
    if (!entry) return;
    if (entry->type > kLargestEquipment) {
        // One stack takes every unit: the first unit makes it when none is owned.
        ItemObject* stack = getItemById(id);
        long long units = count;
        if (!stack) {
            eng::Ptr<ItemObject> item = delegate->getItem(entry);
            if (!item) return;
            // The stack pointer is used after item goes out of scope, so this relies on ownedItems
            // keeping the object alive.
            player->ownedItems.push(item.get());
            stack = item.get();
            // The new item itself stands for one unit, so a count of 5 leaves 4 to add.
            --units;
        }
        stack->count = static_cast<int>(std::min<long long>(stack->count + units, INT_MAX));
        return;
    }
    for (int n = 0; n < count; ++n) {
        eng::Ptr<ItemObject> item = delegate->getItem(entry);
        if (!item) return;  // the bag is full: no later unit finds a cell either
        player->ownedItems.push(item.get());
    }
}

void openquest::menuCloseCallback(eng::Node*) { leaveTo(models::kCity, models::kQuests); }

std::string openquest::getText(int id) { return delegate->getText(id); }

ItemObject* openquest::getItemById(int id) const {
    for (ItemObject* it : player->ownedItems)
        if (it->id == id) return it;
    return nullptr;
}

ItemObjectOpen* openquest::getItemOpenById(int id) const {
    for (ItemObjectOpen* it : player->itemCatalogue)
        if (it->id == id) return it;
    return nullptr;
}

// An item with an index outside the bag, such as the -1 openvip gives an active card, takes no
// cell and is not counted.
int openquest::getCountBag() const {
    int n = 0;
    for (ItemObject* it : player->ownedItems) n += it->indexbag >= 0 && it->indexbag < kBagCells;
    return n;
}

#include "economy/shop.h"

#include <algorithm>

#include "Constants/Saturate.h"
#include "Constants/TextCap.h"
#include "engine/Armature.h"
#include "engine/Services.h"
#include "engine/Sprite.h"
#include "frame/control/GameplayDelegate.h"
#include "frame/control/InterfaceJNI.h"
#include "frame/control/Models.h"
#include "frame/records/Catalogue.h"
#include "frame/records/PlayerClass.h"
#include "frame/widgets/ListApp.h"
#include "frame/widgets/ScreenChrome.h"
#include "heroes/PanelText.h"
#include "heroes/popups/ItemOpenView.h"

namespace {

constexpr const char* kClick = "sound/click.ogg";
constexpr int kTextTitle = 23, kTextClose = 12, kTextBagFull = 66, kTextBought = 67;
constexpr int kTextTypeName = 95, kTextTypeDescription = 101;
constexpr int kLastEquipment = 6;
constexpr int kBuyQuest = 1;
constexpr int kBagFull = 100;  // what the controller answers for a full bag
constexpr eng::Rgb kStarColour{255, 200, 90};
constexpr eng::Rgb kDescriptionColour{255, 190, 255};

}  // namespace

eng::Ptr<shop> shop::create() { return eng::createNode<shop>(); }

bool shop::init() {
    if (!GameLayer::init()) return false;
    enabled = true;
    textBuffer.reserve(kTextCapacity);
    tabs_.clear();
    cells_.clear();
    InterfaceJNI::removeAds();
    return true;
}

shop::~shop() {
    setKeypadEnabled(false);
    tabs_.clear();
    cells_.clear();
    textBuffer.clear();
    removeAllChildren(true);
}

std::string shop::getText(int id) { return delegate ? delegate->getText(id) : std::string(); }

void shop::setPlayer(PlayerClass* p) {
    player = p;
    ScreenChrome::addTitle(*this, getText(kTextTitle), kTitleX);
    ScreenChrome::addBackdrop(*this, kBackdropTag);
    if (eng::Ptr<eng::Sprite> panel = getSprite(kTabPanelTag, "formtype.png", 145, 240))
        addChild(panel, 5, kTabPanelTag);

    eng::Ptr<eng::Armature> keeper = eng::Armature::create("role_062");
    keeper->setPosition(210, 150);
    keeper->setScale(1.5f);
    addChild(keeper, 5);
    keeper->playIndex(0);

    closeMenu_ = ScreenChrome::addCloseMenu(*this, [this](eng::Node* s) { menuCloseCallback(s); });
    eng::Ptr<eng::MenuItem> second =
        eng::MenuItem::fromFrames("btnormal.png", "", "", [this](eng::Node* s) { menuCloseCallback(s); });
    second->setPosition(700, 40);
    eng::Ptr<eng::Label> caption = eng::Label::create(getText(kTextClose));
    caption->setPosition(75, 38);
    second->addChild(caption, 10, 0);
    closeMenu_->addChild(second);

    ScreenChrome::startMask(*this, [this] { updateBegin(); });
}

void shop::updateBegin() { ScreenChrome::endMask(*this); }

void shop::setType(int type) {
    // The openers pass 1, 7, 8 and 9; anything that names no tab shows the first.
    if (type < 1 || type > kTypes) type = 1;

    eng::Ptr<ListApp> list = ListApp::create();
    list->setDelegate(this);
    list->setTable(490, 335, 320, 75, 490, 160, true, kListCode, true);
    addChild(list, 10);
    list_ = list.get();

    for (int tag : {kNameTag, kDescriptionTag}) {
        eng::Ptr<eng::Label> header = eng::Label::create("");
        header->setPosition(320, 445);
        header->setScale(0.8f);
        addChild(header, 100, tag);
    }
    static_cast<eng::Label*>(childByTag(kDescriptionTag))->setColor(kDescriptionColour);

    eng::Ptr<eng::Menu> menu = eng::Menu::create();
    menu->setPosition(0, 0);
    constexpr int kLeftX[kLastEquipment] = {100, 65, 52, 60, 90, 160};
    for (int t = 1; t <= kTypes; ++t) {
        const bool equipment = t <= kLastEquipment;
        eng::Ptr<ControlObject> tab = ControlObject::create();
        tab->setContentSize({75, 75});
        tab->setAnchor({0.5f, 0.5f});
        const int x = equipment ? kLeftX[t - 1] : 250 + 70 * (t - 7);
        const int y = equipment ? 380 - 68 * (t - 1) : 40;
        tab->setPro(t, equipment ? "mvitemshop1_dis.png" : "mvitem0.png", equipment ? "mvitemshop1.png" : "mvitem1.png",
                    this, [this](ControlObject* s) { menuTypeCallback(s); }, x, y);
        tab->setScale(equipment ? 0.8f : 0.7f);
        tab->setDisabledImage(eng::Sprite::fromFrame(equipment ? "mvitemshop1.png" : "mvitem5.png"));
        tab->setEnabled(true);
        tab->value1 = t;
        tab->icon = eng::Sprite::fromFrame("itemtype" + std::to_string(t) + ".png");
        if (tab->icon) {
            tab->icon->setPosition(37.5f, 37.5f);
            if (equipment) tab->icon->setScale(0.8f);
            tab->addChild(tab->icon, equipment ? 5 : -5);
        }
        menu->addChild(tab);
        tabs_.push(tab.get());
    }
    addChild(menu, 100, kTabMenuTag);
    tabMenu_ = menu.get();

    menuTypeCallback(tabs_.atInt(type - 1));
}

void shop::setEnable(bool on) {
    GameLayer::setEnable(on);
    if (closeMenu_) closeMenu_->setEnabled(on);
    if (tabMenu_) tabMenu_->setEnabled(on);
    if (list_) list_->setEnable(on);
    for (AppObject* c : cells_) c->setEnable(on);
    if (on) InterfaceJNI::removeAds();
}

void shop::onKeyReleased(int keyCode) {
    if (keyCode == static_cast<int>(eng::Key::Back)) menuCloseCallback(nullptr);
}

ControlObject* shop::tab(int type) const { return tabs_.atInt(type - 1); }

AppObject* shop::cell(int id) const {
    for (AppObject* c : cells_)
        if (c->value == id) return c;
    return nullptr;
}

// ---- tabs and listing ------------------------------------------------------------------
void shop::menuTypeCallback(ControlObject* pressed) {
    if (!pressed) return;
    for (ControlObject* t : tabs_) t->setEnabled(true);
    pressed->setEnabled(false);
    openlistmap(pressed->value1);
}

void shop::openlistmap(int type) {
    type_ = type;
    auto* name = static_cast<eng::Label*>(childByTag(kNameTag));
    auto* description = static_cast<eng::Label*>(childByTag(kDescriptionTag));
    name->setText(getText(kTextTypeName + type));
    paneltext::placeLeft(name, 325, name->position().y);
    if (type <= kLastEquipment) {
        name->setColor(paneltext::kGold);
        description->setText("");
    } else {
        name->setColor(paneltext::kWhite);
        description->setText(getText(kTextTypeDescription + type));
        const float right = name->position().x + name->contentSize().w * name->scaleX() / 2;
        paneltext::placeLeft(description, right + 5, description->position().y);
    }

    for (AppObject* c : cells_) c->removeFromParent();
    for (AppObject* row : list_->items) row->removeFromParent();
    list_->items.clear();
    cells_.clear();

    int k = 0;
    if (player) {
        for (ItemObjectOpen* entry : player->itemCatalogue) {
            if (entry->type != type) continue;
            if (k % kPerRow == 0) list_->items.push(AppObject::create().get());
            addShopItem(list_->items.atInt(list_->items.count() - 1), entry, 80 + 155 * (k % kPerRow), 88);
            ++k;
        }
    }
    list_->setPro(false);
}

bool shop::affordable(const ItemObjectOpen& entry) const {
    const DataObject* character = player ? player->currentData : nullptr;
    if (!character) return false;
    return entry.priceom >= 1 ? character->money >= entry.priceom : character->gold >= entry.priceog;
}

void shop::addShopItem(AppObject* row, ItemObjectOpen* entry, int x, int y) {
    if (!row || !entry) return;
    eng::Ptr<AppObject> c = AppObject::create();
    c->setPro("mvshop1.png", x, y);
    c->setContentSize({150, 144});
    c->setAnchor({0.5f, 0.5f});
    c->value = entry->id;

    if (entry->type <= kLastEquipment) {
        eng::Label* stars = paneltext::add(c.get(), std::to_string(entry->star), 0.8f, kStarColour, 150, 0);
        stars->setPosition(18, 127);
        if (eng::Ptr<eng::Sprite> star = getSprite(0, "mvstarsmall.png", 40, 122)) c->addChild(star, 150);
        if (entry->bonus >= 1)
            if (eng::Ptr<eng::Sprite> badge = getSprite(0, "rankchar" + std::to_string(entry->bonus) + ".png", 125, 122))
                c->addChild(badge, 150);
    }

    const bool inMoney = entry->priceom >= 1;
    c->amount = inMoney ? entry->priceom : entry->priceog;
    c->active = affordable(*entry);
    eng::Ptr<eng::Sprite> icon = getSprite(kPriceTag, inMoney ? "mvmoney.png" : "mvgold.png", 0, 0);
    eng::Label* price = paneltext::add(c.get(), std::to_string(c->amount), 0.8f, paneltext::kWhite, 100, kPriceTag);
    const float labelWidth = price->contentSize().w * 0.8f;
    const float iconWidth = icon ? icon->contentSize().w * 0.6f : 0;
    const int w = static_cast<int>(labelWidth + 3 + iconWidth);
    price->setPosition(75 - (w - labelWidth) / 2, 18);
    if (icon) {
        icon->setScale(0.6f);
        icon->setPosition(75 + (w - iconWidth) / 2, 15);
        c->addChild(icon, 100, kPriceTag);
    }

    if (eng::Ptr<eng::Sprite> art = getSprite(kIconTag, "itemicon" + std::to_string(entry->id) + ".png", 75, 90)) {
        c->icon = art;
        c->addChild(art, 100, kIconTag);
    }
    c->setDelegate(this, kBuyCode);
    c->addButton("btsmall.png", "btsmall_dis.png", 0, 75, 15, c->active);
    row->addChild(c);
    cells_.push(c.get());
}

// ---- buying ------------------------------------------------------------------------------
void shop::actionDelegate(int code, int value) {
    if (enabled) {
        if (delegate) delegate->openSound(kClick);
        if (code != kBuyCode || !player) return;
        ItemObjectOpen* entry = Catalogue::item(*player, value);
        if (!entry) return;
        setEnable(false);
        entry_ = entry;
        eng::Ptr<ItemOpenView> popup = ItemOpenView::create();
        popup->setDelegate(this);
        popup->setPlayer(player);
        popup->setItem(entry);
        addChild(popup, ItemOpenView::kPopupZ, ItemOpenView::kPopupTag);
        return;
    }
    if (code != ItemOpenView::kAnswerCode) return;
    removeChildByTag(ItemOpenView::kPopupTag, true);
    setEnable(true);
    if (value >= 1) buy();
}

shop::Paid shop::pay(const ItemObjectOpen& entry) {
    DataObject& character = *player->currentData;
    if (entry.priceom >= 1 && character.money >= entry.priceom) {
        character.money -= entry.priceom;
        return Paid::Money;
    }
    if (entry.priceog >= 1 && character.gold >= entry.priceog) {
        character.gold -= entry.priceog;
        return Paid::Gold;
    }
    return Paid::Nothing;
}

void shop::refund(const ItemObjectOpen& entry, Paid paid) {
    DataObject& character = *player->currentData;
    if (paid == Paid::Money) character.money += entry.priceom;
    if (paid == Paid::Gold) character.gold += entry.priceog;
}

void shop::regate() {
    for (AppObject* c : cells_) {
        const ItemObjectOpen* entry = Catalogue::item(*player, c->value);
        if (entry && affordable(*entry)) {
            c->active = true;
        } else {
            c->active = false;
            c->setDisable("btsmall_dis.png");
        }
    }
}

void shop::buy() {
    ItemObjectOpen* entry = entry_;
    if (!entry || !player || !player->currentData || !delegate) return;
    if (delegate->getItIndexBag() == kBagFull) {
        delegate->openDialog(1, getText(kTextBagFull), "");
        return;
    }
    const Paid paid = pay(*entry);
    if (paid == Paid::Nothing) return;
    regate();

    bool granted = false;
    if (entry->type > kLastEquipment) {
        for (ItemObject* it : player->ownedItems) {
            if (it->id != entry->id) continue;
            stepUp(it->count);  // a count from the save file may be at the top already
            granted = true;
            break;
        }
    }
    if (!granted) {
        if (eng::Ptr<ItemObject> item = delegate->getItem(entry)) {
            player->ownedItems.push(item.get());
            granted = true;
        }
    }
    if (!granted) {
        // Nothing came into the bag: the price goes back and nothing was bought.
        refund(*entry, paid);
        regate();
        delegate->openDialog(1, getText(kTextBagFull), "");
        return;
    }
    delegate->openDialog(1, getText(kTextBought), entry->name);
    delegate->openQuest(kBuyQuest);
    delegate->saveAll();
}

void shop::menuCloseCallback(eng::Node*) { leaveTo(models::kCity, models::kShop); }

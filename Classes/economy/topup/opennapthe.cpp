#include "economy/topup/opennapthe.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <ctime>
#include <set>

#include "Constants/Saturate.h"
#include "Constants/XmlText.h"
#include "engine/Action.h"
#include "engine/Armature.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "frame/control/GameControl.h"
#include "frame/control/GameplayDelegate.h"
#include "frame/control/Models.h"
#include "frame/records/Catalogue.h"
#include "frame/records/PlayerClass.h"
#include "frame/save/SaveFiles.h"

namespace {

constexpr const char* kClick = "sound/click.ogg";
constexpr const char* kFont = "font_inapp_button.fnt";
constexpr int kBackKey = 6;
constexpr int kEnglish = 1;

constexpr int kTextTitle = 117, kTextTypePrefix = 129, kTextPin = 130, kTextSerial = 131, kTextGift = 132,
              kTextLocked = 133, kTextPinLength = 134, kTextSerialLength = 135, kTextSending = 136,
              kTextPanelTitle = 137, kTextPanelNote = 138;
constexpr size_t kShortest = 5, kLongest = 80;  // bytes of the PIN and of the serial

constexpr eng::Rgb kRed{255, 160, 150}, kAmber{255, 186, 0}, kGreen{0, 255, 0}, kYellow{255, 255, 0};

struct CardType {
    const char* normal;
    const char* chosen;
    float y;
    const char* status;
};
constexpr CardType kTypes[opennapthe::kCardTypes] = {
    {"ntviettel_dis.png", "ntviettel.png", 360, "(!)%s Viettel"},
    {"ntvms_dis.png", "ntvms.png", 300, "(!)%s Mobiphone"},
    {"ntvnp_dis.png", "ntvnp.png", 240, "(!)%s Vinaphone"},
    {"ntvnm_dis.png", "ntvnm.png", 180, "(!)%s Vietnam Mobile"},
    {"ntvcoin_dis.png", "ntvcoin.png", 120, "(!)%s Vcoin"},
    {"ntgate_dis.png", "ntgate.png", 60, "(!)%s Gate"},
};
constexpr float kTypeX = 500;

// The first-top-up gift: new items of these catalogue ids, one more of these
// (a new item when none is owned), and this hero.
constexpr int kGiftNewItems[] = {4, 19};
constexpr int kGiftStackedItems[] = {43, 72};
constexpr int kGiftHero = 5;
constexpr int kGiftIcons[opennapthe::kGiftCells - 1] = {4, 19, 43, 72};
constexpr int kCountedAbove = 2999;  // xu; smaller top-ups neither count nor earn the gift
constexpr size_t kMostUnanswered = 10;  // cards kept without an answer; the oldest goes first

constexpr const char* kDenominations[] = {"10K=500 xu",    "20K=1200 xu",   "50K=3000 xu",
                                          "100K=6200 xu",  "200K=13000 xu", "500K=35000 xu"};

std::string formatted(const char* pattern, const std::string& s) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, pattern, s.c_str());
    return buffer;
}

std::string formatted(const char* pattern, int n) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, pattern, n);
    return buffer;
}

}  // namespace

eng::Ptr<opennapthe> opennapthe::create() { return eng::createNode<opennapthe>(); }

bool opennapthe::init() {
    if (!GameLayer::init()) return false;
    enabled = true;
    cardType_ = 0;
    failures_ = 0;
    textBuffer.reserve(150);
    if (eng::Ptr<eng::Sprite> backdrop = getSprite(kBackdropTag, "door.png", 400, 240)) addChild(backdrop, 0, kBackdropTag);
    eng::logf("-----opennapthe 1-----");
    return true;
}

opennapthe::~opennapthe() {
    setKeypadEnabled(false);
    // The completion must never reach a screen that is gone.
    if (pending_) eng::http().cancel(pending_);
    pending_ = 0;
    textBuffer.clear();
    removeAllChildren(true);
    eng::logf("remove opennapthe game");
}

std::string opennapthe::text(int id) const { return delegate ? delegate->getText(id) : std::string(); }

eng::Label* opennapthe::addLabel(eng::Node* parent, const std::string& t, float left, float y, int z, int tag) {
    eng::Ptr<eng::Label> label = eng::Label::create(t, kFont);
    label->setPosition(left + label->contentSize().w / 2, y);
    parent->addChild(label, z, tag);
    return label.get();
}

// ---- build -----------------------------------------------------------------------
void opennapthe::setPlayer(PlayerClass* p) {
    player = p;

    if (eng::Ptr<eng::Sprite> title = getSprite(kBackdropTag, "mvtitle.png", 230, 450)) {
        eng::Ptr<eng::Label> caption = eng::Label::create(text(kTextTitle), kFont);
        caption->setPosition(102, 32);
        title->addChild(caption, 100, 1);
        addChild(title, 10, kBackdropTag);
    }

    eng::Ptr<eng::Menu> menu = eng::Menu::create();
    menu->setPosition(0, 0);
    for (int i = 0; i < kCardTypes; ++i) {
        const int type = i + 1;
        eng::Ptr<eng::MenuItem> item = eng::MenuItem::fromFrames(kTypes[i].normal, "", kTypes[i].chosen,
                                                                 [this, type](eng::Node*) { menuTypeCallback(type); });
        item->setPosition(kTypeX, kTypes[i].y);
        typeItems_[i] = item.get();
        menu->addChild(item);
    }

    eng::Ptr<eng::MenuItem> send =
        eng::MenuItem::fromFrames("btnormal.png", "", "btnormal_dis.png", [this](eng::Node* s) { menuNap1Callback(s); });
    send->setPosition(230, 50);
    eng::Ptr<eng::Label> sendText = eng::Label::create(text(kTextTitle), kFont);
    sendText->setPosition(75, 38);
    send->addChild(sendText, 1);
    sendItem_ = send.get();
    menu->addChild(send);

    openMenhgia();

    eng::Ptr<eng::MenuItem> close =
        eng::MenuItem::fromFrames("close.png", "", "", [this](eng::Node* s) { menuCloseCallback(s); });
    close->setPosition(760, 440);
    closeItem_ = close.get();
    menu->addChild(close);
    menu_ = menu.get();
    addChild(menu, 100, kMenuTag);

    eng::Ptr<eng::Label> status = eng::Label::create("", kFont, 390);
    status->setPosition(230, 390);
    status->setColor(kRed);
    status_ = status.get();
    addChild(status, 300, kStatusTag);

    addLabel(this, text(kTextPin), 30, 295, 300);
    addLabel(this, text(kTextSerial), 30, 245, 300);

    auto box = [this](float y, int textId, int tag, bool masked) {
        eng::Ptr<eng::TextBox> b = eng::TextBox::create({273, 43}, "mvtxt.png");
        b->setFontName("arial");
        b->setFontColor({0, 0, 0});
        b->setPlaceholder(text(textId));
        b->setMasked(masked);
        b->setPosition(280, y);
        addChild(b, 300, tag);
        return b.get();
    };
    pinBox_ = box(290, kTextPin, kPinTag, true);
    serialBox_ = box(240, kTextSerial, kSerialTag, false);

    if (giftPending()) buildGiftStrip();

    menuTypeCallback(1);
    setKeypadEnabled(true);
    grantWaitingGift();

    // Read once per character: after a failed save the game's record is newer
    // than the file's.
    if (player && player->currentData && player->topUpsOf != player->currentData->id) {
        player->topUps = SaveFiles::readTopUps(player->currentData->id);
        player->topUpsOf = player->currentData->id;
    }
    if (!unanswered().empty()) {
        const PendingTopUp& last = unanswered().back();
        char when[32] = "?";
        const std::time_t t = static_cast<std::time_t>(last.sentAt);
        std::tm utc{};
        if (gmtime_r(&t, &utc)) std::strftime(when, sizeof when, "%Y-%m-%d %H:%M UTC", &utc);
        const bool english = player->language == kEnglish;
        char line[256];
        std::snprintf(line, sizeof line,
                      english ? "(!)Card %s sent %s got no answer: claim it with the operator"
                              : "(!)Thẻ mã %s gửi lúc %s chưa có kết quả: hãy liên hệ nhà cung cấp",
                      last.ref.c_str(), when);
        setStatus(line, kRed);
    }
}

void opennapthe::buildGiftStrip() {
    addLabel(this, text(kTextGift), 30, 190, 30, kGiftHeadingTag);
    for (int i = 0; i < kGiftCells; ++i) {
        const float x = 70.0f * i + 90;
        if (eng::Ptr<eng::Sprite> cell = getSprite(kGiftCellTag + i, "mvitem5.png", x, 130)) {
            cell->setScale(0.7f);
            addChild(cell, 20, kGiftCellTag + i);
        }
        textBuffer = i < kGiftCells - 1 ? formatted("itemicon%d.png", kGiftIcons[i]) : formatted("heroicon%d.png", kGiftHero);
        if (eng::Ptr<eng::Sprite> icon = getSprite(kGiftIconTag + i, textBuffer, x, 130)) {
            icon->setScale(0.7f);
            addChild(icon, 10, kGiftIconTag + i);
        }
        eng::Ptr<eng::Armature> glow = eng::Armature::create("ronglian1");
        glow->setPosition(x - 1, 129);
        glow->setScale(0.64f);
        glow->playIndex(0);
        glow->setMovementHandler(&GameLayer::onMovementEvent);
        addChild(glow, 50, kGiftArmatureTag + i);
    }
}

void opennapthe::removeGiftStrip() {
    removeChildByTag(kGiftHeadingTag, true);
    for (int i = 0; i < kGiftCells; ++i) {
        removeChildByTag(kGiftCellTag + i, true);
        removeChildByTag(kGiftIconTag + i, true);
        removeChildByTag(kGiftArmatureTag + i, true);
    }
}

void opennapthe::openMenhgia() {
    // The card values fill the strip between the card types and the right
    // edge: the panel's frame, mirrored, is narrowed to it.
    constexpr float kFrameWidth = 310, kWidth = 200, kCentreX = 800 - kWidth / 2;
    if (eng::Ptr<eng::Sprite> back = getSprite(kPanelTag, "bgform_leftct.png", kCentreX, 240)) {
        back->setScaleX(-kWidth / kFrameWidth);
        addChild(back, 50, kPanelTag);
    }
    eng::Ptr<eng::Sprite> panel = eng::Sprite::create();
    panel->setContentSize({kWidth, 480});
    panel->setAnchor({0.5f, 0.5f});
    panel->setPosition(kCentreX, 240);
    addChild(panel, 70);

    addLabel(panel.get(), text(kTextPanelTitle), 15, 405, 10, 0)->setColor(kYellow);
    int row = 1;
    for (const char* line : kDenominations) addLabel(panel.get(), line, 20, 395 - 30.0f * row++, 50, 10);
    eng::Ptr<eng::Label> note = eng::Label::create(text(kTextPanelNote), kFont, kWidth - 30);
    note->setColor(kRed);
    note->setPosition(20 + note->contentSize().w / 2, 395 - 30.0f * row - 23);
    panel->addChild(note, 50, 10);
}

void opennapthe::setEnable(bool on) {
    GameLayer::setEnable(on);
    if (menu_) menu_->setEnabled(on);
}

void opennapthe::onKeyReleased(int keyCode) {
    if (keyCode != kBackKey || !enabled) return;
    if (delegate) delegate->openSound(kClick);
    menuCloseCallback(nullptr);
}

void opennapthe::setStatus(const std::string& t, eng::Rgb colour) {
    if (!status_) return;
    status_->setText(t);
    status_->setColor(colour);
}

// ---- choosing and sending --------------------------------------------------------
void opennapthe::menuTypeCallback(int type) {
    if (!enabled || type < 1 || type > kCardTypes) return;
    if (delegate) delegate->openSound(kClick);
    for (int i = 0; i < kCardTypes; ++i)
        if (typeItems_[i]) typeItems_[i]->setEnabled(i != type - 1);
    openNap(type);
}

void opennapthe::openNap(int type) {
    cardType_ = type;
    if (type < 1 || type > kCardTypes) return;
    textBuffer = formatted(kTypes[type - 1].status, text(kTextTypePrefix));
    setStatus(textBuffer, kAmber);
}

int opennapthe::freeBagCells() const {
    std::set<int> used;
    if (player)
        for (ItemObject* item : player->ownedItems)
            if (item->indexbag >= 0 && item->indexbag < GameControl::kBagCells) used.insert(item->indexbag);
    return GameControl::kBagCells - static_cast<int>(used.size());
}

bool opennapthe::giftPending() const {
    const DataObject* character = player ? player->currentData : nullptr;
    return character && (character->countnapvl < 1 || character->isgiftnap);
}

int opennapthe::giftCellsNeeded() const {
    if (!giftPending()) return 0;
    int cells = static_cast<int>(std::size(kGiftNewItems));
    for (int id : kGiftStackedItems)
        if (!getItemById(id)) ++cells;
    return cells;
}

void opennapthe::menuNap1Callback(eng::Node*) {
    if (!enabled) return;
    if (delegate) delegate->openSound(kClick);
    const bool english = player && player->language == kEnglish;
    if (failures_ > kLockAfter) return setStatus(text(kTextLocked), kRed);
    // The box already drops controls; what an XML file still cannot hold
    // (U+FFFE, U+FFFF) is refused with the length's line, as a name is.
    const std::string pin = pinBox_ ? pinBox_->text() : "";
    if (pin.size() < kShortest || pin.size() > kLongest || !xmlPrintable(pin)) {
        setStatus(text(kTextPinLength), kRed);
        if (pinBox_) pinBox_->setText("");
        return;
    }
    const std::string serial = serialBox_ ? serialBox_->text() : "";
    if (serial.size() < kShortest || serial.size() > kLongest || !xmlPrintable(serial)) {
        setStatus(text(kTextSerialLength), kRed);
        if (serialBox_) serialBox_->setText("");
        return;
    }
    config_ = GatewayConfig::loadFromDataDir();
    if (!config_) return setStatus(english ? "(!)Top-up is not set up" : "(!)Chưa thiết lập nạp thẻ", kRed);

    setEnable(false);
    if (eng::Ptr<eng::Sprite> spinner = getSprite(kSpinnerTag, "mvloading.png", 400, 240)) {
        spinner->runAction(eng::act::repeatForever(eng::act::rotateBy(0.8f, 90)));
        addChild(spinner, 300, kSpinnerTag);
    }
    setStatus(text(kTextSending), kAmber);
    checkNap(pin, serial);
}

void opennapthe::menuCloseCallback(eng::Node*) {
    if (!enabled) return;
    if (delegate) delegate->openSound(kClick);
    setEnable(false);
    stopAllActions();
    GameplayDelegate* d = delegate;
    if (!d) return;
    d->addModel(models::kCity, 0);
    d->removeModel(models::kTopUp);
}

// ---- the request -------------------------------------------------------------------
void opennapthe::checkNap(const std::string& pin, const std::string& serial) {
    if (!config_) config_ = GatewayConfig::loadFromDataDir();
    if (!config_) return;
    ClientExec(CardCharge::endpoint(*config_), pin, serial);
}

void opennapthe::ClientExec(const std::string& url, const std::string& pin, const std::string& serial) {
    eng::logf("URL=%s", eng::urlForLog(url).c_str());
    pendingRef_ = CardCharge::newRefCode();
    textBuffer = pendingRef_;

    // No card leaves without its trace on disk.
    std::vector<PendingTopUp> cards = unanswered();
    cards.push_back({pendingRef_, cardType_, eng::clock().unixSeconds(), PendingTopUp::tailOf(serial)});
    if (cards.size() > kMostUnanswered) cards.erase(cards.begin());
    if (delegate) delegate->saveTopUps(cards);
    const bool recorded = player && delegate && !delegate->saveFailed();
    if (recorded) player->topUps = std::move(cards);
    if (!recorded) {
        pendingRef_.clear();
        if (eng::Node* spinner = childByTag(kSpinnerTag)) {
            spinner->stopAllActions();
            removeChildByTag(kSpinnerTag, true);
        }
        setEnable(true);
        const bool english = player && player->language == kEnglish;
        setStatus(english ? "(!)Not sent: the card could not be recorded" : "(!)Chưa gửi: không lưu được thông tin thẻ",
                  kRed);
        return;
    }
    setStatus(text(kTextSending) + " " + pendingRef_, kAmber);

    eng::HttpRequest request = CardCharge::request(*config_, cardType_, pin, serial, pendingRef_);
    request.url = url;
    eng::logf("top-up ref %s sent", pendingRef_.c_str());
    const uint64_t attempt = ++attempts_;
    pendingAttempt_ = attempt;
    pending_ = eng::http().send(request, [this, attempt](const eng::HttpResponse& r) { onHttpRequestCompleted(attempt, r); });
}

void opennapthe::onHttpRequestCompleted(uint64_t attempt, const eng::HttpResponse& response) {
    if (attempt == 0 || attempt != pendingAttempt_) {
        eng::logf("top-up: a completion of no outstanding request ignored");
        return;
    }
    pending_ = 0;
    pendingAttempt_ = 0;
    eng::logf("======================Load complete=======================");

    if (eng::Node* spinner = childByTag(kSpinnerTag)) {
        spinner->stopAllActions();
        removeChildByTag(kSpinnerTag, true);
    }
    const int language = player ? player->language : 0;
    CardCharge::Reply reply = CardCharge::read(response, pendingRef_, language);
    // The answer and what it credits are saved together: the card is settled
    // on disk exactly when its xu are. Without an answer the card stays
    // recorded, since the gateway may still have charged it.
    SavePoint point(delegate);
    if (reply.kind != CardCharge::Reply::Kind::NoReply && delegate && player) {
        // Cleared in memory with the credit below: should this set fail, the
        // next one saves both.
        const std::string answered = pendingRef_;
        std::erase_if(player->topUps, [&](const PendingTopUp& c) { return c.ref == answered; });
        delegate->saveTopUps(player->topUps);
    }
    const char* ref = pendingRef_.c_str();
    switch (reply.kind) {
        case CardCharge::Reply::Kind::NoReply:
            eng::logf("top-up ref %s: no reply (%s, HTTP %d)", ref, response.answered() ? "answered" : response.error.c_str(),
                      response.status);
            setStatus(reply.status, kRed);
            break;
        case CardCharge::Reply::Kind::Credited: {
            if (pinBox_) pinBox_->setText("");
            if (serialBox_) serialBox_->setText("");
            DataObject* character = player ? player->currentData : nullptr;
            if (character) {
                character->money = static_cast<int>(std::min<long long>(INT_MAX, 0LL + character->money + reply.xu));
                addCountNapVL(reply.xu);
            }
            if (player) {
                player->adsOn = false;
                if (delegate) delegate->saveData(player->characters);
            }
            eng::logf("top-up ref %s: credited %d xu", ref, reply.xu);
            setStatus(character && character->isgiftnap ? reply.status + " " + giftWaitingText() : reply.status,
                      kGreen);
            failures_ = 0;
            break;
        }
        case CardCharge::Reply::Kind::UnknownValue:
            if (pinBox_) pinBox_->setText("");
            if (serialBox_) serialBox_->setText("");
            eng::logf("top-up ref %s: charged with an unknown card value '%s'; nothing credited", ref,
                      reply.faceValue.c_str());
            setStatus(reply.status, kRed);
            break;
        case CardCharge::Reply::Kind::Refused:
            if (pinBox_) pinBox_->setText("");
            if (serialBox_) serialBox_->setText("");
            eng::logf("top-up ref %s: refused (%s)", ref, reply.code.c_str());
            setStatus(reply.status, kRed);
            ++failures_;
            break;
    }
    eng::logf("=================================sss2");
    setEnable(true);
}

const std::vector<PendingTopUp>& opennapthe::unanswered() const {
    static const std::vector<PendingTopUp> none;
    return player ? player->topUps : none;
}

// ---- counting and the gift -----------------------------------------------------------
ItemObject* opennapthe::getItemById(int id) const {
    if (!player) return nullptr;
    for (ItemObject* item : player->ownedItems)
        if (item->id == id) return item;
    return nullptr;
}

void opennapthe::addCountNapVL(int xu) {
    if (xu <= kCountedAbove || !player || !player->currentData) return;
    DataObject& character = *player->currentData;
    // Items made for a full bag would be lost: the gift waits, kept with the
    // character, and comes when the screen opens with the cells free.
    if (giftPending()) {
        character.isgiftnap = giftCellsNeeded() > freeBagCells();
        if (!character.isgiftnap) grantGift();
    }
    character.countnapvl = static_cast<int>(std::min<long long>(kMaxCountNapVL, 0LL + character.countnapvl + xu));
}

void opennapthe::grantGift() {
    removeGiftStrip();
    auto give = [this](int id) {
        if (eng::Ptr<ItemObject> item = delegate ? delegate->getItem(Catalogue::item(*player, id)) : nullptr)
            player->ownedItems.push(item.get());
    };
    for (int id : kGiftNewItems) give(id);
    for (int id : kGiftStackedItems) {
        if (ItemObject* owned = getItemById(id)) stepUp(owned->count);
        else give(id);
    }
    if (eng::Ptr<HeroObject> hero = delegate ? delegate->getHero(Catalogue::hero(*player, kGiftHero)) : nullptr)
        player->ownedHeroes.push(hero.get());
    if (delegate) {
        delegate->saveItem(player->ownedItems);
        delegate->saveHero(player->ownedHeroes);
    }
}

void opennapthe::grantWaitingGift() {
    DataObject* character = player ? player->currentData : nullptr;
    if (!character || !character->isgiftnap) return;
    if (giftCellsNeeded() > freeBagCells()) return setStatus(giftWaitingText(), kRed);
    // The gift and the end of its wait in one save: never granted twice.
    SavePoint point(delegate);
    grantGift();
    character->isgiftnap = false;
    if (delegate) delegate->saveData(player->characters);
}

std::string opennapthe::giftWaitingText() const {
    const bool english = player && player->language == kEnglish;
    return formatted(english ? "(!)Free %d bag cells for the first top-up gift"
                             : "(!)Cần %d ô trống trong túi đồ để nhận quà nạp lần đầu",
                     giftCellsNeeded());
}

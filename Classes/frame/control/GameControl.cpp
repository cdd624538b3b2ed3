#include "frame/control/GameControl.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "engine/Stage.h"
#include "frame/control/ModelTable.h"
#include "frame/control/Models.h"
#include "frame/records/PlayerClass.h"
#include "frame/widgets/dialog.h"
#include "frame/widgets/dialogsuccess.h"
#include "frame/widgets/door.h"

namespace {

constexpr int kBagFull = 100;
constexpr int kOrdinaryHeroes = 9;
constexpr int kQuestDoneText = 89;
constexpr int kEnglish = 1;

double draw() { return eng::random().next01(); }

// int(x): toward zero, kept inside the int range.
int truncInt(double x) {
    if (!(x > static_cast<double>(INT_MIN))) return INT_MIN;
    if (!(x < static_cast<double>(INT_MAX))) return INT_MAX;
    return static_cast<int>(x);
}

// An instance id: int(r * 10000 + r * 10000 + 1), from two draws.
int drawInstanceId() {
    double a = draw();
    double b = draw();
    return truncInt(a * 10000 + b * 10000 + 1);
}

}  // namespace

eng::Ptr<GameControl> GameControl::create() { return eng::createNode<GameControl>(); }

bool GameControl::init() {
    if (!GameLayer::init()) return false;
    textBuffer.reserve(80);
    currentModel = models::kLoading;
    designScaleX = screenSize.w / 800.0f;
    designScaleY = screenSize.h / 480.0f;
    setScale(designScaleX, designScaleY);
    // Before any save file is read: the last save is finished or dropped whole.
    recovery_ = SaveTransaction::recover(eng::files().writableDir());
    ownedPlayer_ = std::make_unique<PlayerClass>();
    player = ownedPlayer_.get();
    addModel(models::kLoading, 0);
    return true;
}

GameControl::~GameControl() {
    removeAllChildren(true);
    // A controller released inside a dispatch is destroyed when that dispatch
    // drains its queue, with nothing of the dispatch left on the stack. The
    // screens just released were queued behind it; they go now, while the
    // player state they read (a closing dragon home returns its ground food to
    // the bag) and this controller still stand, and before the final saves.
    if (eng::DispatchScope::active()) eng::DispatchScope::drain();
    closing_ = true;
    if (player && player->gameLoaded) saveAll();
    textBuffer.clear();
    player = nullptr;
    ownedPlayer_.reset();
    eng::frames().removeAll();
    eng::audio().shutdown();
}

// ---- services ------------------------------------------------------------------
int GameControl::getExp(int level) {
    // Beyond |level| 6000 the value no longer fits an int anyway.
    const long long l = std::clamp(level, -6000, 6000);
    const long long exp = 30 * ((l + 1) * (2 * l + 2) + 1);
    return exp > INT_MAX ? INT_MAX : static_cast<int>(exp);
}

std::string GameControl::getText(int id) {
    if (!player || id < 0 || static_cast<size_t>(id) >= player->texts.size()) return {};
    return player->texts[static_cast<size_t>(id)];
}

eng::Vec2 GameControl::getPointScale(eng::Vec2 p) { return {p.x / designScaleX, p.y / designScaleY}; }

void GameControl::openSound(const std::string& file) {
    if (player && player->soundOn) eng::audio().playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

int GameControl::getCountHero() { return kOrdinaryHeroes; }

// ---- new owned heroes and items ----------------------------------------------
eng::Ptr<HeroObject> GameControl::getHero(const HeroObjectOpen* entry) {
    if (!entry) return nullptr;
    eng::Ptr<HeroObject> hero = HeroObject::create();
    if (!hero) return nullptr;
    hero->id = entry->id;
    hero->count = 1;
    hero->lv = 1;
    hero->exp = 0;
    hero->skc1 = 1;

    auto spread = [](int v, double width) { return v > 0 ? truncInt(v + draw() * width) : 0; };
    hero->upc1 = spread(entry->upc1, 5);
    hero->upc2 = spread(entry->upc2, 5);
    hero->upc3 = spread(entry->upc3, 50);
    hero->upc4 = spread(entry->upc4, 5);
    hero->upc5 = spread(entry->upc5, 5);
    hero->upc6 = truncInt(entry->upc6 + draw() * 5);
    hero->upc7 = truncInt(entry->upc7 + draw() * 5);
    hero->upc8 = truncInt(entry->upc8 + draw() * 5);

    do {
        hero->hoid = drawInstanceId();
    } while (!checkHoId(hero->hoid));
    hero->lc = entry->lc;
    return hero;
}

eng::Ptr<ItemObject> GameControl::getItem(const ItemObjectOpen* entry) {
    if (!entry) return nullptr;
    eng::Ptr<ItemObject> item = ItemObject::create();
    if (!item) return nullptr;
    item->id = entry->id;
    item->count = 1;
    item->lv = 1;
    do {
        item->itid = drawInstanceId();
    } while (!checkItId(item->itid));

    item->indexbag = getItIndexBag();
    if (item->indexbag == kBagFull) return nullptr;

    auto spread = [](int v, double width) { return v > 0 ? truncInt(v + draw() * width) : 0; };
    item->upc1 = spread(entry->upc1, 2);
    item->upc2 = spread(entry->upc2, 2);
    item->upc3 = spread(entry->upc3, 10);
    item->upc4 = spread(entry->upc4, 1);
    item->upc5 = spread(entry->upc5, 1);
    item->upc6 = entry->upc6;
    item->upc7 = entry->upc7;
    item->upc8 = entry->upc8;
    item->lc = entry->lc;
    return item;
}

int GameControl::getItIndexBag() {
    if (!player) return kBagFull;
    eng::RefList<ItemObject>& taken = player->bagScratch;
    taken.clear();
    for (ItemObject* item : player->ownedItems)
        if (item->indexbag >= 0) taken.push(item);
    int free = kBagFull;
    for (int cell = 0; cell < kBagCells && free == kBagFull; ++cell) {
        bool used = false;
        for (ItemObject* item : taken) used = used || item->indexbag == cell;
        if (!used) free = cell;
    }
    taken.clear();
    return free;
}

bool GameControl::checkHoId(int hoid) const {
    if (!player) return true;
    for (HeroObject* hero : player->ownedHeroes)
        if (hero->hoid == hoid) return false;
    return true;
}

bool GameControl::checkItId(int itid) const {
    if (!player) return true;
    for (ItemObject* item : player->ownedItems)
        if (item->itid == itid) return false;
    return true;
}

bool GameControl::openQuest(int index) {
    if (!player || player->quests.empty()) return false;
    index = std::clamp(index, 0, player->quests.count() - 1);
    QuestObject* quest = player->quests.atInt(index);
    if (quest->isok) return false;
    quest->isok = true;
    openSuccess(1, getText(kQuestDoneText), quest->name);
    return true;
}

// ---- saves ---------------------------------------------------------------------
// Each save is a set of its own unless a save point is open around it.
void GameControl::saveData(const eng::RefList<DataObject>& characters) {
    SavePoint point(this);
    if (player) saves_->saveData(*player, characters);
}
void GameControl::saveHero(const eng::RefList<HeroObject>& heroes) {
    SavePoint point(this);
    if (player) saves_->saveHero(*player, heroes);
}
void GameControl::saveItem(const eng::RefList<ItemObject>& items) {
    SavePoint point(this);
    if (player) saves_->saveItem(*player, items);
}
void GameControl::saveLevel(const eng::RefList<LevelObject>& levels) {
    SavePoint point(this);
    if (player) saves_->saveLevel(*player, levels);
}
void GameControl::saveQuest(const eng::RefList<QuestObject>& quests) {
    SavePoint point(this);
    if (player) saves_->saveQuest(*player, quests);
}
void GameControl::saveWorld(const eng::RefList<WorldObject>& worlds) {
    SavePoint point(this);
    if (player) saves_->saveWorld(*player, worlds);
}

void GameControl::beginSave() {
    if (saveDepth_++ == 0) saves_->beginSet();
}

void GameControl::endSave() {
    if (saveDepth_ <= 0 || --saveDepth_ > 0) return;
    // A set that held the top-up record failed: what it cleared and what it
    // credited are only in memory. Every later set carries the record with
    // the character's whole set, so that the two reach the disk together.
    if (topUpsUnsaved_ && player && player->currentData && player->topUpsOf == player->currentData->id) {
        saves_->saveData(*player, player->characters);
        saves_->saveHero(*player, player->ownedHeroes);
        saves_->saveItem(*player, player->ownedItems);
        saves_->saveLevel(*player, player->levels);
        saves_->saveQuest(*player, player->quests);
        saves_->saveWorld(*player, player->worlds);
        if (!topUpsInSet_) saves_->saveTopUps(*player, player->topUps);
        topUpsInSet_ = true;
    }
    saveFailed_ = !saves_->commitSet();
    if (topUpsInSet_) topUpsUnsaved_ = saveFailed_;
    topUpsInSet_ = false;
    if (saveFailed_) tellSaveFailed();
}

void GameControl::saveTopUps(const std::vector<PendingTopUp>& cards) {
    SavePoint point(this);
    if (!player) return;
    saves_->saveTopUps(*player, cards);
    topUpsInSet_ = true;
}

void GameControl::saveDocument(const std::string& name, const SaveDocument& file) {
    SavePoint point(this);
    saves_->saveDocument(name, file);
}

std::string GameControl::unfinishedSaveOf(int characterId) const {
    if (!recovery_.unfinished()) return {};
    // A set that names none of a character's own files (or whose journal
    // cannot be read) may have held any of them: every character waits.
    bool named = false, anyOwn = false;
    for (const std::string& name : recovery_.names) {
        const int owner = SaveFiles::characterOf(name);
        anyOwn = anyOwn || owner != 0;
        named = named || owner == characterId;
    }
    return named || !anyOwn ? recovery_.blocker : std::string();
}

void GameControl::saveAll() {
    if (!player) return;
    SavePoint point(this);
    saveData(player->characters);
    saveHero(player->ownedHeroes);
    saveItem(player->ownedItems);
    saveLevel(player->levels);
    saveQuest(player->quests);
    saveWorld(player->worlds);
}

void GameControl::tellSaveFailed() {
    if (closing_ || !player) return;
    const bool english = player->language == kEnglish;
    const std::string& blocker = saves_->failedName();
    if (!blocker.empty())
        openDialog(1,
                   english ? "(!)The game was not saved: " + blocker + " in the data directory cannot be replaced."
                           : "(!)Chưa lưu được trò chơi: không thay được " + blocker + " trong thư mục dữ liệu.",
                   "");
    else
        openDialog(1,
                   english ? "(!)The game was not saved: the data directory cannot be written."
                           : "(!)Chưa lưu được trò chơi: không ghi được vào thư mục dữ liệu.",
                   "");
    saveFailureShown_ = true;
}

void GameControl::setSaveFiles(std::unique_ptr<SaveFiles> saves) {
    if (saves) saves_ = std::move(saves);
}

// ---- screens ---------------------------------------------------------------------
void GameControl::addModel(int model, int argument) {
    currentModel = model;
    const ScreenFactory* factory = ModelTable::find(model);
    if (!factory || !*factory) return;
    eng::Ptr<GameLayer> screen = (*factory)(currentModel, argument, this, player);
    if (!screen) return;
    addChild(screen.get(), 0);
    place(screen.get());
}

void GameControl::removeModel(int model, bool, bool) {
    removeChildByTag(model, true);
    // Every game screen's close is a save point: whatever it changed that it
    // did not save itself reaches the disk before the next screen changes more.
    if (player && player->gameLoaded && models::holdsGame(model)) saveAll();
}

void GameControl::sendModel(int) {}

void GameControl::sendEnable(bool on) {
    if (!models::switchedByController(currentModel)) return;
    if (eng::Ptr<GameLayer> screen = screenOf(currentModel)) screen->setEnable(on);
}

GameLayer* GameControl::screenOf(int model) const { return dynamic_cast<GameLayer*>(childByTag(model)); }

void GameControl::place(eng::Node* node) const {
    node->setPosition(designScaleX * 400 - 400, designScaleY * 240 - 240);
}

// ---- overlays ------------------------------------------------------------------
void GameControl::openDialog(int kind, const std::string& line1, const std::string& line2) {
    // A failed save stays in front until the player closes it.
    if (saveFailureShown_ && childByTag(kDialogTag)) return;
    saveFailureShown_ = false;
    // The state to give back is the one the screen had before the first of
    // several dialogs in a row disabled it.
    if (!childByTag(kDialogTag)) {
        GameLayer* screen = screenOf(currentModel);
        dialogModel_ = currentModel;
        dialogRestores_ = !screen || screen->enabled;
    }
    removeChildByTag(kDialogTag, true);
    eng::Ptr<dialog> box = dialog::create();
    if (!box) return;
    box->setDelegate(this);
    box->setPlayer(player);
    box->setDialog(kind, line1, line2);
    addChild(box.get(), kDialogZ, kDialogTag);
    place(box.get());
    sendEnable(false);
}

void GameControl::closeDialog() {
    saveFailureShown_ = false;
    if (!childByTag(kDialogTag)) return;
    removeChildByTag(kDialogTag, true);
    // A screen that had disabled itself for a popup of its own stays so, and
    // a screen added while the dialog stood was never disabled by it.
    if (dialogRestores_ && dialogModel_ == currentModel) sendEnable(true);
}

void GameControl::openSuccess(int code, const std::string& line1, const std::string& line2) {
    if (!saveFailureShown_) closeDialog();
    removeChildByTag(kNoticeTag, true);
    eng::Ptr<dialogsuccess> notice = dialogsuccess::create();
    if (!notice) return;
    notice->setDelegate(this);
    notice->setPlayer(player);
    // A won battle's quest is told over the result: clear of its title.
    notice->setDialog(code, line1, line2,
                      currentModel == models::kResult ? dialogsuccess::kBesideResult : dialogsuccess::kPlace);
    addChild(notice.get(), kNoticeZ, kNoticeTag);
    place(notice.get());
}

void GameControl::openDoor() {
    eng::logf("000open dooo %d", currentModel);
    removeChildByTag(kCurtainTag, true);
    eng::Ptr<door> curtain = door::create();
    if (!curtain) return;
    curtain->setDelegate(this);
    addChild(curtain.get(), kCurtainZ, kCurtainTag);
    curtain->setOpen(player);
    place(curtain.get());
}

door* GameControl::curtain() const { return dynamic_cast<door*>(childByTag(kCurtainTag)); }

void GameControl::loadDoor(int step, int total) {
    if (door* c = curtain()) c->setLoad(step, total);
}

void GameControl::closeDoor() {
    if (door* c = curtain()) c->setClose();
}

// ---- curtain dispatch ------------------------------------------------------------
void GameControl::okDoor() {
    eng::logf("ok door = %d", currentModel);
    // Held for the call: the hook's screen may remove itself.
    eng::Ptr<GameLayer> screen = screenOf(currentModel);
    if (!screen) return;
    switch (currentModel) {
        case models::kTeam: screen->menuPlayBegin(); break;
        case models::kBattle: screen->menuPlayExit(); break;
        case models::kResult: screen->menuOverBegin(); break;
        default: break;
    }
}

void GameControl::loadOkDoor(int step) {
    eng::logf("load ok door");
    if (currentModel != models::kTeam && currentModel != models::kBattle && currentModel != models::kResult) return;
    eng::Ptr<GameLayer> screen = screenOf(currentModel);
    if (screen) screen->menuPlayLoad(step);
}

// A played game whose save files hold damaged numbers, then played: slot 1
// is started, every record is checked to be inside its field's range, and the
// game is driven through the city, the hero roster (every hero selected, the
// bag's pieces put on and sold), the forge (a piece and the gems put in, the
// forge pressed) and a ranked opponent's battle on Auto, for some seconds of
// game time. The sanitizers watch the arithmetic on the way.
//
// The input is a row of edits of seven bytes each: the file, the row and the
// numeric attribute (each taken modulo what there is) and the new value, a
// little-endian 32-bit int. The bytes after the last whole edit choose the
// road after the city: none, all three screens; 1 or 2 bytes, the roster; 3
// or 4, the forge; 5 or 6, the battle. One screen an input keeps the rate of
// inputs up, and the fuzzer learns which one an edit needs.
#include <cstring>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bases/team/team.h"
#include "battle/scene/BattleScene.h"
#include "battle/scene/play.h"
#include "economy/loren.h"
#include "engine/Armature.h"
#include "engine/FrameAtlas.h"
#include "engine/Menu.h"
#include "frame/control/Models.h"
#include "frame/records/Catalogue.h"
#include "frame/save/SaveFiles.h"
#include "frame/save/ValueRanges.h"
#include "frame/startup/loading.h"
#include "fuzz/FuzzSupport.h"
#include "heroes/panels/HeroBag.h"
#include "heroes/popups/ItemView.h"
#include "heroes/screens/herolist.h"
#include "ranking/RankClass.h"
#include "ranking/openhero.h"

namespace {

// The same seconds of play in a sixth of the frames: every rule steps by the
// time passed, and what the damaged numbers reach is the point here.
constexpr double kFrameSeconds = 1.0 / 10;
constexpr size_t kEditBytes = 7;

const std::string kFiles[] = {
    SaveFiles::kSlotFile,    SaveFiles::heroFile(1),  SaveFiles::itemFile(1), SaveFiles::levelFile(1),
    SaveFiles::questFile(1), SaveFiles::worldFile(1), RankClass::kRankFile,
};

bool numeric(const char* v) {
    if (*v == '-') ++v;
    if (!*v) return false;
    for (; *v; ++v)
        if (*v < '0' || *v > '9') return false;
    return true;
}

// The played files with the input's edits applied.
std::map<std::string, std::string> damaged(const std::string& edits) {
    std::map<std::string, std::string> files = fuzz::playedGame();
    std::map<std::string, pugi::xml_document> docs;
    for (size_t at = 0; at + kEditBytes <= edits.size(); at += kEditBytes) {
        const auto byte = [&](size_t k) { return static_cast<unsigned char>(edits[at + k]); };
        const std::string& name = kFiles[byte(0) % std::size(kFiles)];
        pugi::xml_document& doc = docs[name];
        if (!doc.first_child()) {
            const std::string& bytes = files[name];
            doc.load_buffer(bytes.data(), bytes.size());
        }
        std::vector<pugi::xml_node> rows;
        for (pugi::xml_node row : doc.first_child().children("a")) rows.push_back(row);
        if (rows.empty()) continue;
        pugi::xml_node row = rows[byte(1) % rows.size()];
        std::vector<pugi::xml_attribute> numbers;
        for (pugi::xml_attribute a : row.attributes())
            if (numeric(a.value())) numbers.push_back(a);
        if (numbers.empty()) continue;
        int32_t value;
        std::memcpy(&value, edits.data() + at + 3, sizeof value);
        numbers[byte(2) % numbers.size()].set_value(value);
    }
    for (auto& [name, doc] : docs) {
        std::ostringstream out;
        doc.save(out, "\t", pugi::format_default, pugi::encoding_utf8);
        files[name] = out.str();
    }
    return files;
}

// What the loading screen registers before the first screen shows. The
// pictures are shipped ones, the same for every input: read once, then
// copied into each new stage.
void loadPictures() {
    static eng::FrameAtlas frames;
    static eng::ArmatureLibrary library;
    static bool read = false;
    if (read) {
        eng::frames() = frames;
        eng::armatures() = library;
        return;
    }
    for (const char* sheet : {"component/main.plist", "component/component.plist", "component/form.plist",
                              "component/form2.plist", "player/typeass.plist", "player/vipass.plist",
                              "player/heroass.plist", "player/itemass.plist", "player/rankass.plist",
                              "player/barass.plist", "player/hpass.plist", "map/mapattack.plist",
                              "map/mapobject.plist"})
        eng::frames().addSheet(sheet);
    eng::Ptr<loading> loader = loading::create();
    for (int group = 1; group <= 6; ++group) loader->iniAni(group);
    frames = eng::frames();
    library = eng::armatures();
    read = true;
}

template <class R>
void checkRanges(const eng::RefList<R>& list) {
    for (R* r : list)
        if (r && valueranges::clamp(*r) != 0) fuzz::fail("a number out of its range reached the game");
}

void wait(double seconds) { eng::Stage::get().advanceTime(seconds); }

template <class T>
T* screen(GameControl& c, int model) {
    return dynamic_cast<T*>(c.childByTag(model));
}

void roster(GameControl& c, PlayerClass& p) {
    c.addModel(models::kHeroList, 0);
    wait(0.6);
    auto* r = screen<herolist>(c, models::kHeroList);
    if (!r) return;
    std::vector<int> hoids;
    for (HeroObject* h : p.ownedHeroes) hoids.push_back(h->hoid);
    // Every change of the roster in one set: the files are written once.
    SavePoint point(&c);
    for (int hoid : hoids) {
        r->actionDelegate(herolist::kListCode, hoid);
        r->menuTab1Callback(nullptr);
        r->menuTab2Callback(nullptr);
        r->menuTab3Callback(nullptr);
        if (r->bagItem()) r->bagItem()->activate();
        std::vector<int> itids;
        for (ItemObject* it : p.ownedItems) itids.push_back(it->itid);
        for (size_t k = 0; k < itids.size() && k < 4; ++k) {
            r->actionDelegate(herolist::kItemCode, itids[k]);
            auto* view = dynamic_cast<ItemView*>(r->childByTag(herolist::kItemPopupTag));
            if (!view) continue;
            eng::MenuItem* press = k == 3 ? view->sellButton : view->actionButton;
            if (press && press->enabled()) press->activate();
            c.removeChildByTag(100, true);  // a message, if one came
            r->removeChildByTag(herolist::kItemPopupTag, true);
            r->setEnable(true);
        }
    }
    c.removeModel(models::kHeroList);
    wait(0.1);
}

void forge(GameControl& c, PlayerClass& p) {
    c.addModel(models::kForge, 0);
    wait(0.6);
    auto* f = screen<loren>(c, models::kForge);
    if (!f) return;
    // A piece first, then gems; each through its bag cell and the popup.
    auto putIn = [&](ItemObject* it) {
        if (it->indexbag < 0 || it->indexbag >= HeroBag::kCells) return;
        ControlObject* cell = f->bag()->cell(it->indexbag);
        if (!cell || !cell->flag1) return;
        cell->activate();
        if (!f->childByTag(loren::kPopupTag)) return;
        f->actionDelegate(loren::kTapCode, loren::kPutIn);
        wait(0.6);
    };
    std::vector<eng::Ptr<ItemObject>> items(p.ownedItems.begin(), p.ownedItems.end());
    for (int wanted : {0, 7, 7, 7}) {
        for (const eng::Ptr<ItemObject>& it : items) {
            const ItemObjectOpen* entry = Catalogue::item(p, it->id);
            if (!entry || (wanted == 0 ? entry->type > 6 : entry->type != wanted)) continue;
            putIn(it.get());
            break;
        }
    }
    if (f->forgeButton() && f->forgeButton()->enabled()) f->forgeButton()->activate();
    c.removeChildByTag(100, true);
    c.removeModel(models::kForge);
    wait(0.1);
}

void battle(GameControl& c, PlayerClass& p) {
    const RankObject* opponent = nullptr;
    for (RankObject* e : p.rankEntries)
        if (e->id != -1) {
            opponent = e;
            break;
        }
    if (!opponent) return;
    c.addModel(models::kOpponent, opponent->id);
    wait(0.6);
    auto* view = screen<openhero>(c, models::kOpponent);
    if (!view || !view->fightButton()) return;
    view->fightButton()->activate();
    auto* teamScreen = screen<team>(c, models::kTeam);
    if (!teamScreen) return;
    wait(1.0);
    teamScreen->fightButton->activate();
    wait(6.0);  // the curtain's steps
    auto* b = screen<play>(c, models::kBattle);
    if (!b) return;
    wait(3.0);
    if (auto* menu = dynamic_cast<eng::Menu*>(b->childByTag(BattleScene::kMenuTag)); menu && !menu->children().empty())
        eng::Stage::get().tapNode(menu->children()[0].get());  // Auto
    wait(4.0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string edits(reinterpret_cast<const char*>(data), size);
    fuzz::Sandbox& box = fuzz::Sandbox::get();
    box.reset(damaged(edits));

    fuzz::Launch game(fuzz::kNow + 3600);
    eng::Stage::get().setFrameInterval(kFrameSeconds);
    if (!game.start(1)) return 0;
    PlayerClass& p = game.player();
    checkRanges(p.characters);
    checkRanges(p.ownedHeroes);
    checkRanges(p.ownedItems);
    checkRanges(p.levels);
    checkRanges(p.quests);
    checkRanges(p.worlds);
    checkRanges(p.rankEntries);
    checkRanges(p.heroCatalogue);
    checkRanges(p.itemCatalogue);
    checkRanges(p.skillCatalogue);

    loadPictures();
    GameControl& c = game.control();
    c.addModel(models::kCity, 0);
    wait(1.5);
    c.removeModel(models::kCity);
    const size_t road = size % kEditBytes;
    if (road <= 2) roster(c, p);
    if (road == 0 || road == 3 || road == 4) forge(c, p);
    if (road == 0 || road >= 5) battle(c, p);
    // Every screen saved what it changed; the exit's save of the same set
    // again is left out.
    p.gameLoaded = false;
    return 0;
}

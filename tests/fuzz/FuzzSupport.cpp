/*
 * Gives the fuzz targets their ground: a pair of scratch folders on disk, an engine booted over
 * them, and the game's own start and save paths driven without screens. A target lays its files in
 * the sandbox first, because booting and launching read from those folders. A launch boots the
 * stage itself and takes it down again in its destructor.
 */
#include "fuzz/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "app/GameParts.h"
#include "frame/save/GameStart.h"
#include "frame/save/SaveFiles.h"

namespace fuzz {

namespace fs = std::filesystem;

Input::Input(const uint8_t* data, size_t size) {
    // Empty input keeps selector 0 and empty bytes; without this, data[0] would read past the end
    // and size - 1 would wrap.
    if (size == 0) return;
    selector = data[0];
    bytes.assign(reinterpret_cast<const char*>(data) + 1, size - 1);
}

void fail(const char* what) {
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::abort();
}

namespace {

std::string makeDir(const std::string& under, const char* what) {
    // mkdtemp overwrites the six X's in place, so the path has to be a mutable string.
    std::string tmpl = (fs::path(under) / (std::string(what) + "-XXXXXX")).string();
    if (!mkdtemp(tmpl.data())) fail("cannot make a scratch folder");
    return tmpl + "/";
}

void emptyDir(const std::string& dir) {
    std::error_code ec;
    // A folder that cannot be opened gives an empty range here, so the loop does nothing.
    for (const auto& e : fs::directory_iterator(dir, ec)) fs::remove_all(e.path(), ec);
}

void writeFile(const std::string& full, std::string_view bytes) {
    std::error_code ec;
    // An error here is not checked: without the folder the open below fails, and the stream test
    // reports it.
    fs::create_directories(fs::path(full).parent_path(), ec);
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) fail("cannot write a scratch file");
}

// A missing file reads as an empty string; existsWritable tells the two apart.
std::string readFile(const std::string& full) {
    std::ifstream in(full, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

Sandbox& Sandbox::get() {
    static Sandbox box;
    return box;
}

Sandbox::Sandbox() {
    const std::string root = makeDir(fs::temp_directory_path().string(), "zendra-fuzz");
    writable_ = makeDir(root, "save");
    shipped_ = makeDir(root, "assets");
    // Whatever the run ends with, the scratch place goes with the process.
    static const std::string keep = root;
    // The handler captures nothing, as atexit takes a plain function; keep is constructed before
    // it is registered, so it is still alive when the handler runs.
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(keep, ec);
    });
}

void Sandbox::reset(const std::map<std::string, std::string>& files) {
    emptyDir(writable_);
    emptyDir(shipped_);
    for (const auto& [name, bytes] : files) writeWritable(name, bytes);
}

void Sandbox::writeWritable(const std::string& name, std::string_view bytes) const { writeFile(writable_ + name, bytes); }
void Sandbox::writeShipped(const std::string& asset, std::string_view bytes) const { writeFile(shipped_ + asset, bytes); }
std::string Sandbox::readWritable(const std::string& name) const { return readFile(writable_ + name); }

bool Sandbox::existsWritable(const std::string& name) const {
    std::error_code ec;
    return fs::exists(writable_ + name, ec);
}

std::map<std::string, std::string> Sandbox::snapshot() const {
    std::map<std::string, std::string> files;
    std::error_code ec;
    // Only top-level regular files are taken, keyed by bare name, the form reset accepts.
    for (const auto& e : fs::directory_iterator(writable_, ec))
        if (e.is_regular_file()) files[e.path().filename().string()] = readFile(e.path().string());
    return files;
}

void bootStage(uint32_t now) {
    eng::Stage& stage = eng::Stage::get();
    stage.reset();
    Sandbox& box = Sandbox::get();
    stage.setFiles(std::make_unique<eng::Files>(std::vector<std::string>{box.shipped(), ZENDRA_ASSETS}, box.writable()));
    // The fixed seed makes a replayed input draw the same numbers.
    stage.setRandom(std::make_unique<eng::SeededRandom>(7));
    stage.setClock(std::make_unique<eng::FakeClock>(now));
}

Launch::Launch(uint32_t now) {
    bootStage(now);
    scene_ = eng::Scene::create();
    eng::Stage::get().run(scene_);
    installGameParts();
    control_ = GameControl::create();
    if (!control_) fail("no controller");
    scene_->addChild(control_.get());
    // The delegate holds a bare pointer, so it is usable only while control_ keeps the controller.
    ranking_ = std::make_unique<ForwardingRankDelegate>(control_.get());
    for (int i = 1; i <= 40; ++i) player().opponentNames.push_back("Opponent" + std::to_string(i));
    SaveFiles::readTexts(player());
    SaveFiles::readSlots(player());
}

Launch::~Launch() {
    if (control_) control_->removeFromParent();
    control_.reset();
    scene_.reset();
    eng::Stage::get().shutdown();
}

bool Launch::start(int slot) {
    // Slots count from 1 and the list from 0: slot 2 is index 1.
    player().currentData = player().characters.atInt(slot - 1);
    if (!player().currentData) return false;
    return GameStart::start(player(), *control_, *ranking_) == GameStart::Result::Started;
}

void Launch::saveAll() {
    PlayerClass& p = player();
    control_->saveData(p.characters);
    control_->saveHero(p.ownedHeroes);
    control_->saveItem(p.ownedItems);
    control_->saveLevel(p.levels);
    control_->saveQuest(p.quests);
    control_->saveWorld(p.worlds);
}

const std::map<std::string, std::string>& playedGame() {
    // The first call empties the sandbox and leaves its own files there, so call this before
    // laying out an input; later calls only return the stored map.
    static const std::map<std::string, std::string> files = [] {
        Sandbox& box = Sandbox::get();
        box.reset();
        {
            Launch game(kNow);
            if (!game.start(1)) fail("the shipped data does not start slot 1");
        }
        {
            // The first launch has ended, its exit included, so this one starts from the files it
            // left, 600 seconds later.
            Launch game(kNow + 600);
            if (!game.start(2)) fail("the shipped data does not start slot 2");
        }
        return box.snapshot();
    }();
    return files;
}

}  // namespace fuzz

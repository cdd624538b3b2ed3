/*
 * Takes the game from launch to the title menu, loading its resources in steps between moves of a
 * progress bar. `setPlayer` builds the screen and either begins at once or waits for the language
 * chooser, whose answer comes back through `actionDelegate`. From `beginCache` on, `stepLoading`
 * does the work for `loadStep`, raises it and lets the bar's stencil call it again after its move.
 * The final step fades the content and `updatefinish` switches models. The gauge must exist before
 * the first step, since its stencil drives the chain.
 */
#include "frame/control/Models.h"
#include "frame/startup/loading.h"

#include <optional>
#include <utility>

#include "engine/Action.h"
#include "engine/Armature.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "frame/control/GameplayDelegate.h"
#include "frame/control/InterfaceJNI.h"
#include "frame/startup/LangClass.h"
#include "frame/records/PlayerClass.h"
#include "frame/widgets/RuneClass.h"
#include "frame/save/SaveFiles.h"
#include "frame/widgets/SoundSwitch.h"

namespace {

constexpr const char* kLogoSheet = "logo/logo.plist";
constexpr const char* kNameList = "component/data.txt";
constexpr int kLogoTag = 30;
constexpr int kLogoZ = 140;

constexpr const char* kPlayerSheets[] = {
    "player/typeass.plist", "player/infoass.plist",    "player/vipass.plist", "player/heroass.plist",
    "player/itemass.plist", "player/skillass.plist",   "player/rankass.plist", "player/npcass.plist",
    "player/naptheass.plist", "player/hpass.plist",    "player/barass.plist",
};
constexpr const char* kMapSheets[] = {"map/mapworld.plist", "map/mapattack.plist", "map/mapobject.plist"};
constexpr const char* kEffects[] = {"sound/attack.ogg", "sound/die.ogg", "sound/visible.ogg",
                                    "sound/click.ogg",  "sound/end.ogg", "sound/powerup.ogg"};

// An armature of the exported-project kind: "<name>.ExportJson" with the
// image "<name>0.png" (or another extension) and the sheet "<name>0.plist".
void addExported(const std::string& folder, const std::string& name, const char* imageExt = ".png") {
    // The 0 is joined straight to the name: folder "spine/wing", name "wing_m_01" and ".pkm" give
    // "spine/wing/wing_m_010.pkm", "spine/wing/wing_m_010.plist" and
    // "spine/wing/wing_m_01.ExportJson".
    const std::string base = folder + "/" + name;
    eng::armatures().addFiles(base + "0" + imageExt, base + "0.plist", base + ".ExportJson");
}

// An armature of the skeleton-XML kind: "<name>.xml", "<name>.png", "<name>.plist".
void addSkeleton(const std::string& folder, const std::string& name) {
    const std::string base = folder + "/" + name;
    eng::armatures().addFiles(base + ".png", base + ".plist", base + ".xml");
}

// Each in its own folder: "<parent>/<name>".
void addExportedOwnFolder(const std::string& parent, const std::string& name) {
    // Parent "spine/ui" and name "ui_star" lead to "spine/ui/ui_star/ui_star.ExportJson".
    addExported(parent + "/" + name, name);
}

}  // namespace

eng::Ptr<loading> loading::create() { return eng::createNode<loading>(); }

bool loading::init() {
    if (!GameLayer::init()) return false;
    loadStep = 0;
    eng::frames().addSheet(kLogoSheet);
    eng::frames().addSheet("component/main.plist");
    // The door, the studio picture and the logo hang under this node, so that one fade and one
    // removal end them together. The gauge is a child of the screen itself.
    eng::Ptr<eng::Node> content = eng::Node::create();
    content->setPosition(0, 0);
    addChild(content, kContentZ, kContentTag);
    contentNode = content.get();
    return true;
}

loading::~loading() {
    // The children go before the logo sheet is taken away, so that no picture of this screen still
    // uses its frames.
    removeAllChildren(true);
    eng::frames().removeSheet(kLogoSheet);
    eng::logf("remove loading");
}

void loading::setPlayer(PlayerClass* p) {
    eng::logf("open model 0 loading");
    player = p;

    if (eng::Ptr<eng::Sprite> bg = getSprite(30, "door.png", 400, 240)) contentNode->addChild(bg, 20, 30);

    eng::Ptr<RuneClass> gauge = RuneClass::create();
    gauge->setPro(0, "logoload1.png", "logoload2.png", "logoload3.png", 200, 191, 400, 200, 1);
    addChild(gauge, kBarZ);
    // The maximum belongs to the gauge; the steps move the bar by scaling its stencil from 0 to 1.
    gauge->setMax(100);
    gauge->setEmpty();
    progressBar = gauge.get();

    if (eng::Ptr<eng::Sprite> studio = getSprite(30, "orbelstudio.png", 140, 430)) {
        studio->setScale(0.5f);
        contentNode->addChild(studio, 100, 30);
    }

    // Added ahead of the numbered steps, so both sheets are present when the chooser builds its
    // popup below.
    eng::frames().addSheet("component/component.plist");
    eng::frames().addSheet("component/form.plist");

    player->language = storedLanguage(eng::settings().getInt(SaveFiles::kLanguageKey, 0));
    // A stored language starts the steps from here; otherwise `actionDelegate` makes the same two
    // calls after the choice.
    if (player->language != 0) {
        addLogo();
        beginCache();
        return;
    }

    // First run: sound starts on, and nothing loads before a language is
    // chosen. A choice already stored stays, and so does the silence of a
    // damaged settings file that lost it.
    if (!eng::settings().has(SaveFiles::kSoundKey) && !eng::settings().damaged())
        eng::settings().setBool(SaveFiles::kSoundKey, true);
    eng::Ptr<LangClass> chooser = LangClass::create();
    chooser->setDelegate(this);
    // The language is 0 at this point, so the chooser has no close button and loading waits until
    // a language is picked.
    chooser->setPlayer(player);
    addChild(chooser, LangClass::kZOrder, LangClass::kTag);
}

// A stray stored value such as 3 or -1 gives 0, which opens the chooser again.
int loading::storedLanguage(int value) { return value == 1 || value == 2 ? value : 0; }

void loading::addLogo() {
    const char* frame = player->language == 1 ? "logo_en.png" : "logo.png";
    if (eng::Ptr<eng::Sprite> logo = getSprite(kLogoTag, frame, 400, 340)) contentNode->addChild(logo, kLogoZ, kLogoTag);
}

void loading::beginCache() {
    eng::logf("--------begin cache-----------");
    loadStep = 0;
    stepLoading(nullptr);
}

void loading::actionDelegate(int code, int value) {
    if (code != LangClass::kAnswerCode) return;
    // Removing the chooser inside its own call is allowed because answering is the last thing it
    // does.
    removeChildByTag(LangClass::kTag, true);
    // The value is 1 or 2 here: 0 comes from the close button, which this chooser does not have.
    // `loadText` has filled the texts by now, but the language itself is recorded here, for this
    // run and in the settings.
    player->language = value;
    eng::settings().setInt(SaveFiles::kLanguageKey, value);
    addLogo();
    beginCache();
}

std::string loading::getText(int id) { return delegate ? delegate->getText(id) : std::string(); }

void loading::stepLoading(eng::Node*) {
    // The stencil both shows the progress and carries the action that calls the next step.
    eng::Sprite* stencil = progressBar ? progressBar->stencil.get() : nullptr;
    // Ends the sequence that made this call before a new one is put on the same node.
    if (stencil) stencil->stopAllActions();
    eng::logf("--------step cache----------- %d", loadStep);

    switch (loadStep) {
        case 0:
            for (const char* sheet : kPlayerSheets) eng::frames().addSheet(sheet);
            break;
        case 1:
            eng::frames().addSheet("component/form2.plist");
            break;
        case 2:
            for (const char* sheet : kMapSheets) eng::frames().addSheet(sheet);
            break;
        case 3:
            eng::audio().preloadMusic(SoundSwitch::kMusic);
            for (const char* effect : kEffects) eng::audio().preloadEffect(effect);
            loadPlayerName();
            break;
        // Steps 4 to 9 are armature groups 1 to 6: step 6 loads group 3.
        case 4: case 5: case 6: case 7: case 8: case 9:
            iniAni(loadStep - 3);
            break;
        case 10:
            // Comes after the chooser's answer, so texts filled there are seen and not read again.
            iniPlayer();
            break;
        // Reached with `loadStep` at 11, when the bar is full. It returns before the increment, so
        // `loadStep` stays at 11 and no further step is scheduled.
        default:
            eng::logf("--------end cache-----------");
            contentNode->runAction(eng::act::sequence({
                eng::act::fadeTo(kFadeSeconds, 0),
                eng::act::call([this](eng::Node* n) { updatefinish(n); }),
            }));
            return;
    }

    // Raised before the move, because the bar shows finished steps: after step 0 it goes to 1/11,
    // after step 10 to 11/11, the full width.
    ++loadStep;
    // Without a stencil nothing schedules the next step: one call then does one step.
    if (!stencil) return;
    stencil->runAction(eng::act::sequence({
        eng::act::scaleTo(kBarSeconds, static_cast<float>(loadStep) * kStepShare, 1),
        eng::act::call([this](eng::Node* n) { stepLoading(n); }),
    }));
}

// Each group is loaded in one go within its step, and the bar moves between groups; a larger group
// makes a longer pause. An armature added here is registered under the path its helper builds, so
// folder and file names must match that helper's pattern.
void loading::iniAni(int group) {
    switch (group) {
        case 1:
            // This group covers the petals and the three dragons that the save-slot screen creates
            // by name.
            addExported("spine/wether/login_huaban", "login_huaban");
            for (const char* n : {"1002_dragon_mercurium_b_3", "1003_dragon_gummy_b_3", "1005_dragon_tropical_b_3"})
                addSkeleton("spine/skel", n);
            break;
        case 2:
            for (const char* n : {"1017_dragon_nenufar_a_3", "1020_dragon_fire_a_3", "1032_dragon_battery_b_3"})
                addSkeleton("spine/skel", n);
            break;
        case 3:
            for (const char* n : {"1033_dragon_water_a_3", "1042_dragon_vampire_a_3", "1055_dragon_coral_a_3"})
                addSkeleton("spine/skel", n);
            break;
        case 4:
            for (const char* n : {"ui_dachenggong", "ui_star", "role_death", "ui_xuanzhong", "ui_qianghua"})
                addExportedOwnFolder("spine/ui", n);
            // Folder and armature differ in name here, so the own-folder helper would build the
            // wrong path.
            addExported("spine/ui/upLevel", "addSpeed");
            for (const char* n : {"ronglian0", "ronglian1", "ronglian2", "guangquan"}) addExportedOwnFolder("spine/ui", n);
            addSkeleton("spine/ui/click", "SHOU1");
            // These two are plain sprite sheets and go to the frame cache, not to the armatures.
            eng::frames().addSheet("spine/ui/guangsuqiege.plist");
            eng::frames().addSheet("spine/ui/electric_ball.plist");
            break;
        case 5:
            addSkeleton("spine/skill/1", "CS1");
            addSkeleton("spine/skill/1", "CS2");
            addSkeleton("spine/skill/2", "FLJ1");
            addSkeleton("spine/skill/2", "FLJ5");
            for (const char* n : {"HY5", "HY8", "HY1"}) addSkeleton("spine/skill/3_4", n);
            addSkeleton("spine/skill/5", "ABL2");
            addSkeleton("spine/skill/5", "ABL4");
            addSkeleton("spine/skill/6", "ZK1");
            addSkeleton("spine/skill/6", "ZK2");
            for (const char* n : {"YNE1", "YNE2", "YNE4"}) addSkeleton("spine/skill/7_8", n);
            addSkeleton("spine/skill/9", "SP1");
            addSkeleton("spine/skill/9", "SP4");
            addSkeleton("spine/skill/10", "QBT1");
            addSkeleton("spine/skill/10", "QBT2");
            addSkeleton("spine/skill/11", "NZ1");
            addSkeleton("spine/skill/11", "NZ5");
            addExported("spine/skill/buff_12_hp", "buff_12");
            addExported("spine/skill/buff_11_atk", "buff_11");
            addExported("spine/skill/buff_10_def", "buff_10");
            addSkeleton("spine/skill/buff_0_angry", "YXS5");
            eng::frames().addSheet("spine/npc/effect_bingjia_lianb_buff.plist");
            break;
        case 6:
            for (const char* n : {"role_046", "role_049", "role_062"}) addExportedOwnFolder("spine/skelplayer", n);
            // The wings' images are compressed textures.
            for (const char* n : {"wing_m_01", "wing_m_02", "wing_m_03"}) addExported("spine/wing", n, ".pkm");
            break;
        default:
            break;
    }
    eng::logf("---------------------222---------------------");
}

// "An\r\nBo\r\nend" gives "An" and "Bo", as "end" is dropped. A line feed at the very end opens no
// further line, so "An\r\nBo\r\n" gives just "An". An empty line in between stays as an empty
// name, and empty text gives an empty list.
std::vector<std::string> loading::parseNames(std::string_view text) {
    std::vector<std::string> names;
    size_t begin = 0;
    while (begin < text.size()) {
        size_t end = text.find('\n', begin);
        const bool last = end == std::string_view::npos;
        // The last line may lack a line feed; it then runs to the end of the text.
        if (last) end = text.size();
        std::string_view line = text.substr(begin, end - begin);
        // Lines end with carriage return and line feed; a line without the
        // carriage return keeps every character.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Copies the characters, so the names do not depend on the text they were cut from.
        names.emplace_back(line);
        begin = last ? text.size() : end + 1;
    }
    // The file's last line is not a name.
    if (!names.empty()) names.pop_back();
    return names;
}

// A list that cannot be found or read adds no names and loading goes on. The names are appended,
// so a second call would add them again.
void loading::loadPlayerName() {
    const std::string path = eng::files().fullPath(kNameList);
    if (path.empty()) return;
    std::optional<std::string> text = eng::files().readText(path);
    if (!text) return;
    for (std::string& name : parseNames(*text)) player->opponentNames.push_back(std::move(name));
}

void loading::iniPlayer() {
    // A missing setting means silence. On a normal first run `setPlayer` has already stored true,
    // so the default counts mainly for a damaged settings file.
    player->soundOn = eng::settings().getBool(SaveFiles::kSoundKey, false);
    // The list is already filled if the chooser ran in this launch; reading again would repeat
    // that work.
    if (player->texts.empty()) SaveFiles::readTexts(*player);
    SaveFiles::readSlots(*player);
}

// Runs as the last action of the faded content node, so that node's actions are stopped before it
// is taken apart.
void loading::updatefinish(eng::Node*) {
    if (progressBar && progressBar->stencil) progressBar->stencil->stopAllActions();
    contentNode->stopAllActions();
    contentNode->removeAllChildren(true);
    removeChildByTag(kContentTag, true);
    // The node was just removed from the screen, so the pointer must not be used again.
    contentNode = nullptr;

    if (player->soundOn) {
        eng::audio().playMusic(SoundSwitch::kMusic, true);
        eng::audio().setEffectsVolume(SoundSwitch::kVolume);
        eng::audio().setMusicVolume(SoundSwitch::kVolume);
    } else {
        // The volumes are set to 0 as well, so effects played later stay silent; the music is not
        // started.
        eng::audio().setEffectsVolume(0);
        eng::audio().setMusicVolume(0);
    }
    InterfaceJNI::addInterstitialAd();
    // Held for the call: removing model 0 releases this screen.
    GameplayDelegate* control = delegate;
    // The menu is added before this screen is removed, and the removal comes last because no
    // member may be used after it.
    control->addModel(models::kMenu, 0);
    control->removeModel(models::kLoading);
}

// Checks the shipped sprite sheets, armature descriptions and font descriptor
// against what the screens load and look up by name. A missing frame or
// armature is silent at run time (an empty node, a box that never ends its
// effect), so this is where it has to show up.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// ZENDRA_SOURCE_DIR must expand to something a std::string can be built from. The paths in the
// tables below are relative to this folder.
const std::string kAssetDir = std::string(ZENDRA_SOURCE_DIR) + "/assets";

using Reader = std::function<std::optional<std::string>(const std::string& rel)>;

// The Reader for the shipped set. Nullopt means the file could not be opened; a file that exists
// but is empty gives an empty string, which the checker then reports as a parse or root error
// instead of a missing file.
std::optional<std::string> readAsset(const std::string& rel) {
    std::ifstream in(kAssetDir + "/" + rel, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// ---- what the game loads -------------------------------------------------

// The sheets the loading steps add to the frame cache, in loading order.
// `early`: loaded before step 0 (what the loading screen and the first-run
// language chooser may show).
struct SheetRow {
    const char* path;
    bool early;
};
// Used twice by AssetCheck: to load the sheets, and to tell a frame in one of these sheets from a
// frame found only in an armature's own sheet. A sheet the game starts to load needs a row here,
// or its frames count as missing.
const SheetRow kSheets[] = {
    {"logo/logo.plist", true},  // unloaded with the loading screen
    {"component/main.plist", true},
    {"component/component.plist", true},
    {"component/form.plist", true},
    {"player/typeass.plist", false},
    {"player/infoass.plist", false},
    {"player/vipass.plist", false},
    {"player/heroass.plist", false},
    {"player/itemass.plist", false},
    {"player/skillass.plist", false},
    {"player/rankass.plist", false},
    {"player/npcass.plist", false},
    {"player/naptheass.plist", false},
    {"player/hpass.plist", false},
    {"player/barass.plist", false},
    {"component/form2.plist", false},
    {"map/mapworld.plist", false},
    {"map/mapattack.plist", false},
    {"map/mapobject.plist", false},
    {"spine/ui/guangsuqiege.plist", false},
    {"spine/ui/electric_ball.plist", false},
    {"spine/npc/effect_bingjia_lianb_buff.plist", false},
};
// Compared as text with the paths in kSheets, so it must be spelled exactly like the first row
// there. That row is marked early, yet the sheet is kept out of the set allowed for Place::Early,
// because it does not outlive the loading screen.
const char* const kLogoSheet = "logo/logo.plist";

// Where a frame must live.
enum class Place {
    // Not tested at the frame itself: checkLogoSheet enforces it from the other side, by refusing
    // names in the logo sheet that are not LogoOnly.
    Any,       // any sheet but the logo sheet
    Early,     // shown before step 0 and later again: main, component or form
    LogoOnly,  // shown only by the loading screen: the logo sheet
};

// A frame name, or a family "...%d..." over first..last. w/h: the content
// size the layout relies on (0: free).
struct FrameRow {
    // Becomes a printf format with one int argument when the row is a family; a single name is
    // copied as it stands.
    const char* pattern;
    // The default range 0..-1 is empty, and that is what marks a row as a single name.
    int first = 0, last = -1;
    Place place = Place::Any;
    // The sides are checked one by one, so 800 and 0 fix the width and leave the height free, as
    // for maphunter.jpg.
    int w = 0, h = 0;
};

// Passes the empty range 0..-1, so expandFrames takes the name literally.
FrameRow one(const char* name, Place place = Place::Any, int w = 0, int h = 0) {
    return {name, 0, -1, place, w, h};
}
// A family has no place argument and gets Place::Any. The range includes both ends, and first ==
// last is still a family: eggicon%d.png over 1..1 asks for eggicon1.png.
FrameRow family(const char* pattern, int first, int last, int w = 0, int h = 0) {
    return {pattern, first, last, Place::Any, w, h};
}

// The list of frames the sheets must supply; checkExpectedFrames looks the names up and
// checkLogoSheet takes the LogoOnly ones from it. It is built on the first call and shared
// afterwards. The fireicon0_ rows are written out in full because their size changes with the
// number: fireicon0_0.png is 20 x 20, fireicon0_1.png 40 x 40 and fireicon0_2.png 60 x 60.
const std::vector<FrameRow>& frameTable() {
    static const std::vector<FrameRow> rows = {
        // loading screen, curtain, language chooser
        one("orbelstudio.png", Place::LogoOnly),
        one("door.png", Place::Early, 800, 480),
        one("bgmask.png", Place::Early, 800, 480),
        one("logo.png", Place::Early),
        one("logo_en.png", Place::Early),
        family("logoload%d.png", 1, 3, 200, 191),
        one("mvlistf.png", Place::Early, 380, 144),
        one("mvtitle.png", Place::Early, 204, 64),
        one("mven.png", Place::Early),
        one("mven_dis.png", Place::Early),
        one("mvvi.png", Place::Early),
        one("mvvi_dis.png", Place::Early),
        // frame, dialogs, buttons
        one("mvlistf_dis.png", Place::Any, 380, 144),
        one("close.png"), one("closedialog.png"), one("btmail.png"), one("btmaildis.png"),
        one("btplaygo.png"), one("sound0.png"), one("sound1.png"),
        one("btnormal.png", Place::Any, 150, 76), one("btnormal_dis.png", Place::Any, 150, 76),
        one("btsmall.png", Place::Any, 120, 66), one("btsmall_dis.png", Place::Any, 120, 66),
        one("formtype.png"), one("mvdialognpc.png"), one("mvtalk.png"),
        // widgets and bars
        family("mvitem%d.png", 0, 6, 75, 75),
        one("mvitem_time.png", Place::Any, 75, 75), one("mvitemlock.png"), one("mvitem_check.png"),
        one("mvitem_dis.png"),
        one("mvitemshop1.png", Place::Any, 75, 75), one("mvitemshop1_dis.png", Place::Any, 75, 75),
        one("mvitemshop2.png", Place::Any, 75, 75), one("mvitemshop3.png", Place::Any, 75, 75),
        one("mvnamechar.png", Place::Any, 80, 21), one("mvnamecharhp.png", Place::Any, 80, 21),
        one("mvhpbarct.png", Place::Any, 80, 80),
        one("mvbarhpct.png", Place::Any, 116, 19), one("mvbarhpactive.png", Place::Any, 116, 19),
        one("mvbarmpactive.png", Place::Any, 116, 19), one("mvbarhpdis.png", Place::Any, 116, 19),
        one("mvbarstepactive.png", Place::Any, 116, 19),
        one("mvbarexpct.png", Place::Any, 769, 7), one("mvbarexpactive.png", Place::Any, 769, 7),
        one("mvbarexpdis.png", Place::Any, 769, 7), one("mvbarexpbg.png"), one("mvbarexplattice.png"),
        one("mvbarinfobg.png"), one("mvbarinfolattice.png"),
        one("mvexpct.png", Place::Any, 150, 13), one("mvexp.png", Place::Any, 150, 13),
        one("mvexpmask.png", Place::Any, 150, 13),
        one("mvexpsmallct.png", Place::Any, 79, 11), one("mvexpsmall.png", Place::Any, 79, 11),
        one("btmovect.png"), one("btmove0.png"), one("btmove1.png"),
        family("mvteambar%d.png", 0, 5), family("mvmpbar%d.png", 0, 16), family("mvhpbar%d.png", 0, 16),
        // shots: a square box of 20, 40 or 60 px
        {"fireicon0_%d.png", 0, 0, Place::Any, 20, 20},
        {"fireicon0_%d.png", 1, 1, Place::Any, 40, 40},
        {"fireicon0_%d.png", 2, 2, Place::Any, 60, 60},
        // battle and result
        one("mvgoworld.png", Place::Any, 450, 60), one("mvgold.png"), one("mvmoney.png"), one("xexp.png"),
        one("mvstarsmall.png"), one("mvstarsmall_dis.png"), one("mvnew.png"), one("mvnewone.png"),
        one("mvlistinfo.png", Place::Any, 380, 40), one("cardwin.png"), one("gochienthang.png"),
        one("gochienthang_en.png"), one("gothatbai.png"), one("gothatbai_en.png"), one("mvchest.png"),
        // city, popups, roster, summon, quests, hunting, ranking
        one("btadd.png"), family("btoption%d.png", 0, 3),
        // The text boxes' background at the boxes' own 273 x 43: stretched from a
        // smaller picture, its rounded ends covered the first letter of the text.
        one("mvformprocess.png"), one("mvtxt.png", Place::Any, 273, 43), one("mvloading.png"), one("formview.png"),
        one("mvshop1.png", Place::Any, 150, 144), one("mvshop1_dis.png", Place::Any, 150, 144),
        one("bgform_rightct.png"), one("bgform_leftct.png"), one("bttab.png"), one("bttab_dis.png"),
        one("bttiemnang.png"), one("bttiemnang_dis.png"), one("mvruouct.png"), one("mvruou.png"),
        one("mvlistquest.png", Place::Any, 750, 72), one("mvlistquest_dis.png", Place::Any, 750, 72),
        one("btatkgo.png"), one("btatkgo_dis.png"), one("mvlist.png", Place::Any, 308, 70),
        // world list
        one("mapworld.png", Place::Any, 800, 480), one("sun.png"), one("sun_dis.png"), one("moon.png"),
        one("moon_dis.png"), one("star.png"), one("star_dis.png"), one("home.png"), one("self_local.png"),
        // top-up
        one("ntviettel.png"), one("ntviettel_dis.png"), one("ntvms.png"), one("ntvms_dis.png"),
        one("ntvnp.png"), one("ntvnp_dis.png"), one("ntvnm.png"), one("ntvnm_dis.png"),
        one("ntvcoin.png"), one("ntvcoin_dis.png"), one("ntgate.png"), one("ntgate_dis.png"),
        // maps
        one("mapbg0.png"), one("maphunter.jpg", Place::Any, 800, 0),
        one("mvattack.png", Place::Any, 80, 80), one("mvattack_dis.png"), one("mvattackselect.png"),
        one("mvattackstatus.png"), one("mvnpcstand.png", Place::Any, 80, 120),
        one("mvmonterstand.png", Place::Any, 80, 80), one("mvherostand.png", Place::Any, 80, 80),
        one("npctitle.png"), one("npctalk.png"), family("eggicon%d.png", 1, 1),
        family("mapobj%d.png", 0, 63), family("mapobj2_%d.png", 0, 63),
        // numbered families
        family("heroicon%d.png", 1, 21),  // ids 1..12; rivals add 9 to a class 1..12
        family("herotype%d.png", 1, 5), family("herotype%d_dis.png", 1, 3),
        family("itemicon%d.png", 1, 120), family("itemtype%d.png", 1, 11),
        family("skillicon%d.png", 0, 36), one("skillicon1000.png"),
        family("vip%d.png", 0, 10), family("rankchar%d.png", 1, 4), family("rankicon%d.png", 1, 4),
        one("rankicon4_dis.png"), family("npcicon%d.png", 1, 6), family("mvnpc%d.png", 1, 5),
        family("tiemnangicon%d.png", 1, 4),
        // frame animations "<prefix><n>.png"
        family("electric_ball0%d.png", 1, 6), family("gsqg_00%d.png", 1, 4),
        family("effect_bingjia_lianb_buff_0%d.png", 1, 9),
    };
    return rows;
}

// One concrete name after a family has been expanded; a w or h of 0 still means that the side is
// free.
struct ExpectedFrame {
    std::string name;
    Place place;
    int w, h;
};

// Turns the rows into concrete names, in table order. The family mvitem%d.png over 0..6 gives
// seven entries, mvitem0.png to mvitem6.png, which share the row's place and size.
std::vector<ExpectedFrame> expandFrames(const std::vector<FrameRow>& rows) {
    std::vector<ExpectedFrame> out;
    for (const FrameRow& r : rows) {
        if (r.last < r.first) {
            out.push_back({r.pattern, r.place, r.w, r.h});
            continue;
        }
        for (int i = r.first; i <= r.last; ++i) {
            // snprintf cuts a name at 127 characters instead of writing past the buffer; a longer
            // name would then be looked up in its shortened form and reported as missing.
            char buf[128];
            std::snprintf(buf, sizeof buf, r.pattern, i);
            out.push_back({buf, r.place, r.w, r.h});
        }
    }
    return out;
}

// ---- armatures -------------------------------------------------------------

enum class Kind { Exported, Skeleton };

// What the game expects of an armature's movements; it selects the rules at the end of
// checkArmature. An index is the movement's position in the armature file, so the order of the
// movements there matters as well as their names.
enum class Role {
    Unit,     // index 0 "breath" looping, "walk" looping, "attack1" one-shot
    OneShot,  // index 0 ends (removed on completion)
    Looping,  // index 0 loops: shots in flight, auras, glows, decor
    Star,     // index 0 lit, 1 unlit
    // The check asks for at least two movements, so that index 1 exists; whether they loop is left
    // open.
    Wing,     // index 1 is played
    // Spared the movement rules of the other roles, but its files, content box and frames are
    // checked like the rest.
    Unused,   // registered, never created
};

// The name serves twice: it is the stem of both file names and must equal the name attribute
// inside the configuration. The kind decides the file endings.
struct ArmatureRow {
    const char* name;
    const char* folder;
    Kind kind;
    Role role;
};

// Registered by the loading steps 4..9, in order.
const ArmatureRow kArmatures[] = {
    {"login_huaban", "spine/wether/login_huaban", Kind::Exported, Role::Looping},
    {"1002_dragon_mercurium_b_3", "spine/skel", Kind::Skeleton, Role::Unit},
    {"1003_dragon_gummy_b_3", "spine/skel", Kind::Skeleton, Role::Unit},
    {"1005_dragon_tropical_b_3", "spine/skel", Kind::Skeleton, Role::Unit},
    {"1017_dragon_nenufar_a_3", "spine/skel", Kind::Skeleton, Role::Unit},
    {"1020_dragon_fire_a_3", "spine/skel", Kind::Skeleton, Role::Unit},
    {"1032_dragon_battery_b_3", "spine/skel", Kind::Skeleton, Role::Unit},
    {"1033_dragon_water_a_3", "spine/skel", Kind::Skeleton, Role::Unit},
    {"1042_dragon_vampire_a_3", "spine/skel", Kind::Skeleton, Role::Unit},
    {"1055_dragon_coral_a_3", "spine/skel", Kind::Skeleton, Role::Unit},
    {"ui_dachenggong", "spine/ui/ui_dachenggong", Kind::Exported, Role::OneShot},
    {"ui_star", "spine/ui/ui_star", Kind::Exported, Role::Star},
    {"role_death", "spine/ui/role_death", Kind::Exported, Role::OneShot},
    {"ui_xuanzhong", "spine/ui/ui_xuanzhong", Kind::Exported, Role::Looping},
    {"ui_qianghua", "spine/ui/ui_qianghua", Kind::Exported, Role::Looping},
    {"addSpeed", "spine/ui/upLevel", Kind::Exported, Role::OneShot},
    {"ronglian0", "spine/ui/ronglian0", Kind::Exported, Role::Looping},
    {"ronglian1", "spine/ui/ronglian1", Kind::Exported, Role::Looping},
    {"ronglian2", "spine/ui/ronglian2", Kind::Exported, Role::Looping},
    {"guangquan", "spine/ui/guangquan", Kind::Exported, Role::Looping},
    {"SHOU1", "spine/ui/click", Kind::Skeleton, Role::Looping},
    {"CS1", "spine/skill/1", Kind::Skeleton, Role::Unused},
    {"CS2", "spine/skill/1", Kind::Skeleton, Role::Unused},
    {"FLJ1", "spine/skill/2", Kind::Skeleton, Role::Looping},
    {"FLJ5", "spine/skill/2", Kind::Skeleton, Role::OneShot},
    {"HY5", "spine/skill/3_4", Kind::Skeleton, Role::Looping},
    {"HY8", "spine/skill/3_4", Kind::Skeleton, Role::Looping},
    {"HY1", "spine/skill/3_4", Kind::Skeleton, Role::OneShot},
    {"ABL2", "spine/skill/5", Kind::Skeleton, Role::Looping},
    {"ABL4", "spine/skill/5", Kind::Skeleton, Role::OneShot},
    {"ZK1", "spine/skill/6", Kind::Skeleton, Role::Looping},
    {"ZK2", "spine/skill/6", Kind::Skeleton, Role::OneShot},
    {"YNE1", "spine/skill/7_8", Kind::Skeleton, Role::Looping},
    {"YNE2", "spine/skill/7_8", Kind::Skeleton, Role::Looping},
    {"YNE4", "spine/skill/7_8", Kind::Skeleton, Role::OneShot},
    {"SP1", "spine/skill/9", Kind::Skeleton, Role::Looping},
    {"SP4", "spine/skill/9", Kind::Skeleton, Role::OneShot},
    {"QBT1", "spine/skill/10", Kind::Skeleton, Role::Looping},
    {"QBT2", "spine/skill/10", Kind::Skeleton, Role::OneShot},
    {"NZ1", "spine/skill/11", Kind::Skeleton, Role::Looping},
    {"NZ5", "spine/skill/11", Kind::Skeleton, Role::OneShot},
    {"buff_12", "spine/skill/buff_12_hp", Kind::Exported, Role::Looping},
    {"buff_11", "spine/skill/buff_11_atk", Kind::Exported, Role::Looping},
    {"buff_10", "spine/skill/buff_10_def", Kind::Exported, Role::Looping},
    {"YXS5", "spine/skill/buff_0_angry", Kind::Skeleton, Role::Looping},
    {"role_046", "spine/skelplayer/role_046", Kind::Exported, Role::Unit},
    {"role_049", "spine/skelplayer/role_049", Kind::Exported, Role::Unit},
    {"role_062", "spine/skelplayer/role_062", Kind::Exported, Role::Unit},
    {"wing_m_01", "spine/wing", Kind::Exported, Role::Wing},
    {"wing_m_02", "spine/wing", Kind::Exported, Role::Wing},
    {"wing_m_03", "spine/wing", Kind::Exported, Role::Wing},
};

// An exported armature role_046 in spine/skelplayer/role_046 gives
// spine/skelplayer/role_046/role_046.ExportJson; the skeleton CS1 in spine/skill/1 gives
// spine/skill/1/CS1.xml. The checker parses both kinds as XML, whatever the ending says.
std::string configPath(const ArmatureRow& a) {
    return std::string(a.folder) + "/" + a.name + (a.kind == Kind::Exported ? ".ExportJson" : ".xml");
}
// An exported armature has a 0 between name and ending: role_046 has the sheet role_0460.plist,
// while the skeleton CS1 has CS1.plist.
std::string sheetPath(const ArmatureRow& a) {
    return std::string(a.folder) + "/" + a.name + (a.kind == Kind::Exported ? "0.plist" : ".plist");
}

// ---- the checker -------------------------------------------------------------

struct SheetFrame {
    int w, h;
};
using Sheet = std::map<std::string, SheetFrame>;

// Loads the sheets into two indexes, sheets_ by path and owners_ by frame name, and then checks
// the tables against them. Problems are collected instead of ending the run, so one pass shows
// them together. Asset files come in through the reader, which lets a test swap single files. An
// object is meant for one run: errors_ is not cleared, so a second run would add to the first
// one's list.
class AssetCheck {
public:
    explicit AssetCheck(Reader read) : read_(std::move(read)) {}

    // Every problem found, one line each; empty when the set is sound.
    std::vector<std::string> run() {
        // The sheets of kSheets must be loaded before those of the armatures. owners_ keeps the
        // load order, and checkExpectedFrames looks at the first owner only: with the order turned
        // round, a frame held by both sorts would be reported as living only in an armature sheet.
        // The checks after loading need both indexes complete.
        for (const SheetRow& s : kSheets) loadSheet(s.path);
        for (const ArmatureRow& a : kArmatures) loadSheet(sheetPath(a));
        checkUniqueFrames();
        checkExpectedFrames();
        checkLogoSheet();
        for (const ArmatureRow& a : kArmatures) checkArmature(a);
        checkFont();
        return errors_;
    }

    // Null for a sheet that was missing, did not parse or had no root. The pointer leads into
    // sheets_, so it is good as long as this object lives.
    const Sheet* sheet(const std::string& path) const {
        auto it = sheets_.find(path);
        return it == sheets_.end() ? nullptr : &it->second;
    }
    // Names of the sheets holding a frame.
    std::vector<std::string> owners(const std::string& frame) const {
        // The list is in load order and can name the same sheet twice, when that sheet lists the
        // frame twice. An unknown frame gives an empty list.
        auto it = owners_.find(frame);
        return it == owners_.end() ? std::vector<std::string>{} : it->second;
    }

private:
    // Returns void so that the void checks can write `return fail(...)` and report and leave in
    // one step.
    void fail(const std::string& what) { errors_.push_back(what); }

    void loadSheet(const std::string& path) {
        // Loading a sheet again would enter its frames in owners_ a second time and report them as
        // listed twice.
        if (sheets_.count(path)) return;
        auto text = read_(path);
        if (!text) return fail(path + ": missing");
        pugi::xml_document doc;
        if (!doc.load_buffer(text->data(), text->size())) return fail(path + ": does not parse");
        pugi::xml_node root = doc.child("sheet");
        if (!root) return fail(path + ": no <sheet> root");
        // The entry is made only now, after the text has parsed and the root is there, so a broken
        // sheet has no entry and the later checks treat it as absent.
        Sheet& sheet = sheets_[path];
        for (pugi::xml_node f : root.children("frame")) {
            std::string name = f.attribute("name").as_string();
            // A missing or unreadable number comes back as 0 and is caught by the size test below.
            int w = f.attribute("w").as_int(), h = f.attribute("h").as_int();
            if (name.empty()) {
                fail(path + ": a frame without a name");
                continue;
            }
            // A frame with a bad size is reported but still recorded; otherwise it would turn up
            // again as a frame in no sheet.
            if (w <= 0 || h <= 0) fail(path + ": " + name + " has no size");
            if (sheet.count(name)) fail(path + ": " + name + " listed twice");
            // When a name is listed twice the later size stands, and that is the one the layout
            // check compares.
            sheet[name] = {w, h};
            owners_[name].push_back(path);
        }
    }

    void checkUniqueFrames() {
        for (const auto& [name, where] : owners_) {
            // The set folds repeats within one sheet, which loadSheet has already reported, so
            // only different sheets count as a clash. It also sorts the paths, which keeps the
            // message the same whatever the load order.
            std::set<std::string> distinct(where.begin(), where.end());
            if (distinct.size() > 1) {
                std::string list;
                for (const auto& s : distinct) list += " " + s;
                fail(name + ": in more than one sheet:" + list);
            }
        }
    }

    // Looks up the names of the frame table and tests four things in turn: the frame exists, it
    // lives in a sheet of kSheets, its place fits, and its size is the one the layout needs. A
    // frame that exists can fail several of these and gets a line for each.
    void checkExpectedFrames() {
        // The sheets that are there before step 0 and also outlast the loading screen: by the
        // table main, component and form.
        std::set<std::string> early;
        for (const SheetRow& s : kSheets)
            if (s.early && std::string(s.path) != kLogoSheet) early.insert(s.path);
        for (const ExpectedFrame& f : expandFrames(frameTable())) {
            auto where = owners(f.name);
            if (where.empty()) {
                fail(f.name + ": in no loaded sheet");
                continue;
            }
            // One owner is enough to look at, since a second sheet with the same name is already
            // an error of checkUniqueFrames.
            const std::string& s = where.front();
            bool loaded = false;
            for (const SheetRow& row : kSheets) loaded = loaded || s == row.path;
            if (!loaded) fail(f.name + ": only in an armature sheet (" + s + ")");
            if (f.place == Place::LogoOnly && s != kLogoSheet) fail(f.name + ": belongs in " + kLogoSheet);
            if (f.place == Place::Early && !early.count(s))
                fail(f.name + ": shown before step 0 and after the loading screen, but lives in " + s);
            // The [] lookups add nothing here: the path came from owners_, and loadSheet fills
            // both indexes for the same frame.
            const SheetFrame& got = sheets_[s][f.name];
            // A 0 in the table switches off the comparison of that side. For door.png the table
            // has 800 x 480, so a sheet entry of 640 x 480 is reported with both sizes.
            if ((f.w && got.w != f.w) || (f.h && got.h != f.h))
                fail(f.name + ": size " + std::to_string(got.w) + "x" + std::to_string(got.h) + ", layout needs " +
                     std::to_string(f.w) + "x" + std::to_string(f.h));
        }
    }

    // The logo sheet goes when the loading screen goes: nothing shown later
    // may live in it.
    void checkLogoSheet() {
        // Names that may stay in the logo sheet. The loop below goes over the sheet and not over
        // the table, so it also catches a frame that no row mentions.
        std::set<std::string> allowed;
        for (const ExpectedFrame& f : expandFrames(frameTable()))
            if (f.place == Place::LogoOnly) allowed.insert(f.name);
        auto it = sheets_.find(kLogoSheet);
        // loadSheet has already reported a logo sheet it could not load.
        if (it == sheets_.end()) return;
        for (const auto& [name, size] : it->second)
            if (!allowed.count(name)) fail(name + ": in " + kLogoSheet + ", which is unloaded with the loading screen");
    }

    // Checks one configuration in two stages. First come the rules for all roles: the name, a
    // content box, and movements with a duration and with frames of the box's size from the
    // armature's own sheet. Then come the rules of its role. Errors that leave nothing to examine
    // end the check; the others are noted and it goes on.
    void checkArmature(const ArmatureRow& a) {
        const std::string cfg = configPath(a), who = std::string(a.name) + " (" + cfg + ")";
        auto text = read_(cfg);
        if (!text) return fail(who + ": missing");
        pugi::xml_document doc;
        if (!doc.load_buffer(text->data(), text->size())) return fail(who + ": does not parse");
        pugi::xml_node root = doc.child("armature");
        if (!root) return fail(who + ": no <armature> root");
        // The file is found by its path, so a copied file that still carries another armature's
        // name would otherwise go unnoticed.
        if (std::string(root.attribute("name").as_string()) != a.name)
            fail(who + ": named \"" + root.attribute("name").as_string() + "\"");
        // These are compared with the size of each movement frame below, so a wrong box yields a
        // line for every frame that differs from it.
        const int bw = root.attribute("width").as_int(), bh = root.attribute("height").as_int();
        if (bw <= 0 || bh <= 0) fail(who + ": no content box");

        struct Mv {
            std::string name;
            double duration;
            bool loop;
        };
        std::vector<Mv> mvs;
        // Null when the sheet did not load; then each frame of each movement is reported as not in
        // it, besides the error from loadSheet.
        const Sheet* sheet = this->sheet(sheetPath(a));
        for (pugi::xml_node m : root.children("movement")) {
            // Only the value 1 means looping. A missing loop attribute reads as 0, so the movement
            // counts as a one-shot.
            Mv mv{m.attribute("name").as_string(), m.attribute("duration").as_double(), m.attribute("loop").as_int() == 1};
            if (mv.duration <= 0) fail(who + ": movement " + mv.name + " has no duration");
            int frames = 0;
            for (pugi::xml_node f : m.children("frame")) {
                ++frames;
                std::string fn = f.attribute("name").as_string();
                // Without a sheet this is an empty iterator that must not be compared; the next
                // line tests the sheet first for that reason.
                auto got = sheet ? sheet->find(fn) : Sheet::const_iterator{};
                if (!sheet || got == sheet->end()) {
                    fail(who + ": frame " + fn + " not in " + sheetPath(a));
                } else if (got->second.w != bw || got->second.h != bh) {
                    fail(who + ": frame " + fn + " is not the size of the box");
                }
            }
            if (frames == 0) fail(who + ": movement " + mv.name + " has no frames");
            // Faulty movements are kept too, so that the indexes used by the role rules stay those
            // of the file.
            mvs.push_back(mv);
        }
        // The role rules read mvs[0], so an empty list has to leave here.
        if (mvs.empty()) return fail(who + ": no movements");

        // Gives the first movement of that name, or null. The pointer leads into mvs, which must
        // not grow any more from here on.
        auto find = [&](const char* n) -> const Mv* {
            for (const Mv& m : mvs)
                if (m.name == n) return &m;
            return nullptr;
        };
        // Has no default: a new role needs its own case, or its armatures pass without any
        // movement rule.
        switch (a.role) {
            case Role::Unit: {
                // Index and name are both required. An armature whose looping "breath" comes
                // second fails, even though it has the movement.
                if (mvs[0].name != "breath" || !mvs[0].loop) fail(who + ": movement 0 must be \"breath\", looping");
                const Mv* walk = find("walk");
                if (!walk || !walk->loop) fail(who + ": needs \"walk\", looping");
                const Mv* attack = find("attack1");
                // The duration is looked at only when there is an "attack1" that does not loop,
                // which also keeps the null pointer from being read. Both limits are allowed
                // values: 0.3 and 0.8 pass, 0.9 does not.
                if (!attack || attack->loop) fail(who + ": needs \"attack1\", not looping");
                else if (attack->duration < 0.3 || attack->duration > 0.8)
                    fail(who + ": \"attack1\" should take about 0.5 s");
                break;
            }
            case Role::OneShot:
                // The effect is removed when its movement completes; a looping one would stay on
                // the screen.
                if (mvs[0].loop) fail(who + ": one-shot effect, movement 0 must not loop");
                if (mvs[0].duration < 0.5 || mvs[0].duration > 1.2) fail(who + ": one-shot effect should take 0.5 to 1.2 s");
                break;
            case Role::Looping:
                if (!mvs[0].loop) fail(who + ": movement 0 must loop");
                break;
            // Both roles use index 1, so two movements are the least they need.
            case Role::Star:
            case Role::Wing:
                if (mvs.size() < 2) fail(who + ": needs >= 2 movements");
                break;
            case Role::Unused:
                break;
        }
    }

    // The descriptor is read through the reader, but the TrueType file it names is looked for on
    // the disk of the machine that runs the test. The shipped set therefore passes only where the
    // DejaVu fonts are installed in that folder, and a fixture cannot replace them.
    void checkFont() {
        const std::string path = "font_inapp_button.fnt";
        auto text = read_(path);
        if (!text) return fail(path + ": missing");
        pugi::xml_document doc;
        if (!doc.load_buffer(text->data(), text->size())) return fail(path + ": does not parse");
        pugi::xml_node f = doc.child("font");
        std::string ttf = f.attribute("ttf").as_string();
        if (ttf.empty()) fail(path + ": names no TrueType file");
        if (f.attribute("size").as_int() <= 0) fail(path + ": no size");
        if (f.attribute("lineHeight").as_int() < f.attribute("size").as_int()) fail(path + ": line height below size");
        // An empty name has been reported above; joined to the folder it would name the folder
        // itself, which may well exist.
        if (!ttf.empty() && !fs::exists(fs::path("/usr/share/fonts/truetype/dejavu") / ttf))
            fail(path + ": " + ttf + " is not in the system font folder");
    }

    // Nullopt from the reader means that the file is missing.
    Reader read_;
    // By path, holding only the sheets that loaded.
    std::map<std::string, Sheet> sheets_;
    // Frame name to the paths of the sheets that list it, in load order and with repeats.
    std::map<std::string, std::vector<std::string>> owners_;
    std::vector<std::string> errors_;
};

// Indents the lines so that they stand apart from the test framework's own output.
std::string joinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += "  " + l + "\n";
    return out;
}

// The shipped file with one line replaced (the fixture must contain `from`).
std::string editAsset(const std::string& path, const std::string& from, const std::string& to) {
    // A missing file becomes an empty text, which then fails the search below with a message that
    // names the path.
    std::string text = readAsset(path).value_or("");
    // Only the first occurrence is replaced. A case whose pattern fits several lines, such as the
    // 800 x 480 size in main.plist, therefore depends on the order of the frames in the shipped
    // file.
    auto at = text.find(from);
    // An EXPECT and not an ASSERT, because a fatal assertion returns without a value and this
    // function has to return a string.
    EXPECT_NE(at, std::string::npos) << path << " lacks: " << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// ---- tests -----------------------------------------------------------------

TEST(AssetSet, ShippedSheetsArmaturesAndFontAreComplete) {
    // The real run: the checker reads the shipped files, and its whole list goes into the failure
    // message.
    auto errors = AssetCheck(readAsset).run();
    EXPECT_TRUE(errors.empty()) << errors.size() << " problems:\n" << joinLines(errors);
}

// Each fixture is the shipped set with one file broken; the check must say so.
TEST(AssetSet, BrokenSetsAreRejected) {
    // One unit armature stands for its role; the cases below break its "attack1" and its first
    // movement.
    const std::string dragon = "spine/skel/1055_dragon_coral_a_3.xml";
    // Files replaced in the fixture; an empty text means the file is missing.
    using Files = std::map<std::string, std::string>;
    struct Case {
        const char* what;
        Files files;
        const char* expected;  // part of the error line
    };
    // The edited texts are made here, while the table is built, so a pattern that is no longer in
    // a shipped file is reported before the first case runs. The chooser case changes two files:
    // the frame is renamed in main.plist and added to form2.plist, so that its one owner is a
    // sheet that loads too late.
    const Case cases[] = {
        {"sheet that does not parse", {{"player/vipass.plist", "<sheet><frame name="}},
         "player/vipass.plist: does not parse"},
        {"family member missing",
         {{"player/itemass.plist",
           editAsset("player/itemass.plist", "<frame name=\"itemicon120.png\"", "<frame name=\"itemicon999.png\"")}},
         "itemicon120.png: in no loaded sheet"},
        {"frame used after loading kept in the logo sheet",
         {{"logo/logo.plist",
           "<sheet><frame name=\"orbelstudio.png\" w=\"1\" h=\"1\"/><frame name=\"logo.png\" w=\"1\" h=\"1\"/></sheet>"}},
         "logo.png: in logo/logo.plist"},
        {"frame in two sheets",
         {{"component/form2.plist",
           editAsset("component/form2.plist", "</sheet>", "<frame name=\"btadd.png\" w=\"44\" h=\"44\"/>\n</sheet>")}},
         "btadd.png: in more than one sheet"},
        {"chooser frame only in a sheet of step 1",
         {{"component/main.plist", editAsset("component/main.plist", "name=\"mvtitle.png\"", "name=\"unused.png\"")},
          {"component/form2.plist",
           editAsset("component/form2.plist", "</sheet>", "<frame name=\"mvtitle.png\" w=\"204\" h=\"64\"/>\n</sheet>")}},
         "mvtitle.png: shown before step 0"},
        {"layout size wrong",
         {{"component/main.plist", editAsset("component/main.plist", "w=\"800\" h=\"480\"/>", "w=\"640\" h=\"480\"/>")}},
         "door.png: size 640x480"},
        {"attack1 loops",
         {{dragon, editAsset(dragon, "name=\"attack1\" duration=\"0.5\" loop=\"0\"",
                             "name=\"attack1\" duration=\"0.5\" loop=\"1\"")}},
         "needs \"attack1\", not looping"},
        {"idle is not movement 0", {{dragon, editAsset(dragon, "name=\"breath\"", "name=\"idle\"")}},
         "movement 0 must be \"breath\""},
        {"hit effect loops",
         {{"spine/skill/11/NZ5.xml", editAsset("spine/skill/11/NZ5.xml", "loop=\"0\"", "loop=\"1\"")}},
         "movement 0 must not loop"},
        {"movement frame missing from the sheet",
         {{"spine/skill/2/FLJ1.xml", editAsset("spine/skill/2/FLJ1.xml", "FLJ1_fly2.png", "FLJ1_fly9.png")}},
         "frame FLJ1_fly9.png not in"},
        {"star with one movement",
         {{"spine/ui/ui_star/ui_star.ExportJson",
           "<armature name=\"ui_star\" width=\"80\" height=\"80\"><movement name=\"lit\" duration=\"1\" loop=\"1\">"
           "<frame name=\"ui_star_lit1.png\"/></movement></armature>"}},
         "needs >= 2 movements"},
        {"wing configuration missing", {{"spine/wing/wing_m_02.ExportJson", ""}},
         "wing_m_02 (spine/wing/wing_m_02.ExportJson): missing"},
        {"font missing", {{"font_inapp_button.fnt", ""}}, "font_inapp_button.fnt: missing"},
    };
    for (const Case& c : cases) {
        // Puts the case's files over the shipped ones. It holds `c` by reference, which is enough
        // because the checker made from it is gone before the next case begins.
        Reader fixture = [&](const std::string& rel) -> std::optional<std::string> {
            auto it = c.files.find(rel);
            if (it == c.files.end()) return readAsset(rel);
            if (it->second.empty()) return std::nullopt;
            return it->second;
        };
        auto errors = AssetCheck(fixture).run();
        bool found = false;
        // A search for part of a line, with other errors allowed: one broken file can set off
        // several. A sheet that does not parse, for example, also makes the frames it alone holds
        // come up missing.
        for (const auto& e : errors) found = found || e.find(c.expected) != std::string::npos;
        EXPECT_TRUE(found) << c.what << ": expected \"" << c.expected << "\" among:\n" << joinLines(errors);
    }
}

// The catalogues and maps name frames and armatures too (by id, star, gid);
// whichever of them is shipped must resolve against the sheets.
TEST(AssetSet, NamesImpliedByShippedDataResolve) {
    AssetCheck check(readAsset);
    // Called to fill the index behind owners(). The returned errors are dropped here because the
    // test of the shipped set reports them.
    check.run();
    std::set<std::string> units;
    for (const ArmatureRow& a : kArmatures)
        if (a.role == Role::Unit) units.insert(a.name);
    // Any owner will do, an armature's sheet included; where a frame of the table must live is
    // settled in checkExpectedFrames.
    auto has = [&](const std::string& frame) { return !check.owners(frame).empty(); };
    // Counts the catalogues and maps that were found, so that a run which looked at nothing can be
    // told from a pass.
    int looked = 0;

    // Runs `each` on the <a> entries below <at>. A catalogue that is not there is passed over
    // without a failure and is not counted. The ASSERT leaves only this lambda, so the next
    // catalogue is still checked after one that does not parse.
    auto rows = [&](const char* file, const std::function<void(pugi::xml_node)>& each) {
        auto text = readAsset(file);
        if (!text) return;
        ++looked;
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_buffer(text->data(), text->size())) << file;
        for (pugi::xml_node a : doc.child("at").children("a")) each(a);
    };
    // The unit must be registered under the role Unit, not merely exist. An entry with id 5 and
    // star 3 also needs heroicon5.png and mvitem3.png.
    rows("zendrahero.xml", [&](pugi::xml_node a) {
        const std::string aname = a.attribute("aname").as_string();
        EXPECT_TRUE(units.count(aname)) << "hero " << a.attribute("id").as_int() << ": armature " << aname
                                        << " is not a registered unit armature";
        EXPECT_TRUE(has("heroicon" + std::to_string(a.attribute("id").as_int()) + ".png"));
        EXPECT_TRUE(has("mvitem" + std::to_string(a.attribute("star").as_int()) + ".png"));
    });
    rows("zendraitem.xml", [&](pugi::xml_node a) {
        EXPECT_TRUE(has("itemicon" + std::to_string(a.attribute("id").as_int()) + ".png"));
        EXPECT_TRUE(has("mvitem" + std::to_string(a.attribute("star").as_int()) + ".png"))
            << "item " << a.attribute("id").as_int();
    });
    // Skills have no star frame to check; the id alone names the icon, so id 12 needs
    // skillicon12.png.
    rows("zendraskill.xml", [&](pugi::xml_node a) {
        EXPECT_TRUE(has("skillicon" + std::to_string(a.attribute("id").as_int()) + ".png"));
    });

    // Decor layers: gid - 1 names "mapobj<n>.png" / "mapobj2_<n>.png".
    std::error_code ec;
    // With the error code a missing map folder gives an empty loop instead of an exception.
    for (const auto& entry : fs::directory_iterator(kAssetDir + "/map", ec)) {
        if (entry.path().extension() != ".tmx") continue;
        ++looked;
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file(entry.path().c_str())) << entry.path();
        for (pugi::xml_node layer : doc.child("map").children("layer")) {
            const std::string lname = layer.attribute("name").as_string();
            // Layers of any other name get no prefix and are skipped, because their gids do not
            // name frames.
            const char* prefix = lname == "Object" ? "mapobj" : lname == "Object2" ? "mapobj2_" : nullptr;
            if (!prefix) continue;
            pugi::xml_node data = layer.child("data");
            std::vector<unsigned long> gids;
            // Two ways of storing the cells are read, a comma-separated text or one <tile> element
            // for each cell; both end up as plain numbers in gids.
            if (std::string(data.attribute("encoding").as_string()) == "csv") {
                std::stringstream ss(data.text().as_string());
                std::string cell;
                while (std::getline(ss, cell, ','))
                    if (cell.find_first_of("0123456789") != std::string::npos) gids.push_back(std::stoul(cell));
            } else {
                for (pugi::xml_node t : data.children("tile")) gids.push_back(t.attribute("gid").as_ullong());
            }
            for (unsigned long gid : gids) {
                // The top three bits are cleared and the number below them stays: 0x80000005
                // becomes 5, which names mapobj4.png in the layer "Object".
                gid &= 0x1FFFFFFFul;  // flip flags
                // An empty cell. Without this test gid - 1 would wrap round to a huge number and
                // ask for a frame that cannot exist.
                if (gid == 0) continue;
                const std::string frame = prefix + std::to_string(gid - 1) + ".png";
                EXPECT_TRUE(has(frame)) << entry.path().filename() << " layer " << lname << ": " << frame;
            }
        }
    }
    // Skipped rather than passed when there was neither a catalogue nor a map to look at.
    if (looked == 0) GTEST_SKIP() << "no catalogue or map shipped yet";
}

}  // namespace

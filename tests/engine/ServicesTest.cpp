#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Sprite.h"
#include "engine/Stage.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {
fs::path freshDir(const std::string& name) {
    fs::path d = fs::temp_directory_path() / ("zendra-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

TEST(Services, SettingsFileSurvivesARestartAndDefaults) {
    fs::path d = freshDir("settings");
    std::string path = (d / "settings.xml").string();
    {
        XmlFileSettings s(path);
        EXPECT_EQ(s.getInt("zendralang"), 0);
        EXPECT_FALSE(s.getBool("zendrasound"));
        s.setInt("zendralang", 2);
        s.setBool("zendrasound", true);
    }
    XmlFileSettings again(path);
    EXPECT_EQ(again.getInt("zendralang"), 2);
    EXPECT_TRUE(again.getBool("zendrasound"));
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    fs::remove_all(d);
}

// A damaged settings file keeps every value whose element was read whole
// before the damage, says so in one line, and is marked damaged; a temporary
// file a stopped write left goes at load.
TEST(Services, ADamagedSettingsFileKeepsWhatStillParses) {
    const std::string lang = "<value key=\"zendralang\" value=\"2\"/>";
    const std::string sound = "<value key=\"zendrasound\" value=\"false\"/>";
    struct Case {
        const char* what;
        std::string text;
        bool damaged;
        bool language, soundKept;
    };
    const Case cases[] = {
        {"whole", "<settings>" + lang + sound + "</settings>", false, true, true},
        {"cut in the second value", "<settings>" + lang + sound.substr(0, 20), true, true, false},
        {"cut after the values", "<settings>" + lang + sound, true, true, true},
        {"zeros after the first value", "<settings>" + lang + std::string(12, '\0') + sound + "</settings>", true, true,
         false},
        {"not XML", "\x01\x02garbage", true, false, false},
    };
    fs::path d = freshDir("damaged-settings");
    const std::string path = (d / "settings.xml").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(path, std::ios::binary) << c.text;
        std::ofstream(path + ".tmp") << "half";
        Stage::get().reset();
        XmlFileSettings s(path);
        EXPECT_EQ(s.damaged(), c.damaged);
        EXPECT_EQ(s.has("zendralang"), c.language);
        EXPECT_EQ(s.getInt("zendralang"), c.language ? 2 : 0);
        EXPECT_EQ(s.has("zendrasound"), c.soundKept);
        EXPECT_FALSE(s.getBool("zendrasound", false));
        int lines = 0;
        for (const std::string& l : Stage::get().log().lines()) lines += l.find("settings:") != std::string::npos;
        EXPECT_EQ(lines, c.damaged ? 1 : 0);
        EXPECT_FALSE(fs::exists(path + ".tmp"));
    }
    fs::remove_all(d);
}

TEST(Services, RandomSourcesStayInsideTheUnitInterval) {
    SeededRandom r(42);
    for (int i = 0; i < 100000; ++i) {
        float v = r.next01();
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
    }
    ScriptedRandom s(1);
    s.push({0.0f, 0.999f});
    EXPECT_EQ(s.next01(), 0.0f);
    EXPECT_EQ(s.next01(), 0.999f);
    EXPECT_LT(s.next01(), 1.0f);
    EXPECT_EQ(s.draws(), 3);
}

TEST(Services, FilesFindAssetsInTheFirstRootAndWriteAtomically) {
    fs::path d = freshDir("files");
    fs::create_directories(d / "a" / "sub");
    fs::create_directories(d / "b" / "sub");
    std::ofstream(d / "b" / "sub" / "x.txt") << "from b";
    std::ofstream(d / "a" / "sub" / "y.txt") << "from a";
    Files f({(d / "a").string(), (d / "b").string()}, (d / "w").string());
    EXPECT_EQ(f.fullPath("sub/x.txt"), (d / "b" / "sub" / "x.txt").string());
    EXPECT_EQ(f.fullPath("missing.txt"), "");
    EXPECT_EQ(f.writableDir().back(), '/');
    fs::create_directories(d / "w");
    std::string target = f.writableDir() + "\\zendradata.xml";
    ASSERT_TRUE(f.writeAtomic(target, "one"));
    ASSERT_TRUE(f.writeAtomic(target, "two"));
    EXPECT_EQ(*f.readText(target), "two");
    EXPECT_FALSE(f.writeAtomic((d / "nodir" / "z").string(), "x"));
    fs::remove_all(d);
}

TEST(Services, SpritesFromSheetsAndAMissingFrame) {
    Stage::get().reset();
    ASSERT_TRUE(Stage::get().frames().addSheetFromMemory(
        "component/test.plist", R"(<sheet image="test.png"><frame name="door.png" x="0" y="0" w="800" h="480"/></sheet>)"));
    auto s = Sprite::fromFrame("door.png");
    EXPECT_EQ(s->contentSize(), Size(800, 480));
    EXPECT_EQ(s->frame().image, "component/test.png");
    size_t before = Stage::get().log().lines().size();
    auto missing = Sprite::fromFrame("nothing.png");
    ASSERT_TRUE(missing);
    EXPECT_FALSE(missing->hasFrame());
    EXPECT_EQ(missing->contentSize(), Size(0, 0));
    EXPECT_EQ(Stage::get().log().lines().size(), before + 1);
    Stage::get().frames().removeSheet("component/test.plist");
    EXPECT_EQ(Stage::get().frames().find("door.png"), nullptr);
    EXPECT_EQ(s->contentSize(), Size(800, 480));  // a shown frame stays
}
}  // namespace

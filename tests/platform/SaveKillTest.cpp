// The real game, killed (SIGKILL) right after each kind of save point and
// started again: the save files agree with each other and hold the save point.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <pugixml.hpp>

#include "economy/topup/LoopbackGateway.h"
#include "frame/save/SaveTransaction.h"
#include "frame/startup/DataDirLock.h"
#include "platform/PlatformTestSupport.h"

extern char** environ;

namespace {

#ifdef ZENDRA_BINARY

namespace fs = std::filesystem;

// A first launch to a named character in the city.
const std::string kToCity = [] {
    std::ifstream in(std::string(ZENDRA_SOURCE_DIR) + "/scripts/roads/first-launch.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}();
// Left and a little down on the pad to the summoning character, its bubble, a gold summon.
const std::string kSummon = R"(drag 110 110 64 90 70
frames 10
tap-frame mvtalk.png
frames 10
expect-model 6
seconds 2
tap 240 90
seconds 3
)";
// The reveal's button, the close, the quest list from the city.
const std::string kToQuests = R"(tap 400 150
seconds 6
tap 760 440
seconds 2
expect-model 3
tap-frame btmail.png
seconds 2
expect-model 11
)";
// The VIP screen's shop button, the equipment tab, a sword for 1500 gold.
const std::string kShopBuy = R"(tap-frame vip0.png
seconds 2
expect-model 10
tap 700 40
seconds 2
expect-model 7
tap 100 380
seconds 1
tap 400 265
seconds 1
tap 415 80
seconds 2
tap 760 440
seconds 2
expect-model 3
)";
// The gold exchange's top-up button, a card typed and sent.
const std::string kTopUp = R"(tap-frame btadd.png
seconds 1
tap 480 60
seconds 2
expect-model 14
tap 280 290
type 123456789012
key Return
tap 280 240
type SERIAL99887766
key Return
tap 230 50
)";
const std::string kPin = "123456789012", kSerial = "SERIAL99887766";
// The road from the city through the hunting map to a won fight's result.
const std::string kBattle = R"(drag 110 110 110 50 180
frames 10
tap-frame mvtalk.png
frames 10
expect-model 4
seconds 1
tap-frame mvattack.png
frames 10
expect-model 12
seconds 1
tap-frame btnormal.png
seconds 5
expect-model 30
seconds 8
tap 760 280
frames 2
seconds 90
expect-model 31
)";
// The city's hero button, the roster, the first potential button (attack).
const std::string kPotential = R"(tap-frame btoption3.png
seconds 2
expect-model 5
tap 455 99
)";
const std::string kHold = "seconds 3600\n";  // the game goes on until it is killed

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The save files of slot 1 as the game reads them.
struct Saves {
    pugi::xml_document data, heroes, items, quests, levels, topUps;
    explicit Saves(const std::string& dir) {
        data.load_file((dir + "/\\zendradata.xml").c_str());
        heroes.load_file((dir + "/\\zendrahero_1.xml").c_str());
        items.load_file((dir + "/\\zendraitem_1.xml").c_str());
        quests.load_file((dir + "/\\zendraquest3_1.xml").c_str());
        levels.load_file((dir + "/\\zendralv1_1.xml").c_str());
        topUps.load_file((dir + "/\\zendranapthe_1.xml").c_str());
    }
    pugi::xml_node character() const { return data.child("at").find_child_by_attribute("a", "id", "1"); }
    int slot(const char* key) const { return character().attribute(key).as_int(); }
    static int rows(const pugi::xml_document& d) {
        int n = 0;
        for (pugi::xml_node r : d.child("at").children("a")) n += r ? 1 : 0;
        return n;
    }
    pugi::xml_node quest(int id) const { return quests.child("at").find_child_by_attribute("a", "id", std::to_string(id).c_str()); }
    int itemCount(int id) const {
        int n = 0;
        for (pugi::xml_node r : items.child("at").children("a"))
            if (r.attribute("id").as_int() == id) n += r.attribute("count").as_int();
        return n;
    }
};

// What every set of files must agree on, whenever the game stopped.
void expectAgreement(const Saves& s) {
    ASSERT_TRUE(s.character()) << "no row for slot 1";
    EXPECT_GE(s.slot("gold"), 0);
    EXPECT_GE(s.slot("money"), 0);
    std::set<int> hoids;
    for (pugi::xml_node h : s.heroes.child("at").children("a")) {
        const int hoid = h.attribute("hoid").as_int();
        EXPECT_GT(hoid, 0);
        EXPECT_TRUE(hoids.insert(hoid).second) << "two heroes with hoid " << hoid;
        EXPECT_GE(h.attribute("lv").as_int(), 1);
    }
    std::set<int> cells, itids;
    for (pugi::xml_node it : s.items.child("at").children("a")) {
        const int itid = it.attribute("itid").as_int(), hoid = it.attribute("hoid").as_int();
        const int cell = it.attribute("indexbag").as_int();
        EXPECT_TRUE(itids.insert(itid).second) << "two items with itid " << itid;
        EXPECT_GE(it.attribute("count").as_int(), 1) << "item " << itid;
        if (hoid > 0) {
            EXPECT_TRUE(hoids.count(hoid)) << "item " << itid << " is worn by no hero";
        } else {
            EXPECT_TRUE(cell >= 0 && cell < 30) << "item " << itid << " is neither worn nor in the bag";
            EXPECT_TRUE(cells.insert(cell).second) << "two items in cell " << cell;
        }
    }
}

class SaveKillTest : public ::testing::Test {
protected:
    void SetUp() override { data = dir.file("data"); }

    // Starts the game on the road; true once `saved` holds, and the game is
    // then killed at once. False when the game ended first.
    bool runAndKill(const std::string& road, const std::function<bool()>& saved) {
        const std::string script = dir.file("road.txt");
        std::ofstream(script) << road;
        pid_t pid = launch({"--seed", "3", "--clock", "1700000000", "--script", script});
        if (pid <= 0) return false;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(240);
        while (std::chrono::steady_clock::now() < until) {
            if (saved()) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
                return true;
            }
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                ADD_FAILURE() << "the game ended before the save point: " << slurp(log());
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        ADD_FAILURE() << "no save point within the time: " << slurp(log());
        return false;
    }

    // A launch of a few frames: the start-up recovery runs, nothing is played.
    void relaunch() {
        pid_t pid = launch({"--frames", "5"});
        ASSERT_GT(pid, 0);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << slurp(log());
        EXPECT_FALSE(fs::exists(data + "/\\zendrasave.journal"));
        for (const auto& e : fs::directory_iterator(data)) {
            if (e.path().filename() == DataDirLock::kFile) continue;
            EXPECT_EQ(e.path().extension(), ".xml") << e.path();  // no staged file left
        }
    }

    // A launch that runs a script to its end.
    void play(const std::string& road) {
        const std::string script = dir.file("road2.txt");
        std::ofstream(script) << road;
        pid_t pid = launch({"--seed", "4", "--clock", "1700003600", "--script", script});
        ASSERT_GT(pid, 0);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << slurp(log());
    }

    std::string log() const { return dir.file("game.log"); }
    int logCount(const std::string& line) const {
        const std::string text = slurp(log());
        int n = 0;
        for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
        return n;
    }

    platformtest::TempDir dir;
    std::string data;

    // The game on the data directory with more arguments and environment;
    // its error output goes to `logPath` (the game log by default).
    pid_t launch(std::vector<std::string> extra, std::vector<std::string> env = {}, std::string logPath = {}) {
        if (logPath.empty()) logPath = log();
        std::vector<std::string> args = {ZENDRA_BINARY, "--headless", "--mute", "--data-dir", data};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (char** e = environ; *e; ++e) envp.push_back(*e);
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&files, 2, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = -1;
        const int rc = posix_spawn(&pid, ZENDRA_BINARY, &files, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&files);
        return rc == 0 ? pid : -1;
    }
    // The wait status of a launched game.
    static int waitFor(pid_t pid) {
        int status = 0;
        EXPECT_EQ(::waitpid(pid, &status, 0), pid);
        return status;
    }
    std::string writeRoad(const std::string& name, const std::string& road) const {
        const std::string script = dir.file(name);
        std::ofstream(script) << road;
        return script;
    }
    // Names and bytes of everything in the data directory.
    std::map<std::string, std::string> listing() const {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::directory_iterator(data)) out[e.path().filename().string()] = slurp(e.path().string());
        return out;
    }
};

TEST_F(SaveKillTest, KilledRightAfterEachKindOfSavePointTheFilesAgree) {
    struct Road {
        const char* what;
        std::string script;
        std::function<bool(const Saves&)> saved;
        std::function<void(const Saves&)> check;
    };
    const Road roads[] = {
        {"potential point", kToCity + kPotential + kHold,
         // The point's quest is saved with the power bonus.
         [](const Saves& s) { return s.quest(9).attribute("isok").as_bool(); },
         [](const Saves& s) {
             // The bonus is saved with the point it paid for.
             const pugi::xml_node main = s.heroes.child("at").child("a");
             EXPECT_EQ(main.attribute("km1").as_int(), 1);
         }},
        {"summon", kToCity + kSummon + kHold,
         [](const Saves& s) { return Saves::rows(s.heroes) == 3; },
         [](const Saves& s) {
             // The hero came with its price and its cooldown; its quest is
             // announced, and saved, only when the hero is received.
             EXPECT_EQ(s.slot("gold"), 0);
             EXPECT_GT(s.slot("timesummond1"), 0);
             EXPECT_FALSE(s.quest(1).attribute("isok").as_bool());
         }},
        {"quest claim", kToCity + kSummon + kToQuests + "tap 705 376\n" + kHold,
         [](const Saves& s) { return s.quest(1).attribute("isget").as_bool(); },
         [](const Saves& s) {
             // The claimed quest and its gold and items, together.
             EXPECT_EQ(s.slot("gold"), 1000);
             EXPECT_GE(s.itemCount(110), 3);
             EXPECT_GE(s.itemCount(111), 3);
         }},
        {"city close", kToCity + kSummon + "tap 400 150\nseconds 1\ntap 760 440\nseconds 2\nexpect-model 3\nback\n" + kHold,
         // The city went once for the summoning screen, then for its close.
         [this](const Saves&) { return logCount("remove citymain game") == 2; },
         [](const Saves& s) {
             EXPECT_EQ(Saves::rows(s.heroes), 3);
             EXPECT_TRUE(s.quest(1).attribute("isok").as_bool());
         }},
        {"battle result", kToCity + kBattle + kHold,
         [](const Saves& s) { return s.slot("win") == 1; },
         [](const Saves& s) {
             // The win with its progress and the heroes' experience.
             EXPECT_EQ(s.slot("lvplay"), 2);
             EXPECT_EQ(s.levels.child("atlv").find_child_by_attribute("a", "id", "1").attribute("mid").as_int(), 2);
             int exp = 0;
             for (pugi::xml_node h : s.heroes.child("at").children("a")) exp += h.attribute("exp").as_int();
             EXPECT_GT(exp, 0);
         }},
    };
    for (const Road& r : roads) {
        SCOPED_TRACE(r.what);
        fs::remove_all(data);
        ASSERT_TRUE(runAndKill(r.script, [&] { return r.saved(Saves(data)); }));
        relaunch();
        const Saves after(data);
        expectAgreement(after);
        r.check(after);
    }
}

// A card credited after a shop buy: the buy, the credit and the first gift
// are all on disk, the card's record is cleared; and a card whose answer never
// came stays recorded across a kill, without its PIN, and is shown at the next
// open of the top-up screen.
TEST_F(SaveKillTest, ATopUpIsCreditedOnceOrKeptAsUnanswered) {
    const TestCertificates& certs = TestCertificates::get();
    ASSERT_TRUE(certs.ok) << certs.error;
    LoopbackGateway gateway(certs.serverCert, certs.serverKey);
    ASSERT_TRUE(gateway.listening());
    const auto configure = [&] {
        fs::create_directories(data);
        std::ofstream(data + "/gateway.xml")
            << "<gateway gatewayHost=\"127.0.0.1:" << gateway.port()
            << "\" merchantId=\"1\" merchantAccount=\"m@example.invalid\" merchantPassword=\"p\""
               " payerFullName=\"P\" payerEmail=\"p@example.invalid\" payerMobile=\"0\" caFile=\""
            << certs.caFile << "\" connectTimeoutSeconds=\"5\" timeoutSeconds=\"5\"/>";
    };

    // Credited.
    configure();
    gateway.setReply("00|1|2|3|4|5|6|7|8|9|50000");
    ASSERT_TRUE(runAndKill(kToCity + kShopBuy + kTopUp + kHold,
                           [&] { return Saves(data).slot("money") > 500; }));
    relaunch();
    {
        const Saves s(data);
        expectAgreement(s);
        EXPECT_EQ(s.slot("money"), 500 + 3000);
        EXPECT_EQ(s.slot("gold"), 18500) << "the shop buy before the credit is kept";
        EXPECT_EQ(s.itemCount(13), 1) << "and so is the sword it paid for";
        EXPECT_EQ(s.itemCount(4), 1) << "the first gift's items";
        EXPECT_EQ(s.itemCount(19), 1);
        EXPECT_EQ(s.slot("countnapvl"), 3000);
        EXPECT_EQ(Saves::rows(s.heroes), 3) << "the first gift's hero";
        EXPECT_EQ(Saves::rows(s.topUps), 0) << "the answered card is cleared";
        EXPECT_EQ(gateway.requests().size(), 1u);
    }

    // Never answered: killed while the request waits.
    fs::remove_all(data);
    configure();
    gateway.setSilent(true);
    ASSERT_TRUE(runAndKill(kToCity + kTopUp + kHold, [&] { return Saves::rows(Saves(data).topUps) == 1; }));
    relaunch();
    const std::string record = slurp(data + "/\\zendranapthe_1.xml");
    EXPECT_EQ(record.find(kPin), std::string::npos) << record;
    EXPECT_EQ(record.find(kSerial), std::string::npos) << record;
    const Saves s(data);
    const pugi::xml_node card = s.topUps.child("at").child("a");
    EXPECT_EQ(card.attribute("serial").as_string(), std::string("7766"));
    EXPECT_EQ(card.attribute("type").as_int(), 1);
    EXPECT_EQ(s.slot("money"), 500);
    const std::string ref = card.attribute("ref").as_string();
    ASSERT_FALSE(ref.empty());
    // The next open of the screen shows it, with its reference and time.
    std::time_t sent = static_cast<std::time_t>(card.attribute("time").as_uint());
    char when[32];
    std::tm utc{};
    gmtime_r(&sent, &utc);
    std::strftime(when, sizeof when, "%Y-%m-%d %H:%M UTC", &utc);
    gateway.setSilent(false);
    play("seconds 5\nexpect-model 1\nframes 30\ntap-frame btplaygo.png\nframes 30\nexpect-model 2\ntap 400 100\n"
         "expect-model 3\nseconds 1.2\ntap-frame btadd.png\nseconds 1\ntap 480 60\nseconds 2\nexpect-model 14\n"
         "expect-text (!)Card " + ref + " sent " + when + " got no answer: claim it with the operator\n");
}

// A second game started on the directory of a running game (one left on its
// title menu without a script, where it writes nothing) says so in both
// languages and ends without touching a file. Once the first is gone, the
// directory is free again.
TEST_F(SaveKillTest, ASecondGameOnTheSameDirectoryEndsAndSaysWhy) {
    play(kToCity);
    const pid_t first = launch({});
    ASSERT_GT(first, 0);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Up once its lock is held.
    for (;;) {
        const int fd = ::open((data + "/" + DataDirLock::kFile).c_str(), O_RDONLY | O_CLOEXEC);
        const bool held = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0;
        if (fd >= 0) ::close(fd);
        if (held) break;
        ASSERT_LT(std::chrono::steady_clock::now(), until) << slurp(log());
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    auto before = listing();
    for (auto settled = before; std::chrono::steady_clock::now() < until; before = settled) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        settled = listing();
        if (settled == before && !settled.count(SaveTransaction::kJournal)) break;
    }

    const std::string secondLog = dir.file("second.log");
    const pid_t second = launch({"--frames", "5"}, {}, secondLog);
    ASSERT_GT(second, 0);
    const int status = waitFor(second);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
    const std::string said = slurp(secondLog);
    EXPECT_NE(said.find("The game is already running on the data directory " + data + "/"), std::string::npos) << said;
    EXPECT_NE(said.find("Trò chơi đang chạy trên thư mục dữ liệu " + data + "/"), std::string::npos) << said;
    EXPECT_EQ(listing(), before);

    ::kill(first, SIGKILL);
    waitFor(first);
    relaunch();
}

#ifdef ZENDRA_KILL_AT_LIBRARY

// The real game killed just before each file operation of a character's
// first start (the save-slot screen's start button on a new slot), then
// started again into that slot: it starts, as a new character or as saved,
// and its files agree; it is never refused.
TEST_F(SaveKillTest, KilledAtAnyFileOperationOfAFirstStartTheSlotStillStarts) {
    const std::string toSlots = "frames 30\ntap-frame mven_dis.png\nseconds 5\nexpect-model 1\nframes 30\n"
                                "tap-frame btplaygo.png\nframes 30\nexpect-model 2\n";
    const std::string start = "tap 400 100\nexpect-model 3\nframes 10\n";  // the start button of slot 1
    const std::string counted = dir.file("count.txt");
    auto operations = [&](const std::string& road) {
        fs::remove_all(data);
        const pid_t pid = launch({"--seed", "3", "--clock", "1700000000", "--script", writeRoad("road.txt", road)},
                                 {"LD_PRELOAD=" ZENDRA_KILL_AT_LIBRARY, "ZENDRA_KILL_DIR=" + data,
                                  "ZENDRA_KILL_COUNT=" + counted});
        const int status = waitFor(pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << slurp(log());
        return std::stol("0" + slurp(counted));
    };
    const long before = operations(toSlots);
    const long after = operations(toSlots + start);
    ASSERT_GT(after, before) << "the start writes files";

    const std::string again = "seconds 5\nexpect-model 1\nframes 30\ntap-frame btplaygo.png\nframes 30\n"
                              "expect-model 2\n" + start;
    for (long at = before + 1; at <= after; ++at) {
        SCOPED_TRACE("killed before file operation " + std::to_string(at - before) + " of the start");
        fs::remove_all(data);
        const pid_t pid = launch({"--seed", "3", "--clock", "1700000000", "--script",
                                  writeRoad("road.txt", toSlots + start + kHold)},
                                 {"LD_PRELOAD=" ZENDRA_KILL_AT_LIBRARY, "ZENDRA_KILL_DIR=" + data,
                                  "ZENDRA_KILL_AT=" + std::to_string(at)});
        const int status = waitFor(pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << slurp(log());

        const pid_t next = launch({"--seed", "4", "--clock", "1700003600", "--script", writeRoad("road2.txt", again)});
        const int nextStatus = waitFor(next);
        EXPECT_TRUE(WIFEXITED(nextStatus) && WEXITSTATUS(nextStatus) == 0) << slurp(log());
        EXPECT_EQ(logCount("start refused"), 0) << slurp(log());
        const Saves s(data);
        expectAgreement(s);
        EXPECT_EQ(Saves::rows(s.heroes), 2);
        EXPECT_EQ(Saves::rows(s.items), 13);
        EXPECT_GT(Saves::rows(s.quests), 0);
        EXPECT_FALSE(s.levels.child("atlv").child("a").empty());
    }
}

#endif

#endif

}  // namespace

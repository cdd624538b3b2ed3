#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "frame/save/SaveTransaction.h"

namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

// The process dies at this step: nothing after it happens.
struct Killed {};

// The real file system, with one step (a write, a sync, a rename, a directory
// sync or a removal) made to fail, or to stop the process: a stopped write
// leaves half of its bytes.
class FaultyIo : public SaveIo {
public:
    enum class Mode { None, Fail, Stop };
    Mode mode = Mode::None;
    int at = 0;      // the step, counted from 1
    int steps = 0;   // steps taken so far
    std::string what;  // the step that faulted

    bool write(const std::string& path, const std::string& bytes) override {
        if (fault("write " + path)) {
            if (mode == Mode::Stop) {
                SaveIo::write(path, bytes.substr(0, bytes.size() / 2));
                throw Killed{};
            }
            return false;
        }
        return SaveIo::write(path, bytes);
    }
    bool sync(const std::string& path) override { return !fault("sync " + path) && SaveIo::sync(path); }
    bool rename(const std::string& from, const std::string& to) override {
        return !fault("rename " + from) && SaveIo::rename(from, to);
    }
    bool syncDir(const std::string& dir) override { return !fault("sync dir") && SaveIo::syncDir(dir); }
    bool remove(const std::string& path) override { return !fault("remove " + path) && SaveIo::remove(path); }

private:
    bool fault(const std::string& step) {
        if (++steps != at || mode == Mode::None) return false;
        what = step;
        if (mode == Mode::Stop) throw Killed{};
        errno = ENOSPC;
        return true;
    }
};

class SaveTransactionTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "zendra-txn-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl + "/";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    void lay(const Files& files) const {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir, ec)) fs::remove(e.path(), ec);
        for (const auto& [name, bytes] : files) std::ofstream(dir + name, std::ios::binary) << bytes;
    }
    Files snapshot() const {
        Files out;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir, ec)) {
            std::ifstream in(e.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            out[e.path().filename().string()] = bytes.str();
        }
        return out;
    }
    SaveTransaction::Result save(const Files& set, SaveIo& io) const {
        SaveTransaction t(dir, io);
        for (const auto& [name, bytes] : set) t.stage(name, bytes);
        return t.commit();
    }

    std::string dir;
};

// The old set, and a save that replaces two of its files and adds a third.
const Files kOld = {{"\\zendradata.xml", "<at><a id='1' gold='100'/></at>\n"},
                    {"\\zendraitem_1.xml", "<at><a itid='7' indexbag='0'/></at>\n"},
                    {"\\zendrahero_1.xml", "<at><a hoid='5' lv='3'/></at>\n"}};
const Files kSet = {{"\\zendradata.xml", "<at><a id='1' gold='40'/></at>\n"},
                    {"\\zendraitem_1.xml", "<at><a itid='7' indexbag='0'/><a itid='9' indexbag='1'/></at>\n"},
                    {"\\zendraquest3_1.xml", "<at><a id='1' isok='true'/></at>\n"}};

Files applied(Files old, const Files& set) {
    for (const auto& [name, bytes] : set) old[name] = bytes;
    return old;
}

TEST_F(SaveTransactionTest, ASavedSetReplacesItsFilesAndLeavesNothingElse) {
    lay(kOld);
    FaultyIo io;
    EXPECT_EQ(save(kSet, io), SaveTransaction::Result::Saved);
    EXPECT_EQ(snapshot(), applied(kOld, kSet));
    // 3 staged writes and syncs, the directory, the journal and its sync, the
    // directory, 3 renames, the directory, the journal's removal, the directory.
    EXPECT_EQ(io.steps, 16);
}

// Every step of a three-file save, made to stop the process or to fail:
// after the next start's recovery the directory holds exactly the old set or
// exactly the new one, and a failed save can be made again.
TEST_F(SaveTransactionTest, AnyStepStoppedOrFailedLeavesTheOldOrTheNewSet) {
    FaultyIo counting;
    lay(kOld);
    save(kSet, counting);
    const int steps = counting.steps;
    const Files newSet = applied(kOld, kSet);

    for (FaultyIo::Mode mode : {FaultyIo::Mode::Stop, FaultyIo::Mode::Fail}) {
        for (int at = 1; at <= steps; ++at) {
            lay(kOld);
            FaultyIo io;
            io.mode = mode;
            io.at = at;
            SaveTransaction::Result result = SaveTransaction::Result::Saved;
            bool killed = false;
            try {
                result = save(kSet, io);
            } catch (const Killed&) {
                killed = true;
            }
            SCOPED_TRACE((mode == FaultyIo::Mode::Stop ? "stopped at " : "failed at ") + io.what);
            // Step 8 writes the journal: once it is whole on disk the set
            // holds. A failing step before the directory sync after it (10)
            // gives the save up and removes it.
            const bool committed = mode == FaultyIo::Mode::Stop ? at > 8 : at > 10;
            if (!killed) {
                // The running game sees the result it is told.
                EXPECT_EQ(result == SaveTransaction::Result::NotSaved, !committed);
                if (result == SaveTransaction::Result::NotSaved) {
                    EXPECT_EQ(snapshot(), kOld);
                }
            }
            SaveTransaction::recover(dir);
            const Files after = snapshot();
            EXPECT_TRUE(after == kOld || after == newSet);
            EXPECT_EQ(after, committed ? newSet : kOld);

            // The same set saved again goes through whole.
            EXPECT_EQ(save(kSet, SaveIo::system()), SaveTransaction::Result::Saved);
            EXPECT_EQ(snapshot(), newSet);
        }
    }
}

// A set left committed is finished before a later save starts, in the same run.
TEST_F(SaveTransactionTest, ALaterSaveFinishesACommittedOneFirst) {
    lay(kOld);
    FaultyIo io;
    io.mode = FaultyIo::Mode::Fail;
    io.at = 11;  // the first rename
    EXPECT_EQ(save(kSet, io), SaveTransaction::Result::Committed);
    const Files later = {{"\\zendradata.xml", "<at><a id='1' gold='10'/></at>\n"}};
    EXPECT_EQ(save(later, SaveIo::system()), SaveTransaction::Result::Saved);
    EXPECT_EQ(snapshot(), applied(applied(kOld, kSet), later));
}

// The journal is outside input: only a whole journal of plain names commits.
TEST_F(SaveTransactionTest, RecoveryTrustsOnlyAWholeJournalOfPlainNames) {
    struct Case {
        const char* what;
        std::string journal;
        bool finished;
    };
    const std::string staged = std::string("\\zendradata.xml") + SaveTransaction::kStagedSuffix;
    const Case cases[] = {
        {"whole", "zendra save set 1\n\\zendradata.xml\nend\n", true},
        {"torn", "zendra save set 1\n\\zendradata.xml\n", false},
        {"zeros", std::string(40, '\0'), false},
        {"foreign head", "something else\n\\zendradata.xml\nend\n", false},
        {"a path outside", "zendra save set 1\n\\zendradata.xml\n../outside\nend\n", false},
        {"a path below", "zendra save set 1\nsub/\\zendradata.xml\nend\n", false},
    };
    const std::string outside = fs::path(dir).parent_path().parent_path().string() + "/outside";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lay({{"\\zendradata.xml", "old"}, {staged, "new"}, {SaveTransaction::kJournal, c.journal}});
        SaveTransaction::recover(dir);
        EXPECT_EQ(snapshot(), (Files{{"\\zendradata.xml", c.finished ? "new" : "old"}}));
        EXPECT_FALSE(fs::exists(outside));
    }
}

}  // namespace

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "frame/save/SaveTransaction.h"

namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

// The process dies at this step: nothing after it happens.
struct Killed {};

// The real file system, with the steps of a save (a write, a sync, a rename, a
// directory sync or an unlink) counted, and one of them made to fail once, to
// fail with every step after it, or to stop the process: a stopped write
// leaves half of its bytes.
class FaultyIo : public SaveIo {
public:
    enum class Mode { None, Fail, FailOn, Stop };
    Mode mode = Mode::None;
    int at = 0;        // the step, counted from 1
    int error = ENOSPC;
    int steps = 0;     // steps taken so far
    std::string what;  // the first step that faulted

    FaultyIo() = default;
    FaultyIo(Mode m, int step) : mode(m), at(step) {}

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
    bool unlink(const std::string& path) override { return !fault("unlink " + path) && SaveIo::unlink(path); }

private:
    bool fault(const std::string& step) {
        ++steps;
        const bool hit = mode == Mode::FailOn ? steps >= at : steps == at;
        if (mode == Mode::None || !hit) return false;
        if (what.empty()) what = step;
        if (mode == Mode::Stop) {
            what = step;
            throw Killed{};
        }
        errno = error;
        return true;
    }
};

const char* modeName(FaultyIo::Mode m) {
    switch (m) {
    case FaultyIo::Mode::Fail: return "failed once at ";
    case FaultyIo::Mode::FailOn: return "failing from ";
    case FaultyIo::Mode::Stop: return "stopped at ";
    default: return "";
    }
}

class SaveTransactionTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "zendra-txn-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        base = tmpl + "/";
        dir = base + "data/";
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(base, ec);
    }

    void lay(const Files& files) const {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir, ec)) fs::remove_all(e.path(), ec);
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

    std::string base;  // holds the directory and what lies outside it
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

// Every step of a three-file save made to stop the process, to fail once, or
// to fail with every step after it (a disk that went bad): after the next
// start's recovery the directory holds exactly the old set or exactly the new
// one, the one the running game was told, and a failed save can be made again.
TEST_F(SaveTransactionTest, AnyStepStoppedOrFailedLeavesTheOldOrTheNewSetAsTold) {
    FaultyIo counting;
    lay(kOld);
    save(kSet, counting);
    const int steps = counting.steps;
    const Files newSet = applied(kOld, kSet);

    for (FaultyIo::Mode mode : {FaultyIo::Mode::Stop, FaultyIo::Mode::Fail, FaultyIo::Mode::FailOn}) {
        for (int at = 1; at <= steps; ++at) {
            lay(kOld);
            FaultyIo io(mode, at);
            SaveTransaction::Result result = SaveTransaction::Result::Saved;
            bool killed = false;
            try {
                result = save(kSet, io);
            } catch (const Killed&) {
                killed = true;
            }
            SCOPED_TRACE(modeName(mode) + io.what);
            const bool journalLeft = fs::exists(dir + SaveTransaction::kJournal);
            Files expected = newSet;
            if (killed) {
                // Step 8 writes the journal: once it is whole on disk the set holds.
                expected = at > 8 ? newSet : kOld;
            } else {
                // Committed only once the journal and the directory after it
                // are synced (step 10).
                EXPECT_EQ(result == SaveTransaction::Result::NotSaved, at <= 10);
                if (result == SaveTransaction::Result::NotSaved) {
                    // A journal stays only on a disk that refuses even the
                    // undoing, and then its whole set stays with it.
                    if (journalLeft) {
                        EXPECT_EQ(mode, FaultyIo::Mode::FailOn);
                    }
                    expected = journalLeft ? newSet : kOld;
                    if (mode == FaultyIo::Mode::Fail) {
                        EXPECT_EQ(snapshot(), kOld) << "nothing staged is left";
                    }
                }
            }
            const SaveTransaction::Recovery next = SaveTransaction::recover(dir);
            EXPECT_FALSE(next.unfinished());
            EXPECT_EQ(snapshot(), expected);

            // The same set saved again goes through whole.
            EXPECT_EQ(save(kSet, SaveIo::system()), SaveTransaction::Result::Saved);
            EXPECT_EQ(snapshot(), newSet);
        }
    }
}

// A recovery of a committed set with any of its steps failing once or from
// there on: it answers Finished only with the new set in place, otherwise
// Unfinished with the set's names, and leaves what the next start finishes.
TEST_F(SaveTransactionTest, AnyStepOfARecoveryFailedIsReportedAndTheNextStartFinishesTheSet) {
    const Files newSet = applied(kOld, kSet);
    auto layCommitted = [&] {
        lay(kOld);
        FaultyIo stop(FaultyIo::Mode::Stop, 11);  // the first rename: the journal holds
        EXPECT_THROW(save(kSet, stop), Killed);
    };
    auto targets = [&] {
        Files out = snapshot();
        out.erase(SaveTransaction::kJournal);
        return out;
    };
    layCommitted();
    FaultyIo counting;
    EXPECT_EQ(SaveTransaction::recover(dir, counting).state, SaveTransaction::Recovery::State::Finished);
    const int steps = counting.steps;
    EXPECT_EQ(snapshot(), newSet);

    for (FaultyIo::Mode mode : {FaultyIo::Mode::Fail, FaultyIo::Mode::FailOn}) {
        for (int at = 1; at <= steps; ++at) {
            layCommitted();
            FaultyIo io(mode, at);
            const SaveTransaction::Recovery r = SaveTransaction::recover(dir, io);
            SCOPED_TRACE(modeName(mode) + io.what);
            if (r.state == SaveTransaction::Recovery::State::Finished) {
                EXPECT_EQ(targets(), newSet);
            } else {
                EXPECT_EQ(r.state, SaveTransaction::Recovery::State::Unfinished);
                EXPECT_EQ(r.names.size(), kSet.size());
                EXPECT_TRUE(fs::exists(dir + SaveTransaction::kJournal)) << "the journal is kept for the next start";
            }
            EXPECT_FALSE(SaveTransaction::recover(dir).unfinished());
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

// What the directory holds, links and pipes and subdirectories included, each
// entry with its kind and (for a file, or what a link names) its bytes.
Files listing(const std::string& root) {
    Files out;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(root, ec)) {
        const std::string name = e.path().string().substr(root.size());
        if (e.is_symlink()) {
            out[name] = "link to " + fs::read_symlink(e.path()).string();
        } else if (e.is_fifo()) {
            out[name] = "pipe";
        } else if (e.is_directory()) {
            out[name] = "directory";
        } else {
            std::ifstream in(e.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            out[name] = bytes.str();
        }
    }
    return out;
}

// Entries that are not what a save left: neither the start's recovery nor a
// later save hangs on them, follows them, replaces them or removes them; both
// say which entry stands in the way, and the set stays as it was for the
// player to rescue.
TEST_F(SaveTransactionTest, AnEntryThatIsNotASaveFileStopsTheSetAndIsNamed) {
    const std::string data = "\\zendradata.xml", item = "\\zendraitem_1.xml";
    const std::string journal = "zendra save set 1\n" + data + "\n" + item + "\nend\n";
    const std::string staged = SaveTransaction::kStagedSuffix;
    const std::string outside = base + "outside.txt";
    struct Case {
        const char* what;
        std::function<void()> lay;
        std::string blocker;
    };
    const Case cases[] = {
        {"a staged file that is a link out of the directory",
         [&] {
             std::ofstream(dir + SaveTransaction::kJournal) << journal;
             std::ofstream(dir + item + staged) << "<at><a itid='9'/></at>";
             ASSERT_EQ(::symlink(outside.c_str(), (dir + data + staged).c_str()), 0);
         },
         data + staged},
        {"a journal that is a pipe",
         [&] { ASSERT_EQ(::mkfifo((dir + SaveTransaction::kJournal).c_str(), 0644), 0); }, SaveTransaction::kJournal},
        {"a journal that is a directory",
         [&] {
             fs::create_directories(dir + SaveTransaction::kJournal);
             std::ofstream(dir + SaveTransaction::kJournal + "/note") << "x";
         },
         SaveTransaction::kJournal},
        {"a journal that is a link to a whole journal outside",
         [&] {
             std::ofstream(base + "journal") << journal;
             std::ofstream(dir + data + staged) << "new";
             ASSERT_EQ(::symlink((base + "journal").c_str(), (dir + SaveTransaction::kJournal).c_str()), 0);
         },
         SaveTransaction::kJournal},
        {"a target that is a directory with a file in it",
         [&] {
             std::ofstream(dir + SaveTransaction::kJournal) << journal;
             std::ofstream(dir + data + staged) << "new";
             std::ofstream(dir + item + staged) << "new";
             fs::remove(dir + item);
             fs::create_directories(dir + item);
             std::ofstream(dir + item + "/kept") << "kept";
         },
         item},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lay(kOld);
        std::ofstream(outside) << "not a save file";
        c.lay();
        const Files before = listing(dir);

        const SaveTransaction::Recovery r = SaveTransaction::recover(dir);
        EXPECT_EQ(r.state, SaveTransaction::Recovery::State::Unfinished);
        EXPECT_EQ(r.blocker, c.blocker);
        EXPECT_EQ(listing(dir), before) << "nothing replaced, nothing removed";

        SaveTransaction later(dir);
        later.stage(data, "later");
        EXPECT_EQ(later.commit(), SaveTransaction::Result::NotSaved);
        EXPECT_EQ(later.failedName(), c.blocker);
        EXPECT_EQ(listing(dir), before);
        EXPECT_EQ(listing(base).at("outside.txt"), "not a save file");
    }
}

// A staged name that an earlier run left as a pipe or a link is only a
// leftover: the start removes the entry itself, and a save goes through.
TEST_F(SaveTransactionTest, LeftoverLinksAndPipesAreRemovedNotFollowed) {
    const std::string outside = base + "outside.txt";
    lay(kOld);
    std::ofstream(outside) << "not a save file";
    ASSERT_EQ(::mkfifo((dir + "\\zendradata.xml" + SaveTransaction::kStagedSuffix).c_str(), 0644), 0);
    ASSERT_EQ(::symlink(outside.c_str(), (dir + "\\zendraitem_1.xml" + SaveTransaction::kStagedSuffix).c_str()), 0);
    std::ofstream(dir + "\\zendrarank9.xml.tmp") << "half";
    EXPECT_EQ(SaveTransaction::recover(dir).state, SaveTransaction::Recovery::State::Dropped);
    EXPECT_EQ(snapshot(), kOld);
    EXPECT_EQ(save(kSet, SaveIo::system()), SaveTransaction::Result::Saved);
    EXPECT_EQ(snapshot(), applied(kOld, kSet));
    EXPECT_EQ(listing(base).at("outside.txt"), "not a save file");
}

// A directory where every write, rename and unlink is refused as on a
// read-only mount (EROFS even for a name it does not hold): nothing is told
// saved, nothing changes, and the start's recovery of a clean directory is
// clean.
TEST_F(SaveTransactionTest, AReadOnlyDirectoryIsNeverToldSaved) {
    class ReadOnly : public SaveIo {
    public:
        bool write(const std::string&, const std::string&) override { return refuse(); }
        bool rename(const std::string&, const std::string&) override { return refuse(); }
        bool unlink(const std::string&) override { return refuse(); }

    private:
        static bool refuse() {
            errno = EROFS;
            return false;
        }
    } io;
    lay(kOld);
    EXPECT_EQ(SaveTransaction::recover(dir, io).state, SaveTransaction::Recovery::State::Clean);
    EXPECT_EQ(save(kSet, io), SaveTransaction::Result::NotSaved);
    EXPECT_EQ(snapshot(), kOld);
}

// ---- power cuts --------------------------------------------------------------

// A directory in memory that keeps apart what a power cut may lose: a file's
// bytes since its last sync, and every entry made, renamed or removed since
// the last directory sync. A cut keeps any subset of those pending entry
// changes (the disk may have written some of them), in their order, and gives
// every file its synced bytes.
class PowerCutDisk : public SaveIo {
public:
    struct Inode {
        std::string bytes, synced;
    };
    using Dir = std::map<std::string, std::shared_ptr<Inode>>;
    struct Change {
        std::string from, to;  // a new entry has no `from`, a removal no `to`
        std::shared_ptr<Inode> node;
    };

    explicit PowerCutDisk(std::string root) : root_(std::move(root)) {}

    int cutAfter = 0;   // the step after which the power goes (0: never)
    int skipSync = 0;   // the sync or directory sync (counted from 1) that does nothing
    int steps = 0, syncs = 0;

    void lay(const Files& files) {
        for (const auto& [name, bytes] : files) dir_[name] = std::make_shared<Inode>(Inode{bytes, bytes});
        durable_ = dir_;
    }
    // The directory after the cut, keeping the pending changes `keep` selects (bit i: change i).
    void cut(unsigned keep) {
        Dir d = durable_;
        for (size_t i = 0; i < pending_.size(); ++i) {
            if (!(keep >> i & 1u)) continue;
            const Change& c = pending_[i];
            if (!c.from.empty()) {
                if (!d.count(c.from) || d[c.from] != c.node) continue;  // what it moved never reached the disk
                d.erase(c.from);
            }
            if (!c.to.empty()) d[c.to] = c.node;
        }
        for (auto& [name, node] : d) node->bytes = node->synced;
        dir_ = durable_ = d;
        pending_.clear();
        cutAfter = skipSync = 0;
    }
    size_t pendingChanges() const { return pending_.size(); }
    Files files() const {
        Files out;
        for (const auto& [name, node] : dir_) out[name] = node->bytes;
        return out;
    }

    bool write(const std::string& path, const std::string& bytes) override {
        auto node = std::make_shared<Inode>(Inode{bytes, ""});
        const std::string n = name(path);
        if (dir_.count(n)) pending_.push_back({n, "", dir_[n]});
        dir_[n] = node;
        pending_.push_back({"", n, node});
        return step();
    }
    bool sync(const std::string& path) override {
        if (!skipped() && dir_.count(name(path))) dir_[name(path)]->synced = dir_[name(path)]->bytes;
        return step();
    }
    bool syncDir(const std::string&) override {
        if (!skipped()) {
            durable_ = dir_;
            pending_.clear();
        }
        return step();
    }
    bool rename(const std::string& from, const std::string& to) override {
        const std::string f = name(from), t = name(to);
        if (!dir_.count(f)) return false;
        dir_[t] = dir_[f];
        dir_.erase(f);
        pending_.push_back({f, t, dir_[t]});
        return step();
    }
    bool unlink(const std::string& path) override {
        const std::string n = name(path);
        if (!dir_.count(n)) {
            errno = ENOENT;
            return false;
        }
        pending_.push_back({n, "", dir_[n]});
        dir_.erase(n);
        return step();
    }
    Kind kind(const std::string& path) override { return dir_.count(name(path)) ? Kind::File : Kind::Missing; }
    std::optional<std::string> read(const std::string& path) override {
        if (!dir_.count(name(path))) return std::nullopt;
        return dir_[name(path)]->bytes;
    }
    std::vector<std::string> list(const std::string&) override {
        std::vector<std::string> out;
        for (const auto& [n, node] : dir_) out.push_back(n);
        return out;
    }

private:
    std::string name(const std::string& path) const { return path.substr(root_.size()); }
    bool skipped() { return ++syncs == skipSync; }
    bool step() {
        if (++steps == cutAfter) throw Killed{};
        return true;
    }

    std::string root_;
    Dir dir_, durable_;
    std::vector<Change> pending_;
};

// Every cut, after every step of a save and then after every step of the
// recovery that follows, with every subset of the directory changes not yet
// synced kept: the next start finds the whole old set or the whole new set.
// A transaction without any one of its syncs (the last directory sync aside,
// which only makes a finished set be finished again) gives a mixed or torn set
// at some cut.
TEST_F(SaveTransactionTest, APowerCutAtAnyStepLeavesTheOldOrTheNewSet) {
    const std::string root = "/power/";
    const Files newSet = applied(kOld, kSet);
    auto commit = [&](PowerCutDisk& disk) {
        SaveTransaction t(root, disk);
        for (const auto& [name, bytes] : kSet) t.stage(name, bytes);
        try {
            t.commit();
        } catch (const Killed&) {
            return true;
        }
        return false;
    };
    PowerCutDisk counting(root);
    counting.lay(kOld);
    commit(counting);
    const int steps = counting.steps, syncs = counting.syncs;

    // Whether any cut of the save (and, for the whole transaction, of the
    // recovery after it) gives a set that is neither.
    auto anyMixed = [&](int skip, bool cutRecovery) {
        for (int at = 1; at <= steps; ++at) {
            for (unsigned keep = 0;; ++keep) {
                PowerCutDisk disk(root);
                disk.lay(kOld);
                disk.cutAfter = at;
                disk.skipSync = skip;
                commit(disk);
                const size_t pending = disk.pendingChanges();
                if (keep >= (1u << pending)) break;
                disk.cut(keep);
                const Files atCut = disk.files();
                std::vector<std::pair<int, unsigned>> recoveryCuts = {{0, 0}};
                if (cutRecovery) {
                    PowerCutDisk probe(root);
                    probe.lay(atCut);
                    SaveTransaction::recover(root, probe);
                    for (int r = 1; r <= probe.steps; ++r)
                        for (unsigned k = 0; k < 4; ++k) recoveryCuts.push_back({r, k});
                }
                for (const auto& [r, k] : recoveryCuts) {
                    PowerCutDisk again(root);
                    again.lay(atCut);
                    if (r > 0) {
                        again.cutAfter = r;
                        try {
                            SaveTransaction::recover(root, again);
                        } catch (const Killed&) {
                        }
                        if (k >= (1u << again.pendingChanges())) continue;
                        again.cut(k);
                    }
                    SaveTransaction::recover(root, again);
                    const Files after = again.files();
                    if (after != kOld && after != newSet) {
                        if (skip == 0) ADD_FAILURE() << "a mixed set after a cut at step " << at;
                        return true;
                    }
                }
            }
        }
        return false;
    };
    EXPECT_FALSE(anyMixed(0, true));
    for (int skip = 1; skip < syncs; ++skip) EXPECT_TRUE(anyMixed(skip, false)) << "without sync " << skip;
}

}  // namespace

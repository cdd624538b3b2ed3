#include <cerrno>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "bases/city/citymain.h"
#include "frame/ScreenFixture.h"
#include "frame/save/SaveTransaction.h"

namespace {

// The real file system, with every write (or every sync) failing as a full
// disk or a read-only directory makes it fail, while `failing` holds.
class BrokenDisk : public SaveIo {
public:
    bool failing = false;
    bool atSync = false;
    bool everything = false;  // every write, sync, rename, directory sync and unlink
    int error = ENOSPC;

    bool write(const std::string& path, const std::string& bytes) override {
        if (failing && (!atSync || everything)) return fail();
        return SaveIo::write(path, bytes);
    }
    bool sync(const std::string& path) override {
        if (failing && (atSync || everything)) return fail();
        return SaveIo::sync(path);
    }
    bool rename(const std::string& from, const std::string& to) override {
        if (failing && everything) return fail();
        return SaveIo::rename(from, to);
    }
    bool syncDir(const std::string& dir) override {
        if (failing && everything) return fail();
        return SaveIo::syncDir(dir);
    }
    bool unlink(const std::string& path) override {
        if (failing && everything) return fail();
        return SaveIo::unlink(path);
    }

private:
    bool fail() const {
        errno = error;
        return false;
    }
};

class SaveFailureTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        auto files = std::make_unique<SaveFiles>();
        files->setIo(disk);
        control->setSaveFiles(std::move(files));
        control->saveAll();
    }
    std::map<std::string, std::string> snapshot() const {
        std::map<std::string, std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            out[e.path().filename().string()] = readFile(e.path().string());
        return out;
    }
    std::string message() const {
        return player().language == 1 ? "(!)The game was not saved: the data directory cannot be written."
                                      : "(!)Chưa lưu được trò chơi: không ghi được vào thư mục dữ liệu.";
    }

    BrokenDisk disk;
};

TEST_F(SaveFailureTest, AFailedSaveKeepsTheOldFilesSaysSoAndALaterSaveSucceeds) {
    struct Case {
        const char* what;
        int error;
        bool atSync;
        bool everything;
    };
    const Case cases[] = {
        {"full disk", ENOSPC, false, false},
        {"read-only directory", EROFS, false, false},
        {"full disk found by the sync", ENOSPC, true, false},
        // A read-only mount refuses even the unlink of a name it does not hold.
        {"read-only directory refusing every step", EROFS, false, true},
        {"every step failing", EIO, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        control->closeDialog();
        const auto before = snapshot();
        DataObject& character = *player().currentData;
        character.gold += 100;
        ItemObject* item = player().ownedItems.front();
        ASSERT_NE(item, nullptr);
        item->count += 1;

        disk.failing = true;
        disk.error = c.error;
        disk.atSync = c.atSync;
        disk.everything = c.everything;
        control->saveAll();
        EXPECT_EQ(snapshot(), before) << "no file changed, nothing staged is left";
        EXPECT_TRUE(dialogShows(message()));
        // The screen's own message does not hide it.
        control->openDialog(1, "text 67", "");
        EXPECT_TRUE(dialogShows(message()));

        // Memory still holds the state; once the disk takes writes again the
        // next save point writes it whole.
        disk.failing = false;
        control->closeDialog();
        control->saveAll();
        EXPECT_FALSE(dialogShows(message()));
        const pugi::xml_document data = parse(SaveFiles::kSlotFile);
        EXPECT_EQ(data.child("at").find_child_by_attribute("a", "id", "1").attribute("gold").as_int(), character.gold);
        const pugi::xml_document items = parse(SaveFiles::itemFile(1));
        EXPECT_EQ(items.child("at").find_child_by_attribute("a", "itid", std::to_string(item->itid).c_str())
                      .attribute("count")
                      .as_int(),
                  item->count);
    }
}

// The city's close ends the game: when its save fails, the game stays, with
// the message over the city, and a later close saves and leaves.
class CityCloseFailureTest : public SaveFailureTest {
protected:
    std::vector<int> probes() const override { return {}; }
};

TEST_F(CityCloseFailureTest, AFailedCloseKeepsTheGameInTheCity) {
    player().currentData->setName("Mộc An");  // named: no name popup over the city
    control->addModel(models::kCity);
    eng::Stage::get().advanceTime(0.6);  // the entry mask has faded, no walker has come near yet
    auto* city = dynamic_cast<citymain*>(control->childByTag(models::kCity));
    ASSERT_NE(city, nullptr);
    control->closeDialog();
    ASSERT_TRUE(city->enabled);
    player().currentData->gold += 7;
    disk.failing = true;
    city->menuCloseCallback(nullptr);
    EXPECT_EQ(control->childByTag(models::kCity), city);
    EXPECT_TRUE(player().gameLoaded);
    EXPECT_TRUE(dialogShows(message()));
    control->closeDialog();
    EXPECT_TRUE(city->enabled) << "the message gives the city back";

    disk.failing = false;
    city->menuCloseCallback(nullptr);
    EXPECT_FALSE(player().gameLoaded);
    EXPECT_EQ(control->currentModel, models::kCreateChar);
    const pugi::xml_document data = parse(SaveFiles::kSlotFile);
    EXPECT_EQ(data.child("at").find_child_by_attribute("a", "id", "1").attribute("gold").as_int(),
              player().currentData->gold);
}

}  // namespace

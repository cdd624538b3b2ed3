#include <filesystem>

#include "frame/ScreenWindowFixture.h"
#include "frame/save/SaveTransaction.h"
#include "frame/startup/createchar.h"

namespace {

using SaveSlotWindowTest = ScreenWindowTest<ScreenTest>;

// Slot 1 was played; its hero file is gone. The start is refused and says why.
TEST_F(SaveSlotWindowTest, AStartRefusedForAMissingFile) {
    player().gameLoaded = false;
    std::filesystem::remove(path(SaveFiles::heroFile(1)));
    auto* slots = open<createchar>(2);
    ASSERT_TRUE(slots);
    wait(1.0);
    slots->startButton()->activate();
    EXPECT_FALSE(player().gameLoaded);
    EXPECT_TRUE(dialogShows("This character's save files are missing or damaged"));
    shoot("save-slot-refused.png");
}

// The last save of slot 2 could not be finished at this start (a directory
// stands where its hero file goes): its start is refused and names the entry.
class UnfinishedSaveFixture : public ScreenTest {
protected:
    void SetUp() override {
        dir = tempDir("save");
        ASSERT_FALSE(dir.empty());
        const std::string hero = SaveFiles::heroFile(2);
        writeFile(dir + SaveTransaction::kJournal, "zendra save set 1\n" + hero + "\nend\n");
        writeFile(dir + hero + SaveTransaction::kStagedSuffix, "<at><a id=\"2\"/></at>");
        std::filesystem::create_directories(dir + hero);
        ScreenTest::SetUp();
    }
};
using UnfinishedSaveWindowTest = ScreenWindowTest<UnfinishedSaveFixture>;

TEST_F(UnfinishedSaveWindowTest, AStartRefusedForAnUnfinishedSave) {
    player().gameLoaded = false;
    // Every save waits on that set: the saves of slot 1's start said so (in
    // Vietnamese, the language of the fixture's start).
    EXPECT_TRUE(dialogShows("(!)Chưa lưu được trò chơi: không thay được " + SaveFiles::heroFile(2) +
                            " trong thư mục dữ liệu."));
    control->closeDialog();
    auto* slots = open<createchar>(2);
    ASSERT_TRUE(slots);
    wait(1.0);
    slots->slotButton(2)->activate();
    slots->startButton()->activate();
    EXPECT_FALSE(player().gameLoaded);
    const std::string hero = SaveFiles::heroFile(2);
    EXPECT_TRUE(dialogShows(player().language == 1
                                ? "(!)The last save of this character cannot be finished: " + hero +
                                      " in the data directory is in its way. Its files are kept as they are."
                                : "(!)Không hoàn tất được lần lưu trước của nhân vật này: " + hero +
                                      " trong thư mục dữ liệu cản trở. Các tệp được giữ nguyên."));
    EXPECT_TRUE(std::filesystem::is_directory(path(hero)));
    shoot("save-slot-unfinished.png");
}

}  // namespace

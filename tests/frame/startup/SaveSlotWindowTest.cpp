#include <filesystem>

#include "frame/ScreenWindowFixture.h"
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

}  // namespace

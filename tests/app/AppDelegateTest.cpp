/*
 * Launches the application delegate on a reset stage and follows it through background, foreground
 * and shutdown. Stage, audio and logger are reached through global accessors, so the test begins
 * by resetting the stage and ends by shutting it down.
 */
#include "app/AppDelegate.h"

#include "frame/FrameFixture.h"

namespace {

TEST(AppDelegateTest, LaunchRunsOneSceneWithTheController) {
    eng::Stage& stage = eng::Stage::get();
    stage.reset({1280, 720});
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_DOUBLE_EQ(stage.frameInterval(), 1.0 / 60.0);
    ASSERT_NE(stage.runningScene(), nullptr);
    ASSERT_EQ(stage.runningScene()->childCount(), 1);
    auto* control = dynamic_cast<GameControl*>(stage.runningScene()->children().front().get());
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->currentModel, models::kLoading);
    // The launch installs the game's screens: the loading screen is open.
    EXPECT_NE(dynamic_cast<GameLayer*>(control->childByTag(models::kLoading)), nullptr);
    EXPECT_NE(control->player, nullptr);

    // The cast relies on the stage holding its recording audio. The playing flag is set by hand so
    // that the pause has music to act on.
    auto& audio = static_cast<eng::RecordingAudio&>(eng::audio());
    audio.musicPlaying = true;
    app.applicationDidEnterBackground();
    EXPECT_FALSE(stage.looping());
    EXPECT_TRUE(audio.musicPaused);
    app.applicationWillEnterForeground();
    EXPECT_TRUE(stage.looping());
    EXPECT_FALSE(audio.musicPaused);
    stage.advanceFrames(3);
    EXPECT_EQ(stage.frameCount(), 3);
    stage.shutdown();
    EXPECT_TRUE(eng::logger().contains("remove player"));
    EXPECT_TRUE(audio.isShutdown);
}

}  // namespace

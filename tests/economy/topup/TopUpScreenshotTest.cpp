#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameParts.h"
#include "economy/topup/opennapthe.h"
#include "engine/Armature.h"
#include "engine/Stage.h"
#include "engine/sdl/SdlRenderer.h"
#include "frame/FrameFixture.h"
#include "frame/save/SaveFiles.h"
#include "platform/PlatformTestSupport.h"
#include "proj.linux/WindowRun.h"

namespace {

// The top-up screen in a window on SDL's dummy driver, driven by an input
// script that types into both boxes and photographs the screen. The picture
// goes to $ZENDRA_SCREENSHOT_DIR/topup.png when that is set (scripts/screenshots
// sets it to docs/screenshots), else to a temporary directory; in English, or
// in Vietnamese as topup-vi.png (platformtest::screenshotPath).
TEST(TopUpScreenshotTest, AScriptTypesIntoBothBoxesAndPhotographsTheScreen) {
    platformtest::useDummyDrivers();
    platformtest::TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    const std::string picture = platformtest::screenshotPath(dir.path(), "topup.png");

    eng::Stage::get().reset({800, 480});
    eng::Stage::get().setFiles(
        std::make_unique<eng::Files>(std::vector<std::string>{std::string(ZENDRA_ASSETS) + "/"}, dir.path() + "/"));
    ModelTable::setTestRow(models::kLoading, ScreenFactory{});

    eng::Ptr<GameControl> control;
    std::vector<std::string> saves;
    WindowRunHooks hooks;
    hooks.launch = [&] {
        eng::Ptr<eng::Scene> scene = eng::Scene::create();
        eng::Stage::get().run(scene);
        installGameParts();
        control = GameControl::create();
        if (!control) return false;
        scene->addChild(control.get());
        control->setSaveFiles(std::make_unique<RecordingSaves>(&saves));
        for (const char* sheet : {"component/main.plist", "component/component.plist", "component/form.plist",
                                  "player/naptheass.plist", "player/itemass.plist", "player/heroass.plist"})
            eng::frames().addSheet(sheet);
        eng::armatures().addFiles("spine/ui/ronglian1/ronglian10.png", "spine/ui/ronglian1/ronglian10.plist",
                                  "spine/ui/ronglian1/ronglian1.ExportJson");
        PlayerClass& p = *control->player;
        p.language = platformtest::screenshotLanguage();
        SaveFiles::readTexts(p);
        eng::Ptr<DataObject> c = DataObject::create();
        p.characters.push(c.get());
        p.currentData = c.get();
        control->addModel(models::kTopUp);
        return true;
    };
    hooks.currentModel = [&] { return control ? control->currentModel : -1; };
    hooks.finish = [&] {
        control.reset();
        eng::Stage::get().shutdown();
    };

    const std::string script = dir.file("topup.txt");
    std::ofstream(script) << "frames 5\n"
                             "expect-model 14\n"
                             "# The PIN box, then the serial box.\n"
                             "tap 280 290\n"
                             "type 1234 5678 9012 3\n"
                             "tap 280 240\n"
                             "type 10001234567\n"
                             "tap 500 240\n"
                             "frames 20\n"
                             "expect-text (!)"
                          << (platformtest::vietnameseScreenshots() ? "Loại thẻ" : "Card type") << ": Vinaphone\n"
                          << "screenshot " << picture << "\n";
    WindowRunOptions opts;
    opts.mute = true;
    opts.script = script;
    std::ostringstream err;
    int typedPin = -1;
    std::string serial;
    auto keep = hooks.finish;
    hooks.finish = [&] {
        if (auto* s = control ? dynamic_cast<opennapthe*>(control->childByTag(models::kTopUp)) : nullptr) {
            typedPin = static_cast<int>(s->pinBox()->text().size());
            serial = s->serialBox()->text();
        }
        keep();
    };
    ASSERT_EQ(runWindowed(opts, hooks, err), 0) << err.str();
    ModelTable::clearTestRows();

    EXPECT_EQ(typedPin, 16);
    EXPECT_EQ(serial, "10001234567");
    eng::Image shot = eng::loadPng(picture);
    EXPECT_EQ(shot.width, 800);
    EXPECT_EQ(shot.height, 480);
}

}  // namespace

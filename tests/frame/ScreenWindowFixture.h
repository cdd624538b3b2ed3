#pragma once
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlWindow.h"
#include "frame/LayoutCheck.h"
#include "frame/ScreenFixture.h"
#include "frame/save/SaveFiles.h"
#include "platform/PlatformTestSupport.h"

// A screen fixture drawn in an 800 x 480 window on SDL's dummy driver, with
// the shipped English texts (Vietnamese ones when scripts/screenshots asks,
// see platformtest::screenshotPath). The pictures go to
// $ZENDRA_SCREENSHOT_DIR when it is set, else to a scratch directory.
template <class Base>
class ScreenWindowTest : public Base {
protected:
    void SetUp() override {
        platformtest::useDummyDrivers();
        Base::SetUp();
        this->player().language = platformtest::screenshotLanguage();
        this->player().texts.clear();
        SaveFiles::readTexts(this->player());
        std::string error;
        window = eng::SdlWindow::open({800, 480, "screen", true}, error);
        ASSERT_TRUE(window) << error;
        renderer = std::make_unique<eng::SdlRenderer>(*window);
    }
    void TearDown() override {
        renderer.reset();
        window.reset();
        Base::TearDown();
    }

    // Lets the opening fade end, draws, saves and checks the picture is not
    // blank, and that a player can read it (frame/LayoutCheck.h).
    void shoot(const std::string& name) {
        Base::wait(1.0);
        renderer->drawFrame(*this->scene);
        const std::string file = platformtest::screenshotPath(scratch.path(), name);
        ASSERT_TRUE(renderer->saveScreenshot(file)) << file;
        eng::Image shot = renderer->readPixels();
        std::set<int> shades;
        for (int y = 0; y < 480; y += 16)
            for (int x = 0; x < 800; x += 16) {
                const eng::Rgb c = shot.at(x, y);
                shades.insert(c.r * 65536 + c.g * 256 + c.b);
            }
        EXPECT_GT(shades.size(), 8u) << name;
        EXPECT_EQ(renderer->placeholdersDrawn(), 0) << name << ": frames without a picture (see the log)";
        const layout::Report readable = layout::check(name, *this->scene, *renderer);
        EXPECT_TRUE(readable.problems.empty()) << layout::table({readable});
    }

    platformtest::TempDir scratch;
    std::unique_ptr<eng::SdlWindow> window;
    std::unique_ptr<eng::SdlRenderer> renderer;
};

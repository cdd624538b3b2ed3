#include <gtest/gtest.h>

#include <tuple>

#include "platform/SdlRendererFixture.h"

using namespace eng;
using namespace platformtest::renderer;

// A see-through picture copied at its size has its opaque block copied and
// only the pixels around it blended: the frame shows the same pixels as when
// the whole is blended, over a ground of many colours, at whole and
// fractional places, cut by the window's edge; mirrored ones are left whole.
// The block's holes (see-through pixels inside the opaque area) stay out of it.
TEST_F(SdlRendererTest, PicturesCopiedInPiecesShowTheSamePixels) {
    Image img = gradient(90, 64);
    auto put = [&](int x, int y, uint8_t a) { img.rgba[(static_cast<size_t>(y) * 90 + static_cast<size_t>(x)) * 4 + 3] = a; };
    for (int y = 8; y < 58; ++y)
        for (int x = 6; x < 82; ++x) put(x, y, 255);
    for (int y = 20; y < 23; ++y) put(30, y, 90);  // a see-through notch in the block
    put(60, 50, 0);
    ASSERT_TRUE(savePng(img, dir.file("piece.png")));
    Stage::get().frames().addSheetFromMemory(
        "piece.plist", R"(<sheet image="piece.png"><frame name="piece.png" x="0" y="0" w="90" h="64"/></sheet>)");
    ASSERT_TRUE(savePng(gradient(kW, kH), dir.file("ground.png")));
    Stage::get().frames().addSheetFromMemory(
        "ground.plist", R"(<sheet image="ground.png"><frame name="ground.png" x="0" y="0" w="200" h="120"/></sheet>)");
    auto ground = Sprite::fromFrame("ground.png");
    ground->setPosition(kW / 2, kH / 2);
    scene->addChild(ground, -1);
    struct Case {
        Vec2 at;
        bool flipX, flipY;
    } cases[] = {{{50, 40}, false, false},  {{101.5f, 60.25f}, false, false}, {{150, 40}, true, false},
                 {{80.5f, 75.5f}, false, true}, {{175, 60}, false, false}, {{15.5f, 10}, true, false}};
    for (const Case& c : cases) {
        auto s = Sprite::fromFrame("piece.png");
        s->setPosition(c.at);
        s->setFlipX(c.flipX);
        if (c.flipY) s->setScale(1, -1);  // mirrored upside down
        scene->addChild(s);
    }
    renderer->setSplitsCopies(false);
    renderer->redrawFrame(*scene);
    const Image whole = renderer->readPixels();
    EXPECT_EQ(renderer->splitCopies(), 0);
    renderer->setSplitsCopies(true);
    renderer->redrawFrame(*scene);
    // The three unmirrored ones that start inside the window (one cut by its
    // right edge); SDL blends a mirrored copy by another routine, so those stay whole.
    EXPECT_EQ(renderer->splitCopies(), 3);
    const Image pieces = renderer->readPixels();
    ASSERT_EQ(pieces.rgba.size(), whole.rgba.size());
    EXPECT_EQ(differingBytes(pieces, whole), 0);
}

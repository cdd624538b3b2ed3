#pragma once
#include <functional>
#include <string>

#include "engine/Menu.h"

class GameLayer;

// The pieces most full screens share: the title plate, the door backdrop, the
// close button's menu and the opening mask.
class ScreenChrome {
public:
    static constexpr int kTitleTag = 5, kTitleLabelTag = 1;
    static constexpr int kCloseMenuTag = 76;
    static constexpr int kMaskTag = 552;
    static constexpr float kMaskSeconds = 0.5f;

    // "mvtitle.png" at (x, 450), z-order 10, tag 5, with the caption at (102, 32) on it.
    static void addTitle(GameLayer& screen, const std::string& caption, float x);
    // "door.png" at (400, 240), z-order 0.
    static void addBackdrop(GameLayer& screen, int tag);
    // A menu at (0, 0), z-order 200, tag 76, holding the close item "close.png"
    // at (760, 440); more items may join it.
    static eng::Menu* addCloseMenu(GameLayer& screen, eng::NodeFn onClose);
    // "bgmask.png" over the screen, fading out in 0.5 s; then `done`.
    static void startMask(GameLayer& screen, std::function<void()> done);
    // The end of the opening: the mask goes and the Back key comes on.
    static void endMask(GameLayer& screen);
};

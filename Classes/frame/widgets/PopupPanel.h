#pragma once
#include <string>

#include "engine/Geometry.h"
#include "engine/Label.h"
#include "engine/Sprite.h"

// The panel that the message box, the notice, the confirm popup and the
// screens' popups share: a full-screen mask, the panel frame sliding in from
// below the screen and, for most, a title plate. Positions are in the 800 x
// 480 design space of the popup's parent.
namespace popup {

constexpr int kMaskTag = 0;
constexpr int kPanelTag = 1;
constexpr int kTitlePlateTag = 5;
constexpr int kTitleLabelTag = 1;
constexpr int kFirstLineTag = 0;
constexpr int kSecondLineTag = 1;
constexpr int kMenuTag = 2;
constexpr int kPanelZ = 5;
constexpr int kTitleLabelZ = 100;

constexpr eng::Vec2 kCentre{400, 240};
constexpr eng::Vec2 kBelow{400, -200};   // where the panel waits and leaves to
constexpr eng::Rgb kSecondLineColour{0, 186, 255};
constexpr float kMaskSeconds = 0.2f;
constexpr float kSlideSeconds = 0.15f;

struct Panel {
    eng::Sprite* mask = nullptr;
    eng::Sprite* panel = nullptr;
    eng::Sprite* titlePlate = nullptr;  // null without a title
    eng::Label* title = nullptr;
};

// Adds the mask ("bgmask.png", tag 0, z-order 0, transparent) and the panel
// (`panelFrame`, tag 1, z-order 5, below the screen) to `overlay`; with
// `withTitle` also the plate "mvtitle.png" (tag 5) and its label (tag 1).
Panel build(eng::Node* overlay, bool withTitle, const std::string& title = {},
            const std::string& panelFrame = "mvlistf.png");

// A label whose left edge is at `left` and whose top is at `top`, once scaled;
// added to `parent` at z-order 0 with `tag`. Returns it.
eng::Label* addLineFromLeft(eng::Node* parent, int tag, const std::string& text, float left, float top, float scale,
                            float wrapWidth, eng::Rgb colour = {});
// A label centred at x `centreX` whose top is at `top`, once scaled.
eng::Label* addLineCentred(eng::Node* parent, int tag, const std::string& text, float centreX, float top, float scale,
                           eng::Rgb colour = {});

// The mask fades in and the panel slides to `to` (the screen's centre for most).
void open(const Panel& p, eng::Vec2 to = kCentre);
// The mask fades out and the panel slides below the screen; when the panel
// arrives its actions are stopped (so a repeated close answers once) and
// `arrived` runs.
void close(const Panel& p, eng::NodeFn arrived);

}  // namespace popup

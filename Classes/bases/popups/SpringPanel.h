#pragma once
#include <string>

#include "engine/Geometry.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"

// The skeleton the city's small popups share (name, item picker, gold
// exchange, gift egg): a darkening mask and a panel that springs up from
// below the screen, a title plate and a close item. All positions are in the
// panel's own space except the mask and the panel themselves, which sit in the
// popup's (800 x 480 design) space.
namespace spring {

constexpr int kMaskTag = 552;
constexpr int kPanelTag = 5;
constexpr int kTitlePlateTag = 5;
constexpr int kTitleLabelTag = 1;
constexpr int kTitleLabelZ = 100;
constexpr int kMenuTag = 110;

constexpr eng::Vec2 kPanelStart{400, -240};
constexpr eng::Vec2 kCloseItemAt{380, 400};

struct Parts {
    eng::Sprite* mask = nullptr;   // child of the popup
    eng::Sprite* panel = nullptr;  // child of the popup, carries everything else
};

// Adds the transparent mask and the panel ("mvformprocess.png", scale 0,
// below the screen) to `popup`.
Parts build(eng::Node* popup);
// The title plate at (190, 410) of the panel with its label.
eng::Label* addTitle(eng::Sprite* panel, const std::string& title);
// A button of `normal` (and `disabled`, "" for none) with a label centred at
// `labelAt` on it; `labelTag` tags the label.
eng::Ptr<eng::MenuItem> textButton(const std::string& normal, const std::string& disabled,
                                   const std::string& caption, eng::Vec2 at, eng::Vec2 labelAt,
                                   eng::NodeFn onPress, int labelTag = eng::kNoTag, int labelZ = 0);
// A sprite of the frame with that tag at (x, y); not added anywhere.
eng::Ptr<eng::Sprite> sprite(int tag, const std::string& frame, float x, float y);
// The close item "closedialog.png".
eng::Ptr<eng::MenuItem> closeItem(eng::NodeFn onPress);

// The mask fades in while the panel grows past full size and settles at the
// screen's centre; its actions are stopped when it arrives.
void open(const Parts& p);
// The reverse; `done` runs with the panel once it has left (its actions
// stopped first, so one close answers once).
void close(const Parts& p, eng::NodeFn done);

}  // namespace spring

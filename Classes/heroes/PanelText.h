#pragma once
#include <string>

#include "engine/Geometry.h"
#include "engine/Label.h"
#include "engine/Node.h"

// Label placement shared by the hero panels and the item popups. Every label
// is in the bitmap font of the game's buttons and keeps anchor (0.5, 0.5), so
// "left at x" and "right at x" are worked out from its scaled width and
// redone whenever its text changes.
namespace paneltext {

constexpr eng::Rgb kWhite{255, 255, 255};
constexpr eng::Rgb kGreen{0, 255, 0};
constexpr eng::Rgb kRed{255, 160, 150};
constexpr eng::Rgb kOrange{255, 176, 64};
constexpr eng::Rgb kMagenta{255, 190, 255};
constexpr eng::Rgb kGold{255, 186, 0};
constexpr eng::Rgb kBlue{80, 160, 255};

// A label at (0, 0) added to `parent`; the caller places it.
eng::Label* add(eng::Node* parent, const std::string& text, float scale, eng::Rgb colour, int z, int tag);

// Its scaled left edge at `left`, its centre at height y.
void placeLeft(eng::Label* label, float left, float y);
// Its scaled right edge at `right`.
void placeRight(eng::Label* label, float right, float y);

// "caption: n", the game's "%s: %d".
std::string captioned(const std::string& caption, int n);
// "+n".
std::string plus(int n);

}  // namespace paneltext

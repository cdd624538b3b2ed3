#pragma once
#include <string>
#include <vector>

namespace eng {
class Node;
class SdlRenderer;
}  // namespace eng

// What a player sees of one drawn screen, read from the node tree and from
// the renderer's pictures of it. `check` walks the running scene in draw order
// and collects every shown label (visible, opaque enough, not clipped away)
// and every drawn picture, then finds:
//   - off screen: an unclipped label whose box leaves the 800 x 480 window
//     (a label that a list or clip node cuts is the list's business);
//   - too small: text under kMinTextHeight window pixels after all scales;
//   - overlap: two labels whose boxes overlap;
//   - covered: a label whose ink is mostly hidden by a picture drawn above it;
//   - contrast: a label whose ink stands less than kMinContrast : 1 (relative
//     luminance, as for web text) from what is drawn behind it;
//   - placeholder: a frame drawn as a placeholder box.
// A label wholly under a picture of a quarter of the window or more (a popup's
// panel or dimmed backdrop) is behind that popup, and a label still fading in
// or out is not yet on show: neither is checked. A label on a field (under a
// node larger than the window: a scrolled map) is on show only while it meets
// the window, may leave it at the edge, is not checked while it passes under
// the screen's own controls, and is covered only by the pictures of its own
// holder (an actor's marker over its name, not a passer-by).
// The window must be 800 x 480 (one window pixel per design point); the check
// redraws the scene several times and leaves the tree as it found it.
namespace layout {

inline constexpr float kMinTextHeight = 11;
inline constexpr float kMinContrast = 3;

struct Report {
    std::string screen;
    int labels = 0;    // shown labels
    int pictures = 0;  // drawn sprites and armatures
    std::vector<std::string> problems;
    std::vector<std::string> shown;  // the dump: one line per shown label and drawn picture, in draw order
};

Report check(const std::string& screen, eng::Node& scene, eng::SdlRenderer& renderer);

// One row a screen ("screen  labels  pictures  problems"), then every problem,
// then the dump of each screen that has any.
std::string table(const std::vector<Report>& reports);

}  // namespace layout

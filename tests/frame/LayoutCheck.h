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
//     luminance, as for web text) from what is drawn behind it, or less than
//     kMinSmallContrast : 1 when its text is under kSmallText pixels high;
//   - off its plate: a label whose line box (its glyphs and the room for
//     tone marks above and below them) is not wholly inside the picture it
//     stands on (the topmost picture drawn before it under its centre), or
//     that sits off the middle of a plate no taller than two of its lines;
//   - under the HUD: in a screen's opening view (`View::Opening`), a label on
//     the field whose box meets one of the screen's own controls or panels (not a
//     window-wide mask; not the label of a passer-by, one of `walking`);
//   - placeholder: a frame drawn as a placeholder box.
// A label wholly under a picture of a quarter of the window or more (a popup's
// panel or dimmed backdrop) is behind that popup, and a label still fading in
// or out is not yet on show: neither is checked. A label on a field (under a
// node larger than the window: a scrolled map) is on show only while it meets
// the window, may leave it at the edge, is not checked while it passes under
// the screen's own controls (apart from the opening view: what a screen
// shows first stands clear of them), and is covered only by the pictures of
// its own holder (an actor's marker over its name, not a passer-by).
// The window must be 800 x 480 (one window pixel per design point); the check
// redraws the scene several times and leaves the tree as it found it.
namespace layout {

inline constexpr float kMinTextHeight = 11;
inline constexpr float kMinContrast = 3;
inline constexpr float kSmallText = 14;  // window pixels; smaller text asks for kMinSmallContrast
inline constexpr float kMinSmallContrast = 4.5f;

// The opening view is what a screen shows when it has just been reached,
// before the player moves anything; a later view may have scrolled its field
// under the controls.
enum class View { Later, Opening };

struct Report {
    std::string screen;
    int labels = 0;    // shown labels
    int pictures = 0;  // drawn sprites and armatures
    std::vector<std::string> problems;
    std::vector<std::string> shown;  // the dump: one line per shown label and drawn picture, in draw order
};

// `walking`: holders on the field that walk about on their own (a city's
// walkers); their labels pass under the controls in any view.
Report check(const std::string& screen, eng::Node& scene, eng::SdlRenderer& renderer, View view = View::Later,
             const std::vector<const eng::Node*>& walking = {});

// One row a screen ("screen  labels  pictures  problems"), then every problem,
// then the dump of each screen that has any.
std::string table(const std::vector<Report>& reports);

}  // namespace layout

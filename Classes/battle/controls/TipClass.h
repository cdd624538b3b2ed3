#pragma once
#include <string>

#include "engine/Label.h"
#include "engine/Ref.h"

class ActionDelegate;
class PlayerClass;
namespace eng { class Node; }

// Up to four coloured message lines stacked down the left edge of a screen,
// oldest on top: kill rewards, a unit turned hostile or friendly, hints. A
// plain object owned by its screen. Lines have no timer; the fifth line
// pushes the oldest out. The lines are children of the screen passed to
// addTip (always the same screen) and the list keeps a reference to each,
// so a line the screen dropped is still safe to move or remove here.
class TipClass {
public:
    static constexpr int kMaxLines = 4;
    static constexpr float kLineStep = 25;
    static constexpr float kLeftEdge = 15;
    static constexpr float kScale = 0.7f;
    static constexpr int kZ = 60;

    TipClass() = default;
    ~TipClass() = default;
    TipClass(const TipClass&) = delete;
    TipClass& operator=(const TipClass&) = delete;

    void setDelegate(ActionDelegate* d) { delegate = d; }
    void setPlayer(PlayerClass* p) { player = p; }
    // Adds `text` (shown as it is, never read as a format) below the lines
    // shown, the first at y0. Colours: 1 red, 2 green, 3 orange, 4 magenta,
    // 5 blue; any other keeps the font's own colour.
    void addTip(eng::Node* screen, const std::string& text, int colour, int y0);

    std::string buffer;
    eng::RefList<eng::Label> lines;      // oldest first
    ActionDelegate* delegate = nullptr;  // not used
    PlayerClass* player = nullptr;       // not used
};

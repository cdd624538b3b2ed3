#pragma once
#include <string>

class ActionDelegate;
class MonterObject;
class PlayerClass;
class RuneClass;
namespace eng {
class Label;
class Node;
class Sprite;
}

// The target panel at the top of a battle screen: portrait, level and
// hit-point bar of the unit the character fights. A plain object owned by its
// screen; its sprites belong to the screen passed to openMonter.
//
// `current` only observes the unit: the screen calls removeMonter before it
// lets a unit go, and updateHp / removeMonter for any other unit (or null)
// do nothing.
class ControlHpMonter {
public:
    static constexpr int kLevelTextId = 5;
    static constexpr int kZ = 50;
    static constexpr int kLabelZ = 60;
    static constexpr float kLabelLeft = 317;

    ControlHpMonter() = default;
    ~ControlHpMonter() = default;
    ControlHpMonter(const ControlHpMonter&) = delete;
    ControlHpMonter& operator=(const ControlHpMonter&) = delete;

    void setDelegate(ActionDelegate* d) { delegate = d; }
    // `offset` is added to a unit's typeId for the portrait when setMonter
    // asks for it (the battle screens pass the count of ordinary heroes, 9).
    void setPlayer(PlayerClass* p, int offset) {
        player = p;
        iconOffset = offset;
    }
    // Builds the empty panel: bar and portrait hidden, label empty.
    void openMonter(eng::Node* screen);
    // Shows `unit` (null: nothing changes); the portrait is offset when
    // `offsetIcon` (the unit is hostile). Replaces a unit already shown.
    void setMonter(MonterObject* unit, bool offsetIcon);
    void updateHp(MonterObject* unit);
    void removeMonter(MonterObject* unit);
    void setEnable(eng::Node*, bool) {}

    std::string buffer;
    int iconOffset = 0;
    ActionDelegate* delegate = nullptr;  // gives the level word; not owned
    PlayerClass* player = nullptr;       // not owned
    MonterObject* current = nullptr;     // the unit shown, or null
    eng::Sprite* icon = nullptr;         // in the screen's tree
    eng::Label* label = nullptr;         // "level word: level"
    RuneClass* hpBar = nullptr;
};

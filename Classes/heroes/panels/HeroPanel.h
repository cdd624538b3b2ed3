#pragma once
#include <string>

#include "engine/Sprite.h"

class ActionDelegate;
class HeroObject;
class PlayerClass;

// Base of the right-hand panels of the hero roster and the forge (the bag,
// stats, skills and upgrade panels). The owner makes one, sizes it 420 x 352
// with anchor (0.5, 0.5) at (580, 240), calls setDelegate, setPlayer and then
// setHero, which builds it, and adds it under tag 44. The panel has no picture
// of its own; its owner draws one behind it.
//
// The delegate and the player must outlive the panel. The panel keeps the hero
// it shows as a raw pointer: the owner calls updateHero (or removes the panel)
// before that hero leaves the owned heroes.
class HeroPanel : public eng::Sprite {
public:
    static constexpr int kPanelTag = 44;
    static constexpr int kPanelZ = 5;

    void setDelegate(ActionDelegate* d) { delegate = d; }
    void setPlayer(PlayerClass* p) { player = p; }
    // Builds the panel. The bag ignores the hero (the forge passes none).
    virtual void setHero(HeroObject* hero) = 0;
    // The hero's values changed, or another hero was selected. Nothing by default.
    virtual void updateHero(HeroObject* /*hero*/) {}
    // Switches every control of the panel; the node is not used.
    virtual void setEnable(eng::Node* sender, bool on) = 0;

    // Frame, position (x, y) and anchor (0, 0). No owner calls it.
    virtual void setPro(const std::string& frame, int x, int y);
    // A sprite of the named frame with that tag and position; not added.
    static eng::Ptr<eng::Sprite> getSprite(int tag, const std::string& frame, float x, float y);

    std::string className() const override { return "HeroPanel"; }

    HeroObject* hero = nullptr;          // the hero shown; not owned
    PlayerClass* player = nullptr;       // not owned
    ActionDelegate* delegate = nullptr;  // not owned

protected:
    std::string text(int id) const;  // the delegate's text, "" without one
};

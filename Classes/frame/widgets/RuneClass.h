#pragma once
#include <string>

#include "engine/ClipNode.h"
#include "engine/Sprite.h"

// The share of a full bar that a value shows: value clamped to 0..max, over
// max. A bar without a maximum (max 0 or below) shows nothing new: -1.
float runeFraction(int value, int max);

// A progress bar: a background image carrying a fill image that a stencil
// clips; the stencil's scale along the bar's axis is value / max.
class RuneClass : public eng::Sprite {
public:
    static constexpr float kMoveSeconds = 0.5f;

    static eng::Ptr<RuneClass> create();
    bool init() override;
    ~RuneClass() override;

    // type 0 fills upwards from the bottom, 1 rightwards from the left edge,
    // 2 leftwards from the right edge.
    virtual void setPro(int id, const std::string& backgroundFrame, const std::string& fillFrame,
                        const std::string& stencilFrame, int width, int height, int x, int y, int type);
    void setMax(int max);
    // Moves the bar to value / max in 0.5 s; only stores the value while max is 0.
    void setValue(int value);
    // Shows an empty bar at once; the value stays.
    void setEmpty();

    std::string className() const override { return "RuneClass"; }

    int id = 0;
    int type = 0;
    int value = 0;
    int max = 0;
    eng::Ptr<eng::Sprite> fill;
    eng::Ptr<eng::Sprite> stencil;
    eng::Ptr<eng::ClipNode> clip;  // holds `fill`, clipped by `stencil`
};

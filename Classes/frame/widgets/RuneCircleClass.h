#pragma once
#include <string>

#include "engine/Sprite.h"

// Step arithmetic of the stepped gauge.
namespace gauge {
// Number of steps of a gauge type: 5 for the hero-count ring (type 1), 16 otherwise.
int steps(int type);
// Frame name of a step: "mvteambar%d.png" (type 1), "mvmpbar%d.png" (type 2)
// or "mvhpbar%d.png" (any other type).
std::string stepFrame(int type, int step);
// ceil(value * N / max) with value clamped to 0..max, in 0..N; -1 while max is 0.
int step(int type, int value, int max);
}  // namespace gauge

// A gauge that shows one of a series of pre-drawn step frames.
class RuneCircleClass : public eng::Sprite {
public:
    static eng::Ptr<RuneCircleClass> create();
    bool init() override;

    // Builds the gauge on the background frame, showing the full step.
    virtual void setPro(int type, const std::string& backgroundFrame, int width, int height, int x, int y);
    void setMax(int max);
    // Shows the step of the value at once; only stores it while max is 0.
    void setValue(int value);

    std::string className() const override { return "RuneCircleClass"; }

    std::string frameName;  // the step frame on show
    int type = 0;
    int value = 0;
    int max = 0;
    eng::Ptr<eng::Sprite> stepSprite;
};

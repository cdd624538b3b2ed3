#pragma once
#include <string>

#include "engine/FrameAtlas.h"
#include "engine/Node.h"

namespace eng {

// A node that shows one named frame of the frame atlas. Its content size is
// the frame's size unless set otherwise; the picture stretches to it.
class Sprite : public Node {
public:
    static Ptr<Sprite> create();                          // no image
    static Ptr<Sprite> fromFrame(const std::string& frameName);  // unknown: empty sprite, one log line
    bool init() override;
    bool initWithFrame(const std::string& frameName);
    // Shows another frame; content size becomes the frame's. False (and one
    // log line) when the frame is unknown: the sprite then shows nothing.
    bool setFrame(const std::string& frameName);
    const std::string& frameName() const { return frameName_; }
    const Frame& frame() const { return frame_; }
    bool hasFrame() const { return hasFrame_; }
    bool flipX() const { return flipX_; }
    void setFlipX(bool f) { flipX_ = f; }

    std::string className() const override { return "Sprite"; }
    std::string detail() const override { return frameName_; }

private:
    std::string frameName_;
    Frame frame_;
    bool hasFrame_ = false;
    bool flipX_ = false;
};

}  // namespace eng

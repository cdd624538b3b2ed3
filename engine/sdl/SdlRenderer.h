#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Stage.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

class Node;
class Sprite;
class Label;
class Armature;
class ClipNode;
struct Frame;
class SdlWindow;

// What a node drawer may draw. Rectangles are in the node's own space;
// `toWindow` is the node's world transform (window points, y up).
class Canvas {
public:
    virtual ~Canvas() = default;
    // Part `src` (pixels, y down from the page's top) of a PNG page, stretched to `dst`.
    virtual void drawImage(const std::string& page, Rect src, Rect dst, const Affine& toWindow, uint8_t opacity,
                           Rgb tint = {}, bool flipX = false, bool flipY = false) = 0;
    virtual void fillRect(Rect dst, const Affine& toWindow, Rgb colour, uint8_t opacity) = 0;
};

// An RGBA picture, rows from the top.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    bool empty() const { return width <= 0 || height <= 0; }
    // Pixel at (x, y) counted from the top-left corner.
    Rgb at(int x, int y) const;
    uint8_t alphaAt(int x, int y) const;
};
Image loadPng(const std::string& path);  // empty when unreadable
bool savePng(const Image& image, const std::string& path);

// Draws the running scene's node tree into the window every frame: sprites
// from their sheets' PNG pages, placeholders for frames without a page,
// labels, armatures, clipping, opacity (a node's own), rotation, scale and
// mirroring, in draw order (z, then order of adding; negative z under the parent).
class SdlRenderer : public Renderer, public Canvas {
public:
    explicit SdlRenderer(SdlWindow& window);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Draws and shows the frame, unless nothing it shows changed since the
    // last one shown (then the window keeps that one).
    void drawFrame(Scene& scene) override;
    void redrawFrame(Scene& scene);  // draws and shows it whatever changed
    long framesDrawn() const { return framesDrawn_; }
    // What a frame of the scene shows: nodes, places, pictures, texts, opacity.
    uint64_t signature(Scene& scene) const;

    // The current frame as a PNG file; false (and a log line) on failure.
    bool saveScreenshot(const std::string& path);
    Image readPixels();

    // A drawer is asked first for every visible node; returning true means it
    // drew the node's own content (its children are still drawn here). Tile
    // map layers plug in this way.
    using NodeDrawer = std::function<bool(Node&, Canvas&)>;
    void addDrawer(NodeDrawer drawer) { drawers_.push_back(std::move(drawer)); }

    void setClearColour(Rgb c) { clear_ = c; }

    // Colour of the placeholder of a frame without a page.
    static Rgb placeholderColour(const std::string& name);
    // Placeholder boxes drawn since the renderer was made (every frame counts
    // again); each frame name is also logged once.
    long placeholdersDrawn() const { return placeholders_; }

    // ---- Canvas -----------------------------------------------------------------
    void drawImage(const std::string& page, Rect src, Rect dst, const Affine& toWindow, uint8_t opacity,
                   Rgb tint = {}, bool flipX = false, bool flipY = false) override;
    void fillRect(Rect dst, const Affine& toWindow, Rgb colour, uint8_t opacity) override;

private:
    struct PixelRect {
        int x = 0, y = 0, w = 0, h = 0;
    };
    void drawScene(Scene* scene);
    void drawNode(Node& node, const PixelRect* clip);
    void drawContent(Node& node);
    void drawSprite(Sprite& s);
    void drawLabel(Label& l);
    void drawArmature(Armature& a);
    // Armatures are drawn see-through: their boxes often cover the screen's texts.
    void drawPlaceholder(const std::string& text, const std::string& colourKey, Node& node, float alpha = 1);
    void drawText(const std::string& fontName, const std::string& utf8, float wrap, int align, Rect box,
                  const Affine& toWindow, Rgb colour, uint8_t opacity, float scale);
    void drawQuad(SDL_Texture* tex, Rect dst, const Affine& toWindow, float u0, float v0, float u1, float v1,
                  Rgb colour, uint8_t opacity, bool opaque = false);
    void applyClip(const PixelRect* clip);
    void drawPictureClip(ClipNode& c, const PixelRect* clip);
    void drawStencilMask(Node& stencil, const Affine& toWindow, float threshold, Rgb ink);
    SDL_Texture* maskTexture(const Frame& f, float threshold);
    SDL_Texture* scratch();
    PixelRect toPixels(const Rect& windowRect) const;
    SDL_Texture* page(const std::string& path);
    SDL_Texture* glyphTexture(const std::string& fontName, char32_t c, int& w, int& h);

    SDL_Renderer* r_;
    float sx_ = 1, sy_ = 1, windowH_ = 480;
    int outW_ = 0, outH_ = 0;
    int offX_ = 0, offY_ = 0;  // pixel origin of the texture drawn into, in the frame
    SDL_Texture* frame_ = nullptr;
    int frameW_ = 0, frameH_ = 0;
    std::vector<SDL_Texture*> scratch_;  // frame-sized targets, handed out in turn within a frame
    size_t scratchUsed_ = 0;
    std::map<std::tuple<std::string, int, int, int, int, float>, SDL_Texture*> masks_;
    Rgb clear_{0, 0, 0};
    std::vector<NodeDrawer> drawers_;
    struct Page {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        std::vector<uint8_t> alpha;  // one byte a pixel, rows from the top; empty for glyphs
        std::map<std::tuple<int, int, int, int>, bool> opaque;  // by (x0, y0, x1, y1)
    };
    bool opaqueArea(Page& p, Rect src);
    std::map<std::string, Page> pages_;  // by page path; null texture: unreadable
    std::map<std::pair<std::string, char32_t>, Page> glyphs_;
    long placeholders_ = 0;
    static constexpr int kRedrawEvery = 30;
    uint64_t shownSignature_ = 0;
    int framesSkipped_ = 0;
    long framesDrawn_ = 0;
    std::set<std::string> placeholderNames_;
};

}  // namespace eng

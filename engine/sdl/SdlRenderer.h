#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Stage.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_FRect;
union SDL_Event;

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
    // The part of the window that can be drawn on now (the clip, else the
    // whole window), in window points; what lies outside need not be drawn.
    virtual Rect visibleRect() const = 0;
    // Draws what `paint` draws. A renderer may instead copy a picture of it
    // kept from an earlier frame asked with the same `key` and the same view,
    // where that copy gives the same pixels; so what `paint` draws must
    // depend on nothing but `key` and the view.
    virtual void drawKept(uint64_t key, const std::function<void()>& paint) {
        (void)key;
        paint();
    }
    // Draws what `paint(toWindow, visibleRect())` draws: content lying inside
    // `box` (its own space) that `paint(t, view)` draws through placement `t`,
    // leaving out what lies outside `view` (window points). A renderer may
    // instead paint it once, whole, and copy the part that shows from then
    // on, while it moves by whole pixels; so what `paint` draws must depend
    // on nothing but `key`, the placement and the view.
    virtual void drawMoving(uint64_t key, Rect box, const Affine& toWindow,
                            const std::function<void(const Affine&, Rect)>& paint);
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
//
// What it leaves out: sprites and armatures whose box lies outside the clip
// or the window, the tiles of a map outside them, clear pictures and the clear
// margins of a picture copied at its size. In the software renderer a
// picture drawn unrotated at the same scale in two frames at most half a
// second apart, whole or crossing the frame's edge, is scaled once into a
// cached texture (least recently used out past the budget, and what no frame
// used for two seconds of drawn frames) and copied from there: the pixels
// SDL gives it scaled as it is drawn (a mirrored one a level off at some
// edge pixels).
// Content drawn through `drawKept` that was asked for with the same key and
// view in three frames running is painted once into a picture of its own, and
// content drawn through `drawMoving` (the tile layers of a map) once into a
// picture of its whole box, and copied from then on, where that copy gives what
// painting it over the frame would (every pixel hides what lies under it, or
// every pixel does so or is left unpainted); otherwise it is painted every frame.
// Where the frame is kept between frames (a target texture), a frame first
// lists what it would draw, and only the areas where that list differs from
// the last frame's are cleared and drawn again, with the same pixels.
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
    // The frame as last shown, read back without drawing.
    Image shownPixels();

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

    // What was drawn since the renderer was made: pictures, fills and glyphs
    // handed to SDL, sprites and armatures left out as off view, clips
    // composed with a mask.
    long quadsDrawn() const { return quads_; }
    long nodesCulled() const { return culled_; }
    long pictureClipsDrawn() const { return pictureClips_; }
    // The scaled-once pictures held now, and their bytes (4 a pixel).
    size_t scaledPictures() const { return scaled_.size(); }
    size_t scaledBytes() const { return scaledBytes_; }
    static constexpr size_t kScaledBudget = 32u << 20;
    // Kept pictures copied instead of painted since the renderer was made.
    long keptCopies() const { return keptCopies_; }
    // In the software renderer the frame is drawn in the window's own pixel
    // format where that holds the same colours, so showing it is a plain copy.
    bool frameIsInWindowFormat() const;
    // The pixels drawn again since the renderer was made, whole frames included.
    long long pixelsRedrawn() const { return pixelsRedrawn_; }

    // The shortcuts, each of which can be turned off. `stateless()` turns
    // every one off: each frame is drawn whole from the scene alone, every
    // picture handed to SDL as it is, nothing carried from one frame to the
    // next (what tests hold the other renderers against). The frame's pixel
    // format stays the window's: that is what the window shows, and a frame
    // with alpha comes out a level off under picture clips.
    struct Options {
        bool skipsUnchangedFrames = true;  // a frame like the last one shown is not drawn again
        bool drawsChangesOnly = true;      // only the areas that changed are drawn again
        bool shiftsScrolledFrame = true;   // ... after moving the kept frame as a scrolled map moved
        bool scalesOnce = true;            // software renderer: scaled pictures kept, within the budget
        size_t scaledBudget = kScaledBudget;
        bool keepsPictures = true;     // `drawKept` and `drawMoving` copy what they painted before
        bool trimsMargins = true;      // a picture's clear margins left out
        bool copiesOpaque = true;      // opaque pictures and fills copied, not blended
        bool culls = true;             // pictures off view or clear left out
        bool keepsClipMasks = true;    // a picture clip's mask read back once for each place
        bool composesClipsHere = true; // software renderer: picture clips composed from read-back pixels
        bool frameInWindowFormat = true;
        static Options stateless();
    };
    // Where a GPU draws, pictures are not kept (whether a copy gives the
    // painted pixels is read back when it is made).
    void setOptions(const Options& options);
    const Options& options() const { return opts_; }
    // What the renderer asked of SDL since it was made: render target
    // switches, and pixels read back from a target (the frame or a picture
    // being made; the frame read back for a screenshot counts too).
    struct Counts {
        long targetSwitches = 0;
        long readBacks = 0;
    };
    const Counts& counts() const { return counts_; }

    // ---- Canvas -----------------------------------------------------------------
    void drawImage(const std::string& page, Rect src, Rect dst, const Affine& toWindow, uint8_t opacity,
                   Rgb tint = {}, bool flipX = false, bool flipY = false) override;
    void fillRect(Rect dst, const Affine& toWindow, Rgb colour, uint8_t opacity) override;
    Rect visibleRect() const override;
    void drawKept(uint64_t key, const std::function<void()>& paint) override;
    void drawMoving(uint64_t key, Rect box, const Affine& toWindow,
                    const std::function<void(const Affine&, Rect)>& paint) override;

private:
    struct PixelRect {
        int x = 0, y = 0, w = 0, h = 0;
    };
    void drawScene(Scene* scene);
    // ---- what a frame draws, and what changed (SdlRendererChanges.cpp) ----
    // One thing drawn: the pixels it may touch in the frame, what it is, and
    // whether a clip gives the same pixels as drawing it whole and cutting
    // (SDL's scaled, mirrored and rotated copies are left whole).
    // It is `content` placed at pixel (px, py); a thing that `shifts` gives
    // the same pixels moved when it is placed whole pixels away.
    struct Drawn {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        uint64_t content = 0;
        int px = 0, py = 0;
        bool clippable = true, shifts = false;
    };
    void note(const SDL_FRect& d, bool clippable, bool shifts = true);
    void noteArea(PixelRect box, uint64_t content, int px, int py, bool clippable, bool shifts);
    uint64_t frameKey() const;
    // The areas of the frame to draw again: where this frame's list differs
    // from the last one's (that moved by `shift` pixels), widened until every
    // area holds whole each thing that cannot be clipped.
    struct Redraw {
        std::vector<PixelRect> areas;
        int shiftX = 0, shiftY = 0;
        long long pixels = 0;
    };
    Redraw redrawFor(int shiftX, int shiftY) const;
    // The cheapest: the last frame as it is, or moved by the shift most of
    // what it drew takes (a scrolling map); the whole frame when there is no last one.
    Redraw changedAreas(uint64_t key);
    bool shiftFrame(int dx, int dy);
    static constexpr int kCell = 16;  // changed areas are whole cells of this many pixels square
    bool meetsDamage(const PixelRect& box) const;
    // Draws what `draw` draws at `d` into each area drawn again that it meets,
    // clipped to it; a thing that cannot be clipped lies whole in the areas
    // it meets and is drawn once.
    void intoAreas(const SDL_FRect& d, bool clippable, const std::function<void()>& draw);
    PixelRect pictureClipArea(ClipNode& c, const PixelRect* clip) const;
    void notePictureClip(ClipNode& c, const PixelRect* clip);
    bool scaledOnceReady(SDL_Texture* tex, const SDL_Rect& src, int w, int h, int flip, float scaleX, float scaleY);
    void drawNode(Node& node, const PixelRect* clip);
    void drawContent(Node& node);
    void drawOwn(Node& node);
    bool offView(Node& node) const;
    void drawSprite(Sprite& s);
    void drawLabel(Label& l);
    void drawArmature(Armature& a);
    // Armatures are drawn see-through: their boxes often cover the screen's texts.
    void drawPlaceholder(const std::string& text, const std::string& colourKey, Node& node, float alpha = 1);
    void drawText(const std::string& fontName, const std::string& utf8, float wrap, int align, Rect box,
                  const Affine& toWindow, Rgb colour, uint8_t opacity, float scale);
    void drawQuad(SDL_Texture* tex, Rect dst, const Affine& toWindow, float u0, float v0, float u1, float v1,
                  Rgb colour, uint8_t opacity, bool opaque = false, const PixelRect* margins = nullptr);
    void applyClip(const PixelRect* clip);
    // A texture holding `src` of `tex` scaled to w x h (mirrored as asked), or null.
    SDL_Texture* scaledOnce(SDL_Texture* tex, const SDL_Rect& src, int w, int h, int flip);
    // Past the budget, the least recently used scaled pictures go; done
    // between frames, so what a frame lists stays there while it is drawn.
    void trimScaled();
    // Between frames: what no frame of the last kIdleFrames used goes (scaled
    // and kept pictures, and the targets and buffers they were made with), so
    // the caches hold what the screen shows now.
    void dropIdle();
    static constexpr long kIdleFrames = 120;
    long lastPainted_ = 0, lastShifted_ = 0, lastComposed_ = 0;  // frames the work targets were last used in
    // True where SDL gives a scaled copy at `d` the pixels of the whole picture scaled, cut.
    bool scalesWhole(const SDL_FRect& d) const;
    void drawPictureClip(ClipNode& c, const PixelRect* clip);
    void drawStencilMask(Node& stencil, const Affine& toWindow, float threshold, Rgb ink);
    SDL_Texture* maskTexture(const Frame& f, float threshold);
    uint64_t maskPlace(Node& stencil, const Affine& stencilToWindow, ClipNode& c, const SDL_Rect& src);
    // Masks read back by picture clips, by where they landed in their box.
    std::unordered_map<uint64_t, std::vector<uint32_t>> clipMasks_;
    static constexpr size_t kClipMasksMax = 64;
    // A target of at least w x h pixels, handed out in turn within a frame.
    SDL_Texture* scratch(int w, int h);
    uint32_t frameFormat() const;
    void settleClear();
    PixelRect toPixels(const Rect& windowRect) const;
    SDL_Texture* page(const std::string& path);
    SDL_Texture* glyphTexture(const std::string& fontName, char32_t c, int& w, int& h);

    SDL_Renderer* r_;
    float sx_ = 1, sy_ = 1, windowH_ = 480;
    int outW_ = 0, outH_ = 0;
    int offX_ = 0, offY_ = 0;  // pixel origin of the texture drawn into, in the frame
    SDL_Texture* frame_ = nullptr;
    int frameW_ = 0, frameH_ = 0;
    struct Scratch {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
    };
    std::vector<Scratch> scratch_;  // grown to the largest picture clip's box
    size_t scratchUsed_ = 0;
    std::map<std::tuple<std::string, int, int, int, int, float>, SDL_Texture*> masks_;
    Rgb clear_{0, 0, 0};
    std::vector<NodeDrawer> drawers_;
    bool clipped_ = false;  // the clip of the node drawn now, in the target's pixels
    PixelRect clipNow_;
    // The clip handed to SDL: that clip, cut to the area drawn again.
    bool appliedOn_ = false;
    PixelRect applied_;
    bool recording_ = false;  // listing what the frame draws, drawing nothing
    bool damageOn_ = false;   // drawing only inside `areas_` (frame pixels), which `damage_` bounds
    PixelRect damage_;
    std::vector<PixelRect> areas_;
    std::vector<Drawn> drawn_, lastDrawn_;
    SDL_Texture* shifted_ = nullptr;  // the frame moved by a shift is copied here, then swapped in
    bool lastValid_ = false;
    uint64_t lastKey_ = 0;
    uint64_t quadId_ = 0;  // what the quad being listed is
    // The box of what each node's own content drew, while listing; a node
    // not listed (inside a picture clip) is drawn whenever it is reached.
    std::unordered_map<const Node*, PixelRect> contentBox_;
    long long pixelsRedrawn_ = 0;
    long quads_ = 0, culled_ = 0, pictureClips_ = 0;
    long frameNumber_ = 0;  // frames drawn into, screenshots' redraws included
    // What an area of a page holds: all opaque, all clear, and its clear
    // margins (left, top, right, bottom pixels, in x y w h) when read whole.
    struct Area {
        bool opaque = false, clear = false;
        PixelRect inset;
    };
    struct Page {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        std::vector<uint8_t> alpha;  // one byte a pixel, rows from the top; empty for glyphs
        std::map<std::tuple<int, int, int, int>, Area> areas;  // by (x0, y0, x1, y1)
    };
    const Area& area(Page& p, Rect src);
    Page* pageEntry(const std::string& path);  // loads it on first use; never null
    std::map<std::string, Page> pages_;  // by page path; null texture: unreadable
    std::string lastPageName_;            // the page looked up last: neighbours share pages
    Page* lastPage_ = nullptr;
    bool software_ = false;  // SDL's software renderer, whose scaled blending is dear
    bool scalesOnce() const { return software_ && opts_.scalesOnce; }
    Options opts_;
    Counts counts_;
    void setTarget(SDL_Texture* target);  // counted when it switches
    bool readBack(const SDL_Rect* rect, uint32_t format, void* pixels, int pitch);
    struct ScaledKey {
        SDL_Texture* tex;
        int x, y, w, h, outW, outH, flip;
        bool operator==(const ScaledKey&) const = default;
    };
    struct ScaledHash {
        size_t operator()(const ScaledKey& k) const;
    };
    struct Scaled {
        ScaledKey key;
        SDL_Texture* tex;
        long used = 0;  // frame last listed or drawn in
    };
    std::list<Scaled> scaledOrder_;  // most recently used first
    std::unordered_map<ScaledKey, std::list<Scaled>::iterator, ScaledHash> scaled_;
    // Candidates, and pages at a scale (no part, the scale's bits for x and y): frame last asked for.
    std::unordered_map<ScaledKey, long, ScaledHash> scaledSeen_;
    static constexpr long kScaledRecent = 30;  // frames within which a size shown again is scaled once
    std::unordered_set<ScaledKey, ScaledHash> scaledReady_;       // to be made in the frame being drawn
    bool listed_ = false;  // the frame being drawn was listed first
    int composing_ = 0;    // picture clips being composed, whose content is not listed
    size_t scaledBytes_ = 0;
    std::map<std::pair<std::string, char32_t>, Page> glyphs_;
    long placeholders_ = 0;
    static constexpr int kRedrawEvery = 30;
    uint64_t shownSignature_ = 0;
    int framesSkipped_ = 0;
    long framesDrawn_ = 0;
    std::set<std::string> placeholderNames_;
    // Pictures kept by `drawKept`: frame-sized, at most kKeptMax, the
    // least recently used one given to a new key.
    enum class KeptUse { Paint, Copy, Blend };
    struct Kept {
        uint64_t key = 0;
        PixelRect view;
        SDL_Texture* tex = nullptr;
        KeptUse use = KeptUse::Paint;
        long used = 0;  // frame last asked for
        int runs = 0;   // frames running it was listed in
    };
    static constexpr size_t kKeptMax = 4;
    static constexpr int kKeptAfter = 3;  // frames running a key is listed in before it is kept
    uint32_t frameFormat_ = 0;
    bool clearPending_ = false;
    std::vector<Kept> kept_;
    std::vector<Kept> keptSeen_;  // candidates, by the frame last asked for
    Scratch composed_;  // a picture clip's result, uploaded; grown to the largest box
    std::vector<uint32_t> clipPixels_;
    SDL_Texture* keptCanvas_ = nullptr;  // where they are painted, frame-sized
    std::vector<uint32_t> keptPixels_;
    KeptUse paintPicture(SDL_Texture* canvas, const PixelRect& area, const std::function<void()>& paint);
    // Pictures kept by `drawMoving`, each of its content's whole box: at most
    // kMovingMax, of at most kMovingPixels pixels; `tex` is null where
    // copying would not give the pixels painting does (then it is painted).
    struct Moving {
        uint64_t key = 0;
        SDL_Texture* tex = nullptr;
        KeptUse use = KeptUse::Paint;
        bool made = false;
        long used = 0;
        int runs = 0;
    };
    static constexpr size_t kMovingMax = 2;
    static constexpr long long kMovingPixels = 2048 * 1024;
    std::vector<Moving> moving_;
    long keptCopies_ = 0;
    void dropKept();
    // SDL's render-target and device reset events lose what targets (or all
    // textures) held: the next frame drops the kept frame and pictures (and,
    // after a device reset, the pages) and is drawn whole.
    static int onEvent(void* self, SDL_Event* e);
    enum Lost { kNothingLost = 0, kTargetsLost = 1, kDeviceLost = 2 };
    std::atomic<int> lost_{kNothingLost};
    void forget(bool device);
};

}  // namespace eng

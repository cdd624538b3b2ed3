#include "engine/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Armature.h"
#include "engine/ClipNode.h"
#include "engine/Font.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/sdl/SdlTileMapDrawer.h"
#include "engine/sdl/SdlWindow.h"

namespace eng {

// ---- images ----------------------------------------------------------------------
Rgb Image::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0};
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2]};
}

uint8_t Image::alphaAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4 + 3];
}

Image loadPng(const std::string& path) {
    Image img;
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) return img;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) return img;
    img.width = s->w;
    img.height = s->h;
    img.rgba.resize(static_cast<size_t>(s->w) * static_cast<size_t>(s->h) * 4);
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y)
        std::copy_n(static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * static_cast<size_t>(s->pitch),
                    static_cast<size_t>(s->w) * 4, &img.rgba[static_cast<size_t>(y) * static_cast<size_t>(s->w) * 4]);
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return img;
}

bool savePng(const Image& img, const std::string& path) {
    if (img.empty() || img.rgba.size() != static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 4)
        return false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(img.rgba.data()), img.width, img.height,
                                                        32, img.width * 4, SDL_PIXELFORMAT_RGBA32);
    bool ok = s && IMG_SavePNG(s, path.c_str()) == 0;
    if (s) SDL_FreeSurface(s);
    return ok;
}

// ---- renderer --------------------------------------------------------------------
SdlRenderer::SdlRenderer(SdlWindow& window) : r_(window.sdlRenderer()) {
    scaleOnce_ = window.softwareRenderer();
    addDrawer(tileMapDrawer());
}

SdlRenderer::~SdlRenderer() {
    for (auto& [k, p] : pages_)
        if (p.tex) SDL_DestroyTexture(p.tex);
    for (auto& [k, p] : glyphs_)
        if (p.tex) SDL_DestroyTexture(p.tex);
    for (auto& [k, m] : masks_)
        if (m) SDL_DestroyTexture(m);
    for (SDL_Texture* t : scratch_) SDL_DestroyTexture(t);
    if (composed_) SDL_DestroyTexture(composed_);
    for (Scaled& e : scaledOrder_) SDL_DestroyTexture(e.tex);
    dropKept();
    if (frame_) SDL_DestroyTexture(frame_);
}

void SdlRenderer::dropKept() {
    for (Kept& k : kept_)
        if (k.tex) SDL_DestroyTexture(k.tex);
    kept_.clear();
    keptSeen_.clear();
    if (keptCanvas_) SDL_DestroyTexture(keptCanvas_);
    keptCanvas_ = nullptr;
}

void SdlRenderer::setKeepsPictures(bool on) {
    keeps_ = on;
    if (!on) dropKept();
}

Rgb SdlRenderer::placeholderColour(const std::string& name) {
    uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    auto channel = [&](int shift) { return static_cast<uint8_t>(48 + ((h >> shift) & 0xFF) * 160 / 255); };
    return {channel(0), channel(8), channel(16)};
}

namespace {
// FNV-1a over the bytes of what a frame shows.
struct Signature {
    uint64_t h = 1469598103934665603ull;
    void add(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    template <class T>
    void add(const T& v) {
        add(&v, sizeof v);
    }
    void add(const std::string& s) {
        add(s.data(), s.size());
        add(s.size());
    }
};

void signNode(Node& n, const Affine& parent, Signature& sig) {
    if (!n.visible()) return;
    const Affine world = parent * n.localTransform();
    const Node* self = &n;
    sig.add(self);
    sig.add(world);
    sig.add(n.contentSize());
    sig.add(n.opacity());
    sig.add(n.color());
    if (auto* s = dynamic_cast<Sprite*>(&n)) {
        sig.add(s->frameName());
        sig.add(s->flipX());
    } else if (auto* l = dynamic_cast<Label*>(&n)) {
        sig.add(l->text());
        sig.add(l->wrapWidth());
    } else if (auto* a = dynamic_cast<Armature*>(&n)) {
        sig.add(a->currentFrame());
    } else if (auto* c = dynamic_cast<ClipNode*>(&n); c && c->stencil()) {
        signNode(*c->stencil(), world, sig);
        sig.add(c->inverted());
        sig.add(c->alphaThreshold());
    }
    for (Node* k : n.drawOrder()) signNode(*k, world, sig);
}
}  // namespace

uint64_t SdlRenderer::signature(Scene& scene) const {
    Signature sig;
    Size win = Stage::get().windowSize();
    sig.add(win);
    signNode(scene, Affine{}, sig);
    return sig.h;
}

void SdlRenderer::drawFrame(Scene& scene) {
    // A frame that would look like the last one is not drawn again; the window
    // keeps showing it. Every so often it is redrawn anyway (an uncovered window).
    const uint64_t sig = signature(scene);
    if (sig == shownSignature_ && framesSkipped_ < kRedrawEvery) {
        ++framesSkipped_;
        return;
    }
    redrawFrame(scene);
    shownSignature_ = sig;
}

void SdlRenderer::redrawFrame(Scene& scene) {
    drawScene(&scene);
    SDL_RenderPresent(r_);
    framesSkipped_ = 0;
    ++framesDrawn_;
}

void SdlRenderer::drawScene(Scene* scene) {
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(r_, &ow, &oh);
    Size win = Stage::get().windowSize();
    sx_ = win.w > 0 ? static_cast<float>(ow) / win.w : 1;
    sy_ = win.h > 0 ? static_cast<float>(oh) / win.h : 1;
    windowH_ = win.h;
    outW_ = ow;
    outH_ = oh;
    // The frame is drawn into a texture of the window's size when the renderer
    // can: clipping by a stencil's picture reads back what lies under it.
    if (frame_ && (frameW_ != ow || frameH_ != oh)) {
        SDL_DestroyTexture(frame_);
        frame_ = nullptr;
        for (SDL_Texture* t : scratch_) SDL_DestroyTexture(t);
        scratch_.clear();
        if (composed_) SDL_DestroyTexture(composed_);
        composed_ = nullptr;
        dropKept();
    }
    if (!frame_ && SDL_RenderTargetSupported(r_) && ow > 0 && oh > 0) {
        frame_ = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, ow, oh);
        frameW_ = ow;
        frameH_ = oh;
    }
    scratchUsed_ = 0;
    ++frameNumber_;
    SDL_SetRenderTarget(r_, frame_);
    applyClip(nullptr);
    SDL_SetRenderDrawColor(r_, clear_.r, clear_.g, clear_.b, 255);
    SDL_RenderClear(r_);
    if (scene) drawNode(*scene, nullptr);
    SDL_RenderSetClipRect(r_, nullptr);
    if (frame_) {
        SDL_SetRenderTarget(r_, nullptr);
        SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(r_, frame_, nullptr, nullptr);
    }
}

SdlRenderer::PixelRect SdlRenderer::toPixels(const Rect& r) const {
    PixelRect p;
    p.x = static_cast<int>(std::lround(r.x * sx_));
    p.y = static_cast<int>(std::lround((windowH_ - (r.y + r.h)) * sy_));
    p.w = static_cast<int>(std::lround((r.x + r.w) * sx_)) - p.x;
    p.h = static_cast<int>(std::lround((windowH_ - r.y) * sy_)) - p.y;
    p.x -= offX_;
    p.y -= offY_;
    return p;
}

void SdlRenderer::applyClip(const PixelRect* clip) {
    clipped_ = clip != nullptr;
    if (!clip) {
        SDL_RenderSetClipRect(r_, nullptr);
        return;
    }
    clipNow_ = *clip;
    SDL_Rect r{clip->x, clip->y, clip->w, clip->h};
    SDL_RenderSetClipRect(r_, &r);
}

Rect SdlRenderer::visibleRect() const {
    const PixelRect p = clipped_ ? clipNow_ : PixelRect{-offX_, -offY_, outW_, outH_};
    if (sx_ <= 0 || sy_ <= 0) return {};
    const float w = static_cast<float>(p.w) / sx_, h = static_cast<float>(p.h) / sy_;
    return {static_cast<float>(p.x + offX_) / sx_, windowH_ - static_cast<float>(p.y + offY_) / sy_ - h, w, h};
}

void SdlRenderer::drawKept(uint64_t key, const std::function<void()>& paint) {
    // Only straight into the frame: a picture clip paints elsewhere at an offset.
    if (!keeps_ || !frame_ || SDL_GetRenderTarget(r_) != frame_ || offX_ != 0 || offY_ != 0) {
        paint();
        return;
    }
    // The same points land on other pixels when the window's scale changes.
    for (float f : {sx_, sy_}) {
        uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        key = (key ^ bits) * 1099511628211ull;
    }
    PixelRect v = clipped_ ? clipNow_ : PixelRect{0, 0, frameW_, frameH_};
    const int x0 = std::max(v.x, 0), y0 = std::max(v.y, 0);
    const int x1 = std::min(v.x + v.w, frameW_), y1 = std::min(v.y + v.h, frameH_);
    v = {x0, y0, x1 - x0, y1 - y0};
    if (v.w <= 0 || v.h <= 0) return;  // nothing of it shows
    auto sameView = [&](const Kept& k) {
        return k.key == key && k.view.x == v.x && k.view.y == v.y && k.view.w == v.w && k.view.h == v.h;
    };
    const SDL_Rect area{v.x, v.y, v.w, v.h};
    auto copy = [&](const Kept& k) {
        SDL_SetTextureBlendMode(k.tex, k.use == KeptUse::Copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(k.tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(k.tex, 255);
        SDL_RenderCopy(r_, k.tex, &area, &area);
        ++quads_;
        ++keptCopies_;
    };
    auto kept = std::find_if(kept_.begin(), kept_.end(), sameView);
    if (kept != kept_.end()) {
        kept->used = frameNumber_;
        if (kept->use == KeptUse::Paint) paint();
        else copy(*kept);
        return;
    }
    // A key asked for once (a map scrolling) is painted as it is: keeping it would cost more.
    auto seen = std::find_if(keptSeen_.begin(), keptSeen_.end(), sameView);
    const bool again = seen != keptSeen_.end() && seen->used == frameNumber_ - 1;
    std::erase_if(keptSeen_, [&](const Kept& k) { return k.used < frameNumber_ - 1 || sameView(k); });
    if (!again) {
        keptSeen_.push_back({key, v, nullptr, KeptUse::Paint, frameNumber_});
        paint();
        return;
    }
    Kept k{key, v, nullptr, KeptUse::Paint, frameNumber_};
    if (kept_.size() >= kKeptMax) {
        auto oldest = std::min_element(kept_.begin(), kept_.end(),
                                       [](const Kept& a, const Kept& b) { return a.used < b.used; });
        k.tex = oldest->tex;
        kept_.erase(oldest);
    }
    if (!k.tex) k.tex = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, frameW_, frameH_);
    if (!keptCanvas_)
        keptCanvas_ = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, frameW_, frameH_);
    if (!k.tex || !keptCanvas_) {
        if (k.tex) SDL_DestroyTexture(k.tex);
        paint();
        return;
    }
    // Painted under the same clip over a clear ground and over an opaque white
    // one. Blending is monotonic in what lies under, so a pixel that comes out
    // the same over both comes out the same over anything: over the frame too.
    // A pixel left clear over the clear ground was not painted at all.
    const bool wasClipped = clipped_;
    const PixelRect clipWas = clipNow_;
    const size_t n = static_cast<size_t>(v.w) * static_cast<size_t>(v.h);
    keptPixels_.resize(2 * n);
    bool read = true;
    for (int pass = 0; pass < 2 && read; ++pass) {
        SDL_SetRenderTarget(r_, keptCanvas_);
        applyClip(&v);
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
        const uint8_t ground = pass == 0 ? 0 : 255;
        SDL_SetRenderDrawColor(r_, ground, ground, ground, ground);
        SDL_RenderFillRect(r_, &area);
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
        paint();
        read = SDL_RenderReadPixels(r_, &area, SDL_PIXELFORMAT_ARGB8888, keptPixels_.data() + pass * n, v.w * 4) == 0;
    }
    bool same = read, sameOrClear = read;
    for (size_t i = 0; i < n && (same || sameOrClear); ++i) {
        uint32_t& overClear = keptPixels_[i];
        const uint32_t overWhite = keptPixels_[n + i];
        if ((overClear & 0xFFFFFFu) == (overWhite & 0xFFFFFFu)) {
            // The alpha the frame gets: it is opaque everywhere before anything is drawn.
            overClear = overWhite;
            if (overWhite >> 24 != 255) sameOrClear = false;  // a blended copy would blend it
        } else {
            same = false;
            if (overClear >> 24 != 0) sameOrClear = false;
        }
    }
    if (!same) {  // then the clear pixels stay clear and the others are opaque
        for (size_t i = 0; i < n && sameOrClear; ++i)
            if (keptPixels_[i] >> 24 == 0) keptPixels_[i] = 0;
    }
    k.use = same ? KeptUse::Copy : sameOrClear ? KeptUse::Blend : KeptUse::Paint;
    if (k.use != KeptUse::Paint) SDL_UpdateTexture(k.tex, &area, keptPixels_.data(), v.w * 4);
    SDL_SetRenderTarget(r_, frame_);
    applyClip(wasClipped ? &clipWas : nullptr);
    kept_.push_back(k);
    if (k.use == KeptUse::Paint) paint();
    else copy(k);
}

bool SdlRenderer::offView(Node& node) const {
    const Size cs = node.contentSize();
    if (cs.w <= 0 || cs.h <= 0) return false;
    const Rect w = node.worldTransform().applyRect({0, 0, cs.w, cs.h});
    const float x0 = w.x * sx_ - static_cast<float>(offX_), x1 = (w.x + w.w) * sx_ - static_cast<float>(offX_);
    const float y0 = (windowH_ - (w.y + w.h)) * sy_ - static_cast<float>(offY_);
    const float y1 = (windowH_ - w.y) * sy_ - static_cast<float>(offY_);
    const PixelRect v = clipped_ ? clipNow_ : PixelRect{-offX_, -offY_, outW_, outH_};
    // A pixel of slack: what touches the view's edge is drawn.
    return x1 < static_cast<float>(v.x) - 1 || x0 > static_cast<float>(v.x + v.w) + 1 ||
           y1 < static_cast<float>(v.y) - 1 || y0 > static_cast<float>(v.y + v.h) + 1;
}

void SdlRenderer::drawNode(Node& node, const PixelRect* clip) {
    if (!node.visible()) return;
    ClipNode* boxOf = nullptr;  // a picture clip done by its stencil's box
    if (auto* c = dynamic_cast<ClipNode*>(&node); c && frame_ && c->stencil() && c->clipsByPicture()) {
        if (!clipsByBox(*c)) {
            drawPictureClip(*c, clip);
            return;
        }
        boxOf = c;
    }
    // A clipping node narrows the clip of its children (never its own content).
    PixelRect narrowed;
    const PixelRect* childClip = clip;
    bool childrenShown = true;
    Rect r;
    bool narrows = true;
    if (boxOf) narrowed = maskPixels(*boxOf);
    else if (node.clipRectWorld(r)) narrowed = toPixels(r);
    else narrows = false;
    if (narrows) {
        if (clip) {
            int x0 = std::max(narrowed.x, clip->x), y0 = std::max(narrowed.y, clip->y);
            int x1 = std::min(narrowed.x + narrowed.w, clip->x + clip->w);
            int y1 = std::min(narrowed.y + narrowed.h, clip->y + clip->h);
            narrowed = {x0, y0, x1 - x0, y1 - y0};
        }
        childrenShown = narrowed.w > 0 && narrowed.h > 0;
        childClip = &narrowed;
    }
    const std::vector<Node*>& kids = node.drawOrder();
    auto it = kids.begin();
    for (; it != kids.end() && (*it)->localZ() < 0; ++it)
        if (childrenShown) drawNode(**it, childClip);
    applyClip(clip);
    drawContent(node);
    if (!childrenShown) return;
    for (; it != kids.end(); ++it) drawNode(**it, childClip);
}

void SdlRenderer::drawContent(Node& node) {
    for (auto& d : drawers_)
        if (d(node, *this)) return;
    // Labels are always drawn: their glyphs may reach past their box.
    if (auto* s = dynamic_cast<Sprite*>(&node)) {
        if (!s->hasFrame()) return;
        if (offView(*s)) ++culled_;
        else drawSprite(*s);
    } else if (auto* l = dynamic_cast<Label*>(&node)) {
        drawLabel(*l);
    } else if (auto* a = dynamic_cast<Armature*>(&node)) {
        if (offView(*a)) ++culled_;
        else drawArmature(*a);
    }
}

void SdlRenderer::drawSprite(Sprite& s) {
    if (!s.hasFrame()) return;  // an empty sprite, or one whose frame is unknown, shows nothing
    const Frame& f = s.frame();
    Size cs = s.contentSize();
    if (f.image.empty() || !page(f.image)) {
        drawPlaceholder(f.name, f.name, s);
        return;
    }
    drawImage(f.image, f.rect, {0, 0, cs.w, cs.h}, s.worldTransform(), s.opacity(), s.color(), s.flipX(), false);
}

void SdlRenderer::drawArmature(Armature& a) {
    std::string name = a.currentFrame();
    const Frame* f = name.empty() ? nullptr : Stage::get().frames().find(name);
    Size cs = a.contentSize();
    if (!f) {
        drawPlaceholder(a.movementName().empty() ? a.name() : a.name() + "\n" + a.movementName(), a.name(), a, 0.45f);
        return;
    }
    if (f->image.empty() || !page(f->image)) {
        drawPlaceholder(f->name, f->name, a, 0.45f);
        return;
    }
    drawImage(f->image, f->rect, {0, 0, cs.w, cs.h}, a.worldTransform(), a.opacity(), a.color(), false, false);
}

void SdlRenderer::drawLabel(Label& l) {
    if (l.text().empty()) return;
    Size cs = l.contentSize();
    int align = l.align() == TextAlign::Left ? 0 : l.align() == TextAlign::Right ? 2 : 1;
    drawText(l.fontName(), l.text(), l.wrapWidth(), align, {0, 0, cs.w, cs.h}, l.worldTransform(), l.color(),
             l.opacity(), 1);
}

void SdlRenderer::drawPlaceholder(const std::string& name, const std::string& colourKey, Node& node, float alpha) {
    Size cs = node.contentSize();
    if (cs.w <= 0 || cs.h <= 0) return;
    ++placeholders_;
    if (placeholderNames_.insert(colourKey).second)
        logf("render: %s has no picture; drawing a placeholder box", colourKey.c_str());
    Affine t = node.worldTransform();
    Rgb c = placeholderColour(colourKey);
    const auto opacity = static_cast<uint8_t>(static_cast<float>(node.opacity()) * alpha);
    fillRect({0, 0, cs.w, cs.h}, t, c, opacity);
    // The name, small, in our font.
    Font& font = Font::get(Label::kDefaultFont);
    Size text = font.measure(name);
    if (text.w <= 0 || text.h <= 0) return;
    float k = std::min({0.5f, (cs.w - 4) / text.w, (cs.h - 2) / text.h});
    if (k < 0.2f) return;
    int luma = (c.r * 299 + c.g * 587 + c.b * 114) / 1000;
    Rgb ink = luma > 128 ? Rgb{0, 0, 0} : Rgb{255, 255, 255};
    drawText(Label::kDefaultFont, name, 0, 1, {0, 0, cs.w, cs.h}, t, ink, opacity, k);
}

void SdlRenderer::drawText(const std::string& fontName, const std::string& utf8, float wrap, int align, Rect box,
                           const Affine& toWindow, Rgb colour, uint8_t opacity, float scale) {
    Font& font = Font::get(fontName);
    std::vector<Font::Line> lines = font.layout(utf8, wrap);
    float blockW = 0;
    for (auto& l : lines) blockW = std::max(blockW, l.width);
    blockW *= scale;
    const float lh = font.lineHeight() * scale;
    const float blockH = lh * static_cast<float>(lines.size());
    const float left = box.x + (box.w - blockW) / 2;
    const float top = box.y + (box.h + blockH) / 2;
    for (size_t i = 0; i < lines.size(); ++i) {
        const float lineW = lines[i].width * scale;
        float pen = left + (align == 0 ? 0 : align == 2 ? blockW - lineW : (blockW - lineW) / 2);
        const float baseline = top - static_cast<float>(i) * lh - font.ascent() * scale;
        for (char32_t c : lines[i].text) {
            const Font::Glyph& g = font.glyph(c);
            int w = 0, h = 0;
            if (SDL_Texture* tex = glyphTexture(fontName, c, w, h)) {
                Rect dst{pen + static_cast<float>(g.left) * scale,
                         baseline + static_cast<float>(g.top - g.height) * scale, static_cast<float>(w) * scale,
                         static_cast<float>(h) * scale};
                drawQuad(tex, dst, toWindow, 0, 0, 1, 1, colour, opacity);
            }
            pen += g.advance * scale;
        }
    }
}

void SdlRenderer::drawImage(const std::string& path, Rect src, Rect dst, const Affine& toWindow, uint8_t opacity,
                            Rgb tint, bool flipX, bool flipY) {
    Page& p = *pageEntry(path);
    SDL_Texture* tex = p.tex;
    if (!tex) return;
    float u0 = src.x / static_cast<float>(p.w), u1 = (src.x + src.w) / static_cast<float>(p.w);
    float v0 = src.y / static_cast<float>(p.h), v1 = (src.y + src.h) / static_cast<float>(p.h);
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    const Area& a = area(p, src);
    if (a.clear) return;  // nothing of it shows
    drawQuad(tex, dst, toWindow, u0, v0, u1, v1, tint, opacity, opacity == 255 && a.opaque, &a.inset);
}

const SdlRenderer::Area& SdlRenderer::area(Page& p, Rect src) {
    const int x0 = std::max(0, static_cast<int>(src.x)), y0 = std::max(0, static_cast<int>(src.y));
    const int x1 = std::min(p.w, static_cast<int>(src.x + src.w)), y1 = std::min(p.h, static_cast<int>(src.y + src.h));
    const auto key = std::make_tuple(x0, y0, x1, y1);
    auto it = p.areas.find(key);
    if (it != p.areas.end()) return it->second;
    Area a;
    if (p.alpha.empty() || x1 <= x0 || y1 <= y0) return p.areas.emplace(key, a).first->second;
    a.opaque = true;
    int bx0 = x1, by0 = y1, bx1 = x0, by1 = y0;  // the box of the pixels that are not clear
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint8_t v = p.alpha[static_cast<size_t>(y) * static_cast<size_t>(p.w) + static_cast<size_t>(x)];
            if (v != 255) a.opaque = false;
            if (v == 0) continue;
            bx0 = std::min(bx0, x);
            by0 = std::min(by0, y);
            bx1 = std::max(bx1, x + 1);
            by1 = std::max(by1, y + 1);
        }
    a.clear = bx1 <= bx0;
    // Only an area read whole may be cut: its size decides the stretch.
    if (!a.clear && x0 == src.x && y0 == src.y && x1 == src.x + src.w && y1 == src.y + src.h)
        a.inset = {bx0 - x0, by0 - y0, x1 - bx1, y1 - by1};
    return p.areas.emplace(key, a).first->second;
}

void SdlRenderer::fillRect(Rect dst, const Affine& toWindow, Rgb colour, uint8_t opacity) {
    drawQuad(nullptr, dst, toWindow, 0, 0, 0, 0, colour, opacity, opacity == 255);
}

void SdlRenderer::drawQuad(SDL_Texture* tex, Rect dst, const Affine& t, float u0, float v0, float u1, float v1,
                           Rgb colour, uint8_t opacity, bool opaque, const PixelRect* margins) {
    if (opacity == 0 || dst.w == 0 || dst.h == 0) return;
    ++quads_;
    // Unrotated quads go through SDL's rectangle blits, which are far cheaper
    // than triangles in the software renderer.
    if (t.b == 0 && t.c == 0 && t.a != 0 && t.d != 0) {
        bool flipX = (u1 < u0) != (t.a < 0), flipY = (v1 < v0) != (t.d < 0);
        Vec2 p0 = t.apply({dst.x, dst.y}), p1 = t.apply({dst.x + dst.w, dst.y + dst.h});
        SDL_FRect d{std::min(p0.x, p1.x) * sx_ - static_cast<float>(offX_),
                    (windowH_ - std::max(p0.y, p1.y)) * sy_ - static_cast<float>(offY_), std::fabs(p1.x - p0.x) * sx_,
                    std::fabs(p1.y - p0.y) * sy_};
        // Opaque pictures and fills are copied, not blended: the software
        // renderer's per-pixel blending is its dearest path.
        const SDL_BlendMode mode = opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        if (!tex) {
            SDL_SetRenderDrawBlendMode(r_, mode);
            SDL_SetRenderDrawColor(r_, colour.r, colour.g, colour.b, opacity);
            SDL_RenderFillRectF(r_, &d);
            SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
            return;
        }
        SDL_SetTextureBlendMode(tex, mode);
        int tw = 0, th = 0;
        SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
        const float ua = std::min(u0, u1) * static_cast<float>(tw), ub = std::max(u0, u1) * static_cast<float>(tw);
        const float va = std::min(v0, v1) * static_cast<float>(th), vb = std::max(v0, v1) * static_cast<float>(th);
        SDL_Rect src{static_cast<int>(std::lround(ua)), static_cast<int>(std::lround(va)),
                     static_cast<int>(std::lround(ub - ua)), static_cast<int>(std::lround(vb - va))};
        const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
        // A picture copied at its size, inside the target, leaves out its clear
        // margins: SDL places both at whole pixels, so the rest lands where it did.
        if (margins && (margins->x | margins->y | margins->w | margins->h) != 0 && static_cast<int>(d.w) == src.w &&
            static_cast<int>(d.h) == src.h && d.x >= 0 && d.y >= 0) {
            const int l = flipX ? margins->w : margins->x, r = flipX ? margins->x : margins->w;
            const int top = flipY ? margins->h : margins->y, bottom = flipY ? margins->y : margins->h;
            const SDL_FRect cut{d.x + static_cast<float>(l), d.y + static_cast<float>(top),
                                d.w - static_cast<float>(l + r), d.h - static_cast<float>(top + bottom)};
            if (static_cast<int>(cut.x) == static_cast<int>(d.x) + l && static_cast<int>(cut.y) == static_cast<int>(d.y) + top &&
                static_cast<int>(cut.w) == src.w - l - r && static_cast<int>(cut.h) == src.h - top - bottom) {
                src = {src.x + margins->x, src.y + margins->y, src.w - margins->x - margins->w,
                       src.h - margins->y - margins->h};
                d = cut;
            }
        }
        // The software renderer blends a scaled picture through a scratch
        // copy that it scales anew every time; a picture that keeps its scale
        // is scaled once and copied at its size from then on. SDL places the
        // copy at the whole pixels of `d`, so the pixels are the same.
        if (scaleOnce_ && !opaque) {
            const int outW = static_cast<int>(d.w), outH = static_cast<int>(d.h);
            if ((outW != src.w || outH != src.h) && outW > 0 && outH > 0 && insideTarget(d)) {
                if (SDL_Texture* once = scaledOnce(tex, src, outW, outH, flip)) {
                    SDL_SetTextureColorMod(once, colour.r, colour.g, colour.b);
                    SDL_SetTextureAlphaMod(once, opacity);
                    const SDL_FRect at{d.x, d.y, static_cast<float>(outW), static_cast<float>(outH)};
                    SDL_RenderCopyF(r_, once, nullptr, &at);
                    return;
                }
            }
        }
        SDL_SetTextureColorMod(tex, colour.r, colour.g, colour.b);
        SDL_SetTextureAlphaMod(tex, opacity);
        SDL_RenderCopyExF(r_, tex, &src, &d, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    // Corners in the node's space (y up): top-left, top-right, bottom-right, bottom-left.
    const Vec2 local[4] = {{dst.x, dst.y + dst.h}, {dst.x + dst.w, dst.y + dst.h}, {dst.x + dst.w, dst.y}, {dst.x, dst.y}};
    const float uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 w = t.apply(local[i]);
        v[i].position = {w.x * sx_ - static_cast<float>(offX_), (windowH_ - w.y) * sy_ - static_cast<float>(offY_)};
        v[i].color = {colour.r, colour.g, colour.b, opacity};
        v[i].tex_coord = {uv[i][0], uv[i][1]};
    }
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(r_, tex, v, 4, kIndices, 6);
}

SDL_Texture* SdlRenderer::page(const std::string& path) { return pageEntry(path)->tex; }

SdlRenderer::Page* SdlRenderer::pageEntry(const std::string& path) {
    if (lastPage_ && path == lastPageName_) return lastPage_;
    auto it = pages_.find(path);
    if (it == pages_.end()) it = pages_.emplace(path, Page{}).first;
    else {
        lastPageName_ = path;
        lastPage_ = &it->second;
        return lastPage_;
    }
    Page& p = it->second;
    std::string full = Stage::get().files().fullPath(path);
    SDL_Surface* raw = full.empty() ? nullptr : IMG_Load(full.c_str());
    SDL_Surface* rgba = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (raw) SDL_FreeSurface(raw);
    if (full.empty()) {
        logf("render: no page %s; drawing placeholders", path.c_str());
    } else if (!rgba || !(p.tex = SDL_CreateTextureFromSurface(r_, rgba))) {
        logf("render: cannot read page %s: %s", path.c_str(), IMG_GetError());
    } else {
        SDL_QueryTexture(p.tex, nullptr, nullptr, &p.w, &p.h);
        SDL_SetTextureBlendMode(p.tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(p.tex, SDL_ScaleModeLinear);
        // The alpha plane stays for opaque copies and for clipping by a stencil's picture.
        p.alpha.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h));
        SDL_LockSurface(rgba);
        for (int y = 0; y < rgba->h; ++y) {
            const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch);
            for (int x = 0; x < rgba->w; ++x)
                p.alpha[static_cast<size_t>(y) * static_cast<size_t>(rgba->w) + static_cast<size_t>(x)] = row[x * 4 + 3];
        }
        SDL_UnlockSurface(rgba);
    }
    if (rgba) SDL_FreeSurface(rgba);
    lastPageName_ = path;
    lastPage_ = &p;
    return lastPage_;
}

// ---- pictures scaled once ---------------------------------------------------------
size_t SdlRenderer::ScaledHash::operator()(const ScaledKey& k) const {
    size_t h = std::hash<const void*>()(k.tex);
    for (int v : {k.x, k.y, k.w, k.h, k.outW, k.outH, k.flip}) h = h * 1000003u ^ static_cast<size_t>(v);
    return h;
}

bool SdlRenderer::insideTarget(const SDL_FRect& d) const {
    // Cut by the clip or the target's edge, SDL scales only the part that
    // shows, from a source cut to match: that is left to SDL.
    const PixelRect v = clipped_ ? clipNow_ : PixelRect{-offX_, -offY_, outW_, outH_};
    const int x0 = static_cast<int>(d.x), y0 = static_cast<int>(d.y);
    return d.x >= 0 && d.y >= 0 && x0 >= v.x && y0 >= v.y && x0 + static_cast<int>(d.w) <= v.x + v.w &&
           y0 + static_cast<int>(d.h) <= v.y + v.h;
}

void SdlRenderer::setScaledBudget(size_t bytes) {
    scaledBudget_ = bytes;
    while (scaledBytes_ > scaledBudget_ && !scaledOrder_.empty()) {
        Scaled& last = scaledOrder_.back();
        scaledBytes_ -= static_cast<size_t>(last.key.outW) * static_cast<size_t>(last.key.outH) * 4;
        SDL_DestroyTexture(last.tex);
        scaled_.erase(last.key);
        scaledOrder_.pop_back();
    }
}

SDL_Texture* SdlRenderer::scaledOnce(SDL_Texture* tex, const SDL_Rect& src, int w, int h, int flip) {
    const ScaledKey key{tex, src.x, src.y, src.w, src.h, w, h, flip};
    if (auto it = scaled_.find(key); it != scaled_.end()) {
        scaledOrder_.splice(scaledOrder_.begin(), scaledOrder_, it->second);
        return it->second->tex;
    }
    // Only what keeps its scale from one frame to the next: a picture that is
    // growing or shrinking would fill the cache with sizes shown once.
    const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    if (bytes > scaledBudget_ / 8) return nullptr;
    auto [seen, fresh] = scaledSeen_.try_emplace(key, frameNumber_);
    if (fresh || seen->second == frameNumber_) return nullptr;
    if (seen->second < frameNumber_ - 1) {
        seen->second = frameNumber_;
        return nullptr;
    }
    scaledSeen_.erase(seen);
    if (scaledSeen_.size() > 4096) scaledSeen_.clear();  // candidates never asked for again
    // In the picture's own pixel format: SDL picks its blending routine by
    // the two formats, and another routine rounds differently.
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    SDL_QueryTexture(tex, &format, nullptr, nullptr, nullptr);
    SDL_Texture* once = SDL_CreateTexture(r_, format, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!once) return nullptr;
    SDL_Texture* target = SDL_GetRenderTarget(r_);
    SDL_SetRenderTarget(r_, once);
    SDL_RenderSetClipRect(r_, nullptr);
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
    SDL_RenderClear(r_);
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    // Scaled (and mirrored) as a blend would scale it, but copied as it is.
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    const SDL_Rect all{0, 0, w, h};
    SDL_RenderCopyEx(r_, tex, &src, &all, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    SDL_SetRenderTarget(r_, target);
    if (clipped_) applyClip(&clipNow_);
    else SDL_RenderSetClipRect(r_, nullptr);
    SDL_SetTextureBlendMode(once, SDL_BLENDMODE_BLEND);
    scaledOrder_.push_front({key, once});
    scaled_[key] = scaledOrder_.begin();
    scaledBytes_ += bytes;
    setScaledBudget(scaledBudget_);  // the least recently used go past the budget
    return once;
}

// ---- clips that are their stencil's box ------------------------------------------
// The pixels of the stencil's box when its mask is composed: from the box's
// rounded corner, as many whole pixels as the stencil's size holds (SDL cuts
// a copy's size to whole pixels), kept inside the rounded box.
SdlRenderer::PixelRect SdlRenderer::maskPixels(ClipNode& c) const {
    Node& stencil = *c.stencil();
    const Affine t = c.worldTransform() * stencil.localTransform();
    const Size cs = stencil.contentSize();
    const Rect world = t.applyRect({0, 0, cs.w, cs.h});
    PixelRect p = toPixels(world);
    p.w = std::min(p.w, static_cast<int>(world.w * sx_));
    p.h = std::min(p.h, static_cast<int>(world.h * sy_));
    return p;
}

bool SdlRenderer::keepsWhole(const Frame& a, const Frame& b, int cut) {
    const auto key = std::make_tuple(a.name, b.name, cut);
    if (auto it = boxMasks_.find(key); it != boxMasks_.end()) return it->second;
    const int w = static_cast<int>(a.rect.w), h = static_cast<int>(a.rect.h);
    bool same = !a.image.empty() && page(a.image) && (b.name.empty() || (!b.image.empty() && page(b.image)));
    if (same && !b.name.empty()) same = static_cast<int>(b.rect.w) == w && static_cast<int>(b.rect.h) == h;
    const Page* pa = same ? pageEntry(a.image) : nullptr;
    const Page* pb = same && !b.name.empty() ? pageEntry(b.image) : nullptr;
    // The stencil keeps what is above the cut; a clipped picture shows wherever it is not clear.
    auto inside = [](const Page& p, int x, int y, int above) {
        if (x < 0 || y < 0 || x >= p.w || y >= p.h || p.alpha.empty()) return false;
        return p.alpha[static_cast<size_t>(y) * static_cast<size_t>(p.w) + static_cast<size_t>(x)] > above;
    };
    for (int y = 0; same && y < h; ++y)
        for (int x = 0; same && x < w; ++x) {
            const bool ka = inside(*pa, static_cast<int>(a.rect.x) + x, static_cast<int>(a.rect.y) + y, cut);
            const bool kb = pb ? inside(*pb, static_cast<int>(b.rect.x) + x, static_cast<int>(b.rect.y) + y, 0) : true;
            same = ka || !kb;  // the stencil keeps every pixel the other shows
        }
    boxMasks_.emplace(key, same);
    return same;
}

// A clip by a stencil's picture that its box does as well: when the mask fills
// its box, or when every picture under it holds the stencil's box and is
// either the stencil's own picture (a gauge's fill clipped by itself, narrowed
// from one edge; only where a rounded end is cut do a few corner pixels now
// show) or a picture lying exactly on it that the mask keeps whole (a full gauge).
// Decided every frame: the stencil and the children may change.
bool SdlRenderer::clipsByBox(ClipNode& c) {
    if (c.inverted()) return false;
    auto* s = dynamic_cast<Sprite*>(c.stencil());
    if (!s || !s->hasFrame()) return false;
    const Affine toClip = s->localTransform();
    if (toClip.b != 0 || toClip.c != 0 || s->flipX()) return false;
    const Affine toWindow = c.worldTransform() * toClip;
    if (toWindow.a <= 0 || toWindow.d <= 0) return false;  // mirrored or flat
    const int cut = static_cast<int>(std::floor(std::max(0.0f, c.alphaThreshold()) * 255.0f));
    const Frame& f = s->frame();
    if (keepsWhole(f, Frame{}, cut)) return true;
    const Rect box = toClip.applyRect({0, 0, s->contentSize().w, s->contentSize().h});
    for (Node* k : c.drawOrder()) {
        if (!k->visible()) continue;
        auto* ks = dynamic_cast<Sprite*>(k);
        if (!ks || !ks->hasFrame()) return false;
        for (Node* g : k->drawOrder())
            if (g->visible()) return false;
        const Affine t = k->localTransform();
        if (t.b != 0 || t.c != 0) return false;
        const Rect kb = t.applyRect({0, 0, k->contentSize().w, k->contentSize().h});
        constexpr float kSlack = 0.01f;
        if (box.x < kb.x - kSlack || box.y < kb.y - kSlack || box.x + box.w > kb.x + kb.w + kSlack ||
            box.y + box.h > kb.y + kb.h + kSlack)
            return false;
        if (ks->frame().name == f.name) continue;
        // Another picture only where it lies exactly on the stencil and shows nothing the stencil cuts.
        const bool sameBox = std::fabs(box.x - kb.x) <= kSlack && std::fabs(box.y - kb.y) <= kSlack &&
                             std::fabs(box.w - kb.w) <= kSlack && std::fabs(box.h - kb.h) <= kSlack;
        if (!sameBox || !keepsWhole(f, ks->frame(), cut)) return false;
    }
    return true;
}

// ---- clipping by a stencil's picture ---------------------------------------------
//
// Inside the stencil's box B the frame becomes  C * k + U * (1 - k),  where U is
// what lay there before the children were drawn, C the same place after, and k
// the stencil's mask (1 where its alpha is above the threshold; the other way
// round for an inverted clip). Only plain blend modes are used (copy, modulate,
// add), so every renderer, the software one included, can do it.
SDL_Texture* SdlRenderer::scratch() {
    if (scratchUsed_ < scratch_.size()) return scratch_[scratchUsed_++];
    SDL_Texture* t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, frameW_, frameH_);
    if (!t) return nullptr;
    scratch_.push_back(t);
    ++scratchUsed_;
    return t;
}

SDL_Texture* SdlRenderer::maskTexture(const Frame& f, float threshold) {
    const auto key = std::make_tuple(f.image, static_cast<int>(f.rect.x), static_cast<int>(f.rect.y),
                                     static_cast<int>(f.rect.w), static_cast<int>(f.rect.h), threshold);
    auto it = masks_.find(key);
    if (it != masks_.end()) return it->second;
    SDL_Texture* m = nullptr;
    const int w = static_cast<int>(f.rect.w), h = static_cast<int>(f.rect.h);
    if (page(f.image) && w > 0 && h > 0) {
        const Page& p = *pageEntry(f.image);
        // The clip keeps what lies above the threshold; at or below is outside.
        const int cut = threshold >= 1 ? -1 : static_cast<int>(std::floor(std::max(0.0f, threshold) * 255.0f));
        std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 255);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int sx = static_cast<int>(f.rect.x) + x, sy = static_cast<int>(f.rect.y) + y;
                const uint8_t a = sx < p.w && sy < p.h && !p.alpha.empty()
                                      ? p.alpha[static_cast<size_t>(sy) * static_cast<size_t>(p.w) + static_cast<size_t>(sx)]
                                      : 0;
                px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4 + 3] =
                    a > cut ? 255 : 0;
            }
        m = SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
        if (m) {
            SDL_UpdateTexture(m, nullptr, px.data(), w * 4);
            SDL_SetTextureScaleMode(m, SDL_ScaleModeNearest);
        }
    }
    masks_[key] = m;
    return m;
}

void SdlRenderer::drawStencilMask(Node& stencil, const Affine& toWindow, float threshold, Rgb ink) {
    auto* s = dynamic_cast<Sprite*>(&stencil);
    Size cs = stencil.contentSize();
    SDL_Texture* m = nullptr;
    if (s && s->hasFrame() && !s->frame().image.empty()) m = maskTexture(s->frame(), threshold);
    if (m) {
        SDL_SetTextureBlendMode(m, SDL_BLENDMODE_BLEND);
        drawQuad(m, {0, 0, cs.w, cs.h}, toWindow, s->flipX() ? 1.f : 0.f, 0, s->flipX() ? 0.f : 1.f, 1, ink, 255);
    } else {
        // A stencil without a picture clips by its box.
        drawQuad(nullptr, {0, 0, cs.w, cs.h}, toWindow, 0, 0, 0, 0, ink, 255, true);
    }
}

void SdlRenderer::drawPictureClip(ClipNode& c, const PixelRect* clip) {
    Node& stencil = *c.stencil();
    const Affine stencilToWindow = c.worldTransform() * stencil.localTransform();
    const Size ss = stencil.contentSize();
    const PixelRect full{-offX_, -offY_, outW_, outH_};
    const PixelRect outer = clip ? *clip : full;
    auto meet = [](PixelRect a, PixelRect b) {
        int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
        int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
        return PixelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    };
    PixelRect box = meet(toPixels(stencilToWindow.applyRect({0, 0, ss.w, ss.h})), outer);
    ++pictureClips_;
    // The scratch targets are free again once this clip is composed; clips
    // inside it take the next ones.
    const size_t scratchMark = scratchUsed_;
    struct Release {
        size_t& used;
        size_t mark;
        ~Release() { used = mark; }
    } release{scratchUsed_, scratchMark};
    // Children drawn straight into the frame, clipped by `childClip`.
    auto drawChildren = [&](const PixelRect* childClip) {
        const std::vector<Node*>& kids = c.drawOrder();
        for (Node* k : kids) drawNode(*k, childClip);
        applyClip(clip);
    };
    if (box.w <= 0 || box.h <= 0) {
        if (c.inverted()) drawChildren(clip);  // nothing of the stencil shows: all is outside it
        return;
    }
    SDL_Texture* under = scratch();
    SDL_Texture* keep = scratch();
    SDL_Texture* drop = scratch();
    SDL_Texture* now = scratch();
    if (!under || !keep || !drop || !now) {
        drawChildren(c.inverted() ? clip : &box);
        return;
    }
    SDL_Texture* target = SDL_GetRenderTarget(r_);
    const SDL_Rect src{box.x + offX_, box.y + offY_, box.w, box.h};  // in the frame texture
    const SDL_Rect local{0, 0, box.w, box.h};
    auto copy = [&](SDL_Texture* from, const SDL_Rect* fromRect, SDL_Texture* to, const SDL_Rect* toRect,
                    SDL_BlendMode mode) {
        SDL_SetRenderTarget(r_, to);
        SDL_RenderSetClipRect(r_, nullptr);
        SDL_SetTextureBlendMode(from, mode);
        SDL_SetTextureColorMod(from, 255, 255, 255);
        SDL_SetTextureAlphaMod(from, 255);
        SDL_RenderCopy(r_, from, fromRect, toRect);
    };
    const int saveX = offX_, saveY = offY_;
    const Rgb white{255, 255, 255}, black{0, 0, 0};
    // The software renderer does the modulating and adding copies below pixel
    // by pixel on a slow path: there the same sums are done here, over the
    // box's pixels read back, and the result copied in once.
    if (composeHere_ && scaleOnce_) {
        if (!composed_)
            composed_ = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, frameW_, frameH_);
        const size_t n = static_cast<size_t>(box.w) * static_cast<size_t>(box.h);
        clipPixels_.resize(3 * n);
        uint32_t* underPx = clipPixels_.data();
        uint32_t* keepPx = underPx + n;
        uint32_t* nowPx = keepPx + n;
        const int pitch = box.w * 4;
        bool read = composed_ && SDL_RenderReadPixels(r_, &src, SDL_PIXELFORMAT_ARGB8888, underPx, pitch) == 0;
        if (read) {
            SDL_SetRenderTarget(r_, keep);
            SDL_RenderSetClipRect(r_, nullptr);
            const bool whiteInside = !c.inverted();
            const Rgb bg = whiteInside ? black : white;
            SDL_SetRenderDrawColor(r_, bg.r, bg.g, bg.b, 255);
            SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
            SDL_RenderFillRect(r_, &local);
            SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
            offX_ = src.x;
            offY_ = src.y;
            drawStencilMask(stencil, stencilToWindow, c.alphaThreshold(), whiteInside ? white : black);
            offX_ = saveX;
            offY_ = saveY;
            read = SDL_RenderReadPixels(r_, &local, SDL_PIXELFORMAT_ARGB8888, keepPx, pitch) == 0;
            SDL_SetRenderTarget(r_, target);
        }
        drawChildren(c.inverted() ? clip : &box);
        if (!read || SDL_RenderReadPixels(r_, &src, SDL_PIXELFORMAT_ARGB8888, nowPx, pitch) != 0) return;
        // Per channel: now * keep + under * (255 - keep), each product over 255,
        // the first weighed by the alpha of what the children left (as an
        // adding copy does), the alpha that of what lay under.
        for (size_t i = 0; i < n; ++i) {
            const uint32_t u = underPx[i], k = keepPx[i], w = nowPx[i];
            const uint32_t a = w >> 24;
            uint32_t out = u & 0xFF000000u;
            for (int shift = 0; shift <= 16; shift += 8) {
                const uint32_t kc = (k >> shift) & 0xFF;
                uint32_t now = (((w >> shift) & 0xFF) * kc) / 255;
                if (a < 255) now = now * a / 255;
                const uint32_t under = (((u >> shift) & 0xFF) * (255 - kc)) / 255;
                out |= std::min<uint32_t>(255, now + under) << shift;
            }
            nowPx[i] = out;
        }
        SDL_UpdateTexture(composed_, &local, nowPx, pitch);
        copy(composed_, &local, target, &src, SDL_BLENDMODE_NONE);
        SDL_SetRenderTarget(r_, target);
        applyClip(clip);
        return;
    }
    copy(target, &src, under, &local, SDL_BLENDMODE_NONE);
    // The masks, in the box's own pixels.
    for (SDL_Texture* m : {keep, drop}) {
        const bool keepMask = m == keep;
        const bool whiteInside = keepMask != c.inverted();
        SDL_SetRenderTarget(r_, m);
        SDL_RenderSetClipRect(r_, nullptr);
        const Rgb bg = whiteInside ? black : white;
        SDL_SetRenderDrawColor(r_, bg.r, bg.g, bg.b, 255);
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(r_, &local);  // only the box: the texture is the frame's size
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
        offX_ = src.x;
        offY_ = src.y;
        drawStencilMask(stencil, stencilToWindow, c.alphaThreshold(), whiteInside ? white : black);
        offX_ = saveX;
        offY_ = saveY;
    }
    // The children, into the frame.
    SDL_SetRenderTarget(r_, target);
    drawChildren(c.inverted() ? clip : &box);
    copy(target, &src, now, &local, SDL_BLENDMODE_NONE);
    copy(keep, &local, now, &local, SDL_BLENDMODE_MOD);
    copy(drop, &local, under, &local, SDL_BLENDMODE_MOD);
    copy(under, &local, target, &src, SDL_BLENDMODE_NONE);
    copy(now, &local, target, &src, SDL_BLENDMODE_ADD);
    SDL_SetRenderTarget(r_, target);
    applyClip(clip);
}

SDL_Texture* SdlRenderer::glyphTexture(const std::string& fontName, char32_t c, int& w, int& h) {
    auto key = std::make_pair(fontName, c);
    auto it = glyphs_.find(key);
    if (it == glyphs_.end()) {
        Page p;
        const Font::Glyph& g = Font::get(fontName).glyph(c);
        if (g.width > 0 && g.height > 0) {
            p.w = g.width;
            p.h = g.height;
            p.tex = SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, g.width, g.height);
            if (p.tex) {
                std::vector<uint8_t> px(static_cast<size_t>(g.width) * static_cast<size_t>(g.height) * 4, 255);
                for (size_t i = 0; i < g.alpha.size(); ++i) px[i * 4 + 3] = g.alpha[i];
                SDL_UpdateTexture(p.tex, nullptr, px.data(), g.width * 4);
                SDL_SetTextureBlendMode(p.tex, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(p.tex, SDL_ScaleModeLinear);
            }
        }
        it = glyphs_.emplace(key, p).first;
    }
    w = it->second.w;
    h = it->second.h;
    return it->second.tex;
}

// ---- screenshots -------------------------------------------------------------------
Image SdlRenderer::readPixels() {
    drawScene(Stage::get().runningScene());  // the tree has not changed since the frame was shown
    Image img;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(r_, &w, &h) != 0 || w <= 0 || h <= 0) return img;
    img.width = w;
    img.height = h;
    img.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    if (SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), w * 4) != 0) return Image{};
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;  // the window is opaque
    return img;
}

bool SdlRenderer::saveScreenshot(const std::string& path) {
    Image img = readPixels();
    if (img.empty()) {
        logf("screenshot: cannot read the frame: %s", SDL_GetError());
        return false;
    }
    bool ok = savePng(img, path);
    if (!ok) logf("screenshot: cannot write %s: %s", path.c_str(), SDL_GetError());
    return ok;
}

}  // namespace eng

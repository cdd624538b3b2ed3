// The software renderer's drawing: the frame, the scene tree in z order with
// culling, sprites, armatures, labels, placeholders, texture pages and glyphs.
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
#include "engine/sdl/SdlSignature.h"
#include "engine/sdl/SdlTileMapDrawer.h"
#include "engine/sdl/SdlWindow.h"

namespace eng {

// ---- renderer --------------------------------------------------------------------
SdlRenderer::SdlRenderer(SdlWindow& window) : r_(window.sdlRenderer()) {
    software_ = window.softwareRenderer();
    // Whether a kept picture gives the painted pixels is read back from it
    // when it is made; a GPU, which should not be read from within a frame,
    // paints such content every frame instead.
    opts_.keepsPictures = window.softwareRenderer();
    addDrawer(tileMapDrawer());
    SDL_AddEventWatch(&SdlRenderer::onEvent, this);
}

int SdlRenderer::onEvent(void* self, SDL_Event* e) {
    auto& r = *static_cast<SdlRenderer*>(self);
    if (e->type == SDL_RENDER_DEVICE_RESET) r.lost_ = kDeviceLost;
    else if (e->type == SDL_RENDER_TARGETS_RESET) r.lost_.fetch_or(kTargetsLost);
    return 1;
}

void SdlRenderer::forget(bool device) {
    lastValid_ = false;
    shownSignature_ = 0;
    const size_t budget = opts_.scaledBudget;
    opts_.scaledBudget = 0;
    trimScaled();
    opts_.scaledBudget = budget;
    dropKept();
    lastComposed_ = lastShifted_ = lastPainted_ = frameNumber_ - kIdleFrames - 1;
    dropIdle();
    if (!device) return;
    auto drop = [](auto& pages) {
        for (auto& entry : pages)
            if (entry.second.tex) SDL_DestroyTexture(entry.second.tex);
        pages.clear();
    };
    drop(pages_);
    drop(glyphs_);
    lastPage_ = nullptr;
    for (auto& [k, m] : masks_)
        if (m) SDL_DestroyTexture(m);
    masks_.clear();
    if (frame_) SDL_DestroyTexture(frame_);
    frame_ = nullptr;
}

SdlRenderer::~SdlRenderer() {
    SDL_DelEventWatch(&SdlRenderer::onEvent, this);
    for (auto& [k, p] : pages_)
        if (p.tex) SDL_DestroyTexture(p.tex);
    for (auto& [k, p] : glyphs_)
        if (p.tex) SDL_DestroyTexture(p.tex);
    for (auto& [k, m] : masks_)
        if (m) SDL_DestroyTexture(m);
    opts_.scaledBudget = 0;  // every scaled picture goes
    trimScaled();
    dropKept();
    lastComposed_ = lastShifted_ = lastPainted_ = frameNumber_ - kIdleFrames - 1;
    dropIdle();  // and every work target and buffer
    if (frame_) SDL_DestroyTexture(frame_);
}

Rgb SdlRenderer::placeholderColour(const std::string& name) {
    uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    auto channel = [&](int shift) { return static_cast<uint8_t>(48 + ((h >> shift) & 0xFF) * 160 / 255); };
    return {channel(0), channel(8), channel(16)};
}

namespace {
// A stencil is signed hidden or not: its picture decides what the clip shows.
void signNode(Node& n, const Affine& parent, Signature& sig, bool stencil = false) {
    if (!n.visible() && !stencil) return;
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
        signNode(*c->stencil(), world, sig, true);
        sig.add(c->inverted());
        sig.add(c->alphaThreshold());
    }
    for (Node* k : n.drawOrder()) signNode(*k, world, sig);
}
}  // namespace

// A picture clip is listed as one thing over its area: what it holds and where.
void SdlRenderer::notePictureClip(ClipNode& c, const PixelRect* clip) {
    Signature sig;
    const Affine world = c.worldTransform();
    const Node* self = &c;
    sig.add(self);
    sig.add(world);
    signNode(*c.stencil(), world, sig, true);
    for (Node* k : c.drawOrder()) signNode(*k, world, sig);
    sig.add(c.inverted());
    sig.add(c.alphaThreshold());
    sig.add(clip != nullptr);
    if (clip) sig.add(*clip);
    const PixelRect area = pictureClipArea(c, clip);
    noteArea(area, sig.h, area.x, area.y, false, false);
}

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
    if (opts_.skipsUnchangedFrames && sig == shownSignature_ && lost_ == kNothingLost && framesSkipped_ < kRedrawEvery) {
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

// The frame's pixel format. The software renderer shows the frame by copying
// it into the window's surface: in the surface's own format when that is the
// same pixels without alpha (the frame is opaque everywhere), the copy is a
// plain one instead of a conversion of every pixel. Such a frame is opaque
// everywhere, where blending see-through art into a frame with alpha leaves
// it a level short of opaque: under a picture clip composed from read-back
// pixels, what the children left is then no longer weighed by that alpha.
uint32_t SdlRenderer::frameFormat() const {
    SDL_RendererInfo info;
    if (!opts_.frameInWindowFormat || SDL_GetRendererInfo(r_, &info) != 0 || !(info.flags & SDL_RENDERER_SOFTWARE))
        return SDL_PIXELFORMAT_ARGB8888;
    SDL_Window* w = SDL_RenderGetWindow(r_);
    const uint32_t f = w ? SDL_GetWindowPixelFormat(w) : static_cast<uint32_t>(SDL_PIXELFORMAT_UNKNOWN);
    return f == SDL_PIXELFORMAT_RGB888 ? f : static_cast<uint32_t>(SDL_PIXELFORMAT_ARGB8888);
}

// The frame is cleared just before the first thing is drawn into it, and
// not at all when that is a kept picture covering the whole frame, copied.
void SdlRenderer::settleClear() {
    if (!clearPending_ || recording_) return;
    clearPending_ = false;
    SDL_SetRenderDrawColor(r_, clear_.r, clear_.g, clear_.b, 255);
    if (!damageOn_ ||
        (areas_.size() == 1 && damage_.x == 0 && damage_.y == 0 && damage_.w == frameW_ && damage_.h == frameH_)) {
        SDL_RenderClear(r_);  // the whole target, whatever the clip
        return;
    }
    // Only the areas drawn again, whatever the clip of the node drawn first.
    SDL_RenderSetClipRect(r_, nullptr);
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    for (const PixelRect& a : areas_) {
        const SDL_Rect area{a.x, a.y, a.w, a.h};
        SDL_RenderFillRect(r_, &area);
    }
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    applyClip(clipped_ ? &clipNow_ : nullptr);
}

bool SdlRenderer::frameIsInWindowFormat() const {
    return frame_ && frameFormat_ != SDL_PIXELFORMAT_ARGB8888;
}

void SdlRenderer::drawScene(Scene* scene) {
    if (const int lost = lost_.exchange(kNothingLost)) forget(lost == kDeviceLost);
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
    const uint32_t format = frameFormat();
    if (frame_ && (frameW_ != ow || frameH_ != oh || frameFormat_ != format)) {
        SDL_DestroyTexture(frame_);
        frame_ = nullptr;
        lastComposed_ = lastShifted_ = lastPainted_ = frameNumber_ - kIdleFrames - 1;
        dropIdle();
        dropKept();
        lastValid_ = false;
    }
    if (!frame_ && SDL_RenderTargetSupported(r_) && ow > 0 && oh > 0) {
        frame_ = SDL_CreateTexture(r_, format, SDL_TEXTUREACCESS_TARGET, ow, oh);
        frameFormat_ = format;
        frameW_ = ow;
        frameH_ = oh;
    }
    scratchUsed_ = 0;
    ++frameNumber_;
    setTarget(frame_);
    // What the frame draws is listed first, and only where that differs from
    // the last frame is the kept frame cleared and drawn again.
    const PixelRect whole{0, 0, frameW_, frameH_};
    std::vector<PixelRect> areas{whole};
    // Listed whenever the frame is kept: the pictures scaled once follow the list.
    listed_ = frame_ && scene && (opts_.drawsChangesOnly || scalesOnce());
    const bool tracks = opts_.drawsChangesOnly && listed_;
    damageOn_ = false;
    contentBox_.clear();
    scaledReady_.clear();
    if (listed_) {
        recording_ = true;
        drawn_.clear();
        applyClip(nullptr);
        drawNode(*scene, nullptr);
        recording_ = false;
    }
    if (tracks) {
        const uint64_t key = frameKey();
        const Redraw plan = changedAreas(key);
        areas = plan.areas;
        if ((plan.shiftX != 0 || plan.shiftY != 0) && !shiftFrame(plan.shiftX, plan.shiftY)) areas = {whole};
        std::swap(drawn_, lastDrawn_);
        lastKey_ = key;
        lastValid_ = true;
    } else {
        lastValid_ = false;
    }
    if (!areas.empty()) {
        areas_ = std::move(areas);
        damage_ = areas_[0];
        for (const PixelRect& a : areas_) {
            const int x0 = std::min(damage_.x, a.x), y0 = std::min(damage_.y, a.y);
            damage_ = {x0, y0, std::max(damage_.x + damage_.w, a.x + a.w) - x0,
                       std::max(damage_.y + damage_.h, a.y + a.h) - y0};
            pixelsRedrawn_ += static_cast<long long>(a.w) * a.h;
        }
        damageOn_ = tracks;
        applyClip(nullptr);
        clearPending_ = true;
        if (scene) drawNode(*scene, nullptr);
        settleClear();
    }
    damageOn_ = false;
    areas_.clear();
    contentBox_.clear();
    trimScaled();
    dropIdle();
    SDL_RenderSetClipRect(r_, nullptr);
    if (frame_) {
        setTarget(nullptr);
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
    if (clip) clipNow_ = *clip;
    appliedOn_ = clip != nullptr || damageOn_;
    if (damageOn_ && clip) {
        const int x0 = std::max(clip->x, damage_.x), y0 = std::max(clip->y, damage_.y);
        const int x1 = std::min(clip->x + clip->w, damage_.x + damage_.w);
        const int y1 = std::min(clip->y + clip->h, damage_.y + damage_.h);
        applied_ = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    } else if (damageOn_) {
        applied_ = damage_;
    } else if (clip) {
        applied_ = *clip;
    }
    if (recording_) return;  // nothing is drawn meanwhile
    if (!appliedOn_) {
        SDL_RenderSetClipRect(r_, nullptr);
        return;
    }
    SDL_Rect r{applied_.x, applied_.y, std::max(0, applied_.w), std::max(0, applied_.h)};
    SDL_RenderSetClipRect(r_, &r);
}

Rect SdlRenderer::visibleRect() const {
    const PixelRect p = clipped_ ? clipNow_ : PixelRect{-offX_, -offY_, outW_, outH_};
    if (sx_ <= 0 || sy_ <= 0) return {};
    const float w = static_cast<float>(p.w) / sx_, h = static_cast<float>(p.h) / sy_;
    return {static_cast<float>(p.x + offX_) / sx_, windowH_ - static_cast<float>(p.y + offY_) / sy_ - h, w, h};
}

bool SdlRenderer::offView(Node& node) const {
    if (!opts_.culls) return false;
    const Size cs = node.contentSize();
    if (cs.w <= 0 || cs.h <= 0) return false;
    const Rect w = node.worldTransform().applyRect({0, 0, cs.w, cs.h});
    const float x0 = w.x * sx_ - static_cast<float>(offX_), x1 = (w.x + w.w) * sx_ - static_cast<float>(offX_);
    const float y0 = (windowH_ - (w.y + w.h)) * sy_ - static_cast<float>(offY_);
    const float y1 = (windowH_ - w.y) * sy_ - static_cast<float>(offY_);
    const PixelRect v = appliedOn_ ? applied_ : PixelRect{-offX_, -offY_, outW_, outH_};
    // A pixel of slack: what touches the view's edge is drawn.
    return x1 < static_cast<float>(v.x) - 1 || x0 > static_cast<float>(v.x + v.w) + 1 ||
           y1 < static_cast<float>(v.y) - 1 || y0 > static_cast<float>(v.y + v.h) + 1;
}

void SdlRenderer::drawNode(Node& node, const PixelRect* clip) {
    if (!node.visible()) return;
    if (auto* c = dynamic_cast<ClipNode*>(&node); c && frame_ && c->stencil() && c->clipsByPicture()) {
        if (recording_) notePictureClip(*c, clip);
        else if (!damageOn_ || meetsDamage(pictureClipArea(*c, clip))) {
            ++composing_;
            drawPictureClip(*c, clip);
            --composing_;
        }
        return;
    }
    // A clipping node narrows the clip of its children (never its own content).
    PixelRect narrowed;
    const PixelRect* childClip = clip;
    bool childrenShown = true;
    if (Rect r; node.clipRectWorld(r)) {
        narrowed = toPixels(r);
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
    const size_t listed = drawn_.size();
    if (damageOn_) {
        // Drawn again only where what it drew meets the area drawn again.
        auto it = contentBox_.find(&node);
        if (it != contentBox_.end() && !meetsDamage(it->second)) return;
    }
    drawOwn(node);
    if (!recording_ || drawn_.size() == listed) return;
    Drawn box = drawn_[listed];
    for (size_t i = listed + 1; i < drawn_.size(); ++i) {
        box.x0 = std::min(box.x0, drawn_[i].x0);
        box.y0 = std::min(box.y0, drawn_[i].y0);
        box.x1 = std::max(box.x1, drawn_[i].x1);
        box.y1 = std::max(box.y1, drawn_[i].y1);
    }
    contentBox_[&node] = {box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
}

void SdlRenderer::drawOwn(Node& node) {
    for (auto& d : drawers_)
        if (d(node, *this)) return;
    // Labels are always drawn: their glyphs may reach past their box.
    if (auto* s = dynamic_cast<Sprite*>(&node)) {
        if (!s->hasFrame()) return;
        if (!offView(*s)) drawSprite(*s);
        else if (recording_ || !listed_) ++culled_;
    } else if (auto* l = dynamic_cast<Label*>(&node)) {
        drawLabel(*l);
    } else if (auto* a = dynamic_cast<Armature*>(&node)) {
        if (!offView(*a)) drawArmature(*a);
        else if (recording_ || !listed_) ++culled_;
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
    if (recording_ || !listed_) ++placeholders_;  // once a frame: when it is listed (or drawn, unlisted)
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
    if (a.clear && opts_.culls) return;  // nothing of it shows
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
    opaque = opaque && opts_.copiesOpaque;
    if (recording_) {
        // What it is, wherever it goes: the picture and its part, its size and
        // mirroring, how it is tinted and blended (`note` adds its place).
        Signature sig;
        sig.add(tex);
        sig.add(dst.w);
        sig.add(dst.h);
        for (float f : {t.a, t.b, t.c, t.d, u0, v0, u1, v1}) sig.add(f);
        sig.add(colour);
        sig.add(opacity);
        sig.add(opaque);
        quadId_ = sig.h;
    } else {
        settleClear();
        ++quads_;
    }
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
        // Outside the area drawn again, nothing of it would show.
        if (damageOn_ && (std::floor(d.x) - 1 >= static_cast<float>(applied_.x + applied_.w) ||
                          std::ceil(d.x + d.w) + 1 <= static_cast<float>(applied_.x) ||
                          std::floor(d.y) - 1 >= static_cast<float>(applied_.y + applied_.h) ||
                          std::ceil(d.y + d.h) + 1 <= static_cast<float>(applied_.y)))
            return;
        if (!tex) {
            if (recording_) return note(d, true);
            SDL_SetRenderDrawBlendMode(r_, mode);
            SDL_SetRenderDrawColor(r_, colour.r, colour.g, colour.b, opacity);
            intoAreas(d, true, [&] { SDL_RenderFillRectF(r_, &d); });
            SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
            return;
        }
        if (!recording_) SDL_SetTextureBlendMode(tex, mode);
        int tw = 0, th = 0;
        SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
        const float ua = std::min(u0, u1) * static_cast<float>(tw), ub = std::max(u0, u1) * static_cast<float>(tw);
        const float va = std::min(v0, v1) * static_cast<float>(th), vb = std::max(v0, v1) * static_cast<float>(th);
        SDL_Rect src{static_cast<int>(std::lround(ua)), static_cast<int>(std::lround(va)),
                     static_cast<int>(std::lround(ub - ua)), static_cast<int>(std::lround(vb - va))};
        const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
        // A picture copied at its size, inside the target, leaves out its clear
        // margins: SDL places both at whole pixels, so the rest lands where it did.
        if (opts_.trimsMargins && margins && (margins->x | margins->y | margins->w | margins->h) != 0 && static_cast<int>(d.w) == src.w &&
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
        if (scalesOnce()) {
            const int outW = static_cast<int>(d.w), outH = static_cast<int>(d.h);
            if ((outW != src.w || outH != src.h) && outW > 0 && outH > 0 && scalesWhole(d)) {
                if (recording_) {
                    // Copied at its size from the scaled picture, once that is made.
                    if (scaledOnceReady(tex, src, outW, outH, flip, t.a * sx_, t.d * sy_))
                        return note({d.x, d.y, static_cast<float>(outW), static_cast<float>(outH)}, true);
                } else if (SDL_Texture* once = scaledOnce(tex, src, outW, outH, flip)) {
                    SDL_SetTextureBlendMode(once, mode);
                    SDL_SetTextureColorMod(once, colour.r, colour.g, colour.b);
                    SDL_SetTextureAlphaMod(once, opacity);
                    const SDL_FRect at{d.x, d.y, static_cast<float>(outW), static_cast<float>(outH)};
                    intoAreas(at, true, [&] { SDL_RenderCopyF(r_, once, nullptr, &at); });
                    return;
                }
            }
        }
        // Copied at its size, unmirrored, a copy cut by a clip has the pixels of the whole.
        if (recording_)
            return note(d, static_cast<int>(d.w) == src.w && static_cast<int>(d.h) == src.h && flip == 0);
        SDL_SetTextureColorMod(tex, colour.r, colour.g, colour.b);
        SDL_SetTextureAlphaMod(tex, opacity);
        const bool atSize = static_cast<int>(d.w) == src.w && static_cast<int>(d.h) == src.h;
        intoAreas(d, atSize && flip == 0,
                  [&] { SDL_RenderCopyExF(r_, tex, &src, &d, 0, nullptr, static_cast<SDL_RendererFlip>(flip)); });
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
    float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
    for (const SDL_Vertex& q : v) {
        x0 = std::min(x0, q.position.x);
        x1 = std::max(x1, q.position.x);
        y0 = std::min(y0, q.position.y);
        y1 = std::max(y1, q.position.y);
    }
    const SDL_FRect box{x0, y0, x1 - x0, y1 - y0};
    if (recording_) {  // a turned quad is what it is where it is: its corners count
        Signature corners(quadId_);
        for (const SDL_Vertex& q : v) corners.add(q.position);
        quadId_ = corners.h;
        return note(box, false, false);
    }
    if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    intoAreas(box, false, [&] { SDL_RenderGeometry(r_, tex, v, 4, kIndices, 6); });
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

}  // namespace eng

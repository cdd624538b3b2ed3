// The software renderer's clips: clipping by a stencil's picture, and the
// masks composed from the box's pixels.
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlSignature.h"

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

// ---- clipping by a stencil's picture ---------------------------------------------
//
// Inside the stencil's box B the frame becomes  C * k + U * (1 - k),  where U is
// what lay there before the children were drawn, C the same place after, and k
// the stencil's mask (1 where its alpha is above the threshold; the other way
// round for an inverted clip). Only plain blend modes are used (copy, modulate,
// add), so every renderer, the software one included, can do it.
SDL_Texture* SdlRenderer::scratch(int w, int h) {
    lastComposed_ = frameNumber_;
    if (scratchUsed_ == scratch_.size()) scratch_.emplace_back();
    Scratch& t = scratch_[scratchUsed_];
    if (t.w < w || t.h < h) {
        if (t.tex) SDL_DestroyTexture(t.tex);
        t.w = std::max(t.w, w);
        t.h = std::max(t.h, h);
        t.tex = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, t.w, t.h);
        if (!t.tex) t = {};
    }
    if (!t.tex) return nullptr;
    ++scratchUsed_;
    return t.tex;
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

// Where a stencil's mask lands in the box read back at `src`: the same number
// for the same mask at the same place, sizes and ink; 0 where it is turned.
uint64_t SdlRenderer::maskPlace(Node& stencil, const Affine& t, ClipNode& c, const SDL_Rect& src) {
    if (t.b != 0 || t.c != 0 || t.a == 0 || t.d == 0) return 0;
    auto* s = dynamic_cast<Sprite*>(&stencil);
    SDL_Texture* m = s && s->hasFrame() && !s->frame().image.empty() ? maskTexture(s->frame(), c.alphaThreshold()) : nullptr;
    const Size cs = stencil.contentSize();
    // As the mask's quad is placed, with the box's corner at the origin: SDL
    // copies it to the whole pixels its place and size are cut down to.
    const Vec2 p0 = t.apply({0, 0}), p1 = t.apply({cs.w, cs.h});
    const int place[] = {static_cast<int>(std::min(p0.x, p1.x) * sx_ - static_cast<float>(src.x)),
                         static_cast<int>((windowH_ - std::max(p0.y, p1.y)) * sy_ - static_cast<float>(src.y)),
                         static_cast<int>(std::fabs(p1.x - p0.x) * sx_), static_cast<int>(std::fabs(p1.y - p0.y) * sy_)};
    const int flags[] = {t.a < 0, t.d < 0, s && s->flipX(), c.inverted(), src.w, src.h};
    Signature sig;
    sig.add(m);
    sig.add(place);
    sig.add(flags);
    return sig.h | 1;
}

void SdlRenderer::drawPictureClip(ClipNode& c, const PixelRect* clip) {
    settleClear();  // what lies under is read back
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
    SDL_Texture* target = SDL_GetRenderTarget(r_);
    const SDL_Rect src{box.x + offX_, box.y + offY_, box.w, box.h};  // in the frame texture
    const SDL_Rect local{0, 0, box.w, box.h};
    auto copy = [&](SDL_Texture* from, const SDL_Rect* fromRect, SDL_Texture* to, const SDL_Rect* toRect,
                    SDL_BlendMode mode) {
        setTarget(to);
        SDL_RenderSetClipRect(r_, nullptr);
        SDL_SetTextureBlendMode(from, mode);
        SDL_SetTextureColorMod(from, 255, 255, 255);
        SDL_SetTextureAlphaMod(from, 255);
        SDL_RenderCopy(r_, from, fromRect, toRect);
    };
    const int saveX = offX_, saveY = offY_;
    const Rgb white{255, 255, 255}, black{0, 0, 0};
    // The stencil's mask in the box's own pixels of scratch target `m`, white
    // (or black) inside over the other ground; the area of the frame drawn
    // again does not cut it.
    auto paintMask = [&](SDL_Texture* m, bool whiteInside) {
        setTarget(m);
        SDL_RenderSetClipRect(r_, nullptr);
        const Rgb bg = whiteInside ? black : white;
        SDL_SetRenderDrawColor(r_, bg.r, bg.g, bg.b, 255);
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(r_, &local);  // only the box: the texture may be larger
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
        const bool damage = damageOn_, on = appliedOn_;
        const PixelRect was = applied_;
        damageOn_ = false;
        appliedOn_ = clipped_;
        applied_ = clipNow_;
        offX_ = src.x;
        offY_ = src.y;
        drawStencilMask(stencil, stencilToWindow, c.alphaThreshold(), whiteInside ? white : black);
        offX_ = saveX;
        offY_ = saveY;
        damageOn_ = damage;
        appliedOn_ = on;
        applied_ = was;
    };
    // The software renderer does the modulating and adding copies below pixel
    // by pixel on a slow path: there the same sums are done here, over the
    // box's pixels read back, and the result copied in once.
    if (opts_.composesClipsHere && software_) {
        lastComposed_ = frameNumber_;
        if (composed_.w < box.w || composed_.h < box.h) {
            if (composed_.tex) SDL_DestroyTexture(composed_.tex);
            composed_.w = std::max(composed_.w, box.w);
            composed_.h = std::max(composed_.h, box.h);
            composed_.tex =
                SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, composed_.w, composed_.h);
            if (!composed_.tex) composed_ = {};
        }
        SDL_Texture* keep = composed_.tex ? scratch(box.w, box.h) : nullptr;
        if (!keep) {
            drawChildren(c.inverted() ? clip : &box);
            return;
        }
        const size_t n = static_cast<size_t>(box.w) * static_cast<size_t>(box.h);
        clipPixels_.resize(3 * n);
        uint32_t* underPx = clipPixels_.data();
        uint32_t* keepPx = underPx + n;
        uint32_t* nowPx = keepPx + n;
        const int pitch = box.w * 4;
        bool read = readBack(&src, SDL_PIXELFORMAT_ARGB8888, underPx, pitch);
        if (read) {
            // A mask painted at the same place in the box is the same mask.
            const uint64_t placed = maskPlace(stencil, stencilToWindow, c, src);
            auto kept = placed && opts_.keepsClipMasks ? clipMasks_.find(placed) : clipMasks_.end();
            if (kept != clipMasks_.end() && kept->second.size() == n) {
                std::copy(kept->second.begin(), kept->second.end(), keepPx);
            } else {
                // Scaled as drawn, in every frame alike: the mask's pixels
                // hang on its place alone.
                const bool once = opts_.scalesOnce;
                opts_.scalesOnce = false;
                paintMask(keep, !c.inverted());
                opts_.scalesOnce = once;
                read = readBack(&local, SDL_PIXELFORMAT_ARGB8888, keepPx, pitch);
                setTarget(target);
                if (read && placed && opts_.keepsClipMasks) {
                    if (clipMasks_.size() >= kClipMasksMax) clipMasks_.clear();
                    clipMasks_[placed].assign(keepPx, keepPx + n);
                }
            }
        }
        drawChildren(c.inverted() ? clip : &box);
        if (!read || !readBack(&src, SDL_PIXELFORMAT_ARGB8888, nowPx, pitch)) return;
        // Per channel: now * keep + under * (255 - keep), each product over 255,
        // the first weighed by the alpha of what the children left (as an
        // adding copy does), the alpha that of what lay under.
        for (size_t i = 0; i < n; ++i) {
            const uint32_t u = underPx[i], k = keepPx[i], w = nowPx[i];
            const uint32_t a = w >> 24;
            // Outside the mask: what lay under; inside, over an opaque frame: what the children left.
            if ((k & 0xFFFFFFu) == 0) {
                nowPx[i] = u;
                continue;
            }
            if ((k & 0xFFFFFFu) == 0xFFFFFFu && a == 255) {
                nowPx[i] = (u & 0xFF000000u) | (w & 0xFFFFFFu);
                continue;
            }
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
        SDL_UpdateTexture(composed_.tex, &local, nowPx, pitch);
        copy(composed_.tex, &local, target, &src, SDL_BLENDMODE_NONE);
        setTarget(target);
        applyClip(clip);
        return;
    }
    SDL_Texture* under = scratch(box.w, box.h);
    SDL_Texture* keep = scratch(box.w, box.h);
    SDL_Texture* drop = scratch(box.w, box.h);
    SDL_Texture* now = scratch(box.w, box.h);
    if (!under || !keep || !drop || !now) {
        drawChildren(c.inverted() ? clip : &box);
        return;
    }
    copy(target, &src, under, &local, SDL_BLENDMODE_NONE);
    // The masks, in the box's own pixels.
    for (SDL_Texture* m : {keep, drop}) paintMask(m, (m == keep) != c.inverted());
    // The children, into the frame.
    setTarget(target);
    drawChildren(c.inverted() ? clip : &box);
    copy(target, &src, now, &local, SDL_BLENDMODE_NONE);
    copy(keep, &local, now, &local, SDL_BLENDMODE_MOD);
    copy(drop, &local, under, &local, SDL_BLENDMODE_MOD);
    copy(under, &local, target, &src, SDL_BLENDMODE_NONE);
    copy(now, &local, target, &src, SDL_BLENDMODE_ADD);
    setTarget(target);
    applyClip(clip);
}

}  // namespace eng

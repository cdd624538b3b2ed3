// The software renderer's caches: pictures scaled once to the size they are
// drawn at, and kept pictures (layers drawn once and copied while unchanged).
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

void SdlRenderer::dropKept() {
    for (Kept& k : kept_)
        if (k.tex) SDL_DestroyTexture(k.tex);
    kept_.clear();
    for (Moving& m : moving_)
        if (m.tex) SDL_DestroyTexture(m.tex);
    moving_.clear();
    keptSeen_.clear();
    if (keptCanvas_) SDL_DestroyTexture(keptCanvas_);
    keptCanvas_ = nullptr;
}

SdlRenderer::Options SdlRenderer::Options::stateless() {
    Options o;
    o.skipsUnchangedFrames = o.drawsChangesOnly = o.shiftsScrolledFrame = o.scalesOnce = false;
    o.scaledBudget = 0;
    o.keepsPictures = o.trimsMargins = o.copiesOpaque = o.culls = false;
    o.keepsClipMasks = o.composesClipsHere = false;
    return o;
}

void SdlRenderer::setOptions(const Options& options) {
    opts_ = options;
    if (!opts_.keepsPictures) dropKept();
    if (!opts_.keepsClipMasks) clipMasks_.clear();
    lastValid_ = false;
    shownSignature_ = 0;
    trimScaled();
}

void SdlRenderer::setTarget(SDL_Texture* target) {
    if (SDL_GetRenderTarget(r_) != target) ++counts_.targetSwitches;
    SDL_SetRenderTarget(r_, target);
}

bool SdlRenderer::readBack(const SDL_Rect* rect, uint32_t format, void* pixels, int pitch) {
    ++counts_.readBacks;
    return SDL_RenderReadPixels(r_, rect, format, pixels, pitch) == 0;
}

void SdlRenderer::drawKept(uint64_t key, const std::function<void()>& paint) {
    // Only straight into the frame: a picture clip paints elsewhere at an offset.
    // (While listing, the target is the frame's and picture clips are not entered.)
    const bool intoFrame = recording_ || SDL_GetRenderTarget(r_) == frame_;
    if (!opts_.keepsPictures || !frame_ || !intoFrame || offX_ != 0 || offY_ != 0) {
        if (recording_) {
            paint();
            return;
        }
        settleClear();
        paint();
        return;
    }
    // The same points land on other pixels when the window's scale changes.
    Signature scaled(key);
    scaled.add(sx_);
    scaled.add(sy_);
    key = scaled.h;
    PixelRect v = clipped_ ? clipNow_ : PixelRect{0, 0, frameW_, frameH_};
    const int x0 = std::max(v.x, 0), y0 = std::max(v.y, 0);
    const int x1 = std::min(v.x + v.w, frameW_), y1 = std::min(v.y + v.h, frameH_);
    v = {x0, y0, x1 - x0, y1 - y0};
    if (v.w <= 0 || v.h <= 0) return;  // nothing of it shows
    auto sameView = [&](const Kept& k) {
        return k.key == key && k.view.x == v.x && k.view.y == v.y && k.view.w == v.w && k.view.h == v.h;
    };
    if (recording_) {
        // A kept copy has the pixels of the painting: the painting is what is
        // listed. The frames running in which a key is listed decide keeping.
        if (auto k = std::find_if(kept_.begin(), kept_.end(), sameView); k != kept_.end()) {
            k->used = frameNumber_;
        } else {
            auto seen = std::find_if(keptSeen_.begin(), keptSeen_.end(), sameView);
            const int runs = seen == keptSeen_.end()              ? 1
                             : seen->used == frameNumber_        ? seen->runs
                             : seen->used == frameNumber_ - 1 ? seen->runs + 1
                                                               : 1;
            std::erase_if(keptSeen_, [&](const Kept& k) { return k.used < frameNumber_ - 1 || sameView(k); });
            Kept entry{key, v, nullptr, KeptUse::Paint, frameNumber_};
            entry.runs = runs;
            keptSeen_.push_back(entry);
        }
        paint();
        return;
    }
    const SDL_Rect area{v.x, v.y, v.w, v.h};
    auto copy = [&](const Kept& k) {
        SDL_SetTextureBlendMode(k.tex, k.use == KeptUse::Copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(k.tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(k.tex, 255);
        const SDL_FRect at{static_cast<float>(area.x), static_cast<float>(area.y), static_cast<float>(area.w),
                           static_cast<float>(area.h)};
        intoAreas(at, true, [&] { SDL_RenderCopy(r_, k.tex, &area, &area); });
        ++quads_;
        ++keptCopies_;
    };
    auto kept = std::find_if(kept_.begin(), kept_.end(), sameView);
    if (kept != kept_.end()) {
        kept->used = frameNumber_;
        // A copied picture over the whole frame hides the frame's clear colour.
        if (kept->use != KeptUse::Copy || v.x != 0 || v.y != 0 || v.w != frameW_ || v.h != frameH_) settleClear();
        else clearPending_ = false;
        if (kept->use == KeptUse::Paint) paint();
        else copy(*kept);
        return;
    }
    // A key listed in fewer frames running (a map scrolling, or resting a
    // frame between steps) is painted as it is: keeping it would cost more.
    auto seen = std::find_if(keptSeen_.begin(), keptSeen_.end(), sameView);
    settleClear();
    if (seen == keptSeen_.end() || seen->runs < kKeptAfter) {
        paint();
        return;
    }
    keptSeen_.erase(seen);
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
    const bool wasClipped = clipped_;
    const PixelRect clipWas = clipNow_;
    k.use = paintPicture(keptCanvas_, v, paint);
    if (k.use != KeptUse::Paint) SDL_UpdateTexture(k.tex, &area, keptPixels_.data(), v.w * 4);
    setTarget(frame_);
    applyClip(wasClipped ? &clipWas : nullptr);
    kept_.push_back(k);
    if (k.use == KeptUse::Paint) paint();
    else copy(k);
}

void Canvas::drawMoving(uint64_t key, Rect box, const Affine& toWindow,
                        const std::function<void(const Affine&, Rect)>& paint) {
    (void)box;
    Signature placed(key);
    placed.add(toWindow);
    drawKept(placed.h, [&] { paint(toWindow, visibleRect()); });
}

// A picture of the content's whole box, painted once and copied where it
// shows, wherever whole pixels take it. Kept as `drawKept` keeps: after it
// is listed in kKeptAfter frames running, where a copy gives the pixels.
void SdlRenderer::drawMoving(uint64_t key, Rect box, const Affine& t,
                             const std::function<void(const Affine&, Rect)>& paint) {
    const bool intoFrame = recording_ || SDL_GetRenderTarget(r_) == frame_;
    // Only placed unscaled at whole pixels: then painting it elsewhere moves
    // every pixel as much.
    const float left = t.tx + box.x, top = windowH_ - (t.ty + box.y + box.h);
    const bool whole = t.a == 1 && t.b == 0 && t.c == 0 && t.d == 1 && sx_ == 1 && sy_ == 1 &&
                       left == std::floor(left) && top == std::floor(top) && box.w == std::floor(box.w) &&
                       box.h == std::floor(box.h) && box.w > 0 && box.h > 0 &&
                       static_cast<double>(box.w) * static_cast<double>(box.h) <= static_cast<double>(kMovingPixels);
    if (!opts_.keepsPictures || !frame_ || !intoFrame || offX_ != 0 || offY_ != 0 || !whole) {
        Canvas::drawMoving(key, box, t, paint);
        return;
    }
    const int w = static_cast<int>(box.w), h = static_cast<int>(box.h);
    const int px = static_cast<int>(left), py = static_cast<int>(top);
    Signature ofBox(key);
    ofBox.add(box);
    key = ofBox.h;
    // The part that shows: the box in the clip, in the frame.
    const PixelRect v = clipped_ ? clipNow_ : PixelRect{0, 0, frameW_, frameH_};
    const int x0 = std::max({v.x, px, 0}), y0 = std::max({v.y, py, 0});
    const int x1 = std::min({v.x + v.w, px + w, frameW_}), y1 = std::min({v.y + v.h, py + h, frameH_});
    if (x1 <= x0 || y1 <= y0) return;  // nothing of it shows
    auto find = [this](uint64_t k) {
        return std::find_if(moving_.begin(), moving_.end(), [k](const Moving& m) { return m.key == k; });
    };
    auto it = find(key);
    if (recording_) {
        if (it != moving_.end() && it->made && it->tex) {
            // One copy, listed as such.
            it->used = frameNumber_;
            Signature copy(key);
            copy.add("moving", 6);
            quadId_ = copy.h;
            note({static_cast<float>(px), static_cast<float>(py), static_cast<float>(w), static_cast<float>(h)}, true);
            return;
        }
        std::erase_if(moving_, [this](const Moving& m) { return !m.made && m.used < frameNumber_ - 1; });
        it = find(key);
        if (it == moving_.end()) {
            moving_.push_back({key, nullptr, KeptUse::Paint, false, frameNumber_, 1});
        } else if (!it->made && it->used != frameNumber_) {
            it->runs = it->used == frameNumber_ - 1 ? it->runs + 1 : 1;
            it->used = frameNumber_;
        }
        paint(t, visibleRect());
        return;
    }
    const SDL_Rect shown{x0, y0, x1 - x0, y1 - y0};
    auto copy = [&](const Moving& m) {
        // A copied picture over the whole frame hides the frame's clear colour.
        if (m.use == KeptUse::Copy && shown.x == 0 && shown.y == 0 && shown.w == frameW_ && shown.h == frameH_)
            clearPending_ = false;
        else
            settleClear();
        SDL_SetTextureBlendMode(m.tex, m.use == KeptUse::Copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(m.tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(m.tex, 255);
        const SDL_Rect from{shown.x - px, shown.y - py, shown.w, shown.h};
        const SDL_FRect at{static_cast<float>(shown.x), static_cast<float>(shown.y), static_cast<float>(shown.w),
                           static_cast<float>(shown.h)};
        intoAreas(at, true, [&] { SDL_RenderCopy(r_, m.tex, &from, &shown); });
        ++quads_;
        ++keptCopies_;
    };
    if (it != moving_.end() && it->made) {
        it->used = frameNumber_;
        if (it->tex) {
            copy(*it);
            return;
        }
        settleClear();
        paint(t, visibleRect());
        return;
    }
    settleClear();
    if (it == moving_.end() || it->runs < kKeptAfter) {
        paint(t, visibleRect());
        return;
    }
    // Made now: the least recently used picture makes room.
    if (std::count_if(moving_.begin(), moving_.end(), [](const Moving& m) { return m.made; }) >=
        static_cast<long>(kMovingMax)) {
        auto oldest = std::min_element(moving_.begin(), moving_.end(), [](const Moving& a, const Moving& b) {
            return a.made != b.made ? a.made : a.used < b.used;  // the made ones first
        });
        if (oldest->tex) SDL_DestroyTexture(oldest->tex);
        moving_.erase(oldest);
        it = find(key);
    }
    it->made = true;
    it->used = frameNumber_;
    SDL_Texture* canvas = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (canvas) {
        // Painted with the box's corner on the picture's first pixel, all of it in view.
        Affine at = t;
        at.tx = t.tx - static_cast<float>(px);
        at.ty = t.ty + static_cast<float>(py);
        const Rect all{0, windowH_ - static_cast<float>(h), static_cast<float>(w), static_cast<float>(h)};
        const bool wasClipped = clipped_;
        const PixelRect clipWas = clipNow_;
        SDL_Texture* target = SDL_GetRenderTarget(r_);
        it->use = paintPicture(canvas, {0, 0, w, h}, [&] { paint(at, all); });
        setTarget(target);
        applyClip(wasClipped ? &clipWas : nullptr);
        SDL_DestroyTexture(canvas);
        // A picture copied whole is kept in the frame's own format: copied
        // into the frame as it is, not converted pixel by pixel.
        if (it->use != KeptUse::Paint) {
            const uint32_t format =
                it->use == KeptUse::Copy ? frameFormat_ : static_cast<uint32_t>(SDL_PIXELFORMAT_ARGB8888);
            it->tex = SDL_CreateTexture(r_, format, SDL_TEXTUREACCESS_STATIC, w, h);
            if (it->tex) SDL_UpdateTexture(it->tex, nullptr, keptPixels_.data(), w * 4);
        }
        if (keptPixels_.size() > 2 * static_cast<size_t>(frameW_) * static_cast<size_t>(frameH_))
            std::vector<uint32_t>().swap(keptPixels_);  // a frame's worth is what stays
    }
    if (it->tex) copy(*it);
    else paint(t, visibleRect());
}

// Paints `paint` into `area` of target `canvas` and tells whether a copy of
// the result gives what painting it over anything would: painted over a
// clear ground and over an opaque white one, blending is monotonic in what
// lies under, so a pixel that comes out the same over both comes out the same
// over anything: over the frame too. A pixel left clear over the clear ground
// was not painted at all. Leaves the canvas the target, and the picture's
// pixels in `keptPixels_` (ARGB, row after row).
SdlRenderer::KeptUse SdlRenderer::paintPicture(SDL_Texture* canvas, const PixelRect& area,
                                               const std::function<void()>& paint) {
    lastPainted_ = frameNumber_;
    const bool damageWas = damageOn_;
    damageOn_ = false;  // the picture is painted whole, whatever part of the frame is drawn again
    const SDL_Rect rect{area.x, area.y, area.w, area.h};
    const size_t n = static_cast<size_t>(area.w) * static_cast<size_t>(area.h);
    keptPixels_.resize(2 * n);
    bool read = true;
    for (int pass = 0; pass < 2 && read; ++pass) {
        setTarget(canvas);
        applyClip(&area);
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
        const uint8_t ground = pass == 0 ? 0 : 255;
        SDL_SetRenderDrawColor(r_, ground, ground, ground, ground);
        SDL_RenderFillRect(r_, &rect);
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
        paint();
        read = readBack(&rect, SDL_PIXELFORMAT_ARGB8888, keptPixels_.data() + pass * n, area.w * 4);
    }
    damageOn_ = damageWas;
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
    return same ? KeptUse::Copy : sameOrClear ? KeptUse::Blend : KeptUse::Paint;
}

// ---- pictures scaled once ---------------------------------------------------------
size_t SdlRenderer::ScaledHash::operator()(const ScaledKey& k) const {
    size_t h = std::hash<const void*>()(k.tex);
    for (int v : {k.x, k.y, k.w, k.h, k.outW, k.outH, k.flip}) h = h * 1000003u ^ static_cast<size_t>(v);
    return h;
}

bool SdlRenderer::scalesWhole(const SDL_FRect& d) const {
    // SDL scales a copy that crosses the target's edge whole and cuts the
    // result; one that lies inside it but is cut by the clip it scales from
    // a source cut to match, which is left to SDL.
    int tw = outW_, th = outH_;
    if (SDL_Texture* target = SDL_GetRenderTarget(r_)) SDL_QueryTexture(target, nullptr, nullptr, &tw, &th);
    const int x0 = static_cast<int>(d.x), y0 = static_cast<int>(d.y);
    const int x1 = x0 + static_cast<int>(d.w), y1 = y0 + static_cast<int>(d.h);
    if (x0 < 0 || y0 < 0 || x1 > tw || y1 > th) return true;
    if (!clipped_) return true;
    return x0 >= clipNow_.x && y0 >= clipNow_.y && x1 <= clipNow_.x + clipNow_.w && y1 <= clipNow_.y + clipNow_.h;
}

void SdlRenderer::trimScaled() {
    // Candidates not asked for again lately go; the recent ones stay.
    if (scaledSeen_.size() > 2048)
        std::erase_if(scaledSeen_, [this](const auto& seen) { return seen.second < frameNumber_ - kScaledRecent; });
    if (scaledSeen_.size() > 8192) scaledSeen_.clear();
    auto drop = [this](std::list<Scaled>::iterator e) {
        scaledBytes_ -= static_cast<size_t>(e->key.outW) * static_cast<size_t>(e->key.outH) * 4;
        SDL_DestroyTexture(e->tex);
        scaled_.erase(e->key);
        return scaledOrder_.erase(e);
    };
    while (scaledBytes_ > opts_.scaledBudget && !scaledOrder_.empty()) drop(std::prev(scaledOrder_.end()));
    for (auto e = scaledOrder_.begin(); e != scaledOrder_.end();)
        e = e->used < frameNumber_ - kIdleFrames ? drop(e) : std::next(e);
}

void SdlRenderer::dropIdle() {
    const long idle = frameNumber_ - kIdleFrames;
    auto gone = [idle](auto& e) {
        if (e.used >= idle) return false;
        if (e.tex) SDL_DestroyTexture(e.tex);
        return true;
    };
    std::erase_if(kept_, gone);
    std::erase_if(moving_, [&](Moving& m) { return m.made && gone(m); });
    if (lastPainted_ < idle) {
        if (keptCanvas_) SDL_DestroyTexture(keptCanvas_);
        keptCanvas_ = nullptr;
        std::vector<uint32_t>().swap(keptPixels_);
    }
    if (lastShifted_ < idle && shifted_) {
        SDL_DestroyTexture(shifted_);
        shifted_ = nullptr;
    }
    if (lastComposed_ < idle) {
        for (Scratch& t : scratch_) SDL_DestroyTexture(t.tex);
        scratch_.clear();
        if (composed_.tex) SDL_DestroyTexture(composed_.tex);
        composed_ = {};
        std::vector<uint32_t>().swap(clipPixels_);
        clipMasks_.clear();
    }
}

// Listing a frame: whether `scaledOnce` gives a picture for this when the
// frame is drawn: it holds one, or makes one for what one of the last
// kScaledRecent frames listed too (the frames of an animation come round
// again), or for another part of the same page at the same scale that one of
// them listed (the next frame of an animation: a picture growing or shrinking
// changes its scale). What is listed counts, drawn again or not, so the pictures a frame
// gets do not hang on the areas drawn again.
bool SdlRenderer::scaledOnceReady(SDL_Texture* tex, const SDL_Rect& src, int w, int h, int flip, float scaleX,
                                  float scaleY) {
    const ScaledKey key{tex, src.x, src.y, src.w, src.h, w, h, flip};
    if (auto it = scaled_.find(key); it != scaled_.end()) {
        it->second->used = frameNumber_;
        return true;
    }
    if (static_cast<size_t>(w) * static_cast<size_t>(h) * 4 > opts_.scaledBudget / 8) return false;
    ScaledKey family{tex, 0, 0, 0, 0, 0, 0, flip};
    std::memcpy(&family.x, &scaleX, sizeof family.x);
    std::memcpy(&family.y, &scaleY, sizeof family.y);
    auto [page, newPage] = scaledSeen_.try_emplace(family, frameNumber_);
    const bool pageSeen = !newPage && page->second < frameNumber_ && page->second >= frameNumber_ - kScaledRecent;
    if (!newPage && page->second < frameNumber_) page->second = frameNumber_;
    auto [seen, fresh] = scaledSeen_.try_emplace(key, frameNumber_);
    if (fresh && !pageSeen) return false;
    if (!fresh && seen->second == frameNumber_) return scaledReady_.count(key) != 0;  // listed twice in the frame
    const bool ready = pageSeen || seen->second >= frameNumber_ - kScaledRecent;
    seen->second = frameNumber_;
    if (ready) scaledReady_.insert(key);
    return ready;
}

SDL_Texture* SdlRenderer::scaledOnce(SDL_Texture* tex, const SDL_Rect& src, int w, int h, int flip) {
    const ScaledKey key{tex, src.x, src.y, src.w, src.h, w, h, flip};
    if (auto it = scaled_.find(key); it != scaled_.end()) {
        scaledOrder_.splice(scaledOrder_.begin(), scaledOrder_, it->second);
        it->second->used = frameNumber_;
        return it->second->tex;
    }
    // Only what shows again at its scale: a picture that is growing or
    // shrinking would fill the cache with sizes shown once.
    const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    if (bytes > opts_.scaledBudget / 8) return nullptr;
    if (listed_ && composing_ == 0) {
        // Made as the listing decided.
        if (scaledReady_.count(key) == 0) return nullptr;
    } else {  // inside a picture clip, which is listed as one: by what is drawn
        auto [seen, fresh] = scaledSeen_.try_emplace(key, frameNumber_);
        if (fresh || seen->second == frameNumber_) return nullptr;
        if (seen->second < frameNumber_ - kScaledRecent) {
            seen->second = frameNumber_;
            return nullptr;
        }
        scaledSeen_.erase(seen);
    }
    // In the picture's own pixel format: SDL picks its blending routine by
    // the two formats, and another routine rounds differently.
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    SDL_QueryTexture(tex, &format, nullptr, nullptr, nullptr);
    SDL_Texture* once = SDL_CreateTexture(r_, format, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!once) return nullptr;
    SDL_Texture* target = SDL_GetRenderTarget(r_);
    setTarget(once);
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
    // Unmirrored through the plain copy, as the scaled copy into the frame goes.
    if (flip == 0) SDL_RenderCopy(r_, tex, &src, &all);
    else SDL_RenderCopyEx(r_, tex, &src, &all, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    setTarget(target);
    if (appliedOn_) {
        const SDL_Rect r{applied_.x, applied_.y, std::max(0, applied_.w), std::max(0, applied_.h)};
        SDL_RenderSetClipRect(r_, &r);
    } else {
        SDL_RenderSetClipRect(r_, nullptr);
    }
    SDL_SetTextureBlendMode(once, SDL_BLENDMODE_BLEND);
    scaledOrder_.push_front({key, once, frameNumber_});
    scaled_[key] = scaledOrder_.begin();
    scaledBytes_ += bytes;  // past the budget, the least recently used go after the frame
    return once;
}

}  // namespace eng

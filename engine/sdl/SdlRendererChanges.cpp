// The software renderer's changed areas: what a frame draws is listed first
// (each picture, fill and glyph with the pixels it may touch), held against
// the last frame's list, and only the areas where the two differ are cleared
// and drawn again into the kept frame.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <unordered_map>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/ClipNode.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlSignature.h"

namespace eng {

namespace {

template <class R>
bool meetsBox(const R& a, int x0, int y0, int x1, int y1) {
    return a.x < x1 && x0 < a.x + a.w && a.y < y1 && y0 < a.y + a.h;
}

}  // namespace

// The pixels a copy, fill or triangle pair placed at `d` may touch: SDL
// places it at whole pixels, so a pixel of slack on every side holds it.
// A thing moved by whole pixels lands on pixels moved as much.
void SdlRenderer::note(const SDL_FRect& d, bool clippable, bool shifts) {
    const float fx = std::floor(d.x), fy = std::floor(d.y);
    const int px = static_cast<int>(fx), py = static_cast<int>(fy);
    PixelRect box{px - 1, py - 1, 0, 0};
    box.w = static_cast<int>(std::ceil(d.x + d.w)) + 1 - box.x;
    box.h = static_cast<int>(std::ceil(d.y + d.h)) + 1 - box.y;
    // SDL cuts a copy at its size at the frame's edge by whole pixels; a
    // thing drawn whole must lie inside. Left of or above the corner, a place
    // between pixels may be rounded either way: only whole places move as much.
    const bool inside = box.x >= 0 && box.y >= 0 && box.x + box.w <= frameW_ && box.y + box.h <= frameH_;
    shifts = shifts && (clippable || inside) && (d.x >= 0 || d.x == fx) && (d.y >= 0 || d.y == fy);
    Signature content(quadId_);
    const float place[] = {d.x - fx, d.y - fy, d.w, d.h};
    content.add(place);
    content.add(clipped_);
    if (clipped_) {  // nothing shows outside the clip it is drawn under
        const int rel[] = {clipNow_.x - px, clipNow_.y - py, clipNow_.w, clipNow_.h};
        content.add(rel);
        const int x0 = std::max(box.x, clipNow_.x), y0 = std::max(box.y, clipNow_.y);
        const int x1 = std::min(box.x + box.w, clipNow_.x + clipNow_.w);
        const int y1 = std::min(box.y + box.h, clipNow_.y + clipNow_.h);
        box = {x0, y0, x1 - x0, y1 - y0};
    }
    noteArea(box, content.h, px, py, clippable, shifts);
}

void SdlRenderer::noteArea(PixelRect box, uint64_t content, int px, int py, bool clippable, bool shifts) {
    const int x0 = std::max(box.x, 0), y0 = std::max(box.y, 0);
    const int x1 = std::min(box.x + box.w, frameW_), y1 = std::min(box.y + box.h, frameH_);
    if (x1 <= x0 || y1 <= y0) return;  // it touches no pixel of the frame
    drawn_.push_back({x0, y0, x1, y1, content, px, py, clippable, shifts});
}

SdlRenderer::PixelRect SdlRenderer::pictureClipArea(ClipNode& c, const PixelRect* clip) const {
    const PixelRect outer = clip ? *clip : PixelRect{-offX_, -offY_, outW_, outH_};
    if (c.inverted()) return outer;  // its children show all around the stencil
    Node& stencil = *c.stencil();
    const Affine t = c.worldTransform() * stencil.localTransform();
    const Size ss = stencil.contentSize();
    PixelRect box = toPixels(t.applyRect({0, 0, ss.w, ss.h}));
    const int x0 = std::max(box.x, outer.x) - 1, y0 = std::max(box.y, outer.y) - 1;
    const int x1 = std::min(box.x + box.w, outer.x + outer.w) + 1;
    const int y1 = std::min(box.y + box.h, outer.y + outer.h) + 1;
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool SdlRenderer::meetsDamage(const PixelRect& box) const {
    if (box.w <= 0 || box.h <= 0 || !meetsBox(damage_, box.x, box.y, box.x + box.w, box.y + box.h)) return false;
    for (const PixelRect& a : areas_)
        if (meetsBox(a, box.x, box.y, box.x + box.w, box.y + box.h)) return true;
    return false;
}

void SdlRenderer::intoAreas(const SDL_FRect& d, bool clippable, const std::function<void()>& draw) {
    if (!damageOn_) {
        draw();
        return;
    }
    const int x0 = static_cast<int>(std::floor(d.x)) - 1, y0 = static_cast<int>(std::floor(d.y)) - 1;
    const int x1 = static_cast<int>(std::ceil(d.x + d.w)) + 1, y1 = static_cast<int>(std::ceil(d.y + d.h)) + 1;
    if (!clippable) {
        // It lies whole in the areas it meets: drawn under its own clip alone,
        // as SDL scales a copy cut by a clip from a source cut to match.
        if (!meetsDamage({x0, y0, x1 - x0, y1 - y0})) return;
        if (clipped_) {
            const SDL_Rect own{clipNow_.x, clipNow_.y, std::max(0, clipNow_.w), std::max(0, clipNow_.h)};
            SDL_RenderSetClipRect(r_, &own);
        } else {
            SDL_RenderSetClipRect(r_, nullptr);
        }
        draw();
        const SDL_Rect back{applied_.x, applied_.y, std::max(0, applied_.w), std::max(0, applied_.h)};
        SDL_RenderSetClipRect(r_, &back);
        return;
    }
    if (areas_.size() <= 1) {  // the clip handed to SDL is the area's already
        draw();
        return;
    }
    bool cut = false;
    for (const PixelRect& a : areas_) {
        // The area, the clip now and the thing's own box.
        const int ax0 = std::max({a.x, applied_.x, x0}), ay0 = std::max({a.y, applied_.y, y0});
        const int ax1 = std::min({a.x + a.w, applied_.x + applied_.w, x1});
        const int ay1 = std::min({a.y + a.h, applied_.y + applied_.h, y1});
        if (ax1 <= ax0 || ay1 <= ay0) continue;
        const SDL_Rect r{ax0, ay0, ax1 - ax0, ay1 - ay0};
        SDL_RenderSetClipRect(r_, &r);
        cut = true;
        draw();
    }
    if (!cut) return;
    const SDL_Rect back{applied_.x, applied_.y, std::max(0, applied_.w), std::max(0, applied_.h)};
    SDL_RenderSetClipRect(r_, &back);
}

// Whatever else decides the pixels of the whole frame.
uint64_t SdlRenderer::frameKey() const {
    Signature key;
    const Options& o = opts_;
    const int ints[] = {frameW_, frameH_, static_cast<int>(frameFormat_), clear_.r, clear_.g, clear_.b,
                        o.keepsPictures, o.composesClipsHere, scalesOnce(), o.trimsMargins, o.copiesOpaque,
                        o.culls, static_cast<int>(o.scaledBudget >> 10)};
    const float floats[] = {sx_, sy_, windowH_};
    key.add(ints);
    key.add(floats);
    return key.h;
}

namespace {
uint64_t placed(uint64_t content, int px, int py, int salt) {
    const int v[] = {px, py, salt};
    Signature at(content);
    at.add(v);
    return at.h;
}
}  // namespace

SdlRenderer::Redraw SdlRenderer::redrawFor(int shiftX, int shiftY) const {
    const PixelRect whole{0, 0, frameW_, frameH_};
    const bool moved = shiftX != 0 || shiftY != 0;
    const size_t n = drawn_.size(), m = lastDrawn_.size();
    // Pair the things of both lists that are the same, in their order: in
    // the same place, or where the shift takes the last frame's.
    std::vector<std::pair<uint64_t, uint32_t>> now(n), before(m);
    for (size_t i = 0; i < n; ++i) {
        const Drawn& d = drawn_[i];
        now[i] = {placed(d.content, d.px, d.py, moved ? (d.shifts ? 1 : 2) : 0), static_cast<uint32_t>(i)};
    }
    for (size_t j = 0; j < m; ++j) {
        const Drawn& d = lastDrawn_[j];
        const uint64_t id = !moved ? placed(d.content, d.px, d.py, 0)
                            : d.shifts ? placed(d.content, d.px + shiftX, d.py + shiftY, 1)
                                       : placed(d.content, static_cast<int>(j), 0, 3);  // pairs with nothing
        before[j] = {id, static_cast<uint32_t>(j)};
    }
    std::sort(now.begin(), now.end());
    std::sort(before.begin(), before.end());
    std::vector<int> pairedWith(n, -1);
    std::vector<char> paired(m, 0);
    for (size_t i = 0, j = 0; i < n && j < m;) {
        if (now[i].first < before[j].first) ++i;
        else if (before[j].first < now[i].first) ++j;
        else {
            pairedWith[now[i].second] = static_cast<int>(before[j].second);
            paired[before[j].second] = 1;
            ++i;
            ++j;
        }
    }
    std::vector<PixelRect> boxes;
    auto add = [&boxes](const Drawn& d) { boxes.push_back({d.x0, d.y0, d.x1 - d.x0, d.y1 - d.y0}); };
    // What the last frame drew lies where the shift took it.
    auto addBefore = [&](const Drawn& d) {
        const int x0 = std::max(d.x0 + shiftX, 0), y0 = std::max(d.y0 + shiftY, 0);
        const int x1 = std::min(d.x1 + shiftX, frameW_), y1 = std::min(d.y1 + shiftY, frameH_);
        if (x1 > x0 && y1 > y0) boxes.push_back({x0, y0, x1 - x0, y1 - y0});
    };
    for (size_t i = 0; i < n; ++i)
        if (pairedWith[i] < 0) add(drawn_[i]);
    for (size_t j = 0; j < m; ++j)
        if (!paired[j]) addBefore(lastDrawn_[j]);
    // Of the paired things, the longest run that kept its order stays; the
    // others moved in the order and are drawn again where they lie.
    std::vector<size_t> order;  // indices into `drawn_` of the paired, in order
    for (size_t i = 0; i < n; ++i)
        if (pairedWith[i] >= 0) order.push_back(i);
    std::vector<int> tails, tailAt, from(order.size(), -1);
    for (size_t k = 0; k < order.size(); ++k) {
        const int v = pairedWith[order[k]];
        const size_t pos = static_cast<size_t>(std::lower_bound(tails.begin(), tails.end(), v) - tails.begin());
        if (pos == tails.size()) {
            tails.push_back(v);
            tailAt.push_back(static_cast<int>(k));
        } else {
            tails[pos] = v;
            tailAt[pos] = static_cast<int>(k);
        }
        from[k] = pos > 0 ? tailAt[pos - 1] : -1;
    }
    std::vector<char> stays(order.size(), 0);
    for (int k = tailAt.empty() ? -1 : tailAt.back(); k >= 0; k = from[static_cast<size_t>(k)])
        stays[static_cast<size_t>(k)] = 1;
    for (size_t k = 0; k < order.size(); ++k)
        if (!stays[k]) {
            add(drawn_[order[k]]);
            addBefore(lastDrawn_[static_cast<size_t>(pairedWith[order[k]])]);
        }
    // What the shift brings in from past the frame's edge.
    if (shiftX > 0) boxes.push_back({0, 0, shiftX, frameH_});
    if (shiftX < 0) boxes.push_back({frameW_ + shiftX, 0, -shiftX, frameH_});
    if (shiftY > 0) boxes.push_back({0, 0, frameW_, shiftY});
    if (shiftY < 0) boxes.push_back({0, frameH_ + shiftY, frameW_, -shiftY});
    Redraw plan;
    plan.shiftX = shiftX;
    plan.shiftY = shiftY;
    if (boxes.empty()) return plan;

    // The changed boxes marked on a grid of cells; a thing that cannot be
    // clipped and touches a marked cell has all its cells marked: drawn
    // whole, it covers only pixels that are drawn again.
    const int cols = (frameW_ + kCell - 1) / kCell, rows = (frameH_ + kCell - 1) / kCell;
    std::vector<char> marked(static_cast<size_t>(cols) * static_cast<size_t>(rows), 0);
    auto cells = [&](int x0, int y0, int x1, int y1, auto&& each) {
        const int c0 = std::max(0, x0 / kCell), c1 = std::min(cols - 1, (x1 - 1) / kCell);
        const int r0 = std::max(0, y0 / kCell), r1 = std::min(rows - 1, (y1 - 1) / kCell);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                if (each(marked[static_cast<size_t>(r) * static_cast<size_t>(cols) + static_cast<size_t>(c)])) return true;
        return false;
    };
    for (const PixelRect& b : boxes)
        if (b.w > 0 && b.h > 0) cells(b.x, b.y, b.x + b.w, b.y + b.h, [](char& m) { return m = 1, false; });
    for (bool grew = true; grew;) {
        grew = false;
        for (const Drawn& d : drawn_) {
            if (d.clippable || !cells(d.x0, d.y0, d.x1, d.y1, [](char& m) { return m != 0; })) continue;
            cells(d.x0, d.y0, d.x1, d.y1, [&grew](char& m) {
                if (!m) grew = true;
                m = 1;
                return false;
            });
        }
    }
    // The marked cells as rectangles that do not overlap: the runs of each
    // row of cells, joined to the run above where it has the same ends.
    std::vector<PixelRect> areas;
    std::vector<int> openAt(static_cast<size_t>(cols) + 1, -1);  // area ending at the row above, by first column
    for (int r = 0; r < rows; ++r) {
        std::vector<int> nextOpen(static_cast<size_t>(cols) + 1, -1);
        for (int c = 0; c < cols;) {
            if (!marked[static_cast<size_t>(r) * static_cast<size_t>(cols) + static_cast<size_t>(c)]) {
                ++c;
                continue;
            }
            int e = c;
            while (e < cols && marked[static_cast<size_t>(r) * static_cast<size_t>(cols) + static_cast<size_t>(e)]) ++e;
            const int x0 = c * kCell, x1 = std::min(frameW_, e * kCell);
            const int y0 = r * kCell, y1 = std::min(frameH_, (r + 1) * kCell);
            const int above = openAt[static_cast<size_t>(c)];
            if (above >= 0 && areas[static_cast<size_t>(above)].x + areas[static_cast<size_t>(above)].w == x1) {
                areas[static_cast<size_t>(above)].h = y1 - areas[static_cast<size_t>(above)].y;
                nextOpen[static_cast<size_t>(c)] = above;
            } else {
                nextOpen[static_cast<size_t>(c)] = static_cast<int>(areas.size());
                areas.push_back({x0, y0, x1 - x0, y1 - y0});
            }
            c = e;
        }
        openAt = std::move(nextOpen);
    }
    for (const PixelRect& a : areas) plan.pixels += static_cast<long long>(a.w) * a.h;
    // Most of the frame: drawn whole.
    const long long wholePixels = static_cast<long long>(frameW_) * frameH_;
    if (plan.pixels * 10 > wholePixels * 7) return {{whole}, 0, 0, wholePixels};
    plan.areas = std::move(areas);
    return plan;
}

SdlRenderer::Redraw SdlRenderer::changedAreas(uint64_t key) {
    const long long wholePixels = static_cast<long long>(frameW_) * frameH_;
    if (!lastValid_ || key != lastKey_) return {{PixelRect{0, 0, frameW_, frameH_}}, 0, 0, wholePixels};
    Redraw still = redrawFor(0, 0);
    if (still.pixels == 0 || !opts_.shiftsScrolledFrame) return still;
    // The shift that most of what the last frame drew took, if any: the
    // same things, each placed the same whole pixels away.
    std::unordered_map<uint64_t, std::vector<uint32_t>> lastAt;
    for (size_t j = 0; j < lastDrawn_.size(); ++j) {
        const Drawn& d = lastDrawn_[j];
        if (!d.shifts) continue;
        std::vector<uint32_t>& at = lastAt[d.content];
        if (at.size() < 4) at.push_back(static_cast<uint32_t>(j));
    }
    std::map<std::pair<int, int>, int> votes;
    for (const Drawn& d : drawn_) {
        if (!d.shifts) continue;
        auto it = lastAt.find(d.content);
        if (it == lastAt.end()) continue;
        for (uint32_t j : it->second) ++votes[{d.px - lastDrawn_[j].px, d.py - lastDrawn_[j].py}];
    }
    std::pair<int, int> best{0, 0};
    int most = 0;
    for (const auto& [shift, count] : votes)
        if (shift != std::pair<int, int>{0, 0} && count > most && std::abs(shift.first) < frameW_ / 2 &&
            std::abs(shift.second) < frameH_ / 2) {
            best = shift;
            most = count;
        }
    if (most < 8) return still;
    // Moving the frame costs a copy of it, counted as a tenth of its pixels.
    const Redraw moved = redrawFor(best.first, best.second);
    if (moved.areas.size() == 1 && moved.pixels == wholePixels) return still;
    return moved.pixels + wholePixels / 10 < still.pixels ? moved : still;
}

bool SdlRenderer::shiftFrame(int dx, int dy) {
    lastShifted_ = frameNumber_;
    if (!shifted_) shifted_ = SDL_CreateTexture(r_, frameFormat_, SDL_TEXTUREACCESS_TARGET, frameW_, frameH_);
    if (!shifted_) return false;
    setTarget(shifted_);
    SDL_RenderSetClipRect(r_, nullptr);
    SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(frame_, 255, 255, 255);
    SDL_SetTextureAlphaMod(frame_, 255);
    const SDL_Rect to{dx, dy, frameW_, frameH_};
    SDL_RenderCopy(r_, frame_, nullptr, &to);
    std::swap(frame_, shifted_);
    setTarget(frame_);
    return true;
}

}  // namespace eng

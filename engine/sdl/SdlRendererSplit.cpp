// The software renderer's split copies: a see-through picture copied at its
// size whose opaque block is copied, and only the pixels around it blended.
#include <SDL.h>

#include <algorithm>
#include <vector>

#include "engine/sdl/SdlRenderer.h"

namespace eng {

SdlRenderer::PixelRect SdlRenderer::largestOpaque(const Page& p, int x0, int y0, int x1, int y1) {
    // Row by row, the run of opaque pixels ending there in every column, and
    // the widest bar under that skyline (a stack of rising heights).
    PixelRect best;
    const int w = x1 - x0;
    if (w <= 0 || y1 <= y0 || p.alpha.empty()) return best;
    std::vector<int> height(static_cast<size_t>(w) + 1, 0), stack;
    stack.reserve(static_cast<size_t>(w) + 1);
    for (int y = y0; y < y1; ++y) {
        const uint8_t* row = p.alpha.data() + static_cast<size_t>(y) * static_cast<size_t>(p.w) + x0;
        for (int i = 0; i < w; ++i) {
            int& h = height[static_cast<size_t>(i)];
            h = row[i] == 255 ? h + 1 : 0;
        }
        stack.clear();
        for (int i = 0; i <= w; ++i) {  // height[w] stays 0 and empties the stack
            while (!stack.empty() && height[static_cast<size_t>(stack.back())] >= height[static_cast<size_t>(i)]) {
                const int h = height[static_cast<size_t>(stack.back())];
                stack.pop_back();
                const int left = stack.empty() ? 0 : stack.back() + 1;
                if (h * (i - left) > best.w * best.h) best = {x0 + left, y - h + 1, i - left, h};
            }
            stack.push_back(i);
        }
    }
    return best;
}

bool SdlRenderer::copySplit(SDL_Texture* tex, const SDL_Rect& src, const SDL_FRect& d, const PixelRect& solid) {
    // The block as cut by the source (its clear margins may have been left out).
    const int bx0 = std::max(solid.x, src.x), by0 = std::max(solid.y, src.y);
    const int bx1 = std::min(solid.x + solid.w, src.x + src.w), by1 = std::min(solid.y + solid.h, src.y + src.h);
    if ((bx1 - bx0) * (by1 - by0) < kSolidSplitPixels || bx1 <= bx0 || by1 <= by0) return false;
    struct Piece {
        SDL_Rect from;
        SDL_FRect to;
    };
    Piece pieces[5];
    int n = 0;
    // Where a piece of the source lands: SDL places a copy at its size at the
    // whole pixels of its place, so each piece must land at the whole place's
    // pixels moved by its offset.
    const int ix = static_cast<int>(d.x), iy = static_cast<int>(d.y);
    auto add = [&](int x0, int y0, int x1, int y1) {
        if (x1 <= x0 || y1 <= y0) return true;
        const int dx = x0 - src.x, dy = y0 - src.y;
        const SDL_FRect to{d.x + static_cast<float>(dx), d.y + static_cast<float>(dy), static_cast<float>(x1 - x0),
                           static_cast<float>(y1 - y0)};
        if (static_cast<int>(to.x) != ix + dx || static_cast<int>(to.y) != iy + dy) return false;
        pieces[n++] = {{x0, y0, x1 - x0, y1 - y0}, to};
        return true;
    };
    const int sx1 = src.x + src.w, sy1 = src.y + src.h;
    if (d.x < 0 || d.y < 0 || !add(bx0, by0, bx1, by1) || !add(src.x, src.y, sx1, by0) || !add(src.x, by1, sx1, sy1) ||
        !add(src.x, by0, bx0, by1) || !add(bx1, by0, sx1, by1))
        return false;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    SDL_RenderCopyF(r_, tex, &pieces[0].from, &pieces[0].to);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    for (int i = 1; i < n; ++i) SDL_RenderCopyF(r_, tex, &pieces[i].from, &pieces[i].to);
    ++splitCopies_;
    return true;
}

}  // namespace eng

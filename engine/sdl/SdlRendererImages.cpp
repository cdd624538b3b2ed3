// The software renderer's images: loading and saving pictures as PNG, and
// the window's screenshots read back from the frame.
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
    // Pixels lie row by row, four bytes each: in a picture 10 wide, (3, 2) starts at byte (2 * 10
    // + 3) * 4 = 92. Outside the picture the colour reads as black.
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0};
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2]};
}

// Uses the same indexing as at(), plus 3 to reach the alpha byte. A place outside the picture
// counts as fully clear.
uint8_t Image::alphaAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4 + 3];
}

Image loadPng(const std::string& path) {
    Image img;
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) return img;
    // Whatever layout the file had, RGBA32 puts the bytes in the order R, G, B, A on every
    // platform, which at() and alphaAt() rely on.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) return img;
    img.width = s->w;
    img.height = s->h;
    img.rgba.resize(static_cast<size_t>(s->w) * static_cast<size_t>(s->h) * 4);
    SDL_LockSurface(s);
    // Copied row by row because a surface's pitch may be larger than width * 4, while `rgba` has
    // no padding between rows.
    for (int y = 0; y < s->h; ++y)
        std::copy_n(static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * static_cast<size_t>(s->pitch),
                    static_cast<size_t>(s->w) * 4, &img.rgba[static_cast<size_t>(y) * static_cast<size_t>(s->w) * 4]);
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return img;
}

bool savePng(const Image& img, const std::string& path) {
    // SDL reads height * pitch bytes from the buffer it is given, so a buffer of any other size is
    // turned down first.
    if (img.empty() || img.rgba.size() != static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 4)
        return false;
    // The surface borrows the pixels instead of copying them: `img` must outlive it, and freeing
    // the surface leaves them alone. Saving only reads them, hence the const_cast.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(img.rgba.data()), img.width, img.height,
                                                        32, img.width * 4, SDL_PIXELFORMAT_RGBA32);
    bool ok = s && IMG_SavePNG(s, path.c_str()) == 0;
    if (s) SDL_FreeSurface(s);
    return ok;
}

// ---- screenshots -------------------------------------------------------------------
Image SdlRenderer::readPixels() {
    drawScene(Stage::get().runningScene());  // the tree has not changed since the frame was shown
    return shownPixels();
}

// Reads what was drawn last without drawing again, unlike readPixels(). An empty image means
// failure.
Image SdlRenderer::shownPixels() {
    Image img;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(r_, &w, &h) != 0 || w <= 0 || h <= 0) return img;
    img.width = w;
    img.height = h;
    img.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    if (frame_) setTarget(frame_);  // the window shows a plain copy of it
    const bool read = readBack(nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), w * 4);
    // Goes back to the window's own target before the result is checked, so a failed read does not
    // leave the frame texture bound.
    setTarget(nullptr);
    if (!read) return Image{};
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

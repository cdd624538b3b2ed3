#include "engine/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/Armature.h"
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
SdlRenderer::SdlRenderer(SdlWindow& window) : r_(window.sdlRenderer()) { addDrawer(tileMapDrawer()); }

SdlRenderer::~SdlRenderer() {
    for (auto& [k, p] : pages_)
        if (p.tex) SDL_DestroyTexture(p.tex);
    for (auto& [k, p] : glyphs_)
        if (p.tex) SDL_DestroyTexture(p.tex);
}

Rgb SdlRenderer::placeholderColour(const std::string& name) {
    uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    auto channel = [&](int shift) { return static_cast<uint8_t>(48 + ((h >> shift) & 0xFF) * 160 / 255); };
    return {channel(0), channel(8), channel(16)};
}

void SdlRenderer::drawFrame(Scene& scene) {
    drawScene(&scene);
    SDL_RenderPresent(r_);
}

void SdlRenderer::drawScene(Scene* scene) {
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(r_, &ow, &oh);
    Size win = Stage::get().windowSize();
    sx_ = win.w > 0 ? static_cast<float>(ow) / win.w : 1;
    sy_ = win.h > 0 ? static_cast<float>(oh) / win.h : 1;
    windowH_ = win.h;
    SDL_RenderSetClipRect(r_, nullptr);
    SDL_SetRenderDrawColor(r_, clear_.r, clear_.g, clear_.b, 255);
    SDL_RenderClear(r_);
    if (scene) drawNode(*scene, nullptr);
    SDL_RenderSetClipRect(r_, nullptr);
}

SdlRenderer::PixelRect SdlRenderer::toPixels(const Rect& r) const {
    PixelRect p;
    p.x = static_cast<int>(std::lround(r.x * sx_));
    p.y = static_cast<int>(std::lround((windowH_ - (r.y + r.h)) * sy_));
    p.w = static_cast<int>(std::lround((r.x + r.w) * sx_)) - p.x;
    p.h = static_cast<int>(std::lround((windowH_ - r.y) * sy_)) - p.y;
    return p;
}

void SdlRenderer::applyClip(const PixelRect* clip) {
    if (!clip) {
        SDL_RenderSetClipRect(r_, nullptr);
        return;
    }
    SDL_Rect r{clip->x, clip->y, clip->w, clip->h};
    SDL_RenderSetClipRect(r_, &r);
}

void SdlRenderer::drawNode(Node& node, const PixelRect* clip) {
    if (!node.visible()) return;
    // A clipping node narrows the clip of its children (never its own content).
    PixelRect narrowed;
    const PixelRect* childClip = clip;
    bool childrenShown = true;
    Rect r;
    if (node.clipRectWorld(r)) {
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
    std::vector<Node*> kids = node.sortedChildren();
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
    if (auto* s = dynamic_cast<Sprite*>(&node)) drawSprite(*s);
    else if (auto* l = dynamic_cast<Label*>(&node)) drawLabel(*l);
    else if (auto* a = dynamic_cast<Armature*>(&node)) drawArmature(*a);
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
    SDL_Texture* tex = page(path);
    if (!tex) return;
    const Page& p = pages_[path];
    float u0 = src.x / static_cast<float>(p.w), u1 = (src.x + src.w) / static_cast<float>(p.w);
    float v0 = src.y / static_cast<float>(p.h), v1 = (src.y + src.h) / static_cast<float>(p.h);
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    drawQuad(tex, dst, toWindow, u0, v0, u1, v1, tint, opacity);
}

void SdlRenderer::fillRect(Rect dst, const Affine& toWindow, Rgb colour, uint8_t opacity) {
    drawQuad(nullptr, dst, toWindow, 0, 0, 0, 0, colour, opacity);
}

void SdlRenderer::drawQuad(SDL_Texture* tex, Rect dst, const Affine& t, float u0, float v0, float u1, float v1,
                           Rgb colour, uint8_t opacity) {
    if (opacity == 0 || dst.w == 0 || dst.h == 0) return;
    // Corners in the node's space (y up): top-left, top-right, bottom-right, bottom-left.
    const Vec2 local[4] = {{dst.x, dst.y + dst.h}, {dst.x + dst.w, dst.y + dst.h}, {dst.x + dst.w, dst.y}, {dst.x, dst.y}};
    const float uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 w = t.apply(local[i]);
        v[i].position = {w.x * sx_, (windowH_ - w.y) * sy_};
        v[i].color = {colour.r, colour.g, colour.b, opacity};
        v[i].tex_coord = {uv[i][0], uv[i][1]};
    }
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(r_, tex, v, 4, kIndices, 6);
}

SDL_Texture* SdlRenderer::page(const std::string& path) {
    auto it = pages_.find(path);
    if (it != pages_.end()) return it->second.tex;
    Page p;
    std::string full = Stage::get().files().fullPath(path);
    if (full.empty()) {
        logf("render: no page %s; drawing placeholders", path.c_str());
    } else if (!(p.tex = IMG_LoadTexture(r_, full.c_str()))) {
        logf("render: cannot read page %s: %s", path.c_str(), IMG_GetError());
    } else {
        SDL_QueryTexture(p.tex, nullptr, nullptr, &p.w, &p.h);
        SDL_SetTextureBlendMode(p.tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(p.tex, SDL_ScaleModeLinear);
    }
    pages_[path] = p;
    return p.tex;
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

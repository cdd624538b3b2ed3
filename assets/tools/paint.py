"""A small anti-aliased canvas for the generator: shapes are drawn from their
signed distance, so edges are smooth at any size without supersampling.

Colours are (r, g, b) or (r, g, b, a) tuples of 0..255, or a callable
f(X, Y) -> array (h, w, 3 or 4) for gradients over the shape's box.
Coordinates are pixels, y down, (0, 0) the top-left corner.
"""

import math
import os

import numpy as np
from PIL import Image, ImageDraw, ImageFont

FONT_DIR = "/usr/share/fonts/truetype/dejavu"
_fonts = {}


def font(size, bold=True):
    key = (size, bold)
    if key not in _fonts:
        name = "DejaVuSans-Bold.ttf" if bold else "DejaVuSans.ttf"
        _fonts[key] = ImageFont.truetype(os.path.join(FONT_DIR, name), size)
    return _fonts[key]


def mix(a, b, t):
    """Colour between a and b (t = 0..1)."""
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(min(len(a), len(b))))


def shade(c, k):
    """Lighter (k > 0) or darker (k < 0) colour."""
    target = (255, 255, 255) if k > 0 else (0, 0, 0)
    return mix(c[:3], target, abs(k)) + tuple(c[3:])


def grey(c):
    g = int(round(0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2]))
    g = int(round(g * 0.8 + 40))
    return (g, g, g) + tuple(c[3:])


def vgrad(top, bottom, y0, y1):
    """Vertical gradient from `top` at y0 to `bottom` at y1."""
    def f(X, Y):
        t = np.clip((Y - y0) / max(1e-6, (y1 - y0)), 0, 1)[..., None]
        a = np.array(top[:3], dtype=np.float32)
        b = np.array(bottom[:3], dtype=np.float32)
        return a + (b - a) * t
    return f


def rgrad(inner, outer, cx, cy, r):
    """Radial gradient from `inner` at the centre to `outer` at radius r."""
    def f(X, Y):
        t = np.clip(np.hypot(X - cx, Y - cy) / max(1e-6, r), 0, 1)[..., None]
        a = np.array(inner[:3], dtype=np.float32)
        b = np.array(outer[:3], dtype=np.float32)
        return a + (b - a) * t
    return f


class Canvas:
    def __init__(self, w, h, bg=None):
        self.w, self.h = int(w), int(h)
        self.px = np.zeros((self.h, self.w, 4), dtype=np.float32)  # straight alpha, 0..1
        if bg is not None:
            self.px[:, :, :3] = np.array(bg[:3], dtype=np.float32) / 255.0
            self.px[:, :, 3] = (bg[3] if len(bg) > 3 else 255) / 255.0

    # ---- compositing --------------------------------------------------------------
    def _region(self, x0, y0, x1, y1):
        ix0 = max(0, int(math.floor(x0)) - 2)
        iy0 = max(0, int(math.floor(y0)) - 2)
        ix1 = min(self.w, int(math.ceil(x1)) + 2)
        iy1 = min(self.h, int(math.ceil(y1)) + 2)
        if ix1 <= ix0 or iy1 <= iy0:
            return None
        ys, xs = np.mgrid[iy0:iy1, ix0:ix1].astype(np.float32)
        return (ix0, iy0, ix1, iy1), xs + 0.5, ys + 0.5

    def _put(self, box, cover, colour, X, Y, alpha=1.0):
        ix0, iy0, ix1, iy1 = box
        if callable(colour):
            c = colour(X, Y).astype(np.float32)
            if c.shape[-1] == 4:
                a = c[..., 3] / 255.0
                c = c[..., :3]
            else:
                a = np.ones(cover.shape, dtype=np.float32)
        else:
            c = np.empty(cover.shape + (3,), dtype=np.float32)
            c[...] = np.array(colour[:3], dtype=np.float32)
            a = (colour[3] / 255.0) if len(colour) > 3 else 1.0
        sa = np.clip(cover, 0, 1) * a * alpha
        dst = self.px[iy0:iy1, ix0:ix1]
        da = dst[..., 3]
        oa = sa + da * (1 - sa)
        safe = np.where(oa > 1e-6, oa, 1)
        for k in range(3):
            dst[..., k] = (c[..., k] / 255.0 * sa + dst[..., k] * da * (1 - sa)) / safe
        dst[..., 3] = oa

    def _shape(self, bbox, sdf, fill, outline=None, width=0, alpha=1.0):
        reg = self._region(*bbox)
        if reg is None:
            return
        box, X, Y = reg
        d = sdf(X, Y)
        if fill is not None:
            self._put(box, 0.5 - d, fill, X, Y, alpha)
        if outline is not None and width > 0:
            self._put(box, np.minimum(0.5 - d, 0.5 + d + width), outline, X, Y, alpha)

    # ---- shapes -----------------------------------------------------------------------
    def circle(self, cx, cy, r, fill, outline=None, width=0, alpha=1.0):
        self._shape((cx - r, cy - r, cx + r, cy + r), lambda X, Y: np.hypot(X - cx, Y - cy) - r,
                    fill, outline, width, alpha)

    def ring(self, cx, cy, r, width, colour, alpha=1.0, a0=None, a1=None):
        """A ring of the given width centred on radius r; optionally only the arc a0..a1
        (radians, clockwise from the top)."""
        def sdf(X, Y):
            d = np.abs(np.hypot(X - cx, Y - cy) - r) - width / 2
            if a0 is not None:
                ang = np.mod(np.arctan2(X - cx, -(Y - cy)), 2 * math.pi)
                inside = (ang >= a0) & (ang <= a1)
                d = np.where(inside, d, 10.0)
            return d
        R = r + width
        self._shape((cx - R, cy - R, cx + R, cy + R), sdf, colour, alpha=alpha)

    def ellipse(self, cx, cy, rx, ry, fill, outline=None, width=0, alpha=1.0):
        m = min(rx, ry)

        def sdf(X, Y):
            return (np.hypot((X - cx) / rx, (Y - cy) / ry) - 1) * m
        self._shape((cx - rx, cy - ry, cx + rx, cy + ry), sdf, fill, outline, width, alpha)

    def rrect(self, x0, y0, x1, y1, r, fill, outline=None, width=0, alpha=1.0):
        cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
        hx, hy = (x1 - x0) / 2, (y1 - y0) / 2
        r = min(r, hx, hy)

        def sdf(X, Y):
            qx = np.abs(X - cx) - hx + r
            qy = np.abs(Y - cy) - hy + r
            return np.hypot(np.maximum(qx, 0), np.maximum(qy, 0)) + np.minimum(np.maximum(qx, qy), 0) - r
        self._shape((x0, y0, x1, y1), sdf, fill, outline, width, alpha)

    def rect(self, x0, y0, x1, y1, fill, alpha=1.0):
        self.rrect(x0, y0, x1, y1, 0, fill, alpha=alpha)

    def poly(self, pts, fill, outline=None, width=0, alpha=1.0):
        pts = [(float(x), float(y)) for x, y in pts]
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]

        def sdf(X, Y):
            d = np.full(X.shape, 1e9, dtype=np.float32)
            s = np.ones(X.shape, dtype=np.float32)
            n = len(pts)
            for i in range(n):
                ax, ay = pts[i]
                bx, by = pts[(i + 1) % n]
                ex, ey = bx - ax, by - ay
                wx, wy = X - ax, Y - ay
                den = ex * ex + ey * ey or 1e-6
                t = np.clip((wx * ex + wy * ey) / den, 0, 1)
                dx, dy = wx - ex * t, wy - ey * t
                d = np.minimum(d, dx * dx + dy * dy)
                c1 = Y >= ay
                c2 = Y < by
                c3 = ex * wy > ey * wx
                flip = (c1 & c2 & c3) | (~c1 & ~c2 & ~c3)
                s = np.where(flip, -s, s)
            return s * np.sqrt(d)
        self._shape((min(xs), min(ys), max(xs), max(ys)), sdf, fill, outline, width, alpha)

    def line(self, x0, y0, x1, y1, w, colour, alpha=1.0):
        r = w / 2

        def sdf(X, Y):
            ex, ey = x1 - x0, y1 - y0
            den = ex * ex + ey * ey or 1e-6
            t = np.clip(((X - x0) * ex + (Y - y0) * ey) / den, 0, 1)
            return np.hypot(X - x0 - ex * t, Y - y0 - ey * t) - r
        self._shape((min(x0, x1) - r, min(y0, y1) - r, max(x0, x1) + r, max(y0, y1) + r), sdf, colour, alpha=alpha)

    def star(self, cx, cy, r, fill, outline=None, width=0, points=5, inner=0.45, rot=0.0, alpha=1.0):
        pts = []
        for i in range(points * 2):
            a = rot + math.pi * i / points - math.pi / 2
            rr = r if i % 2 == 0 else r * inner
            pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
        self.poly(pts, fill, outline, width, alpha)

    def glow(self, cx, cy, r, colour, strength=1.0):
        """A soft round light fading to nothing at radius r."""
        def f(X, Y):
            t = np.clip(1 - np.hypot(X - cx, Y - cy) / max(r, 1e-6), 0, 1) ** 2 * strength
            out = np.empty(X.shape + (4,), dtype=np.float32)
            out[..., :3] = np.array(colour[:3], dtype=np.float32)
            out[..., 3] = t * 255
            return out
        reg = self._region(cx - r, cy - r, cx + r, cy + r)
        if reg is None:
            return
        box, X, Y = reg
        self._put(box, np.ones(X.shape, dtype=np.float32), f, X, Y)

    def text(self, s, cx, cy, size, colour, outline=None, ow=2, bold=True):
        """Text centred on (cx, cy), with an optional outline."""
        f = font(size, bold)
        l, t, r, b = f.getbbox(s, stroke_width=ow if outline else 0)
        tw, th = r - l, b - t
        img = Image.new("L", (tw + 4, th + 4), 0)
        d = ImageDraw.Draw(img)
        x0, y0 = cx - tw / 2, cy - th / 2
        ox, oy = int(round(x0)) - 2, int(round(y0)) - 2
        if outline:
            d.text((2 - l, 2 - t), s, font=f, fill=255, stroke_width=ow, stroke_fill=255)
            self._mask(np.asarray(img, dtype=np.float32) / 255.0, ox, oy, outline)
            img = Image.new("L", (tw + 4, th + 4), 0)
            d = ImageDraw.Draw(img)
        d.text((2 - l, 2 - t), s, font=f, fill=255)
        self._mask(np.asarray(img, dtype=np.float32) / 255.0, ox, oy, colour)

    def text_width(self, s, size, bold=True):
        l, _, r, _ = font(size, bold).getbbox(s)
        return r - l

    def _mask(self, m, ox, oy, colour):
        h, w = m.shape
        x0, y0 = max(0, ox), max(0, oy)
        x1, y1 = min(self.w, ox + w), min(self.h, oy + h)
        if x1 <= x0 or y1 <= y0:
            return
        sub = m[y0 - oy:y1 - oy, x0 - ox:x1 - ox]
        ys, xs = np.mgrid[y0:y1, x0:x1].astype(np.float32)
        self._put((x0, y0, x1, y1), sub, colour, xs, ys)

    # ---- whole-canvas operations -------------------------------------------------
    def desaturate(self, k=1.0):
        g = (self.px[..., 0] * 0.3 + self.px[..., 1] * 0.59 + self.px[..., 2] * 0.11) * 0.75 + 0.12
        for i in range(3):
            self.px[..., i] = self.px[..., i] * (1 - k) + g * k

    def darken(self, k):
        self.px[..., :3] *= (1 - k)

    def tint(self, colour, k):
        c = np.array(colour[:3], dtype=np.float32) / 255.0
        self.px[..., :3] = self.px[..., :3] * (1 - k) + c * k

    def fade(self, k):
        self.px[..., 3] *= k

    def paste(self, other, x, y, alpha=1.0):
        """Draws another canvas over this one with its top-left at (x, y)."""
        x, y = int(round(x)), int(round(y))
        x0, y0 = max(0, x), max(0, y)
        x1, y1 = min(self.w, x + other.w), min(self.h, y + other.h)
        if x1 <= x0 or y1 <= y0:
            return
        src = other.px[y0 - y:y1 - y, x0 - x:x1 - x]
        ys, xs = np.mgrid[y0:y1, x0:x1].astype(np.float32)
        rgb = src[..., :3] * 255
        rgba = np.concatenate([rgb, src[..., 3:4] * 255], axis=-1)
        self._put((x0, y0, x1, y1), np.ones(src.shape[:2], dtype=np.float32), lambda X, Y: rgba, xs, ys, alpha)

    def transformed(self, ox, oy, angle=0.0, scale=1.0, dx=0.0, dy=0.0):
        """A copy rotated (radians) and scaled about (ox, oy), then moved by (dx, dy)."""
        img = self.to_image()
        c, s = math.cos(angle), math.sin(angle)
        # Inverse map: output pixel -> input pixel.
        a, b = c / scale, s / scale
        d, e = -s / scale, c / scale
        tx, ty = ox + dx, oy + dy
        coeffs = (a, b, ox - a * tx - b * ty, d, e, oy - d * tx - e * ty)
        out = img.transform(img.size, Image.AFFINE, coeffs, resample=Image.BILINEAR)
        return Canvas.from_image(out)

    def to_image(self):
        a = np.clip(self.px[..., 3], 0, 1)
        rgb = np.clip(self.px[..., :3], 0, 1) * np.where(a > 0, 1, 0)[..., None]
        arr = np.concatenate([rgb, a[..., None]], axis=-1)
        return Image.fromarray(np.round(arr * 255).astype(np.uint8), "RGBA")

    @staticmethod
    def from_image(img):
        c = Canvas(img.width, img.height)
        c.px = np.asarray(img.convert("RGBA"), dtype=np.float32) / 255.0
        c.px = c.px.copy()
        return c

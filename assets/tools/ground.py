"""Paints the maps' ground tiles and picks them for the maps' "Ground" layers.

A ground is a material (grass, sand, snow ...) painted in 50 x 50 px tiles
that wrap: the left edge continues the right one and the top the bottom, so
any two tiles of one material meet without a seam. Each material has a shared
base (grain, blades, specks, drawn across the tile edges) and a few variants
that add details (tufts, flowers, stones, puddles ...) kept off the edges, so
neighbouring cells differ without a checker pattern.

Where a road, a plaza or a pond meets the ground around it, its cell takes an
edge tile: the material drawn over the ground it lies on, its outline set in
from the sides that face another material, with a shadow on the side the
light comes from (the upper left) and a rim on the other. An edge tile is
picked by which of the cell's eight neighbours share its material ("blob"
tiles: a corner neighbour counts only when both sides next to it do, which
leaves 47 tiles per pair of materials). Everything about a pixel depends only
on the cells within 25 px of it, so edge tiles meet their neighbours without
a seam as well.

Everything is seeded, so the same call gives the same bytes. Needs numpy and
PIL (python3-numpy, python3-pil), as draw_art.py does.
"""

import math

import numpy as np
from PIL import Image

from paint import Canvas, shade

T = 50  # tile size in pixels

# The eight neighbours, clockwise from the north: (dx, dy) with y down.
NEIGHBOURS = [(0, -1), (1, -1), (1, 0), (1, 1), (0, 1), (-1, 1), (-1, 0), (-1, -1)]
_N, _NE, _E, _SE, _S, _SW, _W, _NW = (1 << i for i in range(8))
FULL = 0xFF


def reduce_mask(m):
    """The mask with every corner bit cleared whose two sides are not both set."""
    for corner, a, b in ((_NE, _N, _E), (_SE, _S, _E), (_SW, _S, _W), (_NW, _N, _W)):
        if not (m & a and m & b):
            m &= ~corner
    return m


BLOB = sorted({reduce_mask(m) for m in range(256)})
BLOB_INDEX = {m: i for i, m in enumerate(BLOB)}
assert len(BLOB) == 47


def mask_at(same, tx, ty, w, h):
    """The reduced mask of cell (tx, ty): bit k set when neighbour k shares its
    material (`same(tx, ty)`); cells off the map count as shared, so the map's
    border draws no edge."""
    m = 0
    for k, (dx, dy) in enumerate(NEIGHBOURS):
        x, y = tx + dx, ty + dy
        if not (0 <= x < w and 0 <= y < h) or same(x, y):
            m |= 1 << k
    return reduce_mask(m)


def autotile(cells, which, first_edge, joins=None):
    """Replaces, in place, every cell for which `which(tx, ty)` holds and that
    has a neighbour of another material by its edge tile: gid first_edge +
    blob index. A neighbour is of the same material when `joins(tx, ty)`
    holds (by default `which`): a road joins the plaza it runs into."""
    h, w = len(cells), len(cells[0])
    joins = joins or which
    picked = [[which(tx, ty) for tx in range(w)] for ty in range(h)]
    joined = [[joins(tx, ty) for tx in range(w)] for ty in range(h)]
    for ty in range(h):
        for tx in range(w):
            if not picked[ty][tx]:
                continue
            m = mask_at(lambda x, y: joined[y][x], tx, ty, w, h)
            if m != FULL:
                cells[ty][tx] = first_edge + BLOB_INDEX[m]


# ---- textures -------------------------------------------------------------------------------
_YX = np.mgrid[0:T, 0:T].astype(np.float32) + 0.5
Y, X = _YX[0], _YX[1]


def noise(seed, cutoff):
    """Smooth noise in -1..1 that wraps at the tile's edges; `cutoff` is the
    highest number of waves across the tile that it keeps."""
    white = np.random.default_rng(seed).standard_normal((T, T))
    k = np.fft.fftfreq(T) * T
    kx, ky = np.meshgrid(k, k)
    n = np.real(np.fft.ifft2(np.fft.fft2(white) * np.exp(-(kx ** 2 + ky ** 2) / (2.0 * cutoff ** 2))))
    n -= n.mean()
    return (n / (np.abs(n).max() + 1e-9)).astype(np.float32)


def edge_window(margin):
    """1 in the tile's middle, falling to 0 within `margin` px of its edges."""
    d = np.minimum(np.minimum(X, T - X), np.minimum(Y, T - Y))
    t = np.clip(d / margin, 0, 1)
    return t * t * (3 - 2 * t)


class Material:
    """A ground: its colour, how it is grained and what its variants add.
    `kind` names the strokes of the base and the details of the variants."""

    def __init__(self, name, colour, kind, seed):
        self.name, self.colour, self.kind, self.seed = name, colour, kind, seed
        self._base = None

    def rng(self, k):
        return np.random.default_rng(self.seed * 1009 + k)

    def base(self):
        """The shared base, (T, T, 3) floats 0..255, wrapping at the edges."""
        if self._base is None:
            self._base = self._paint_base()
        return self._base

    def _paint_base(self):
        c = np.array(self.colour, dtype=np.float32)
        lum = 1 + 0.07 * noise(self.seed, 2.5) + 0.05 * noise(self.seed + 1, 9)
        if self.kind == "stone":
            return self._flagstones(np.clip(c * lum[..., None], 0, 255), 0)
        if self.kind == "water":
            return self._ripples(c, lum)
        # The strokes wrap: drawn on three tiles by three, each in nine places, the middle tile kept.
        canvas = Canvas(3 * T, 3 * T)
        canvas.px[..., :3] = np.tile(np.clip(c * lum[..., None], 0, 255) / 255.0, (3, 3, 1))
        canvas.px[..., 3] = 1
        r = self.rng(0)
        for stroke in self._strokes(r):
            for ox in (0, T, 2 * T):
                for oy in (0, T, 2 * T):
                    stroke(canvas, ox, oy)
        return canvas.px[T:2 * T, T:2 * T, :3] * 255.0

    def _strokes(self, r):
        """The base's marks, each a function (canvas, ox, oy) drawing it at an offset."""
        out = []
        col = self.colour
        if self.kind in ("grass", "dry", "marsh"):
            count = {"grass": 260, "dry": 150, "marsh": 200}[self.kind]
            for _ in range(count):
                x, y = r.uniform(0, T), r.uniform(0, T)
                ln, a = r.uniform(3, 7), r.uniform(-0.45, 0.45)
                k = r.uniform(-0.28, 0.16)
                tone = shade(col, k) if k < 0 else brighter(col, k)
                out.append(lambda cv, ox, oy, x=x, y=y, ln=ln, a=a, tone=tone: cv.line(
                    ox + x, oy + y, ox + x + math.sin(a) * ln, oy + y - math.cos(a) * ln, 1.2, tone + (200,)))
        if self.kind in ("dry", "dirt", "sand", "ash", "snow", "marsh"):
            count = {"dry": 40, "dirt": 60, "sand": 50, "ash": 70, "snow": 45, "marsh": 30}[self.kind]
            for _ in range(count):
                x, y, s = r.uniform(0, T), r.uniform(0, T), r.uniform(0.5, 1.1)
                k = r.uniform(-0.22, 0.12) if self.kind != "snow" else r.uniform(-0.12, -0.04)
                tone = shade(col, k)
                out.append(lambda cv, ox, oy, x=x, y=y, s=s, tone=tone: cv.circle(ox + x, oy + y, s, tone + (120,)))
        if self.kind == "snow":
            for _ in range(8):
                x, y = r.uniform(0, T), r.uniform(0, T)
                out.append(lambda cv, ox, oy, x=x, y=y: cv.circle(ox + x, oy + y, 0.8, (255, 255, 255, 230)))
        return out

    def _flagstones(self, grain, variant):
        """Flagstones laid in courses of two, every other course shifted by half
        a stone, each its own shade, lit from the upper left; the joints fall
        on the tile's edges, so plazas tile without a seam."""
        r = self.rng(100 + variant)
        out = grain.copy()
        joint = np.array(shade(self.colour, -0.42), dtype=np.float32)
        joints = np.zeros((T, T), dtype=bool)
        for course in (0, 1):
            y0 = course * 25
            shift = 12.5 * course
            v = Y - y0
            rows = (v >= 0) & (v < 25)
            u_all = (X - shift) % 25
            stone = np.floor((X - shift) / 25) % 2
            for k in (0, 1):
                inside = rows & (stone == k)
                tone = 1 + r.uniform(-0.08, 0.08)
                bevel = np.where((u_all < 3) | (v < 3), 0.12, 0.0) - np.where((u_all > 22) | (v > 22), 0.15, 0.0)
                out = np.where(inside[..., None], np.clip(out * (tone + bevel)[..., None], 0, 255), out)
            joints |= rows & ((u_all < 0.9) | (u_all > 24.1) | (v < 0.9) | (v > 24.1))
        return np.where(joints[..., None], joint, out)

    def _ripples(self, c, lum):
        # Waves whose counts across the tile are whole numbers wrap with it.
        w = np.sin(2 * np.pi * (2 * X + 3 * Y) / T + 3 * noise(self.seed + 2, 3))
        w2 = np.sin(2 * np.pi * (-3 * X + 2 * Y) / T + 3 * noise(self.seed + 3, 3))
        crest = np.clip((np.maximum(w, w2) - 0.9) * 8, 0, 1)
        out = c * lum[..., None]
        return np.clip(out + crest[..., None] * 45, 0, 255)

    def variant(self, k):
        """Variant k (0 is the base as it is): the base with details in its middle."""
        if k == 0:
            return self.base()
        if self.kind == "stone":
            grain = np.clip(np.array(self.colour, np.float32) * (1 + 0.05 * noise(self.seed + 7 * k, 9))[..., None], 0, 255)
            return self._flagstones(grain, k)
        r = self.rng(k)
        # A patch lighter or darker than the rest, fading out before the edges.
        cx, cy, rad = r.uniform(17, 33), r.uniform(17, 33), r.uniform(9, 15)
        blob = np.exp(-((X - cx) ** 2 + (Y - cy) ** 2) / (2 * rad * rad)) * edge_window(10)
        tone = 1 + r.choice([-1, 1]) * r.uniform(0.05, 0.09) * blob
        canvas = Canvas(T, T)
        canvas.px[..., :3] = np.clip(self.base() * tone[..., None], 0, 255) / 255.0
        canvas.px[..., 3] = 1
        self._details(canvas, r, k)
        return canvas.px[..., :3] * 255.0

    # The details a variant may carry, by kind of ground.
    DETAILS = {
        "grass": ("tuft", "flowers", "tuft", "clover", "tuft", "pebbles"),
        "dry": ("tuft", "pebbles", "patch", "crack"),
        "marsh": ("puddle", "tuft", "reeds", "tuft"),
        "snow": ("drift", "rock", "drift", "sparkle"),
        "ash": ("ember", "crack", "pebbles", "patch"),
        "dirt": ("patch", "pebbles", "patch", "stone"),
        "sand": ("pebbles", "patch", "stone", "pebbles"),
    }

    def _details(self, c, r, k):
        col = self.colour
        kinds = self.DETAILS[self.kind]
        for _ in range(int(r.integers(1, 3))):
            what = kinds[int(r.integers(0, len(kinds)))]
            # Every detail keeps 12 px or more clear of the edges, where the tile meets the next.
            x, y = r.uniform(15, 35), r.uniform(15, 35)
            if what == "tuft":
                tuft(c, r, x, y, col if self.kind != "dry" else shade(col, -0.1))
            elif what == "flowers":
                for _ in range(int(r.integers(3, 6))):
                    fx, fy = x + r.uniform(-7, 7), y + r.uniform(-7, 7)
                    petal = [(255, 255, 245), (250, 230, 110), (240, 160, 200)][int(r.integers(0, 3))]
                    c.circle(fx + 0.6, fy + 0.8, 2.2, shade(col, -0.4) + (120,))
                    for a in range(5):
                        c.circle(fx + math.cos(a * 1.257) * 1.5, fy + math.sin(a * 1.257) * 1.5, 1.2, petal)
                    c.circle(fx, fy, 0.9, (240, 170, 40))
            elif what == "clover":
                for _ in range(6):
                    fx, fy = x + r.uniform(-6, 6), y + r.uniform(-5, 5)
                    for a in range(3):
                        c.circle(fx + math.cos(a * 2.09) * 1.4, fy + math.sin(a * 2.09) * 1.4, 1.5, shade(col, 0.18))
            elif what in ("pebbles", "stone", "rock"):
                count = {"pebbles": int(r.integers(2, 4)), "stone": 1, "rock": 1}[what]
                for _ in range(count):
                    size = r.uniform(1.8, 3.0) if what == "pebbles" else r.uniform(3.5, 5.5)
                    pebble(c, x + r.uniform(-6, 6), y + r.uniform(-5, 5), size,
                           (150, 146, 140) if self.kind != "snow" else (120, 124, 138))
                    if what == "rock":
                        c.ellipse(x, y - 2, size * 0.9, size * 0.35, (250, 252, 255, 230))
            elif what == "patch":
                c.ellipse(x, y, r.uniform(6, 10), r.uniform(3, 5), shade(col, r.choice([-0.16, 0.14])) + (110,))
            elif what == "crack":
                a = r.uniform(0, math.pi)
                px, py = x, y
                for _ in range(3):
                    nx, ny = px + math.cos(a) * 4, py + math.sin(a) * 4
                    c.line(px, py, nx, ny, 1.1, shade(col, -0.5) + (210,))
                    px, py, a = nx, ny, a + r.uniform(-0.8, 0.8)
            elif what == "puddle":
                rx, ry = r.uniform(4, 8), r.uniform(2.2, 4)
                c.ellipse(x, y + 0.8, rx + 0.8, ry + 0.6, shade(col, -0.5) + (140,))
                c.ellipse(x, y, rx, ry, (48, 88, 92))
                c.ellipse(x - rx * 0.3, y - ry * 0.3, rx * 0.35, ry * 0.25, (150, 200, 200, 150))
            elif what == "reeds":
                for _ in range(5):
                    bx = x + r.uniform(-4, 4)
                    c.line(bx, y, bx + r.uniform(-1.5, 1.5), y - r.uniform(7, 10), 1.2, shade(col, -0.25))
                c.ellipse(x, y + 0.5, 5, 1.6, shade(col, -0.45) + (100,))
            elif what == "drift":
                rx = r.uniform(6, 9)
                c.ellipse(x + 1.5, y + 2, rx, rx * 0.4, (150, 165, 200, 70))
                c.ellipse(x, y, rx, rx * 0.4, (252, 253, 255, 150))
            elif what == "sparkle":
                for _ in range(4):
                    c.circle(x + r.uniform(-7, 7), y + r.uniform(-6, 6), 1.0, (255, 255, 255))
            elif what == "ember":
                c.glow(x, y, 5, (255, 140, 40), 0.55)
                c.circle(x, y, 1.4, (255, 200, 90))


def brighter(colour, k):
    """Lighter by k (0..1) keeping the hue: sunlit grass rather than grey."""
    return tuple(min(255, int(v * (1 + 1.4 * k))) for v in colour[:3])


def pebble(c, x, y, s, colour):
    """A small stone with its shadow to the lower right and a light top."""
    c.ellipse(x + s * 0.35, y + s * 0.45, s * 1.2, s * 0.85, (0, 0, 0, 70))
    c.ellipse(x, y, s * 1.15, s * 0.8, colour)
    c.ellipse(x - s * 0.3, y - s * 0.3, s * 0.5, s * 0.28, shade(colour, 0.35) + (200,))


def tuft(c, r, x, y, colour):
    """A clump of longer blades standing up from a shadow."""
    c.ellipse(x + 1, y + 1.5, 6, 2.2, shade(colour, -0.45) + (110,))
    for _ in range(9):
        a = r.uniform(-0.7, 0.7)
        ln = r.uniform(5, 9)
        bx = x + r.uniform(-3.5, 3.5)
        c.line(bx, y, bx + math.sin(a) * ln, y - math.cos(a) * ln, 1.4, brighter(colour, r.uniform(-0.05, 0.25)))


# ---- edges ---------------------------------------------------------------------------------
def _distance_to_others(mask):
    """Per pixel: the distance to the nearest neighbour cell of another material
    (inf when there is none) and the unit direction towards it."""
    best = np.full((T, T), np.inf, dtype=np.float32)
    nx = np.zeros((T, T), dtype=np.float32)
    ny = np.zeros((T, T), dtype=np.float32)
    for k, (dx, dy) in enumerate(NEIGHBOURS):
        if mask & (1 << k):
            continue
        x0, y0 = dx * T, dy * T
        px = np.clip(X, x0, x0 + T)
        py = np.clip(Y, y0, y0 + T)
        vx, vy = px - X, py - Y
        d = np.hypot(vx, vy)
        closer = d < best
        best = np.where(closer, d, best)
        safe = np.where(d > 1e-6, d, 1)
        nx = np.where(closer, vx / safe, nx)
        ny = np.where(closer, vy / safe, ny)
    return best, nx, ny


class Edge:
    """How a material's outline meets the ground under it: set in by `inset`
    px, wobbling by `wobble` px, and shaded as `style` says: "sunken" (a road:
    the ground's rim casts a shadow into it), "water" (a bank, deeper towards
    the middle) or "raised" (a kerb of lit and shaded stones)."""

    def __init__(self, style, inset, wobble, seed):
        self.style, self.inset, self.wobble = style, inset, wobble
        self.shape = noise(seed, 3)

    def tile(self, over, under, mask, deep=None):
        d, nx, ny = _distance_to_others(mask)
        d = np.minimum(d, 25)  # nothing reaches further: neighbours agree at their edges
        s = d - (self.inset + self.wobble * self.shape)  # > 0 inside the material
        cover = np.clip(s + 0.5, 0, 1)[..., None]
        # 1 where the other material lies towards the light (the upper left), 0 where it lies away from it.
        towards = np.clip(-(nx + ny) / math.sqrt(2), 0, 1)
        away = np.clip((nx + ny) / math.sqrt(2), 0, 1)
        top, bottom = over.copy(), under.copy()
        if self.style == "sunken":
            top *= (1 - (0.12 + 0.22 * towards) * np.exp(-np.maximum(s, 0) / 3.0))[..., None]
            bottom *= (1 + (0.05 + 0.12 * away) * np.exp(-np.maximum(-s, 0) / 2.0))[..., None]
        elif self.style == "water":
            # Deepest from 16 px in, which every cell without a bank reaches.
            depth = np.clip(s / 16.0, 0, 1)[..., None]
            top = top * (1 - 0.5 * depth) + np.array(deep, np.float32) * 0.5 * depth + 30 * (1 - depth)
            top *= (1 - 0.25 * towards * np.exp(-np.maximum(s, 0) / 4.0))[..., None]
            foam = np.exp(-np.abs(s - 1.2) / 0.9)[..., None]
            top = top * (1 - 0.45 * foam) + 235 * 0.45 * foam
            bottom *= (1 - 0.28 * np.exp(-np.maximum(-s, 0) / 2.5))[..., None]
        elif self.style == "raised":
            # A kerb of stones 6 px wide, lit on the sides that face the light,
            # a joint inside it and a dark foot where it meets the ground.
            kerb = (s < 6)[..., None]
            lit = (0.2 * towards - 0.2 * away)[..., None]
            top = np.where(kerb, np.clip(top * (0.92 + lit), 0, 255), top)
            top = np.where(((s >= 6) & (s < 7.2))[..., None], top * 0.62, top)
            top = np.where((s < 1.2)[..., None], top * 0.6, top)
        return np.clip(top * cover + bottom * (1 - cover), 0, 255)

    def blob(self, over, under, deep=None):
        """The 47 edge tiles, in BLOB order."""
        return [self.tile(over, under, m, deep) for m in BLOB]


# ---- sheets --------------------------------------------------------------------------------
def write_sheet(path, tiles, columns):
    """Writes the tiles (T x T arrays of RGB or RGBA floats, or None for a
    clear tile) row by row into one PNG; the sheet's size in pixels."""
    rows = (len(tiles) + columns - 1) // columns
    page = np.zeros((rows * T, columns * T, 4), dtype=np.uint8)
    for i, t in enumerate(tiles):
        if t is None:
            continue
        r, c = divmod(i, columns)
        a = np.asarray(t, dtype=np.float32)
        if a.shape[-1] == 3:
            a = np.concatenate([a, np.full((T, T, 1), 255, np.float32)], axis=-1)
        page[r * T:(r + 1) * T, c * T:(c + 1) * T] = np.round(np.clip(a, 0, 255)).astype(np.uint8)
    Image.fromarray(page, "RGBA").save(path, optimize=False, compress_level=9)
    return columns * T, rows * T

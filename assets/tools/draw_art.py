#!/usr/bin/python3
"""Draws every picture of the game from code and packs them into the pages of
the sprite sheets and armature sheets that make_sheets.py lists: one page PNG
next to each sheet, and the sheet rewritten with the page name and each
frame's place on it. Sizes are the sheet tables' sizes. Then it synthesizes
the sounds (sound.py). make_sheets.py writes the sheets without pages, so run
this after it.

Everything is seeded (by frame name), so running it again gives the same bytes.
Run from anywhere:  /usr/bin/python3 assets/tools/draw_art.py  (then commit assets/)
            or with --out DIR to write the same files under DIR instead.
Needs python3-numpy and python3-pil; the build and the game do not.
"""

import math
import os
import sys
import zlib
from xml.etree import ElementTree as ET
from xml.sax.saxutils import quoteattr

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_sheets as ms  # noqa: E402
from paint import Canvas, mix, shade, grey, vgrad, rgrad  # noqa: E402

ASSETS = ms.ASSETS
OUT = ASSETS  # where pages and sheets go (--out DIR: elsewhere, for comparing)

# ---- palette -------------------------------------------------------------------------
GOLD = (226, 186, 96)
GOLD_DARK = (140, 100, 40)
NAVY = (34, 44, 78)
NAVY_DARK = (20, 25, 46)
INK = (24, 20, 30)
WHITE = (255, 255, 255)
BLUE = (70, 140, 225)
GREEN = (80, 185, 90)
RED = (215, 70, 60)
ORANGE = (240, 150, 50)
PURPLE = (150, 90, 210)
TEAL = (60, 180, 175)
STAR_COLOURS = {0: (120, 120, 130), 1: (170, 170, 175), 2: (90, 190, 90), 3: (70, 140, 230),
                4: (170, 90, 225), 5: (240, 180, 50), 6: (230, 70, 60)}
# Hero types 1..5 (badges, portraits' ground).
TYPE_COLOURS = {1: (220, 80, 60), 2: (70, 140, 230), 3: (90, 180, 80), 4: (230, 190, 60), 5: (160, 100, 220)}
BADGE_STEEL = (86, 92, 112)  # the face of a hero type's badge


def rng(name):
    return np.random.default_rng(zlib.crc32(name.encode("utf-8")))


def catalogue(fname, key):
    out = {}
    root = ET.parse(os.path.join(ASSETS, fname)).getroot()
    for row in root:
        out[int(row.get("id"))] = {k: row.get(k) for k in key}
    return out


ITEMS = catalogue("zendraitem.xml", ("type", "star", "nameen"))
HEROES = catalogue("zendrahero.xml", ("type", "nameen", "aname"))
SKILLS = catalogue("zendraskill.xml", ("type", "nameen"))

# The nine dragons' colours (body, belly, wing), by armature name.
DRAGONS = {
    "1002_dragon_mercurium_b_3": ((170, 180, 195), (225, 230, 240), (120, 130, 150)),
    "1003_dragon_gummy_b_3": ((240, 120, 170), (255, 200, 220), (200, 80, 150)),
    "1005_dragon_tropical_b_3": ((80, 185, 90), (230, 220, 120), (40, 140, 80)),
    "1017_dragon_nenufar_a_3": ((90, 190, 170), (250, 200, 230), (60, 140, 150)),
    "1020_dragon_fire_a_3": ((220, 70, 45), (250, 190, 80), (160, 40, 40)),
    "1032_dragon_battery_b_3": ((240, 200, 50), (255, 240, 160), (190, 140, 30)),
    "1033_dragon_water_a_3": ((60, 130, 230), (170, 220, 250), (40, 90, 180)),
    "1042_dragon_vampire_a_3": ((110, 60, 140), (200, 60, 80), (60, 30, 80)),
    "1055_dragon_coral_a_3": ((245, 130, 90), (255, 220, 190), (210, 90, 80)),
}
# The three character looks: (coat, trim, weapon kind).
ROLES = {"role_046": ((190, 60, 50), (230, 190, 90), "sword"),
         "role_062": ((70, 90, 200), (200, 220, 255), "staff"),
         "role_049": ((60, 140, 70), (210, 180, 120), "bow")}


def dragon_of_hero(hid):
    h = HEROES.get(hid)
    return h["aname"] if h and h["aname"] in DRAGONS else None


# ---- building blocks --------------------------------------------------------------------
def panel(c, x0, y0, x1, y1, r=14, top=(52, 66, 110), bottom=NAVY_DARK, border=GOLD, bw=3, dim=False):
    if dim:
        top, bottom, border = grey(top), grey(bottom), grey(border)
    c.rrect(x0 + 1, y0 + 3, x1 - 1, y1, r, (0, 0, 0, 90))
    c.rrect(x0, y0, x1 - 1, y1 - 3, r, vgrad(top, bottom, y0, y1), border, bw)
    c.rrect(x0 + bw + 3, y0 + bw + 3, x1 - bw - 4, y1 - bw - 6, max(2, r - 5), None, shade(border, -0.35) + (150,), 1)


def button(c, x0, y0, x1, y1, colour, dim=False, r=None):
    r = (y1 - y0) * 0.35 if r is None else r
    if dim:
        colour = grey(colour)
    c.rrect(x0, y0 + 3, x1, y1, r, shade(colour, -0.6))
    # A deep face: white and light captions stand at least 3:1 from it.
    c.rrect(x0, y0, x1, y1 - 3, r, vgrad(shade(colour, -0.1), shade(colour, -0.5), y0, y1 - 3),
            shade(colour, -0.65), 2)
    c.rrect(x0 + 5, y0 + 4, x1 - 5, y0 + (y1 - y0) * 0.42, r * 0.7, (255, 255, 255, 30))


def title_text(c, s, cx, cy, size, colour=WHITE, outline=INK):
    c.text(s, cx, cy, size, colour, outline, max(2, size // 10))


def star_shape(c, cx, cy, r, colour, dim=False):
    col = grey(colour) if dim else colour
    c.star(cx, cy + r * 0.06, r, shade(col, -0.6))
    c.star(cx, cy, r * 0.92, vgrad(shade(col, 0.4), shade(col, -0.2), cy - r, cy + r), shade(col, -0.5), 1.5)


def coin(c, cx, cy, r, colour=(240, 190, 60)):
    c.circle(cx, cy + 1.5, r, shade(colour, -0.55))
    c.circle(cx, cy, r, rgrad(shade(colour, 0.45), colour, cx - r * 0.3, cy - r * 0.3, r * 1.3), shade(colour, -0.45), 2)
    c.circle(cx, cy, r * 0.62, None, shade(colour, -0.3), 1.5)


def gem(c, cx, cy, r, colour):
    pts = [(cx - r, cy - r * 0.3), (cx - r * 0.55, cy - r * 0.85), (cx + r * 0.55, cy - r * 0.85),
           (cx + r, cy - r * 0.3), (cx, cy + r)]
    c.poly(pts, vgrad(shade(colour, 0.45), shade(colour, -0.3), cy - r, cy + r), shade(colour, -0.6), 2)
    c.poly([(cx - r, cy - r * 0.3), (cx + r, cy - r * 0.3), (cx, cy + r)], shade(colour, -0.1), alpha=0.6)
    c.poly([(cx - r * 0.5, cy - r * 0.75), (cx - r * 0.1, cy - r * 0.75), (cx - r * 0.45, cy - r * 0.35)],
           (255, 255, 255, 170))


def sword(c, cx, cy, s, blade, hilt, angle=-45):
    a = math.radians(angle)
    dx, dy = math.cos(a), math.sin(a)
    bx, by = cx - dx * s * 0.35, cy - dy * s * 0.35
    tx, ty = cx + dx * s * 0.55, cy + dy * s * 0.55
    c.line(bx, by, tx, ty, s * 0.14 + 1, shade(blade, -0.6))
    c.line(bx, by, tx, ty, s * 0.11, vgrad(shade(blade, 0.5), blade, cy - s / 2, cy + s / 2))
    px, py = -dy, dx
    c.line(bx - px * s * 0.2, by - py * s * 0.2, bx + px * s * 0.2, by + py * s * 0.2, s * 0.09, hilt)
    c.line(bx, by, bx - dx * s * 0.22, by - dy * s * 0.22, s * 0.09, shade(hilt, -0.3))
    c.circle(bx - dx * s * 0.25, by - dy * s * 0.25, s * 0.06, hilt)


def staff(c, cx, cy, s, wood, orb):
    c.line(cx - s * 0.3, cy + s * 0.4, cx + s * 0.18, cy - s * 0.25, s * 0.09, shade(wood, -0.2))
    c.glow(cx + s * 0.22, cy - s * 0.3, s * 0.32, orb, 0.9)
    c.circle(cx + s * 0.22, cy - s * 0.3, s * 0.13, rgrad(WHITE, orb, cx + s * 0.18, cy - s * 0.34, s * 0.16),
             shade(orb, -0.5), 1.5)


def spear(c, cx, cy, s, metal, wood):
    c.line(cx - s * 0.38, cy + s * 0.38, cx + s * 0.22, cy - s * 0.22, s * 0.07, wood)
    tip = [(cx + s * 0.42, cy - s * 0.42), (cx + s * 0.12, cy - s * 0.28), (cx + s * 0.28, cy - s * 0.12)]
    c.poly(tip, vgrad(shade(metal, 0.4), metal, cy - s * 0.4, cy), shade(metal, -0.6), 1.5)


def bow(c, cx, cy, s, wood):
    c.ring(cx - s * 0.15, cy, s * 0.42, s * 0.08, wood, a0=0.3, a1=2.85)
    c.line(cx - s * 0.15 + s * 0.42 * math.sin(0.3), cy - s * 0.42 * math.cos(0.3),
           cx - s * 0.15 + s * 0.42 * math.sin(2.85), cy - s * 0.42 * math.cos(2.85), 1.5, (235, 235, 225))
    c.line(cx - s * 0.3, cy, cx + s * 0.42, cy, 2.5, (120, 90, 60))
    c.poly([(cx + s * 0.48, cy), (cx + s * 0.36, cy - s * 0.07), (cx + s * 0.36, cy + s * 0.07)], (200, 200, 210))


def potion(c, cx, cy, s, liquid):
    c.rrect(cx - s * 0.1, cy - s * 0.42, cx + s * 0.1, cy - s * 0.22, 3, (170, 120, 70), shade((170, 120, 70), -0.5), 1)
    c.circle(cx, cy + s * 0.08, s * 0.32, (220, 235, 245, 200), (60, 70, 90), 2)
    c.ellipse(cx, cy + s * 0.15, s * 0.27, s * 0.22, rgrad(shade(liquid, 0.4), liquid, cx - 4, cy, s * 0.3))
    c.ellipse(cx - s * 0.12, cy - s * 0.02, s * 0.06, s * 0.1, (255, 255, 255, 180))


def heart(c, cx, cy, r, colour):
    c.circle(cx - r * 0.5, cy - r * 0.2, r * 0.55, colour)
    c.circle(cx + r * 0.5, cy - r * 0.2, r * 0.55, colour)
    c.poly([(cx - r * 1.02, cy - r * 0.05), (cx + r * 1.02, cy - r * 0.05), (cx, cy + r)], colour)


def shield(c, cx, cy, s, colour, trim):
    pts = [(cx - s * 0.36, cy - s * 0.38), (cx + s * 0.36, cy - s * 0.38), (cx + s * 0.34, cy + s * 0.02),
           (cx, cy + s * 0.42), (cx - s * 0.34, cy + s * 0.02)]
    c.poly(pts, vgrad(shade(colour, 0.35), shade(colour, -0.25), cy - s * 0.4, cy + s * 0.4), trim, 2.5)


def flame(c, cx, cy, s, colour):
    c.glow(cx, cy, s * 0.6, colour, 0.8)
    c.poly([(cx, cy - s * 0.5), (cx + s * 0.28, cy), (cx + s * 0.18, cy + s * 0.32), (cx - s * 0.18, cy + s * 0.32),
            (cx - s * 0.28, cy)], vgrad((255, 250, 200), colour, cy - s * 0.2, cy + s * 0.4))


def bolt(c, cx, cy, s, colour):
    pts = [(cx + s * 0.1, cy - s * 0.45), (cx - s * 0.25, cy + s * 0.05), (cx - s * 0.02, cy + s * 0.05),
           (cx - s * 0.12, cy + s * 0.45), (cx + s * 0.25, cy - s * 0.08), (cx + s * 0.02, cy - s * 0.08)]
    c.glow(cx, cy, s * 0.55, colour, 0.7)
    c.poly(pts, vgrad((255, 255, 230), colour, cy - s * 0.4, cy + s * 0.4), shade(colour, -0.5), 1.5)


def drop(c, cx, cy, s, colour):
    c.poly([(cx, cy - s * 0.45), (cx + s * 0.2, cy - s * 0.05), (cx - s * 0.2, cy - s * 0.05)], colour)
    c.circle(cx, cy + s * 0.08, s * 0.24, rgrad(shade(colour, 0.5), colour, cx - 4, cy, s * 0.3))


def leaf(c, cx, cy, s, colour):
    c.ellipse(cx, cy, s * 0.22, s * 0.42, vgrad(shade(colour, 0.3), shade(colour, -0.3), cy - s * 0.4, cy + s * 0.4),
              shade(colour, -0.6), 1.5)
    c.line(cx, cy - s * 0.38, cx, cy + s * 0.45, 1.5, shade(colour, -0.5))


def symbol(c, kind, cx, cy, s, colour):
    {"flame": flame, "bolt": bolt, "drop": drop, "leaf": leaf}.get(kind, flame)(c, cx, cy, s, colour)


# ---- frames of the interface ----------------------------------------------------------------
def draw_backdrop(c, name):
    w, h = c.w, c.h
    if name == "bgmask.png":
        c.rect(0, 0, w, h, (8, 10, 20, 150))
        return
    if name == "door.png":
        c.rect(0, 0, w, h, vgrad((40, 60, 110), (14, 18, 36), 0, h))
        r = rng(name)
        for _ in range(60):
            x, y = r.uniform(0, w), r.uniform(0, h * 0.5)
            c.circle(x, y, r.uniform(0.6, 1.6), (255, 255, 240, int(r.uniform(80, 220))))
        # Two door wings meeting in the middle, held by iron bands with flat
        # rivets. No handles or rings: screens are laid over the wings, and a
        # ring between two panels is taken for a button.
        for x0, x1 in ((40, w / 2 - 2), (w / 2 + 2, w - 40)):
            c.rrect(x0, 30, x1, h, 10, vgrad((120, 100, 80), (70, 56, 46), 30, h), (40, 30, 24), 4)
            for yy in range(70, h, 90):
                c.line(x0 + 14, yy, x1 - 14, yy, 6, (60, 46, 36))
                for xx in np.linspace(x0 + 30, x1 - 30, 5):
                    c.circle(xx, yy, 3.5, (150, 126, 76), (70, 54, 30), 1)
        c.rect(0, 0, w, 34, vgrad((90, 70, 50), (60, 46, 36), 0, 34))
        return
    if name == "mapworld.png":
        c.rect(0, 0, w, h, vgrad((40, 110, 170), (20, 70, 130), 0, h))
        r = rng(name)
        for _ in range(14):
            x, y, s = r.uniform(60, w - 60), r.uniform(60, h - 60), r.uniform(40, 110)
            # Deep sand and grass: the worlds' white level ranges stand on them.
            c.ellipse(x, y, s * 1.3, s * 0.8, (140, 120, 70))
            c.ellipse(x, y - 4, s * 1.15, s * 0.65, vgrad((70, 130, 60), (45, 100, 45), y - s, y + s))
            for _ in range(4):
                tx, ty = x + r.uniform(-s * 0.8, s * 0.8), y + r.uniform(-s * 0.4, s * 0.3)
                c.circle(tx, ty, 7, (30, 80, 40))
        for _ in range(40):
            x, y = r.uniform(0, w), r.uniform(0, h)
            c.line(x, y, x + 14, y, 1.5, (255, 255, 255, 70))
        return
    if name == "mapbg0.png":
        grass(c, name)
        return
    if name == "maphunter.jpg":
        c.rect(0, 0, w, h, vgrad((120, 90, 60), (70, 50, 34), 0, h))
        c.rect(0, 0, w, 14, vgrad((90, 160, 70), (60, 120, 50), 0, 14))
        r = rng(name)
        for _ in range(90):
            x, y = r.uniform(0, w), r.uniform(20, h)
            c.ellipse(x, y, r.uniform(3, 9), r.uniform(2, 5), (150, 120, 90, 160))
        return


def grass(c, name, base=(92, 160, 70)):
    c.rect(0, 0, c.w, c.h, base)
    r = rng(name)
    for _ in range(int(c.w * c.h / 90)):
        x, y = r.uniform(0, c.w), r.uniform(0, c.h)
        k = r.uniform(-0.18, 0.18)
        c.line(x, y, x + r.uniform(-2, 2), y - r.uniform(3, 7), 1.4, shade(base, k))


def draw_logo(c, name):
    w, h = c.w, c.h
    if name == "orbelstudio.png":
        c.circle(w / 2, h * 0.42, 38, rgrad((255, 230, 150), ORANGE, w / 2 - 10, h * 0.35, 45), GOLD_DARK, 3)
        c.circle(w / 2, h * 0.42, 22, None, WHITE, 4)
        title_text(c, "Orbel Studio", w / 2, h * 0.85, 24)
        return
    c.glow(w / 2, h / 2, w * 0.5, (255, 200, 90), 0.55)
    title_text(c, "ZENDRA", w / 2, h * 0.42, 74, (255, 215, 110), (70, 30, 20))
    sub = "Hộ Vệ Rồng" if name == "logo.png" else "Dragon Guard"
    c.rrect(w * 0.2, h * 0.7, w * 0.8, h * 0.92, 12, (110, 30, 30, 230), GOLD, 2)
    title_text(c, sub, w / 2, h * 0.81, 22)


def draw_loading_gauge(c, name):
    # The egg sits in the upper part of its box: the curtain writes its tip
    # just under the box's middle, over the lower part, which stays clear.
    w, h = c.w, c.h
    cx, cy = w / 2, h * 0.4
    if name == "logoload3.png":  # the stencil: the whole box
        c.rect(0, 0, w, h, WHITE)
        return
    full = name == "logoload2.png"
    if not full:
        c.ellipse(cx, cy + 4, 56, 70, (0, 0, 0, 110))
    egg = (250, 200, 90) if full else (70, 70, 90)
    c.ellipse(cx, cy, 52, 66, vgrad(shade(egg, 0.4), shade(egg, -0.3), cy - 66, cy + 66), shade(egg, -0.6), 4)
    spots = (230, 110, 50) if full else (50, 50, 66)
    for dx, dy, r in ((-20, -24, 10), (18, -8, 7), (-8, 20, 11), (22, 32, 6)):
        c.circle(cx + dx, cy + dy, r, spots)
    if full:
        c.glow(cx, cy, 76, (255, 230, 140), 0.5)


def draw_panel_frame(c, name):
    w, h = c.w, c.h
    dim = name.endswith("_dis.png")
    if name.startswith("mvtitle"):
        c.poly([(0, 10), (20, 32), (0, 54), (30, 54), (30, 10)], (120, 30, 30))
        c.poly([(w, 10), (w - 20, 32), (w, 54), (w - 30, 54), (w - 30, 10)], (120, 30, 30))
        c.rrect(16, 4, w - 16, h - 6, 10, vgrad((200, 60, 50), (130, 30, 30), 4, h), GOLD, 2.5)
        return
    if name.startswith("mvlistquest") or name.startswith("mvlistinfo") or name == "mvlist.png":
        top = (60, 80, 130) if not dim else (70, 70, 80)
        if name.startswith("mvlistinfo"):
            # A stat row: its labels stand 20 up the frame, so the plate is
            # drawn round that line (8 to 30 up), tall enough for tone marks,
            # inside the row's 30-pixel cell and with a gap between rows.
            c.rrect(1, 10, w - 1, h - 8, 9, vgrad(top, shade(top, -0.45), 10, h - 8), GOLD if not dim else (120, 120, 120), 2)
            return
        c.rrect(1, 1, w - 1, h - 1, min(12, h / 3), vgrad(top, shade(top, -0.45), 0, h), GOLD if not dim else (120, 120, 120), 2)
        if h > 40:
            c.circle(h * 0.5, h / 2, h * 0.32, (0, 0, 0, 70))
        return
    if name.startswith("mvgoworld"):
        c.poly([(0, 8), (24, 30), (0, 52), (40, 52), (40, 8)], (60, 30, 100))
        c.poly([(w, 8), (w - 24, 30), (w, 52), (w - 40, 52), (w - 40, 8)], (60, 30, 100))
        c.rrect(20, 2, w - 20, h - 4, 12, vgrad((130, 80, 200), (70, 40, 120), 2, h), GOLD, 2.5)
        return
    if name.startswith("mvshop1"):
        panel(c, 2, 2, w - 2, h - 2, 14, (70, 100, 150), (30, 40, 70), dim=dim)
        c.circle(w / 2, h * 0.45, 38, (0, 0, 0, 60))
        return
    if name.startswith("mvbarinfo"):
        if "lattice" in name:
            for x in range(84, w - 8, 24):
                c.line(x, 30, x, 72, 1, (255, 255, 255, 50))
            return
        # Opaque: nothing of the city behind the status panel shows through it.
        c.rrect(2, 2, w - 2, h - 2, 14, (20, 24, 40), GOLD, 2)
        c.circle(40, h / 2, 32, (8, 10, 18), GOLD, 2)
        return
    if name == "mvdialognpc.png":
        # Deep, so that the white name and the orange level line read on it.
        panel(c, 2, 2, w - 2, h - 2, 16, (84, 60, 42), (40, 28, 20), GOLD)
        return
    if name == "mvtxt.png":
        c.rrect(1, 1, w - 1, h - 1, 8, (250, 248, 240), (110, 90, 60), 2)
        return
    if name == "formtype.png":
        panel(c, 2, 2, w - 2, h - 2, 18, (60, 50, 90), (24, 20, 40))
        return
    panel(c, 2, 2, w - 2, h - 2, 16 if min(w, h) > 100 else 10, dim=dim)


def draw_button(c, name):
    w, h = c.w, c.h
    base = name.replace("_dis.png", ".png").replace("dis.png", ".png")
    dim = base != name
    cx, cy = w / 2, h / 2
    if base in ("btnormal.png", "btsmall.png"):
        button(c, 3, 3, w - 3, h - 3, (70, 150, 230), dim)
    elif base == "btplaygo.png":
        button(c, 4, 4, w - 4, h - 4, (240, 150, 40))
        c.poly([(cx - 12, cy - 18), (cx + 20, cy - 1), (cx - 12, cy + 16)], WHITE, INK, 2)
    elif base == "bttab.png":
        col = (80, 120, 190) if not dim else (100, 78, 45)  # a tab not chosen: deep, so its white caption reads
        c.rrect(2, 2, w - 2, h + 10, 12, vgrad(shade(col, 0.3), shade(col, -0.3), 0, h), GOLD if not dim else GOLD_DARK, 2)
    elif base == "bttiemnang.png":
        # The body keeps to the frame's upper part: the buttons stand just above
        # the roster's Bag and Dismiss buttons.
        button(c, 10, 2, w - 10, h - 18, (150, 90, 210), dim, r=14)
    elif base == "btatkgo.png":
        c.circle(cx, cy + 2, w * 0.45, (0, 0, 0, 120))
        c.circle(cx, cy, w * 0.44, rgrad((255, 140, 120), RED, cx - 6, cy - 8, w * 0.5) if not dim else (110, 110, 115),
                 INK, 2)
        sword(c, cx, cy, w * 0.7, (235, 235, 240), GOLD)
    elif base in ("mven.png", "mvvi.png"):
        # The chooser shows the "_dis" looks on its live buttons, so they stay
        # coloured, only deeper, instead of greyed.
        col = (70, 150, 230) if base == "mven.png" else (220, 70, 60)
        button(c, 3, 3, w - 3, h - 3, shade(col, -0.3) if dim else col)
        title_text(c, "English" if base == "mven.png" else "Tiếng Việt", cx, cy - 2, 22)
    elif base in ("close.png", "closedialog.png"):
        r = w * 0.42
        c.circle(cx, cy + 2, r, (0, 0, 0, 120))
        c.circle(cx, cy, r, rgrad((250, 120, 100), (180, 40, 40), cx - 5, cy - 5, r), (90, 20, 20), 2.5)
        c.line(cx - r * 0.4, cy - r * 0.4, cx + r * 0.4, cy + r * 0.4, r * 0.25, WHITE)
        c.line(cx + r * 0.4, cy - r * 0.4, cx - r * 0.4, cy + r * 0.4, r * 0.25, WHITE)
    elif base == "btmail.png":
        col = (240, 230, 200) if not dim else (130, 130, 130)
        c.rrect(6, 8, w - 6, h - 8, 4, col, INK, 2)
        c.poly([(7, 9), (w / 2, h * 0.58), (w - 7, 9)], shade(col, -0.15), INK, 2)
    elif base in ("sound0.png", "sound1.png"):
        button(c, 4, 4, w - 4, h - 4, (70, 150, 230), r=14)
        c.poly([(16, cy - 8), (24, cy - 8), (34, cy - 17), (34, cy + 15), (24, cy + 6), (16, cy + 6)], WHITE)
        if base == "sound1.png":
            c.ring(36, cy - 1, 9, 3, WHITE, a0=0.5, a1=2.6)
            c.ring(36, cy - 1, 16, 3, WHITE, a0=0.6, a1=2.5)
        else:
            c.line(38, cy - 10, 52, cy + 8, 4, RED)
            c.line(52, cy - 10, 38, cy + 8, 4, RED)
    elif base == "btadd.png":
        c.circle(cx, cy, w * 0.44, rgrad((140, 230, 120), GREEN, cx - 4, cy - 4, w * 0.5), (30, 80, 30), 2)
        c.line(cx - w * 0.22, cy, cx + w * 0.22, cy, 5, WHITE)
        c.line(cx, cy - w * 0.22, cx, cy + w * 0.22, 5, WHITE)
    elif base.startswith("btoption"):
        k = int(base[8])
        button(c, 4, 4, w - 4, h - 4, [(200, 130, 60), (80, 150, 220), (150, 90, 210), (90, 170, 90)][k], r=18)
        if k == 0:  # bag
            c.rrect(cx - 18, cy - 8, cx + 18, cy + 20, 8, (170, 110, 60), INK, 2)
            c.ring(cx, cy - 8, 10, 4, INK, a0=4.9, a1=7.6)
        elif k == 1:  # the dragon home: a dragon's head
            dragon_head(c, cx, cy + 4, 22, ((90, 190, 110), (240, 225, 170), (60, 140, 80)))
        elif k == 2:  # the world list: a globe
            c.circle(cx, cy, 21, rgrad((140, 210, 255), (40, 110, 200), cx - 7, cy - 7, 26), INK, 2)
            c.ellipse(cx, cy, 9, 21, None, (230, 245, 255), 2)
            c.line(cx - 20, cy, cx + 20, cy, 2, (230, 245, 255))
            c.poly([(cx - 14, cy - 12), (cx - 3, cy - 15), (cx - 5, cy - 4), (cx - 13, cy - 2)], (90, 180, 90), INK, 1)
            c.poly([(cx + 4, cy + 3), (cx + 15, cy + 5), (cx + 10, cy + 15), (cx + 3, cy + 12)], (90, 180, 90), INK, 1)
        else:  # the hero roster: a hero in a helmet
            role_head(c, cx, cy - 2, 15, ROLES["role_046"])
    elif base == "btmovect.png":
        c.circle(cx, cy, w * 0.47, (20, 24, 40, 110), (255, 255, 255, 120), 3)
        for a in range(4):
            ang = a * math.pi / 2
            px, py = cx + math.cos(ang) * w * 0.36, cy + math.sin(ang) * w * 0.36
            qx, qy = -math.sin(ang), math.cos(ang)
            c.poly([(px + math.cos(ang) * 10, py + math.sin(ang) * 10), (px + qx * 10, py + qy * 10),
                    (px - qx * 10, py - qy * 10)], (255, 255, 255, 150))
    elif base in ("btmove0.png", "btmove1.png"):
        col = (230, 230, 240) if base == "btmove0.png" else (255, 200, 90)
        c.circle(cx, cy, w * 0.42, rgrad(WHITE, col, cx - 8, cy - 8, w * 0.5), (40, 40, 60), 2)
    else:
        button(c, 3, 3, w - 3, h - 3, BLUE, dim)


def draw_slot(c, name):
    w, h = c.w, c.h
    cx, cy = w / 2, h / 2
    if name == "mvitem_time.png":  # the round cool-down stencil
        c.circle(cx, cy, w * 0.47, WHITE)
        return
    if name == "mvitem_dis.png":
        c.rrect(3, 3, w - 3, h - 3, 10, (10, 10, 20, 160))
        return
    if name == "mvitemlock.png":
        c.ring(cx, cy - 8, 12, 6, (170, 170, 180), a0=4.71, a1=7.85)
        # Deep bronze: the slot's white count stands on the lock's body.
        c.rrect(cx - 18, cy - 6, cx + 18, cy + 22, 5, vgrad((160, 115, 40), (95, 62, 22), cy - 6, cy + 22), INK, 2)
        c.circle(cx, cy + 6, 4, INK)
        return
    if name == "mvitem_check.png":
        c.circle(cx, cy, w * 0.45, GREEN, (20, 70, 20), 1.5)
        c.line(w * 0.28, h * 0.52, w * 0.45, h * 0.7, 4, WHITE)
        c.line(w * 0.45, h * 0.7, w * 0.74, h * 0.32, 4, WHITE)
        return
    if name.startswith("mvitemshop"):
        dim = name.endswith("_dis.png")
        if dim:  # the cover over a cooling button
            c.circle(cx, cy, w * 0.47, (10, 10, 20, 170))
            return
        # A round button rim: the skill's icon lies under it and shows through.
        col = {"mvitemshop1.png": (70, 150, 230), "mvitemshop2.png": (60, 80, 130), "mvitemshop3.png": (230, 130, 40)}[name]
        c.circle(cx, cy, w * 0.46, shade(col, -0.3) + (60,))
        c.ring(cx, cy, w * 0.44, 5, vgrad(shade(col, 0.45), shade(col, -0.2), 0, h))
        c.ring(cx, cy, w * 0.47, 2, GOLD)
        return
    k = int(name[6])  # mvitem<k>.png: the frame of a star level
    col = STAR_COLOURS[k]
    # A frame: the icon drawn under it must show, so the inside is only tinted.
    c.rrect(2, 2, w - 2, h - 2, 12, shade(col, -0.6) + (70,), col, 4 if k else 3)
    c.rrect(7, 7, w - 7, h - 7, 8, None, shade(col, 0.4) + (120,), 1.5)
    if k >= 4:
        for px, py in ((8, 8), (w - 8, 8), (8, h - 8), (w - 8, h - 8)):
            c.circle(px, py, 4, shade(col, 0.5))


def draw_item_icon(c, iid):
    w, h = c.w, c.h
    cx, cy, s = w / 2, h / 2, w
    it = ITEMS.get(iid)
    if not it:  # ids beyond the catalogue: a plain bundle
        c.rrect(cx - 18, cy - 14, cx + 18, cy + 18, 6, (170, 130, 80), INK, 2)
        c.line(cx, cy - 14, cx, cy + 18, 3, (120, 80, 40))
        return
    t, star, en = int(it["type"]), int(it["star"]), it["nameen"]
    metal = [(180, 150, 110), (190, 195, 205), (210, 215, 225), (225, 230, 240), (250, 210, 100), (255, 120, 90)][min(star, 6) - 1]
    if "Dragon" in en or "Phoenix" in en:
        metal = (250, 200, 80) if "Phoenix" not in en else (255, 140, 60)
    if t == 1:
        if "Staff" in en or "Rod" in en or "Scepter" in en:
            staff(c, cx, cy, s, (150, 100, 60), [(120, 200, 255), (180, 120, 255), (255, 230, 100)][iid % 3])
        elif "Spear" in en or "Lance" in en or "Glaive" in en or "Halberd" in en:
            spear(c, cx, cy, s, metal, (140, 95, 55))
        elif "Bow" in en:
            bow(c, cx, cy, s, (150, 100, 55) if star < 5 else metal)
        else:
            if "Twin" in en:
                sword(c, cx - 6, cy, s * 0.9, metal, GOLD, -60)
            sword(c, cx, cy, s, metal, GOLD if star >= 3 else (130, 90, 50))
    elif t == 2:  # boots
        col = mix((130, 90, 60), metal, 0.5)
        c.poly([(cx - 14, cy - 22), (cx + 4, cy - 22), (cx + 4, cy + 8), (cx + 22, cy + 12), (cx + 22, cy + 22),
                (cx - 14, cy + 22)], vgrad(shade(col, 0.3), col, cy - 22, cy + 22), INK, 2)
        c.rect(cx - 14, cy - 22, cx + 4, cy - 16, shade(col, -0.3))
        if "Wind" in en or "Haste" in en or "Cloud" in en:
            for dy in (-8, 0, 8):
                c.line(cx - 26, cy + dy, cx - 17, cy + dy, 2, (200, 230, 255))
    elif t == 3:  # armour
        col = (150, 110, 80) if star <= 2 else metal
        c.poly([(cx - 22, cy - 16), (cx - 10, cy - 22), (cx + 10, cy - 22), (cx + 22, cy - 16), (cx + 16, cy - 4),
                (cx + 14, cy + 22), (cx - 14, cy + 22), (cx - 16, cy - 4)],
               vgrad(shade(col, 0.35), shade(col, -0.2), cy - 22, cy + 22), INK, 2)
        c.line(cx, cy - 18, cx, cy + 20, 2, shade(col, -0.4))
    elif t == 4:  # helm / crown
        col = metal
        if "Crown" in en:
            c.poly([(cx - 22, cy + 14), (cx - 22, cy - 12), (cx - 11, cy), (cx, cy - 18), (cx + 11, cy), (cx + 22, cy - 12),
                    (cx + 22, cy + 14)], vgrad(shade(col, 0.4), col, cy - 18, cy + 14), INK, 2)
            gem(c, cx, cy + 6, 5, RED)
        elif "Cap" in en or "Hood" in en:
            c.ellipse(cx, cy + 2, 22, 20, vgrad((160, 120, 80), (110, 80, 50), cy - 20, cy + 20), INK, 2)
            c.rect(cx - 22, cy + 6, cx + 22, cy + 20, (0, 0, 0, 0))
        else:
            c.ellipse(cx, cy, 21, 21, vgrad(shade(col, 0.4), col, cy - 20, cy + 20), INK, 2)
            c.rect(cx - 12, cy + 2, cx + 12, cy + 8, INK)
            if "Horn" in en or "Dragon" in en:
                c.poly([(cx - 18, cy - 10), (cx - 28, cy - 26), (cx - 12, cy - 16)], (240, 230, 210), INK, 1.5)
                c.poly([(cx + 18, cy - 10), (cx + 28, cy - 26), (cx + 12, cy - 16)], (240, 230, 210), INK, 1.5)
    elif t == 5:  # ring
        c.ring(cx, cy + 6, 15, 6, vgrad(shade(metal, 0.3), shade(metal, -0.3), cy - 10, cy + 22))
        gem(c, cx, cy - 12, 9, [(80, 200, 120), RED, BLUE, (80, 200, 120), PURPLE, ORANGE][iid % 6])
    elif t == 6:  # amulet / charm
        c.ring(cx, cy - 8, 16, 2.5, (200, 180, 120), a0=4.2, a1=8.4)
        shield(c, cx, cy + 8, 34, mix((150, 100, 60), metal, 0.6), INK) if "Amulet" in en else None
        gem(c, cx, cy + 8, 12 if "Amulet" in en else 15, [TEAL, PURPLE, RED, BLUE, GOLD][iid % 5])
    elif t == 7:  # gem
        cols = [(170, 160, 150), RED, BLUE, GREEN, PURPLE, (240, 200, 60), (240, 240, 230), (190, 200, 80),
                (220, 240, 255), (255, 110, 60)]
        gem(c, cx, cy, 22, cols[(iid - 41) % 10])
    elif t == 8:  # VIP card
        lv = iid - 50
        c.rrect(cx - 26, cy - 18, cx + 26, cy + 18, 5, vgrad((255, 220, 120), (200, 130, 40), cy - 18, cy + 18), INK, 2)
        c.text("VIP", cx, cy - 6, 13, (120, 40, 20))
        c.text(str(lv), cx, cy + 9, 14, WHITE, INK, 2)
    elif t == 9:  # soul of a hero
        hid = iid - 60
        col = TYPE_COLOURS.get(int(HEROES[hid]["type"]), PURPLE) if hid in HEROES else PURPLE
        c.glow(cx, cy, 30, col, 0.9)
        c.poly([(cx, cy - 24), (cx + 14, cy - 4), (cx + 10, cy + 16), (cx, cy + 24), (cx - 10, cy + 16), (cx - 14, cy - 4)],
               rgrad(WHITE, col, cx, cy - 6, 24), shade(col, -0.5), 2)
        c.circle(cx - 5, cy - 2, 2.5, INK)
        c.circle(cx + 5, cy - 2, 2.5, INK)
    elif t == 10:  # potions
        col = {101: RED, 102: RED, 103: RED, 104: BLUE, 105: BLUE, 106: PURPLE, 107: PURPLE,
               108: ORANGE, 109: (240, 220, 60)}.get(iid, RED)
        potion(c, cx, cy, s * (0.8 if iid in (101, 104) else 0.95 if iid in (102, 105, 106, 108, 109) else 1.05), col)
        if iid == 109:
            c.text("x2", cx + 14, cy + 18, 13, WHITE, INK, 2)
    else:  # food
        if "Rice" in en:
            c.ellipse(cx, cy + 6, 22, 18, vgrad((230, 200, 140), (180, 140, 80), cy - 12, cy + 24), INK, 2)
            c.ellipse(cx, cy - 10, 12, 6, (250, 250, 240), INK, 1.5)
            c.line(cx - 8, cy - 6, cx + 8, cy - 6, 3, (150, 100, 60))
        else:
            drop(c, cx, cy, s * 0.95, (90, 170, 240))


def draw_hero_portrait(c, hid):
    w, h = c.w, c.h
    base = hid if hid <= 12 else (hid - 13) % 9 + 1
    h_row = HEROES.get(base, {"type": "1"})
    col = TYPE_COLOURS.get(int(h_row["type"]), PURPLE)
    c.rrect(3, 3, w - 3, h - 3, 10, rgrad(shade(col, 0.2), shade(col, -0.5), w / 2, h / 3, w * 0.8))
    if base <= 9:
        dragon_head(c, w / 2, h * 0.56, w * 0.4, DRAGONS[dragon_of_hero(base)])
    else:
        role = {10: "role_046", 11: "role_062", 12: "role_049"}[base]
        role_head(c, w / 2, h * 0.55, w * 0.36, ROLES[role])
    if hid > 12:  # rivals' variants: a dark mark in the corner
        c.circle(w - 12, 12, 7, INK, WHITE, 1.5)


def dragon_head(c, cx, cy, r, colours):
    body, belly, wing = colours
    c.poly([(cx - r * 0.5, cy - r * 0.6), (cx - r * 0.75, cy - r * 1.1), (cx - r * 0.25, cy - r * 0.75)], (240, 230, 200), INK, 1.5)
    c.poly([(cx + r * 0.5, cy - r * 0.6), (cx + r * 0.75, cy - r * 1.1), (cx + r * 0.25, cy - r * 0.75)], (240, 230, 200), INK, 1.5)
    c.ellipse(cx, cy, r * 0.85, r * 0.75, vgrad(shade(body, 0.3), shade(body, -0.2), cy - r, cy + r), INK, 2)
    c.ellipse(cx, cy + r * 0.38, r * 0.55, r * 0.34, belly, INK, 1.5)
    for sx in (-1, 1):
        c.ellipse(cx + sx * r * 0.35, cy - r * 0.12, r * 0.2, r * 0.24, WHITE, INK, 1.5)
        c.circle(cx + sx * r * 0.32, cy - r * 0.08, r * 0.1, INK)
        c.circle(cx + sx * r * 0.3, cy - r * 0.14, r * 0.04, WHITE)
    c.circle(cx - r * 0.16, cy + r * 0.32, r * 0.05, INK)
    c.circle(cx + r * 0.16, cy + r * 0.32, r * 0.05, INK)


def role_head(c, cx, cy, r, look):
    coat, trim, weapon = look
    c.rrect(cx - r * 1.1, cy + r * 0.6, cx + r * 1.1, cy + r * 1.6, r * 0.4, coat, INK, 2)
    c.circle(cx, cy, r * 0.78, (250, 215, 180), INK, 2)
    if weapon == "sword":
        c.ellipse(cx, cy - r * 0.45, r * 0.85, r * 0.5, vgrad((220, 225, 235), (140, 145, 160), cy - r, cy), INK, 2)
        c.line(cx, cy - r * 1.0, cx, cy - r * 1.35, 4, RED)
    elif weapon == "staff":
        c.poly([(cx - r * 0.95, cy - r * 0.35), (cx + r * 0.95, cy - r * 0.35), (cx + r * 0.1, cy - r * 1.6)],
               vgrad(shade(coat, 0.3), coat, cy - r * 1.6, cy), INK, 2)
        star_shape(c, cx + r * 0.1, cy - r * 0.9, r * 0.25, GOLD)
    else:
        c.ellipse(cx, cy - r * 0.4, r * 0.85, r * 0.5, coat, INK, 2)
        c.poly([(cx + r * 0.6, cy - r * 0.7), (cx + r * 1.3, cy - r * 1.2), (cx + r * 0.9, cy - r * 0.5)], trim, INK, 1.5)
    for sx in (-1, 1):
        c.circle(cx + sx * r * 0.3, cy + r * 0.05, r * 0.1, INK)
    c.ring(cx, cy + r * 0.25, r * 0.22, 2, INK, a0=2.2, a1=4.1)


def draw_type_badge(c, name):
    w, h = c.w, c.h
    k = int(name[8])
    dim = name.endswith("_dis.png")
    # One steel face for every type: a red or a blue face would read as fire
    # or water on a hero of another element.
    col = BADGE_STEEL
    if dim:  # a class not chosen: darker, under a grey rim
        col = shade(grey(col), -0.4)
    cx, cy = w / 2, h / 2
    c.circle(cx, cy + 3, w * 0.45, (0, 0, 0, 120))
    c.circle(cx, cy, w * 0.45, rgrad(shade(col, 0.4), shade(col, -0.4), cx - 10, cy - 12, w * 0.55), GOLD if not dim else (140, 140, 140), 4)
    # A hero's type is its way of fighting, shared by heroes of every element:
    # the badge shows the weapon (warrior, mage, arcane archer, hunter,
    # sorcerer), never an element's sign that a hero's name could contradict.
    s = w * 0.62
    metal, wood = (236, 236, 244), (150, 100, 55)
    if k == 1:
        sword(c, cx, cy, s, metal, GOLD)
    elif k == 2:
        staff(c, cx, cy, s, wood, (200, 230, 255))
    elif k == 3:
        bow(c, cx, cy, s, wood)
    elif k == 4:
        spear(c, cx, cy, s, metal, wood)
    else:
        star_shape(c, cx, cy, s * 0.42, (255, 225, 255), dim)


def draw_item_type(c, k):
    w, h = c.w, c.h
    cx, cy = w / 2, h / 2
    c.rrect(3, 3, w - 3, h - 3, 10, (30, 36, 60, 200), (120, 130, 170), 1.5)
    rep = {1: 1, 2: 16, 3: 21, 4: 26, 5: 31, 6: 36, 7: 43, 8: 51, 9: 61, 10: 102, 11: 110}.get(k, 1)
    sub = Canvas(64, 64)
    draw_item_icon(sub, rep)
    small = Canvas.from_image(sub.to_image().resize((int(w * 0.86), int(h * 0.86)), Image.LANCZOS))
    c.paste(small, (w - small.w) / 2, (h - small.h) / 2)


def draw_skill_icon(c, sid):
    w, h = c.w, c.h
    cx, cy = w / 2, h / 2
    if sid == 0:  # the plain attack
        c.circle(cx, cy, w * 0.46, rgrad((200, 200, 210), (90, 90, 110), cx, cy - 8, w * 0.5), INK, 2)
        sword(c, cx, cy, w * 0.8, (240, 240, 245), GOLD)
        return
    if sid == 1000:  # power
        c.circle(cx, cy, w * 0.46, rgrad((255, 230, 140), (220, 110, 30), cx, cy - 8, w * 0.5), INK, 2)
        bolt(c, cx, cy, w * 0.8, (255, 250, 200))
        return
    hero = (sid - 1) // 3 + 1
    third = sid % 3 == 0
    col = TYPE_COLOURS.get(int(HEROES.get(hero, {"type": "1"})["type"]), PURPLE)
    c.circle(cx, cy, w * 0.46, rgrad(shade(col, 0.3), shade(col, -0.5), cx, cy - 10, w * 0.5), GOLD if third else INK, 2.5)
    en = SKILLS.get(sid, {"nameen": ""})["nameen"]
    if any(k in en for k in ("Shield", "Armour", "Scales", "Body", "Reef")):
        shield(c, cx, cy, w * 0.62, shade(col, 0.3), WHITE)
    elif any(k in en for k in ("Aura", "Scent", "Regeneration", "Drain", "Pearl", "Sun", "Current")):
        heart(c, cx, cy, w * 0.24, (255, 230, 230))
        c.glow(cx, cy, w * 0.4, WHITE, 0.5)
    elif any(k in en for k in ("Lightning", "Thunder", "Static", "Fury")):
        bolt(c, cx, cy, w * 0.7, (255, 250, 180))
    elif any(k in en for k in ("Arrow", "Rain")):
        for dx in (-10, 0, 10):
            c.line(cx + dx - 8, cy - 14, cx + dx + 6, cy + 12, 2.5, WHITE)
            c.poly([(cx + dx + 9, cy + 17), (cx + dx + 1, cy + 8), (cx + dx + 10, cy + 6)], WHITE)
    elif any(k in en for k in ("Slash", "Blade", "Claws", "Fangs", "Spikes", "Strike")):
        for dx in (-9, 0, 9):
            c.line(cx + dx - 6, cy + 16, cx + dx + 8, cy - 16, 3.5, (255, 255, 255, 230))
    elif any(k in en for k in ("Leaf", "Lotus", "Petal", "Roots", "Wind")):
        leaf(c, cx, cy, w * 0.7, (150, 230, 120))
    elif any(k in en for k in ("Water", "Tidal", "Frost", "Orbs")):
        drop(c, cx, cy, w * 0.7, (170, 220, 255))
    else:
        flame(c, cx, cy, w * 0.7, (255, 170, 60))
    if third:
        c.ring(cx, cy, w * 0.4, 2, (255, 255, 255, 120))


def draw_vip(c, lv):
    w, h = c.w, c.h
    col = (150, 150, 160) if lv == 0 else mix((240, 190, 70), (230, 70, 60), (lv - 1) / 9)
    c.poly([(6, h * 0.3), (w * 0.3, h * 0.1), (w * 0.5, h * 0.3), (w * 0.7, h * 0.1), (w - 6, h * 0.3), (w - 10, h - 6),
            (10, h - 6)], vgrad(shade(col, 0.4), shade(col, -0.3), 0, h), INK, 2)
    title_text(c, "VIP %d" % lv, w / 2, h * 0.6, 17)


def draw_rank(c, name):
    w, h = c.w, c.h
    cx, cy = w / 2, h / 2
    k = int(name[8])
    dim = name.endswith("_dis.png")
    col = {1: (250, 200, 60), 2: (200, 205, 215), 3: (210, 130, 70), 4: (110, 140, 190)}[k]
    if dim:
        col = grey(col)
    if name.startswith("rankchar"):
        c.poly([(cx - 8, 2), (cx - 14, cy), (cx - 2, cy)], RED)
        c.poly([(cx + 8, 2), (cx + 14, cy), (cx + 2, cy)], BLUE)
        coin(c, cx, cy + 4, w * 0.34, col)
        c.text(str(k) if k < 4 else "4+", cx, cy + 4, 13 if k < 4 else 11, INK)
        return
    # A cup with a dark bowl and stem, rimmed in its metal: the screens write
    # the place and its caption over it in light colours.
    c.rrect(cx - 14, h - 14, cx + 14, h - 4, 3, (120, 80, 50), INK, 1.5)
    c.rect(cx - 6, h - 26, cx + 6, h - 13, (34, 30, 52))
    c.ring(cx - 17, cy - 8, 8, 4, col, a0=3.5, a1=6.4)
    c.ring(cx + 17, cy - 8, 8, 4, col, a0=0, a1=2.9)
    c.poly([(cx - 18, 6), (cx + 18, 6), (cx + 12, h - 26), (cx - 12, h - 26)],
           vgrad((52, 46, 80), (24, 20, 40), 6, h - 26), col, 3)


def draw_npc_icon(c, k):
    w, h = c.w, c.h
    cx, cy = w / 2, h / 2
    col = [ORANGE, GREEN, (150, 150, 170), GOLD, PURPLE, BLUE][k - 1]
    c.circle(cx, cy, w * 0.46, rgrad(shade(col, 0.35), shade(col, -0.35), cx, cy - 8, w * 0.5), INK, 2)
    if k == 1:  # summon: an egg
        c.ellipse(cx, cy + 2, 14, 19, vgrad((255, 250, 230), (230, 200, 150), cy - 17, cy + 21), INK, 2)
        c.circle(cx - 4, cy - 4, 3, (230, 120, 60))
        c.circle(cx + 5, cy + 7, 4, (230, 120, 60))
    elif k == 2:  # shop: a bag of gold
        c.ellipse(cx, cy + 6, 17, 15, (180, 120, 60), INK, 2)
        c.rect(cx - 6, cy - 14, cx + 6, cy - 6, (160, 100, 50))
        coin(c, cx, cy + 8, 7)
    elif k == 3:  # forge: an anvil and hammer
        c.poly([(cx - 20, cy), (cx + 20, cy), (cx + 12, cy + 8), (cx + 8, cy + 18), (cx - 8, cy + 18), (cx - 12, cy + 8)],
               (80, 80, 95), INK, 2)
        c.line(cx - 6, cy - 20, cx + 10, cy - 4, 4, (140, 100, 60))
        c.rrect(cx - 16, cy - 22, cx - 2, cy - 12, 2, (200, 200, 210), INK, 1.5)
    elif k == 4:  # ranking: a cup
        c.poly([(cx - 14, cy - 16), (cx + 14, cy - 16), (cx + 9, cy + 6), (cx - 9, cy + 6)], (250, 220, 90), INK, 2)
        c.rect(cx - 3, cy + 6, cx + 3, cy + 13, (200, 160, 60))
        c.rrect(cx - 11, cy + 13, cx + 11, cy + 19, 2, (120, 80, 40), INK, 1.5)
    elif k == 5:  # VIP: a crown
        c.poly([(cx - 18, cy + 12), (cx - 18, cy - 10), (cx - 9, cy), (cx, cy - 16), (cx + 9, cy), (cx + 18, cy - 10),
                (cx + 18, cy + 12)], (255, 215, 90), INK, 2)
    else:  # hunting map: a portal
        c.ellipse(cx, cy, 15, 21, rgrad(WHITE, (120, 180, 255), cx, cy, 20), INK, 2)
        c.ring(cx, cy, 17, 3, (200, 230, 255))


def draw_npc_body(c, k):
    w, h = c.w, c.h
    cx = w / 2
    col = [ORANGE, GREEN, (120, 120, 140), GOLD, PURPLE][k - 1]
    c.ellipse(cx, h - 8, 30, 7, (0, 0, 0, 90))
    c.poly([(cx - 30, h - 10), (cx + 30, h - 10), (cx + 18, h * 0.45), (cx - 18, h * 0.45)],
           vgrad(shade(col, 0.3), shade(col, -0.3), h * 0.45, h), INK, 2)
    c.rect(cx - 26, h - 36, cx + 26, h - 30, shade(col, -0.45))
    c.circle(cx, h * 0.36, 18, (250, 215, 180), INK, 2)
    c.circle(cx - 6, h * 0.36, 2.5, INK)
    c.circle(cx + 6, h * 0.36, 2.5, INK)
    hat = shade(col, -0.2)
    if k == 3:  # the smith: a beard and no hat
        c.ellipse(cx, h * 0.44, 14, 9, (200, 200, 205), INK, 1.5)
    else:
        c.poly([(cx - 24, h * 0.28), (cx + 24, h * 0.28), (cx + 4, 4)], hat, INK, 2)
    if k == 4:
        star_shape(c, cx, h * 0.62, 9, GOLD)
    if k == 5:
        c.poly([(cx - 12, h * 0.22), (cx - 12, h * 0.12), (cx - 6, h * 0.18), (cx, h * 0.08), (cx + 6, h * 0.18),
                (cx + 12, h * 0.12), (cx + 12, h * 0.22)], (255, 215, 90), INK, 1.5)


def draw_ring(c, name):
    w, h = c.w, c.h
    cx, cy = w / 2, h / 2
    if name == "mvhpbarct.png":
        c.ring(cx, cy, w * 0.42, 8, (20, 20, 30, 170))
        return
    if name.startswith("mvteambar"):
        n, of, col = int(name[9:-4]), 5, GOLD
    else:
        n, of = int(name[7:-4]), 16
        col = RED if name.startswith("mvhpbar") else BLUE
    c.ring(cx, cy, w * 0.42, 7, (20, 20, 30, 120))
    if n > 0:
        c.ring(cx, cy, w * 0.42, 6, col, a0=0, a1=2 * math.pi * n / of)
    if of == 5:
        for i in range(5):
            a = 2 * math.pi * i / 5
            c.line(cx + math.sin(a) * w * 0.36, cy - math.cos(a) * w * 0.36, cx + math.sin(a) * w * 0.48,
                   cy - math.cos(a) * w * 0.48, 2, INK)


def draw_bar(c, name):
    w, h = c.w, c.h
    r = h / 2
    if name.endswith("ct.png") or name == "mvbarexpbg.png":
        c.rrect(0, 0, w, h, r, (16, 18, 30, 220), (200, 170, 100) if h > 8 else (90, 90, 110), 1.5 if h > 8 else 1)
        return
    if "lattice" in name:
        for x in np.linspace(0, w, 11)[1:-1]:
            c.line(x, 1, x, h - 1, 1.2, (0, 0, 0, 120))
        return
    if name == "mvexpmask.png":
        c.rrect(0, 0, w, h * 0.5, r * 0.5, (255, 255, 255, 70))
        return
    col = {"mvbarhpactive.png": RED, "mvbarmpactive.png": BLUE, "mvbarhpdis.png": (120, 120, 130),
           "mvbarstepactive.png": (240, 200, 60), "mvbarexpactive.png": (120, 220, 90),
           "mvbarexpdis.png": (110, 110, 120), "mvexp.png": (120, 220, 90), "mvexpsmall.png": (120, 220, 90)}.get(name, GREEN)
    c.rrect(1, 1, w - 1, h - 1, max(1, r - 1), vgrad(shade(col, 0.35), shade(col, -0.3), 0, h))
    if h >= 10:
        c.rrect(3, 2, w - 3, h * 0.45, r * 0.5, (255, 255, 255, 70))


def draw_result_art(c, name):
    w, h = c.w, c.h
    if name == "cardwin.png":
        c.glow(w / 2, h / 2, w * 0.5, (255, 220, 120), 0.8)
        for i in range(12):
            a = i * math.pi / 6
            c.poly([(w / 2, h / 2), (w / 2 + math.cos(a - 0.12) * w * 0.5, h / 2 + math.sin(a - 0.12) * h * 0.5),
                    (w / 2 + math.cos(a + 0.12) * w * 0.5, h / 2 + math.sin(a + 0.12) * h * 0.5)], (255, 240, 180, 70))
        cx, cy = w / 2, h / 2 + 20
        c.rrect(cx - 110, cy - 10, cx + 110, cy + 90, 10, vgrad((170, 100, 50), (110, 60, 30), cy - 10, cy + 90), INK, 3)
        c.rrect(cx - 116, cy - 70, cx + 116, cy, 14, vgrad((200, 120, 60), (140, 80, 40), cy - 70, cy), INK, 3)
        for x in (cx - 70, cx + 70):
            c.rect(x - 8, cy - 70, x + 8, cy + 90, GOLD)
        c.rrect(cx - 18, cy - 16, cx + 18, cy + 20, 4, GOLD, INK, 2)
        return
    win = name.startswith("gochienthang")
    text = ("CHIẾN THẮNG" if win else "THẤT BẠI") if not name.endswith("_en.png") else ("VICTORY" if win else "DEFEAT")
    col = (250, 200, 70) if win else (150, 150, 170)
    c.poly([(0, 30), (40, 60), (0, 92), (70, 92), (70, 30)], shade(col, -0.5))
    c.poly([(w, 30), (w - 40, 60), (w, 92), (w - 70, 92), (w - 70, 30)], shade(col, -0.5))
    c.rrect(40, 18, w - 40, 100, 18, vgrad((200, 60, 50) if win else (80, 80, 100), (120, 30, 30) if win else (40, 40, 60), 18, 100),
            col, 4)
    title_text(c, text, w / 2, 58, 38 if len(text) < 10 else 32, col)


def draw_misc(c, name):
    w, h = c.w, c.h
    cx, cy = w / 2, h / 2
    if name == "mvloading.png":
        for i in range(10):
            a = i * math.pi / 5
            c.circle(cx + math.sin(a) * w * 0.36, cy - math.cos(a) * h * 0.36, 3 + i * 0.4, (255, 255, 255, 60 + i * 19))
    elif name == "mvgold.png":
        coin(c, cx, cy, w * 0.4)
        c.text("$", cx, cy, 16, (140, 90, 20))
    elif name == "mvmoney.png":
        gem(c, cx, cy, w * 0.4, (90, 200, 250))
    elif name == "mvchest.png":
        # A closed wooden chest with a gold lock: the result's reward boxes (y down).
        c.rrect(6, h * 0.42, w - 6, h - 5, 4, vgrad((180, 110, 50), (120, 66, 30), h * 0.42, h - 5), INK, 2)
        c.rrect(5, 7, w - 5, h * 0.46, 10, vgrad((205, 130, 60), (145, 84, 38), 7, h * 0.46), INK, 2)
        for x in (w * 0.3, w * 0.7):
            c.rect(x - 3, 8, x + 3, h - 6, GOLD)
        c.line(6, h * 0.44, w - 6, h * 0.44, 2.5, INK)
        c.rrect(cx - 6, h * 0.34, cx + 6, h * 0.6, 2, GOLD, INK, 1.5)
        c.circle(cx, h * 0.47, 1.8, INK)
    elif name == "xexp.png":
        c.circle(cx, cy, w * 0.45, rgrad((180, 250, 150), GREEN, cx, cy - 6, w * 0.5), INK, 2)
        c.text("EXP", cx, cy, 11, WHITE, INK, 2)
    elif name.startswith("mvstarsmall"):
        star_shape(c, cx, cy, w * 0.46, (250, 200, 60), name.endswith("_dis.png"))
    elif name in ("mvnew.png", "mvnewone.png"):
        col = RED if name == "mvnew.png" else ORANGE
        c.star(cx, cy, h * 0.48, col, INK, 2, points=12, inner=0.8)
        title_text(c, "NEW" if name == "mvnew.png" else "NEW 1", cx, cy, 18 if name == "mvnew.png" else 15)
    elif name in ("mvtalk.png", "npctalk.png"):
        bh = 40 if name == "mvtalk.png" else h  # the bubble's own height
        c.rrect(3, 3, w - 3, bh * 0.75, 10, WHITE, INK, 2)
        c.poly([(w * 0.3, bh * 0.7), (w * 0.25, bh - 2), (w * 0.5, bh * 0.7)], WHITE, INK, 2)
        for i in range(3):
            c.circle(w * (0.3 + i * 0.2), bh * 0.4, 3, INK)
    elif name == "npctitle.png":
        c.rrect(2, 2, w - 2, h - 2, h / 2 - 2, (24, 24, 40), GOLD, 1.5)
    elif name == "mvnamechar.png":
        # Opaque and near black, so the coloured names over it (red, magenta,
        # sky blue) read as small text must.
        c.rrect(0, 0, w, h, 5, (10, 10, 16), (230, 230, 230), 1.5)
    elif name == "mvnamecharhp.png":
        # Deep enough for the light name written over the gauge.
        c.rrect(2, 2, w - 2, h - 2, 4, vgrad((50, 130, 50), (20, 80, 25), 0, h))
    elif name == "eggicon1.png":
        c.glow(cx, cy, w * 0.6, (255, 240, 150), 0.6)
        c.ellipse(cx, cy, w * 0.36, h * 0.42, vgrad((255, 250, 235), (225, 195, 140), 0, h), INK, 2)
        for dx, dy, r in ((-6, -8, 4), (7, 4, 5), (-3, 14, 3)):
            c.circle(cx + dx, cy + dy, r, (90, 170, 230))
    elif name.startswith("fireicon0_"):
        c.glow(cx, cy, w * 0.5, (255, 160, 50), 1)
        c.circle(cx, cy, w * 0.22, rgrad(WHITE, (255, 200, 80), cx, cy, w * 0.25))
    elif name == "mvruouct.png":
        c.ellipse(cx, h - 16, w * 0.45, 14, (0, 0, 0, 90))
        c.rrect(10, h * 0.35, w - 10, h - 12, 30, vgrad((170, 110, 60), (100, 60, 30), h * 0.35, h), INK, 3)
        c.rrect(w * 0.3, h * 0.18, w * 0.7, h * 0.38, 10, (120, 75, 40), INK, 3)
        c.rect(14, h * 0.6, w - 14, h * 0.68, (70, 40, 20))
    elif name == "mvruou.png":
        c.glow(cx, cy, w * 0.5, (255, 220, 120), 0.7)
        c.ellipse(cx, cy + 8, w * 0.3, h * 0.32, vgrad((250, 230, 170), (200, 150, 80), 0, h), INK, 2)
        c.rrect(cx - 12, cy - 34, cx + 12, cy - 16, 4, (200, 60, 50), INK, 2)


def draw_world_button(c, name):
    w, h = c.w, c.h
    cx, cy = w / 2, h / 2
    dim = name.endswith("_dis.png")
    base = name.replace("_dis", "")
    c.circle(cx, cy + 3, w * 0.44, (0, 0, 0, 120))
    ground = (60, 90, 150) if not dim else (90, 90, 100)
    c.circle(cx, cy, w * 0.44, rgrad(shade(ground, 0.3), shade(ground, -0.4), cx, cy - 10, w * 0.5), GOLD if not dim else (130, 130, 130), 3)
    if base == "sun.png":
        col = (255, 200, 60) if not dim else (170, 170, 170)
        for i in range(8):
            a = i * math.pi / 4
            c.line(cx + math.cos(a) * 14, cy + math.sin(a) * 14, cx + math.cos(a) * 24, cy + math.sin(a) * 24, 4, col)
        c.circle(cx, cy, 12, col)
    elif base == "moon.png":
        col = (240, 240, 200) if not dim else (170, 170, 170)
        c.circle(cx, cy, 20, col)
        c.circle(cx + 9, cy - 6, 17, shade(ground, -0.1))
    elif base == "star.png":
        star_shape(c, cx, cy, 24, (255, 220, 90), dim)
    elif base == "home.png":
        c.poly([(cx - 22, cy), (cx, cy - 22), (cx + 22, cy)], RED, INK, 2)
        c.rect(cx - 15, cy, cx + 15, cy + 20, (240, 220, 180))
        c.rect(cx - 5, cy + 6, cx + 5, cy + 20, (120, 80, 50))
    else:  # self_local: the player's marker
        c.circle(cx, cy - 6, 15, RED, INK, 2)
        c.poly([(cx - 11, cy + 2), (cx + 11, cy + 2), (cx, cy + 24)], RED)
        c.circle(cx, cy - 6, 6, WHITE)


def draw_map_marker(c, name):
    w, h = c.w, c.h
    cx, cy = w / 2, h / 2
    if name in ("mvattack.png", "mvattack_dis.png"):
        dim = name.endswith("_dis.png")
        col = (90, 160, 240) if not dim else (120, 120, 120)
        c.ellipse(cx, cy + 6, w * 0.46, h * 0.3, (0, 0, 0, 90))
        c.ellipse(cx, cy, w * 0.46, h * 0.3, rgrad(shade(col, 0.4), shade(col, -0.4), cx, cy, w * 0.5), WHITE, 2)
        c.ellipse(cx, cy, w * 0.3, h * 0.18, None, (255, 255, 255, 160), 2)
        if dim:
            c.ring(cx, cy - 16, 7, 4, (200, 200, 200), a0=4.71, a1=7.85)
            c.rrect(cx - 11, cy - 14, cx + 11, cy + 2, 3, (210, 210, 210), INK, 1.5)
    elif name == "mvattackselect.png":
        c.poly([(cx, 16), (4, 2), (w - 4, 2)], (255, 220, 70), INK, 2)
    elif name == "mvattackstatus.png":
        c.circle(cx, cy, w * 0.44, GREEN, WHITE, 2)
        c.line(w * 0.28, h * 0.52, w * 0.45, h * 0.7, 3, WHITE)
        c.line(w * 0.45, h * 0.7, w * 0.74, h * 0.32, 3, WHITE)
    else:  # unit bases
        col = {"mvnpcstand.png": RED, "mvmonterstand.png": (230, 120, 40), "mvherostand.png": (80, 170, 240)}[name]
        ry = min(h * 0.18, 16)
        c.ellipse(cx, h - ry - 4, w * 0.46, ry, (0, 0, 0, 110))
        c.ellipse(cx, h - ry - 6, w * 0.42, ry * 0.8, None, col + (220,), 3)


def draw_decor(c, name):
    w, h = c.w, c.h
    r = rng(name)
    cx = w / 2
    if name.startswith("mapobj2_"):  # flat ground decor under the units
        i = int(name[8:-4])
        kind = i % 4
        if kind == 0:  # flowers
            for _ in range(int(w * h / 400)):
                x, y = r.uniform(6, w - 6), r.uniform(6, h - 6)
                col = [(250, 240, 120), (250, 150, 180), (255, 255, 255), (170, 150, 250)][int(r.integers(0, 4))]
                for a in range(5):
                    c.circle(x + math.cos(a * 1.256) * 2.5, y + math.sin(a * 1.256) * 2.5, 2, col)
                c.circle(x, y, 1.5, (240, 180, 40))
        elif kind == 1:  # a patch of path
            c.ellipse(w / 2, h / 2, w * 0.46, h * 0.4, (190, 160, 110, 220))
            for _ in range(int(w * h / 300)):
                c.circle(r.uniform(8, w - 8), r.uniform(8, h - 8), r.uniform(1, 3), (150, 125, 90, 200))
        elif kind == 2:  # stones
            for _ in range(3 + int(w / 40)):
                x, y, s = r.uniform(10, w - 10), r.uniform(10, h - 10), r.uniform(3, 8)
                c.ellipse(x, y, s * 1.3, s, (150, 150, 155), (90, 90, 100), 1)
        else:  # a pond
            c.ellipse(w / 2, h / 2, w * 0.44, h * 0.36, (60, 130, 200, 230), (200, 180, 130), 3)
            c.ellipse(w * 0.4, h * 0.42, w * 0.12, h * 0.06, (255, 255, 255, 90))
        return
    i = int(name[6:-4])
    kind = i % 4
    if kind == 0:  # a tree
        c.ellipse(cx, h - 8, w * 0.35, 7, (0, 0, 0, 90))
        c.rect(cx - 7, h * 0.55, cx + 7, h - 8, (120, 80, 50))
        green = [(60, 140, 60), (80, 160, 70), (50, 120, 80), (110, 150, 50)][i // 4 % 4]
        for dx, dy, rr in ((0, 0.32, 0.42), (-0.22, 0.45, 0.3), (0.22, 0.45, 0.3), (0, 0.2, 0.3)):
            c.circle(cx + dx * w, h * dy, w * rr, vgrad(shade(green, 0.25), shade(green, -0.25), 0, h * 0.7), shade(green, -0.5), 1.5)
    elif kind == 1:  # a rock
        c.ellipse(cx, h - 6, w * 0.45, 6, (0, 0, 0, 90))
        c.poly([(4, h - 6), (10, h * 0.35), (cx, 4), (w - 10, h * 0.3), (w - 4, h - 6)],
               vgrad((170, 170, 175), (100, 100, 110), 0, h), (60, 60, 70), 2)
    elif kind == 2:  # a bush
        c.ellipse(cx, h - 5, w * 0.45, 5, (0, 0, 0, 90))
        for dx in (-0.25, 0, 0.25):
            c.circle(cx + dx * w, h * 0.55, w * 0.28, vgrad((90, 170, 70), (50, 120, 50), 0, h), (40, 90, 40), 1.5)
        for _ in range(4):
            c.circle(r.uniform(10, w - 10), r.uniform(h * 0.3, h * 0.7), 2.5, (230, 70, 70))
    else:  # a house
        wall = [(240, 220, 180), (220, 200, 170), (230, 230, 220), (210, 190, 160)][i // 4 % 4]
        roof = [(190, 70, 50), (70, 100, 170), (90, 140, 70), (150, 90, 50)][i // 4 % 4]
        c.ellipse(cx, h - 6, w * 0.46, 8, (0, 0, 0, 90))
        c.rect(20, h * 0.45, w - 20, h - 8, vgrad(wall, shade(wall, -0.2), h * 0.45, h), )
        c.poly([(6, h * 0.5), (cx, 8), (w - 6, h * 0.5)], vgrad(shade(roof, 0.2), shade(roof, -0.2), 8, h * 0.5), INK, 2)
        c.rect(cx - 12, h * 0.7, cx + 12, h - 8, (120, 80, 50))
        for x in (36, w - 36):
            c.rrect(x - 10, h * 0.58, x + 10, h * 0.72, 2, (150, 200, 240), INK, 1.5)


def draw_aura(c, name):
    w, h = c.w, c.h
    cx, cy = w / 2, h / 2
    if name.startswith("electric_ball"):
        k = int(name[-5])
        c.glow(cx, cy, w * 0.45, (150, 200, 255), 0.8)
        r = rng(name)
        for _ in range(5):
            a = r.uniform(0, 2 * math.pi)
            pts = [(cx, cy)]
            for j in range(1, 5):
                rr = w * 0.1 * j
                pts.append((cx + math.cos(a + r.uniform(-0.3, 0.3)) * rr, cy + math.sin(a + r.uniform(-0.3, 0.3)) * rr))
            for p, q in zip(pts, pts[1:]):
                c.line(p[0], p[1], q[0], q[1], 2.5, (230, 245, 255))
        c.circle(cx, cy, w * 0.12 + k, rgrad(WHITE, (120, 180, 255), cx, cy, w * 0.15))
    elif name.startswith("gsqg_"):
        k = int(name[-5])
        for i in range(3):
            c.ring(cx, cy, w * (0.18 + 0.1 * ((i + k) % 3)), 3, (255, 230, 120, 200 - 50 * i))
        c.glow(cx, cy, w * 0.4, (255, 220, 120), 0.6)
    else:  # the city portal
        k = int(name[-5])
        c.ellipse(cx, h * 0.86, w * 0.44, h * 0.1, (80, 160, 255, 120))
        for i in range(4):
            a0 = (k * 0.7 + i * 1.57) % (2 * math.pi)
            c.ring(cx, h * 0.5, w * 0.34, 4, (170, 220, 255, 200), a0=a0, a1=a0 + 1.0)
        c.ellipse(cx, h * 0.5, w * 0.3, h * 0.36, rgrad((240, 250, 255, 230), (60, 120, 230), cx, h * 0.5, w * 0.4))
        c.glow(cx, h * 0.5, w * 0.5, (120, 190, 255), 0.5)


def draw_topup(c, name):
    w, h = c.w, c.h
    dim = name.endswith("_dis.png")
    base = name.replace("_dis", "")
    col = {"ntviettel.png": (200, 60, 60), "ntvms.png": (60, 110, 200), "ntvnp.png": (60, 160, 200),
           "ntvnm.png": (230, 150, 40), "ntvcoin.png": (240, 190, 60), "ntgate.png": (130, 80, 190)}[base]
    button(c, 3, 3, w - 3, h - 3, col, dim, r=12)
    # a card: the chip and the lines tell it from the other buttons by colour
    c.rrect(18, 12, 74, h - 14, 5, (250, 250, 245), INK, 1.5)
    c.rrect(24, 18, 38, 28, 2, (230, 190, 80), INK, 1)
    c.line(24, h - 22, 66, h - 22, 2, (150, 150, 150))
    if base == "ntvcoin.png":
        coin(c, w * 0.7, h / 2 - 1, 15)
    elif base == "ntgate.png":
        c.rrect(w * 0.58, h * 0.28, w * 0.82, h * 0.68, 4, None, WHITE, 3)
        c.line(w * 0.58, h * 0.48, w * 0.82, h * 0.48, 3, WHITE)
    else:
        for i in range(3):
            c.rrect(w * 0.55 + i * 16, h * 0.62 - i * 8, w * 0.55 + i * 16 + 10, h * 0.72, 2, WHITE)


def draw_interface_frame(name, w, h):
    c = Canvas(w, h)
    if name in ("door.png", "bgmask.png", "mapworld.png", "mapbg0.png", "maphunter.jpg"):
        draw_backdrop(c, name)
    elif name in ("logo.png", "logo_en.png", "orbelstudio.png"):
        draw_logo(c, name)
    elif name.startswith("logoload"):
        draw_loading_gauge(c, name)
    elif name.startswith(("mvlistf", "mvtitle", "formtype", "mvdialognpc", "mvformprocess", "formview", "bgform_",
                          "mvshop1", "mvlistinfo", "mvlist", "mvgoworld", "mvbarinfo", "mvtxt")):
        draw_panel_frame(c, name)
    elif name.startswith(("bt", "mven", "mvvi", "close", "sound")):
        draw_button(c, name)
    elif name.startswith("mvitem"):
        draw_slot(c, name)
    elif name.startswith("itemicon"):
        draw_item_icon(c, int(name[8:-4]))
    elif name.startswith("heroicon"):
        draw_hero_portrait(c, int(name[8:-4]))
    elif name.startswith("herotype"):
        draw_type_badge(c, name)
    elif name.startswith("itemtype"):
        draw_item_type(c, int(name[8:-4]))
    elif name.startswith("skillicon"):
        draw_skill_icon(c, int(name[9:-4]))
    elif name.startswith("tiemnangicon"):
        k = int(name[12:-4])
        col = [RED, BLUE, GREEN, ORANGE][k - 1]
        c.circle(w / 2, h / 2, w * 0.45, rgrad(shade(col, 0.35), shade(col, -0.35), w / 2, h / 3, w * 0.5), INK, 2)
        [lambda: sword(c, w / 2, h / 2, w * 0.8, WHITE, GOLD), lambda: shield(c, w / 2, h / 2, w * 0.7, (230, 230, 240), INK),
         lambda: heart(c, w / 2, h / 2, w * 0.25, (255, 230, 230)), lambda: bolt(c, w / 2, h / 2, w * 0.8, (255, 240, 180))][k - 1]()
    elif name.startswith("vip"):
        draw_vip(c, int(name[3:-4]))
    elif name.startswith(("rankchar", "rankicon")):
        draw_rank(c, name)
    elif name.startswith("npcicon"):
        draw_npc_icon(c, int(name[7:-4]))
    elif name.startswith("mvnpc") and name != "mvnpcstand.png":
        draw_npc_body(c, int(name[5:-4]))
    elif name.startswith("nt"):
        draw_topup(c, name)
    elif name.startswith(("mvhpbar", "mvmpbar", "mvteambar")) and name != "mvhpbarct.png" or name == "mvhpbarct.png":
        draw_ring(c, name)
    elif name.startswith(("mvbar", "mvexp")):
        draw_bar(c, name)
    elif name in ("cardwin.png",) or name.startswith(("gochienthang", "gothatbai")):
        draw_result_art(c, name)
    elif name in ("sun.png", "sun_dis.png", "moon.png", "moon_dis.png", "star.png", "star_dis.png", "home.png",
                  "self_local.png"):
        draw_world_button(c, name)
    elif name.startswith(("mvattack", "mvnpcstand", "mvmonterstand", "mvherostand")):
        draw_map_marker(c, name)
    elif name.startswith("mapobj"):
        draw_decor(c, name)
    elif name.startswith(("electric_ball", "gsqg_", "effect_bingjia")):
        draw_aura(c, name)
    else:
        draw_misc(c, name)
    return c


# ---- armature frames ----------------------------------------------------------------------
def draw_dragon(c, colours, ox, oy, phase, movement, k, n):
    """A small dragon standing on (ox, oy) (y down), facing right."""
    body, belly, wing = colours
    bob = math.sin(phase * 2 * math.pi) * 3
    lunge = 0.0
    if movement == "attack1":
        lunge = math.sin(min(1.0, k / max(1, n - 2)) * math.pi) * 16
    step = math.sin(phase * 2 * math.pi) * (7 if movement == "walk" else 0)
    flap = math.sin(phase * 2 * math.pi) * (14 if movement == "walk" else 5)
    c.ellipse(ox, oy - 2, 46, 8, (0, 0, 0, 80))
    by = oy - 46 + bob
    bx = ox - 4 + lunge * 0.4
    # wing behind
    c.poly([(bx - 6, by - 16), (bx - 46, by - 50 - flap), (bx - 40, by - 12 - flap * 0.4), (bx - 20, by - 4)],
           vgrad(shade(wing, 0.25), shade(wing, -0.25), by - 50, by), INK, 2)
    # tail
    c.poly([(bx - 26, by + 8), (bx - 62, by + 18 + bob), (bx - 70, by + 8 + bob), (bx - 58, by + 12 + bob), (bx - 24, by - 2)],
           body, INK, 2)
    # legs
    for dx, s in ((-14, step), (16, -step)):
        c.rrect(bx + dx - 7 + s * 0.5, by + 14, bx + dx + 7 + s * 0.5, oy - 2, 5, shade(body, -0.15), INK, 2)
    # body and belly
    c.ellipse(bx, by + 4, 34, 26, vgrad(shade(body, 0.3), shade(body, -0.2), by - 22, by + 30), INK, 2.5)
    c.ellipse(bx + 8, by + 10, 20, 15, belly)
    # neck and head
    hx, hy = bx + 32 + lunge, by - 24 + bob * 0.5
    c.line(bx + 16, by - 6, hx - 6, hy + 6, 16, INK)
    c.line(bx + 16, by - 6, hx - 6, hy + 6, 12, body)
    c.poly([(hx - 6, hy - 14), (hx - 14, hy - 30), (hx - 2, hy - 18)], (245, 235, 210), INK, 1.5)
    c.ellipse(hx, hy, 20, 15, vgrad(shade(body, 0.35), body, hy - 15, hy + 15), INK, 2.5)
    mouth = 6 if movement == "attack1" and 0 < k < n - 1 else 0
    c.ellipse(hx + 14, hy + 4 + mouth * 0.3, 11, 7 + mouth * 0.5, shade(body, 0.1), INK, 2)
    if mouth:
        c.ellipse(hx + 16, hy + 7, 7, mouth * 0.6, (120, 30, 40))
        c.glow(hx + 30, hy + 6, 18, (255, 170, 60), 0.9)
    c.circle(hx + 2, hy - 4, 5, WHITE, INK, 1.5)
    c.circle(hx + 3.5, hy - 4, 2.5, INK)
    # wing in front
    c.poly([(bx + 2, by - 14), (bx - 22, by - 56 - flap), (bx - 10, by - 14 - flap * 0.3)],
           vgrad(shade(wing, 0.4), shade(wing, -0.1), by - 56, by), INK, 2)


def draw_role(c, look, ox, oy, phase, movement, k, n):
    coat, trim, weapon = look
    bob = math.sin(phase * 2 * math.pi) * 2
    step = math.sin(phase * 2 * math.pi) * (8 if movement == "walk" else 0)
    swing = 0.0
    if movement == "attack1":
        swing = math.sin(min(1.0, k / max(1, n - 2)) * math.pi)
    c.ellipse(ox, oy - 2, 28, 6, (0, 0, 0, 80))
    # legs
    for dx, s in ((-8, step), (8, -step)):
        c.rrect(ox + dx - 5 + s, oy - 36, ox + dx + 5 + s, oy - 2, 3, (70, 60, 60), INK, 1.5)
    ty = oy - 34 + bob
    # cape / robe
    c.poly([(ox - 20, ty - 40), (ox + 20, ty - 40), (ox + 24, ty + 4), (ox - 24, ty + 4)],
           vgrad(shade(coat, 0.3), shade(coat, -0.3), ty - 40, ty + 4), INK, 2)
    c.rect(ox - 22, ty - 8, ox + 22, ty - 2, trim)
    # head
    hy = ty - 56
    c.circle(ox, hy, 16, (250, 215, 180), INK, 2)
    c.circle(ox + 6, hy - 1, 2.5, INK)
    if weapon == "sword":
        c.ellipse(ox, hy - 8, 17, 11, vgrad((225, 230, 240), (140, 145, 160), hy - 20, hy), INK, 2)
        c.line(ox - 2, hy - 18, ox - 8, hy - 30, 4, RED)
    elif weapon == "staff":
        c.poly([(ox - 20, hy - 6), (ox + 20, hy - 6), (ox + 2, hy - 42)], vgrad(shade(coat, 0.3), coat, hy - 42, hy), INK, 2)
    else:
        c.ellipse(ox - 2, hy - 8, 17, 10, coat, INK, 2)
        c.poly([(ox + 10, hy - 14), (ox + 26, hy - 26), (ox + 18, hy - 8)], trim, INK, 1.5)
    # weapon in the front hand
    hx, hy2 = ox + 18 + swing * 10, ty - 24
    if weapon == "sword":
        ang = -80 + swing * 120
        sword(c, hx + math.cos(math.radians(ang)) * 14, hy2 + math.sin(math.radians(ang)) * 14, 52, (235, 235, 245), GOLD, ang)
    elif weapon == "staff":
        c.line(hx, hy2 + 20, hx + 4, hy2 - 30, 4, (130, 90, 50))
        c.glow(hx + 4, hy2 - 34, 12 + swing * 16, (150, 200, 255), 1)
        c.circle(hx + 4, hy2 - 34, 6, (200, 230, 255), INK, 1.5)
    else:
        bow(c, hx + 6, hy2, 46, (150, 100, 55))
    c.circle(hx, hy2, 5, (250, 215, 180), INK, 1.5)


SHOT_STYLE = {  # armature: (kind, colour)
    "CS1": ("flame", (255, 150, 60)), "FLJ1": ("orb", (120, 200, 255)), "HY5": ("flame", (255, 90, 40)),
    "HY8": ("flame", (255, 200, 60)), "ABL2": ("drop", (80, 160, 255)), "ZK1": ("bolt", (250, 240, 120)),
    "YNE1": ("orb", (230, 80, 150)), "YNE2": ("orb", (255, 170, 80)), "SP1": ("leaf", (120, 220, 100)),
    "QBT1": ("arrow", (230, 230, 220)), "NZ1": ("blade", (235, 240, 255)),
}
HIT_COLOURS = {"CS2": (255, 150, 60), "FLJ5": (120, 200, 255), "HY1": (255, 120, 40), "ABL4": (80, 160, 255),
               "ZK2": (250, 240, 120), "YNE4": (255, 140, 200), "SP4": (120, 220, 100), "QBT2": (240, 240, 230),
               "NZ5": (235, 240, 255)}


def draw_shot(c, name, k, n):
    kind, col = SHOT_STYLE.get(name, ("orb", WHITE))
    cx, cy = c.w / 2, c.h / 2
    wob = math.sin(k / n * 2 * math.pi)
    for t in range(4):  # the trail
        c.circle(cx - 10 - t * 9, cy + wob * t, 8 - t * 1.5, col + (140 - t * 30,))
    if kind == "arrow":
        c.line(cx - 30, cy, cx + 22, cy, 3, (150, 110, 70))
        c.poly([(cx + 32, cy), (cx + 18, cy - 7), (cx + 18, cy + 7)], col, INK, 1.5)
    elif kind == "blade":
        c.ring(cx, cy, 18, 5, col, a0=0.4 + wob * 0.2, a1=2.8 + wob * 0.2)
        c.glow(cx + 8, cy, 24, col, 0.5)
    elif kind == "orb":
        c.glow(cx, cy, 30, col, 1)
        c.circle(cx, cy, 12 + wob * 1.5, rgrad(WHITE, col, cx - 3, cy - 3, 14))
    else:
        c.glow(cx, cy, 28, col, 0.8)
        symbol(c, kind, cx, cy, 36 + wob * 3, col)


def draw_burst(c, col, k, n, cx=None, cy=None):
    cx = c.w / 2 if cx is None else cx
    cy = c.h / 2 if cy is None else cy
    t = (k + 1) / n
    fade = max(0.15, 1 - max(0, (t - 0.5) * 2))  # the last frame still shows a wisp
    c.glow(cx, cy, c.w * 0.45 * (0.4 + t * 0.6), col, fade)
    for i in range(8):
        a = i * math.pi / 4 + 0.3
        r0, r1 = c.w * 0.1 * (1 + t * 2), c.w * 0.18 * (1 + t * 1.5)
        c.line(cx + math.cos(a) * r0, cy + math.sin(a) * r0, cx + math.cos(a) * r1, cy + math.sin(a) * r1,
               5 * fade + 1, col + (int(230 * fade),))
    c.ring(cx, cy, c.w * 0.35 * t, 4 * fade + 1, WHITE + (int(200 * fade),))


def draw_effect(c, name, movement, k, n, box):
    w, h, ox, oy = box
    oy = h - oy  # y down
    phase = k / n
    if name in DRAGONS:
        draw_dragon(c, DRAGONS[name], ox, oy, phase, movement, k, n)
    elif name in ROLES:
        draw_role(c, ROLES[name], ox, oy, phase, movement, k, n)
    elif name in SHOT_STYLE:
        draw_shot(c, name, k, n)
    elif name in HIT_COLOURS:
        draw_burst(c, HIT_COLOURS[name], k, n)
    elif name.startswith("wing_m_"):
        col = {"wing_m_01": (240, 240, 255), "wing_m_02": (255, 190, 80), "wing_m_03": (200, 80, 220)}[name]
        flap = math.sin(phase * 2 * math.pi) * (18 if movement == "flap" else 6)
        for sx in (-1, 1):
            pts = [(ox + sx * 6, oy - 4), (ox + sx * 70, oy - 40 - flap), (ox + sx * 76, oy - 10 - flap * 0.6),
                   (ox + sx * 56, oy + 14 - flap * 0.3), (ox + sx * 30, oy + 20)]
            c.poly(pts, vgrad(shade(col, 0.3), shade(col, -0.3), oy - 50, oy + 20), shade(col, -0.6), 2)
            for j in range(3):
                c.line(ox + sx * 10, oy, ox + sx * (30 + j * 16), oy - 26 - flap * 0.7 + j * 12, 1.5, shade(col, -0.4))
    elif name.startswith("buff_") or name == "YXS5":
        col = {"buff_10": (90, 160, 255), "buff_11": (255, 90, 70), "buff_12": (100, 230, 110), "YXS5": (255, 200, 60)}[name]
        c.ellipse(ox, oy - 6, w * 0.42, 12, None, col + (220,), 4)
        for i in range(6):
            a = phase * 2 * math.pi + i * math.pi / 3
            x = ox + math.cos(a) * w * 0.38
            y = oy - 10 - ((phase * 60 + i * 17) % (h * 0.8))
            c.circle(x, y, 4, col + (200,))
        c.glow(ox, oy - h * 0.3, w * 0.45, col, 0.35)
    elif name == "login_huaban":  # falling petals over the title screens
        r = rng(name)
        for i in range(18):
            x0, y0 = r.uniform(0, w), r.uniform(0, h)
            y = (y0 + phase * h) % h
            x = x0 + math.sin(phase * 2 * math.pi + i) * 12
            c.ellipse(x, y, 5, 3, (255, 190, 210, 220))
    elif name == "ui_star":
        if movement == "lit":
            c.glow(w / 2, h / 2, w * 0.5, (255, 230, 120), 0.6 + 0.3 * math.sin(phase * 2 * math.pi))
            star_shape(c, w / 2, h / 2, w * 0.38, (250, 200, 60))
        else:
            star_shape(c, w / 2, h / 2, w * 0.38, (250, 200, 60), True)
    elif name == "ui_dachenggong":
        draw_burst(c, (255, 220, 100), k, n, w / 2, h * 0.45)
        title_text(c, "OK!", w / 2, h * 0.45, 34, (255, 230, 120))
    elif name == "role_death":
        t = (k + 1) / n
        for i in range(6):
            a = i * math.pi / 3
            c.circle(w / 2 + math.cos(a) * 30 * t, h * 0.7 - 40 * t + math.sin(a) * 16 * t, 18 * (1 - t * 0.5),
                     (200, 200, 210, int(220 * (1 - t * 0.85))))
    elif name in ("ui_xuanzhong", "guangquan"):
        col = (255, 230, 90) if name == "ui_xuanzhong" else (150, 220, 255)
        for i in range(4):
            a0 = phase * 2 * math.pi + i * math.pi / 2
            c.ring(w / 2, h / 2, w * 0.4, 4, col + (230,), a0=a0 % (2 * math.pi), a1=a0 % (2 * math.pi) + 0.9)
        c.glow(w / 2, h / 2, w * 0.5, col, 0.25)
    elif name == "ui_qianghua" or name.startswith("ronglian"):
        col = {"ui_qianghua": (255, 255, 200), "ronglian0": (255, 80, 60), "ronglian1": (255, 200, 60),
               "ronglian2": (190, 110, 255)}[name]
        c.glow(w / 2, h / 2, w * 0.5, col, 0.4 + 0.25 * math.sin(phase * 2 * math.pi))
        for i in range(4):
            a = phase * 2 * math.pi + i * math.pi / 2
            c.star(w / 2 + math.cos(a) * w * 0.32, h / 2 + math.sin(a) * h * 0.32, 6, WHITE + (220,), points=4, inner=0.3)
    elif name == "addSpeed":  # level-up: a rising column of light and arrows
        t = (k + 1) / n
        c.rect(w * 0.3, 0, w * 0.7, h - 20, (255, 240, 150, int(120 * (1 - t * 0.6))))
        for i in range(3):
            y = h - 30 - ((t * 120 + i * 50) % (h - 40))
            c.poly([(w / 2, y - 18), (w / 2 + 16, y), (w / 2 - 16, y)], (255, 220, 80, 230), INK, 1.5)
        title_text(c, "LV UP", w / 2, h * 0.2, 22, (255, 230, 120))
    elif name == "SHOU1":
        s = 1 + 0.1 * math.sin(phase * 2 * math.pi)
        c.ring(w / 2, h / 2, w * 0.36 * s, 3, (255, 255, 255, 200))
        c.circle(w / 2, h / 2, w * 0.18, (255, 220, 90), INK, 2)
    else:
        draw_burst(c, WHITE, k, n)


# ---- packing ----------------------------------------------------------------------------
PAD = 2


def pack(sizes):
    """Places frames (name, w, h) on shelves; returns (page w, page h, {name: (x, y)})."""
    order = sorted(sizes, key=lambda f: (-f[2], -f[1], f[0]))
    widest = max(w for _, w, _ in sizes)
    area = sum((w + PAD) * (h + PAD) for _, w, h in sizes)
    page_w = max(widest + PAD, min(2048, int(math.sqrt(area) * 1.15) + 64))
    x = y = shelf = 0
    places = {}
    for n, w, h in order:
        if x + w + PAD > page_w:
            x, y, shelf = 0, y + shelf, 0
        places[n] = (x + PAD // 2, y + PAD // 2)
        x += w + PAD
        shelf = max(shelf, h + PAD)
    return page_w, y + shelf, places


def write_page(sheet_rel, image_name, frames, painter):
    """Paints every frame, packs them and writes the page and the sheet."""
    page_w, page_h, places = pack(frames)
    page = Image.new("RGBA", (page_w, page_h), (0, 0, 0, 0))
    for n, w, h in frames:
        pic = painter(n, w, h).to_image()
        page.paste(pic, places[n])
    base = os.path.dirname(os.path.join(OUT, sheet_rel))
    os.makedirs(base, exist_ok=True)
    page.save(os.path.join(base, image_name), format="PNG", optimize=True)
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<sheet image=%s>" % quoteattr(image_name)]
    for n, w, h in frames:
        x, y = places[n]
        lines.append('  <frame name=%s x="%d" y="%d" w="%d" h="%d"/>' % (quoteattr(n), x, y, w, h))
    lines.append("</sheet>")
    with open(os.path.join(OUT, sheet_rel), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
    return os.path.getsize(os.path.join(base, image_name))


def main(only=None):
    total = 0
    for sheet, frames in ms.SHEETS:
        if only and only not in sheet:
            continue
        image = os.path.splitext(os.path.basename(sheet))[0] + ".png"
        total += write_page(sheet, image, frames, draw_interface_frame)
    for name, folder, kind, box, movements in ms.ARMATURES:
        if only and only not in name:
            continue
        config, sheet = ms.armature_paths(name, folder, kind)
        # The page is a PNG whatever the registered image's extension; the wings'
        # ".pkm" pages hold PNG data (the engine reads pictures by their content).
        image = name + ("0" if kind == ms.EXPORTED else "") + (".pkm" if folder == "spine/wing" else ".png")
        frames, painters = [], {}
        for mv, count, _, _ in movements:
            for i, f in enumerate(ms.movement_frames(name, mv, count)):
                frames.append((f, box[0], box[1]))
                painters[f] = (mv, i, count)

        def paint_frame(n, w, h, name=name, box=box, painters=painters):
            mv, i, count = painters[n]
            c = Canvas(w, h)
            draw_effect(c, name, mv, i, count, box)
            return c
        total += write_page(sheet, image, frames, paint_frame)
    pages = total
    if not only or only == "sound":
        import sound
        total += sound.write_all(OUT)
    print("pages: %.1f MB, sounds: %.2f MB" % (pages / 1e6, (total - pages) / 1e6))


if __name__ == "__main__":
    args = sys.argv[1:]
    if len(args) >= 2 and args[0] == "--out":
        OUT = os.path.abspath(args[1])
        args = args[2:]
    main(args[0] if args else None)

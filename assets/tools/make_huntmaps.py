#!/usr/bin/env python3
"""Writes the hunting maps "map/mapplay<k>.tmx" (k = 0..9, one per level row
of zendralv.xml) and the dragon home "map/maphome0.tmx" under assets/, on the
battle maps' tile sheet "map/battletiles.png".

Hunting maps are all 32 x 6 tiles of 50 x 50 px (1600 x 300): the screen
keeps the camera limits of the first map it shows, so they share one size.
Layers:
  "Ground"  visible; the look of the map
  "City"    hidden; 5 attack points, numbered by ascending x on the screen
  "Object"  hidden; decor, gid - 1 names the frame "mapobj<gid-1>.png"
  "Object2" hidden; flat decor under everything, "mapobj2_<gid-1>.png"
The dragon home is 24 x 14 tiles (1200 x 700) with "Ground" and "Object".

The path across the middle row takes its edge tiles on the map's ground.

Run from anywhere:  /usr/bin/python3 assets/tools/make_huntmaps.py  (--out DIR:
the same files under DIR instead). The output is checked in; run again after
editing and commit both.
"""

import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_maps as battle  # noqa: E402  the battle maps' tile sheet

OUT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))  # --out DIR: elsewhere
COLUMNS = 8
LEVELS = 10
DECOR = 30    # "mapobj0.png" .. "mapobj29.png"
FLAT = 64     # "mapobj2_0.png" .. "mapobj2_63.png"


def csv(cells, w, h):
    return ",\n".join(",".join(str(cells[ty][tx]) for tx in range(w)) for ty in range(h))


def tmx(w, h, layers):
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<map version="1.10" orientation="orthogonal" renderorder="right-down" width="%d" height="%d" '
           'tilewidth="50" tileheight="50" infinite="0" nextlayerid="%d" nextobjectid="1">' % (w, h, len(layers) + 1),
           battle.tileset(*battle.sheet_size()).rstrip("\n")]
    for i, (name, cells, visible) in enumerate(layers):
        vis = "" if visible else ' visible="0"'
        out.append(' <layer id="%d" name="%s" width="%d" height="%d"%s>' % (i + 1, name, w, h, vis))
        out.append('  <data encoding="csv">')
        out.append(csv(cells, w, h))
        out.append('</data>')
        out.append(' </layer>')
    out.append('</map>')
    return "\n".join(out) + "\n"


def ground(rnd, w, h, row):
    first = row * COLUMNS + 1
    path = 7 * COLUMNS + 1
    cells = [[first + rnd.randrange(COLUMNS) for _ in range(w)] for _ in range(h)]
    mid = h // 2
    for tx in range(w):
        cells[mid][tx] = path + rnd.randrange(COLUMNS)
    battle.edge_path(cells, row - 2)
    return cells


def hunting(k):
    w, h = 32, 6
    rnd = random.Random(500 + k)
    g = ground(rnd, w, h, 2 + k % 5)
    city = [[0] * w for _ in range(h)]
    obj = [[0] * w for _ in range(h)]
    obj2 = [[0] * w for _ in range(h)]
    # Five points from left to right, zig-zagging between rows 1..4. The first
    # (the one a new player taps) keeps to rows 3..4: the screen's title plate
    # stands over the upper rows at the left end.
    points = []
    for i in range(5):
        tx = 3 + i * 6 + rnd.randrange(2)
        ty = 3 + k % 2 if i == 0 else 1 + (i + k) % 4
        city[ty][tx] = 1 + i
        points.append((tx, ty))

    def near_point(tx, ty):
        return any(abs(tx - px) <= 1 and abs(ty - py) <= 1 for px, py in points)
    # Decor stays off the points' neighbours: it is drawn over them.
    for _ in range(10):
        tx, ty = rnd.randrange(w), rnd.randrange(h)
        if not near_point(tx, ty):
            obj[ty][tx] = 1 + rnd.randrange(DECOR)
    for _ in range(8):
        tx, ty = rnd.randrange(w), rnd.randrange(h)
        if city[ty][tx] == 0 and obj[ty][tx] == 0:
            obj2[ty][tx] = 1 + rnd.randrange(FLAT)
    return tmx(w, h, [("Ground", g, True), ("City", city, False), ("Object", obj, False), ("Object2", obj2, False)])


def home():
    w, h = 24, 14
    rnd = random.Random(77)
    g = ground(rnd, w, h, 2)
    obj = [[0] * w for _ in range(h)]
    # Decor around the edges, away from where dragons and food are placed.
    for _ in range(18):
        tx = rnd.choice([0, 1, 2, w - 3, w - 2, w - 1]) if rnd.random() < 0.5 else rnd.randrange(w)
        ty = rnd.choice([0, 1, h - 2, h - 1]) if rnd.random() < 0.7 else rnd.randrange(h)
        obj[ty][tx] = 1 + rnd.randrange(DECOR)
    return tmx(w, h, [("Ground", g, True), ("Object", obj, False)])


def main():
    os.makedirs(os.path.join(OUT, "map"), exist_ok=True)
    for k in range(LEVELS):
        with open(os.path.join(OUT, "map", "mapplay%d.tmx" % k), "w") as f:
            f.write(hunting(k))
    with open(os.path.join(OUT, "map", "maphome0.tmx"), "w") as f:
        f.write(home())


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--out":
        OUT = os.path.abspath(sys.argv[2])
    main()

#!/usr/bin/env python3
"""Writes the five battle maps "map/mapplaybg_<N>.tmx" (N = 1..5), the world
map "map/mapworld1.tmx" and their tile sheet "map/battletiles.png" under
assets/.

Every map is 32 x 20 tiles of 50 x 50 px (1600 x 1000 px), orthogonal, with
CSV layer data and one embedded tileset at firstgid 1, so the editor opens
and saves them as they are. Layers:
  "Ground"  visible; the look of the field: the map's own ground, the path
            across it and the path's edge tiles on that ground
  "Main"    hidden; guard posts, gids 1..15, each exactly once (a team hero
            stands on the post whose gid is its status)
  "Unmain"  hidden; 6 to 9 foe places on the far side from the posts
  "Object"  hidden; decor, gid - 1 names the frame "mapobj<gid-1>.png"
The world map is 40 x 30 tiles (2000 x 1500 px) with the same layers plus
  "Object2" hidden; ground decor under the units, gid - 1 names the frame
            "mapobj2_<gid-1>.png"
Its "Main" holds the character's start posts, its "Unmain" the monster places.
The game draws posts, places and decor as its own sprites, so only "Ground"
is drawn from the tiles.

Run from anywhere:  /usr/bin/python3 assets/tools/make_maps.py  (--out DIR: the
same files under DIR instead). The output is checked in; run again after
editing and commit both. Needs python3-numpy and python3-pil (ground.py).
"""

import os
import random
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ground as gr  # noqa: E402

ASSETS = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
OUT = ASSETS  # where the maps and the sheet go (--out DIR: elsewhere, for comparing)
W, H, TILE = 32, 20, 50
COLUMNS = 8
SHEET = "battletiles.png"
DECOR_COUNT = 64  # frames "mapobj0.png" .. "mapobj63.png" exist

# The sheet, 8 tiles a row:
#   rows 0..1  markers for the hidden data layers (posts, places), for the editor only
#   rows 2..6  the ground of battle map 1..5, eight variants each (hunting maps
#              and the dragon home take them too, the world map row 2)
#   row 7      the path, eight variants
#   then       for each ground in turn, the 47 edge tiles of the path lying on it
GROUNDS = [
    gr.Material("meadow", (80, 132, 60), "grass", 11),
    gr.Material("steppe", (160, 136, 84), "dry", 12),
    gr.Material("marsh", (70, 110, 92), "marsh", 13),
    gr.Material("snow", (214, 220, 232), "snow", 14),
    gr.Material("ash", (116, 70, 60), "ash", 15),
]
PATH = gr.Material("path", (148, 120, 86), "dirt", 16)
PATH_EDGE = gr.Edge("sunken", 5, 3, 17)
FIRST_GROUND = 2 * COLUMNS + 1  # gid of ground 0, variant 0
FIRST_PATH = 7 * COLUMNS + 1
FIRST_EDGE = 8 * COLUMNS + 1
TILE_COUNT = 8 * COLUMNS + len(GROUNDS) * len(gr.BLOB)


def sheet_size():
    return COLUMNS * TILE, (TILE_COUNT + COLUMNS - 1) // COLUMNS * TILE


def marker(index):
    """A coloured disc: what the editor shows for a post or a place."""
    row, col = divmod(index, COLUMNS)
    hue = [(220, 60, 60), (60, 120, 220), (230, 200, 40), (160, 80, 200)][col % 4]
    hue = np.array(hue if row == 0 else [v * 0.7 for v in hue], np.float32)
    cover = np.clip(20.5 - np.hypot(gr.X - 25, gr.Y - 25), 0, 1)[..., None]
    return np.concatenate([np.broadcast_to(hue, (TILE, TILE, 3)), cover * 255], axis=-1)


def write_sheet():
    tiles = [marker(i) for i in range(2 * COLUMNS)]
    for g in GROUNDS:
        tiles += [g.variant(k) for k in range(COLUMNS)]
    tiles += [PATH.variant(k) for k in range(COLUMNS)]
    for g in GROUNDS:
        tiles += PATH_EDGE.blob(PATH.base(), g.base())
    return gr.write_sheet(os.path.join(OUT, "map", SHEET), tiles, COLUMNS)


def edge_path(cells, ground_index):
    """Gives the path's cells next to the ground their edge tiles."""
    gr.autotile(cells, lambda tx, ty: FIRST_PATH <= cells[ty][tx] < FIRST_PATH + COLUMNS,
                FIRST_EDGE + ground_index * len(gr.BLOB))


def layer_csv(cells):
    lines = []
    for row in cells:
        lines.append(",".join(str(v) for v in row))
    return ",\n".join(lines)


def build(n):
    rnd = random.Random(1000 + n)
    ground = [[0] * W for _ in range(H)]
    main = [[0] * W for _ in range(H)]
    unmain = [[0] * W for _ in range(H)]
    obj = [[0] * W for _ in range(H)]

    first_ground = (n + 1) * COLUMNS + 1  # row n + 1 of the sheet
    path_row = 7 * COLUMNS + 1
    band = 8 + n % 3  # the path runs across the field at this row
    for ty in range(H):
        for tx in range(W):
            if abs(ty - band) <= 1 or abs(ty - band - (tx - 16) // 6) <= 0:
                ground[ty][tx] = path_row + rnd.randrange(COLUMNS)
            else:
                ground[ty][tx] = first_ground + rnd.randrange(COLUMNS)
    edge_path(ground, n - 1)

    # Guard posts: three columns of five on the left, shifted per map.
    cols = [3 + n % 2, 6 + n % 2, 9 + n % 2]
    rows = [3, 6, 9, 12, 15]
    ids = list(range(1, 16))
    k = 0
    for ty in rows:
        for tx in cols:
            main[ty][tx] = ids[k]
            k += 1

    # Foe places: 6..9 on the right, away from the posts.
    places = 6 + (n - 1) % 4
    spots = [(tx, ty) for tx in range(20, 29, 2) for ty in range(3, 17, 3)]
    rnd.shuffle(spots)
    for tx, ty in spots[:places]:
        unmain[ty][tx] = 1 + rnd.randrange(15)

    # Decor along the edges and in the gap, never on a post, a place or the path.
    taken = {(tx, ty) for ty in range(H) for tx in range(W) if main[ty][tx] or unmain[ty][tx]}
    count = 0
    tries = 0
    while count < 26 and tries < 5000:
        tries += 1
        tx, ty = rnd.randrange(W), rnd.randrange(1, H)
        edge = tx < 2 or tx > W - 3 or ty < 2 or ty > H - 3 or 13 <= tx <= 17
        if not edge or abs(ty - band) <= 1:
            continue
        if any((tx + dx, ty + dy) in taken for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
            continue
        obj[ty][tx] = 1 + rnd.randrange(DECOR_COUNT)
        taken.add((tx, ty))
        count += 1
    return ground, main, unmain, obj


def tileset(columns, rows):
    return (f' <tileset firstgid="1" name="battletiles" tilewidth="{TILE}" tileheight="{TILE}" '
            f'tilecount="{TILE_COUNT}" columns="{COLUMNS}">\n'
            f'  <image source="{SHEET}" width="{columns}" height="{rows}"/>\n'
            ' </tileset>\n')


def write_map(n, size):
    ground, main, unmain, obj = build(n)
    def layer(lid, name, cells, visible):
        vis = "" if visible else ' visible="0"'
        return (f' <layer id="{lid}" name="{name}" width="{W}" height="{H}"{vis}>\n'
                f'  <data encoding="csv">\n{layer_csv(cells)}\n</data>\n </layer>\n')
    text = (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        f'<map version="1.10" tiledversion="1.10.2" orientation="orthogonal" renderorder="right-down" '
        f'width="{W}" height="{H}" tilewidth="{TILE}" tileheight="{TILE}" infinite="0" '
        'nextlayerid="5" nextobjectid="1">\n'
        + tileset(*size)
        + layer(1, "Ground", ground, True)
        + layer(2, "Main", main, False)
        + layer(3, "Unmain", unmain, False)
        + layer(4, "Object", obj, False)
        + '</map>\n')
    with open(os.path.join(OUT, "map", f"mapplaybg_{n}.tmx"), "w", encoding="utf-8") as f:
        f.write(text)


WORLD_W, WORLD_H = 40, 30


def build_world():
    rnd = random.Random(2000)
    w, h = WORLD_W, WORLD_H
    ground = [[0] * w for _ in range(h)]
    main = [[0] * w for _ in range(h)]
    unmain = [[0] * w for _ in range(h)]
    obj = [[0] * w for _ in range(h)]
    obj2 = [[0] * w for _ in range(h)]
    meadow = 2 * COLUMNS + 1  # the first ground row of the sheet
    path_row = 7 * COLUMNS + 1
    for ty in range(h):
        for tx in range(w):
            # Two paths cross at the centre of the world.
            on_path = abs(ty - h // 2) <= 1 or abs(tx - w // 2) <= 1
            ground[ty][tx] = (path_row if on_path else meadow) + rnd.randrange(COLUMNS)
    edge_path(ground, 0)
    # Start posts round the crossing.
    for k, (tx, ty) in enumerate([(17, 12), (22, 12), (17, 17), (22, 17)]):
        main[ty][tx] = k + 1
    # Monster places spread over the four quarters.
    spots = [(tx, ty) for tx in range(4, w - 4, 5) for ty in range(4, h - 4, 5)
             if abs(tx - w // 2) > 4 or abs(ty - h // 2) > 4]
    rnd.shuffle(spots)
    for tx, ty in spots[:12]:
        unmain[ty][tx] = 1 + rnd.randrange(15)
    taken = {(tx, ty) for ty in range(h) for tx in range(w) if main[ty][tx] or unmain[ty][tx]}
    def scatter(cells, count, edge_only):
        placed = tries = 0
        while placed < count and tries < 10000:
            tries += 1
            tx, ty = rnd.randrange(w), rnd.randrange(1, h)
            if abs(ty - h // 2) <= 1 or abs(tx - w // 2) <= 1:
                continue
            if edge_only and not (tx < 3 or tx > w - 4 or ty < 3 or ty > h - 4):
                continue
            if any((tx + dx, ty + dy) in taken for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
                continue
            cells[ty][tx] = 1 + rnd.randrange(DECOR_COUNT)
            taken.add((tx, ty))
            placed += 1
    scatter(obj, 40, True)
    scatter(obj2, 60, False)
    return ground, main, unmain, obj, obj2


def write_world(size):
    layers = zip(["Ground", "Main", "Unmain", "Object", "Object2"], build_world())
    body = ""
    for lid, (name, cells) in enumerate(layers, start=1):
        vis = "" if name == "Ground" else ' visible="0"'
        body += (f' <layer id="{lid}" name="{name}" width="{WORLD_W}" height="{WORLD_H}"{vis}>\n'
                 f'  <data encoding="csv">\n{layer_csv(cells)}\n</data>\n </layer>\n')
    text = (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        f'<map version="1.10" tiledversion="1.10.2" orientation="orthogonal" renderorder="right-down" '
        f'width="{WORLD_W}" height="{WORLD_H}" tilewidth="{TILE}" tileheight="{TILE}" infinite="0" '
        'nextlayerid="6" nextobjectid="1">\n'
        + tileset(*size)
        + body
        + '</map>\n')
    with open(os.path.join(OUT, "map", "mapworld1.tmx"), "w", encoding="utf-8") as f:
        f.write(text)


def main():
    os.makedirs(os.path.join(OUT, "map"), exist_ok=True)
    size = write_sheet()
    assert size == sheet_size()
    for n in range(1, 6):
        write_map(n, size)
    write_world(size)


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--out":
        OUT = os.path.abspath(sys.argv[2])
    main()

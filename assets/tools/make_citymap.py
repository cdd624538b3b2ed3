#!/usr/bin/env python3
"""Writes the city map "map/mapcity0.tmx" and its ground tiles "map/citytiles.png".

The map is plain TMX (orthogonal, CSV layers, one embedded tileset per image)
so the editor opens it. The game reads only the hidden layers "Main" (service
characters: gid - 1 is the service kind) and "Object" (decor: gid - 1 names
the frame "mapobj<id>.png"); "Ground" is drawn under everything: lawn, the
roads, the plaza and the pond, with their edges where they meet (ground.py).

Run from anywhere: /usr/bin/python3 assets/tools/make_citymap.py  (--out DIR:
the same files under DIR instead). Needs python3-numpy and python3-pil.
"""
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ground as gr  # noqa: E402

W, H, T = 40, 24, 50  # tiles, tile size in pixels
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")  # --out DIR: elsewhere, for comparing

# Gids of the ground tiles (8 a row in the sheet). 1..6 are the plain tiles
# of each ground; 7 and more their variants, then the edge tiles of the path,
# the plaza and the pond, 47 each, where they meet another ground.
GRASS, GRASS2, PATH, STONE, FLOWERS, WATER = 1, 2, 3, 4, 5, 6
GRASS3, GRASS4, STONE2, STONE3, PATH2, PATH3 = 7, 8, 9, 10, 11, 12
COLUMNS = 8
PATH_EDGES = 2 * COLUMNS + 1
STONE_EDGES = PATH_EDGES + len(gr.BLOB)
WATER_EDGES = STONE_EDGES + len(gr.BLOB)
TILE_COUNT = WATER_EDGES + len(gr.BLOB) - 1

LAWN = gr.Material("lawn", (82, 150, 66), "grass", 21)
SAND = gr.Material("sand", (206, 180, 126), "sand", 22)
PLAZA = gr.Material("plaza", (170, 170, 178), "stone", 23)
POND = gr.Material("pond", (62, 128, 204), "water", 24)
DEEP_WATER = (26, 62, 140)
SAND_EDGE = gr.Edge("sunken", 5, 3, 25)
KERB = gr.Edge("raised", 0, 0, 26)
BANK = gr.Edge("water", 6, 3, 27)


def write_tiles():
    lawn, sand, plaza, pond = LAWN.base(), SAND.base(), PLAZA.base(), POND.base()
    # The pond's middle is as deep as its edge tiles are at their inner side.
    pond = BANK.tile(pond, lawn, gr.FULL, DEEP_WATER)
    tiles = [lawn, LAWN.variant(1), sand, plaza, LAWN.variant(2), pond,
             LAWN.variant(3), LAWN.variant(4), PLAZA.variant(1), PLAZA.variant(2), SAND.variant(1), SAND.variant(2)]
    tiles += [None] * (PATH_EDGES - 1 - len(tiles))
    tiles += SAND_EDGE.blob(sand, lawn)
    tiles += KERB.blob(plaza, plaza)
    tiles += BANK.blob(POND.base(), lawn, DEEP_WATER)
    return gr.write_sheet(os.path.join(OUT, "map", "citytiles.png"), tiles, COLUMNS)


def ground():
    rnd = random.Random(13)
    g = [[GRASS if rnd.random() < 0.75 else GRASS2 for _ in range(W)] for _ in range(H)]
    for ty in range(H):
        for tx in range(W):
            if rnd.random() < 0.05:
                g[ty][tx] = FLOWERS
    for tx in range(2, W - 2):  # the east-west road
        g[11][tx] = g[12][tx] = PATH
    for ty in range(2, H - 2):  # the north-south road
        g[ty][19] = g[ty][20] = PATH
    for ty in range(9, 15):  # the plaza
        for tx in range(16, 24):
            g[ty][tx] = STONE
    for ty in range(1, 5):  # a pond in the north-west
        for tx in range(3, 8):
            g[ty][tx] = WATER
    # More kinds of lawn, flagstone and sand, drawn apart from the layout above.
    more = random.Random(14)
    other = {GRASS: (GRASS3, GRASS4), STONE: (STONE2, STONE3), PATH: (PATH2, PATH3)}
    for row in g:
        for tx, gid in enumerate(row):
            if gid in other and more.random() < 0.5:
                row[tx] = more.choice(other[gid])
    kind = {GRASS: 0, GRASS2: 0, GRASS3: 0, GRASS4: 0, FLOWERS: 0, PATH: 1, PATH2: 1, PATH3: 1,
            STONE: 2, STONE2: 2, STONE3: 2, WATER: 3}
    ground_kind = [[kind[gid] for gid in row] for row in g]
    # The road runs on into the plaza; the lawn meets the road, the plaza and the pond with an edge.
    of = lambda *kinds: lambda tx, ty: ground_kind[ty][tx] in kinds  # noqa: E731
    gr.autotile(g, of(1), PATH_EDGES, joins=of(1, 2))
    gr.autotile(g, of(2), STONE_EDGES)
    gr.autotile(g, of(3), WATER_EDGES)
    return g


# Service kind -> tile (tx, ty from the top). None stands within talking
# distance of the centre, where a new character arrives; the four seen from
# there (summoning, forge, ranking, VIP) stand with their titles clear of the
# status panel, the counters, the home-town banner, the pad, the item bar and
# the side buttons; the
# shop and the hunting maps lie beyond that first view, north and south.
SERVICES = {1: (16, 13), 2: (19, 6), 3: (23, 13), 4: (18, 14), 5: (21, 14), 6: (20, 20)}
# Decor: frame id -> tiles. Trees along the edges, rocks and bushes about.
DECOR = {
    0: [(1, 20), (3, 21), (36, 3), (38, 5), (10, 2), (30, 21)],
    1: [(9, 10), (30, 13), (12, 19), (27, 4)],
    2: [(17, 16), (23, 16), (17, 7), (23, 7)],
    3: [(33, 18), (6, 14)],
    4: [(2, 8), (37, 12), (35, 20)],
    5: [(9, 5), (31, 9)],
}


def layer_csv(cells):
    return ",\n".join(",".join(str(c) for c in row) for row in cells)


def main():
    os.makedirs(os.path.join(OUT, "map"), exist_ok=True)
    sheet_w, sheet_h = write_tiles()
    main_layer = [[0] * W for _ in range(H)]
    for kind, (tx, ty) in SERVICES.items():
        main_layer[ty][tx] = kind + 1
    object_layer = [[0] * W for _ in range(H)]
    for frame, tiles in DECOR.items():
        for tx, ty in tiles:
            assert main_layer[ty][tx] == 0
            object_layer[ty][tx] = frame + 1
    layers = [("Ground", ground(), 1), ("Main", main_layer, 0), ("Object", object_layer, 0)]
    with open(os.path.join(OUT, "map", "mapcity0.tmx"), "w") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n')
        f.write(f'<map version="1.10" orientation="orthogonal" renderorder="right-down" width="{W}" height="{H}" '
                f'tilewidth="{T}" tileheight="{T}" infinite="0" nextlayerid="{len(layers) + 1}" nextobjectid="1">\n')
        f.write(f' <tileset firstgid="1" name="citytiles" tilewidth="{T}" tileheight="{T}" '
                f'tilecount="{TILE_COUNT}" columns="{COLUMNS}">\n')
        f.write(f'  <image source="citytiles.png" width="{sheet_w}" height="{sheet_h}"/>\n')
        f.write(' </tileset>\n')
        for i, (name, cells, visible) in enumerate(layers, 1):
            vis = "" if visible else ' visible="0"'
            f.write(f' <layer id="{i}" name="{name}" width="{W}" height="{H}"{vis}>\n')
            f.write(f'  <data encoding="csv">\n{layer_csv(cells)}\n</data>\n')
            f.write(' </layer>\n')
        f.write('</map>\n')


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--out":
        OUT = os.path.abspath(sys.argv[2])
    main()

#!/usr/bin/env python3
"""Writes the city map "map/mapcity0.tmx" and its ground tiles "map/citytiles.png".

The map is plain TMX (orthogonal, CSV layers, one embedded tileset per image)
so the editor opens it. The game reads only the hidden layers "Main" (service
characters: gid - 1 is the service kind) and "Object" (decor: gid - 1 names
the frame "mapobj<id>.png"); "Ground" is drawn under everything.

Run from the repository root: python3 assets/tools/make_citymap.py
"""
import os
import random
import struct
import zlib

W, H, T = 40, 24, 50  # tiles, tile size in pixels
OUT = os.path.join(os.path.dirname(__file__), "..", "map")

GRASS, GRASS2, PATH, STONE, FLOWERS, WATER = 1, 2, 3, 4, 5, 6
TILE_COUNT = 6


def png(path, width, height, pixel):
    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(rows, 9)))
        f.write(chunk(b"IEND", b""))


def tile_pixel(x, y):
    tile, u, v = x // T, x % T, y
    n = (u * 7 + v * 13 + (u * v) % 5) % 9
    if tile == 0:  # grass
        return (70 + n * 2, 140 + n * 3, 60, 255)
    if tile == 1:  # darker grass with tufts
        tuft = (u % 10 in (3, 4)) and (v % 12 < 3)
        return (50, 120 + n * 2, 45, 255) if not tuft else (90, 170, 70, 255)
    if tile == 2:  # sand path
        return (200 + n, 175 + n, 120, 255)
    if tile == 3:  # plaza stones with joints
        joint = u % 25 == 0 or v % 25 == 0
        return (120, 120, 128, 255) if joint else (165 + n, 165 + n, 172 + n, 255)
    if tile == 4:  # grass with flowers
        flower = (u * 3 + v * 5) % 17 == 0
        return (230, 90, 140, 255) if flower else (70 + n * 2, 140 + n * 3, 60, 255)
    # water
    wave = (u + v * 2) % 16 < 2
    return (120, 180, 230, 255) if wave else (60, 120 + n * 2, 200, 255)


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
    return g


# Service kind -> tile (tx, ty from the top). None stands within talking
# distance of the centre, where a new character arrives.
SERVICES = {1: (14, 8), 2: (19, 6), 3: (25, 8), 4: (14, 15), 5: (25, 15), 6: (20, 18)}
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
    png(os.path.join(OUT, "citytiles.png"), T * TILE_COUNT, T, tile_pixel)
    main_layer = [[0] * W for _ in range(H)]
    for kind, (tx, ty) in SERVICES.items():
        main_layer[ty][tx] = kind + 1
    object_layer = [[0] * W for _ in range(H)]
    for frame, tiles in DECOR.items():
        for tx, ty in tiles:
            assert main_layer[ty][tx] == 0
            object_layer[ty][tx] = frame + 1
    layers = [("Ground", ground(), 1), ("Main", main_layer, 0), ("Object", object_layer, 0)]
    with open(os.path.join(OUT, "mapcity0.tmx"), "w") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n')
        f.write(f'<map version="1.10" orientation="orthogonal" renderorder="right-down" width="{W}" height="{H}" '
                f'tilewidth="{T}" tileheight="{T}" infinite="0" nextlayerid="{len(layers) + 1}" nextobjectid="1">\n')
        f.write(f' <tileset firstgid="1" name="citytiles" tilewidth="{T}" tileheight="{T}" '
                f'tilecount="{TILE_COUNT}" columns="{TILE_COUNT}">\n')
        f.write(f'  <image source="citytiles.png" width="{T * TILE_COUNT}" height="{T}"/>\n')
        f.write(' </tileset>\n')
        for i, (name, cells, visible) in enumerate(layers, 1):
            vis = "" if visible else ' visible="0"'
            f.write(f' <layer id="{i}" name="{name}" width="{W}" height="{H}"{vis}>\n')
            f.write(f'  <data encoding="csv">\n{layer_csv(cells)}\n</data>\n')
            f.write(' </layer>\n')
        f.write('</map>\n')


if __name__ == "__main__":
    main()

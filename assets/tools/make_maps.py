#!/usr/bin/env python3
"""Writes the five battle maps "map/mapplaybg_<N>.tmx" (N = 1..5) and their
tile sheet "map/battletiles.png" under assets/.

Every map is 32 x 20 tiles of 50 x 50 px (1600 x 1000 px), orthogonal, with
CSV layer data and one embedded tileset at firstgid 1, so the editor opens
and saves them as they are. Layers:
  "Ground"  visible; the look of the field (gids of the map's own ground row)
  "Main"    hidden; guard posts, gids 1..15, each exactly once (a team hero
            stands on the post whose gid is its status)
  "Unmain"  hidden; 6 to 9 foe places on the far side from the posts
  "Object"  hidden; decor, gid - 1 names the frame "mapobj<gid-1>.png"
The game draws posts, places and decor as its own sprites, so only "Ground"
is drawn from the tiles.

Run from anywhere:  python3 assets/tools/make_maps.py
The output is checked in; run again after editing and commit both.
"""

import os
import random
import struct
import zlib

ASSETS = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
W, H, TILE = 32, 20, 50
COLUMNS, ROWS = 8, 8
SHEET = "battletiles.png"
DECOR_COUNT = 64  # frames "mapobj0.png" .. "mapobj63.png" exist

# Ground colours of each map's row (rows 2..6), and the shared path row 7.
GROUNDS = {
    1: (86, 140, 64),    # meadow
    2: (150, 128, 80),   # dry steppe
    3: (70, 110, 96),    # marsh
    4: (196, 200, 210),  # snow
    5: (120, 70, 60),    # ash
}
PATH = (160, 132, 96)


def png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    blob = b"\x89PNG\r\n\x1a\n"
    blob += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    blob += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    blob += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(blob)


def shade(c, k):
    return tuple(max(0, min(255, int(v * k))) for v in c)


def tile_colour(index, x, y):
    """RGBA of pixel (x, y) of tile `index` (0-based local id)."""
    row, col = divmod(index, COLUMNS)
    # Per-pixel grain that stays the same from run to run.
    grain = ((x * 73856093) ^ (y * 19349663) ^ (index * 83492791)) & 0xFF
    k = 0.92 + (grain / 255.0) * 0.16
    if row < 2:
        # Markers for the hidden data layers: a coloured disc, for the editor only.
        hue = [(220, 60, 60), (60, 120, 220), (230, 200, 40), (160, 80, 200)][col % 4]
        d = ((x - 24.5) ** 2 + (y - 24.5) ** 2) ** 0.5
        if d < 20:
            return shade(hue, 1.0 if row == 0 else 0.7) + (255,)
        return (0, 0, 0, 0)
    if row < 7:
        base = list(GROUNDS.values())[row - 2]
        # Columns vary the ground a little: tufts, stones, darker patches.
        base = shade(base, 1.0 - 0.04 * (col % 4))
        if col >= 4 and ((x * 7 + y * 13 + col * 5) * 2654435761 >> 7) % 29 == 0:
            base = shade(base, 0.8)
        return shade(base, k) + (255,)
    # Path tiles.
    return shade(PATH, k * (1.0 - 0.03 * col)) + (255,)


def write_sheet():
    size_w, size_h = COLUMNS * TILE, ROWS * TILE
    def pixel(x, y):
        col, px = divmod(x, TILE)
        row, py = divmod(y, TILE)
        return tile_colour(row * COLUMNS + col, px, py)
    png(os.path.join(ASSETS, "map", SHEET), size_w, size_h, pixel)


def layer_csv(cells):
    lines = []
    for ty in range(H):
        lines.append(",".join(str(cells[ty][tx]) for tx in range(W)))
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


def write_map(n):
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
        f' <tileset firstgid="1" name="battletiles" tilewidth="{TILE}" tileheight="{TILE}" '
        f'tilecount="{COLUMNS * ROWS}" columns="{COLUMNS}">\n'
        f'  <image source="{SHEET}" width="{COLUMNS * TILE}" height="{ROWS * TILE}"/>\n'
        ' </tileset>\n'
        + layer(1, "Ground", ground, True)
        + layer(2, "Main", main, False)
        + layer(3, "Unmain", unmain, False)
        + layer(4, "Object", obj, False)
        + '</map>\n')
    with open(os.path.join(ASSETS, "map", f"mapplaybg_{n}.tmx"), "w", encoding="utf-8") as f:
        f.write(text)


def main():
    write_sheet()
    for n in range(1, 6):
        write_map(n)


if __name__ == "__main__":
    main()

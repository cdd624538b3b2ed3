#!/usr/bin/env python3
"""Writes the sprite sheets (frame names and sizes), armature descriptions and
the font descriptor of the game under assets/.

The sizes below are the content sizes the screens lay out against. The sheets
are written without pages; draw_art.py then draws every frame, packs the pages
and rewrites the sheets with each frame's place, so run it after this one.

Run from anywhere:  python3 assets/tools/make_sheets.py && /usr/bin/python3 assets/tools/draw_art.py
The output is checked in; run again after editing the tables and commit both.
"""

import os
import sys
from xml.sax.saxutils import quoteattr

ASSETS = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))


def rng(fmt, first, last, w, h):
    return [(fmt % i, w, h) for i in range(first, last + 1)]


# Number of decor frames ("mapobj<i>.png", "mapobj2_<i>.png", i = 0..N-1):
# map "Object"/"Object2" layers may use gids 1..N.
DECOR_COUNT = 64


def decor_frames():
    # A few recurring decor shapes: trees, rocks, bushes, houses.
    shapes = [(90, 130), (70, 50), (60, 45), (160, 140)]
    out = []
    for i in range(DECOR_COUNT):
        w, h = shapes[i % len(shapes)]
        out.append(("mapobj%d.png" % i, w, h))
    for i in range(DECOR_COUNT):
        # Ground decor lies flat under the units: one or two tiles.
        side = 50 if i % 2 == 0 else 100
        out.append(("mapobj2_%d.png" % i, side, side))
    return out


# Sheets the loading steps add to the frame cache, in loading order.
SHEETS = [
    # loading init; unloaded with the loading screen: only what it alone shows.
    ("logo/logo.plist", [
        ("orbelstudio.png", 240, 120),
    ]),
    # loading init; kept: loading screen, curtain, language chooser, dialogs.
    ("component/main.plist", [
        ("door.png", 800, 480),
        ("bgmask.png", 800, 480),
        ("logo.png", 420, 160),
        ("logo_en.png", 420, 160),
        ("logoload1.png", 200, 191),
        ("logoload2.png", 200, 191),
        ("logoload3.png", 200, 191),
        ("mvlistf.png", 380, 144),
        ("mvlistf_dis.png", 380, 144),
        ("mvtitle.png", 204, 64),
        ("mven.png", 160, 64),
        ("mven_dis.png", 160, 64),
        ("mvvi.png", 160, 64),
        ("mvvi_dis.png", 160, 64),
        ("close.png", 64, 64),
        ("closedialog.png", 50, 50),
        ("btsmall.png", 120, 66),
        ("btsmall_dis.png", 120, 66),
        ("btmail.png", 60, 50),
        ("btmaildis.png", 60, 50),
    ]),
    # setPlayer: buttons and widgets.
    ("component/component.plist", [
        ("btnormal.png", 150, 76),
        ("btnormal_dis.png", 150, 76),
        ("btplaygo.png", 200, 80),
        ("sound0.png", 64, 64),
        ("sound1.png", 64, 64),
        ("btadd.png", 44, 44),
        ("btoption0.png", 80, 80),
        ("btoption1.png", 80, 80),
        ("btoption2.png", 80, 80),
        ("btoption3.png", 80, 80),
        ("bttab.png", 150, 50),
        ("bttab_dis.png", 150, 50),
        ("bttiemnang.png", 75, 75),
        ("bttiemnang_dis.png", 75, 75),
        ("btatkgo.png", 60, 60),
        ("btatkgo_dis.png", 60, 60),
        ("btmovect.png", 160, 160),
        ("btmove0.png", 64, 64),
        ("btmove1.png", 64, 64),
    ] + rng("mvitem%d.png", 0, 6, 75, 75) + [
        ("mvitem_time.png", 75, 75),
        ("mvitem_dis.png", 75, 75),
        ("mvitemlock.png", 56, 56),
        ("mvitem_check.png", 30, 30),
        ("mvitemshop1.png", 75, 75),
        ("mvitemshop1_dis.png", 75, 75),
        ("mvitemshop2.png", 75, 75),
        ("mvitemshop3.png", 75, 75),
        ("mvloading.png", 64, 64),
        ("mvtxt.png", 273, 43),
        ("mvgold.png", 40, 40),
        ("mvmoney.png", 40, 40),
        ("mvchest.png", 60, 50),
        ("xexp.png", 40, 40),
        ("mvstarsmall.png", 24, 24),
        ("mvstarsmall_dis.png", 24, 24),
        ("mvnew.png", 120, 60),
        ("mvnewone.png", 120, 60),
        # The bubble keeps to the upper 40 px: over a walker it stays above the name.
        ("mvtalk.png", 50, 64),
        ("npctalk.png", 60, 40),
        ("npctitle.png", 120, 26),
        ("mvnamechar.png", 80, 21),
        ("mvnamecharhp.png", 80, 21),
        ("eggicon1.png", 50, 60),
    ] + [("fireicon0_%d.png" % s, (s + 1) * 20, (s + 1) * 20) for s in range(3)]),
    # setPlayer: panels.
    ("component/form.plist", [
        ("formtype.png", 290, 480),
        ("mvdialognpc.png", 330, 100),
        ("mvformprocess.png", 380, 440),
        ("formview.png", 416, 420),
        ("bgform_rightct.png", 420, 352),
        ("bgform_leftct.png", 310, 480),
        ("mvshop1.png", 150, 144),
        ("mvshop1_dis.png", 150, 144),
        ("mvlistinfo.png", 380, 40),
        ("mvlist.png", 308, 70),
        ("mvlistquest.png", 750, 72),
        ("mvlistquest_dis.png", 750, 72),
        ("mvruouct.png", 170, 240),
        ("mvruou.png", 120, 120),
        ("mvgoworld.png", 450, 60),
    ]),
    # step 0
    ("player/typeass.plist", rng("herotype%d.png", 1, 5, 100, 100)
        + rng("herotype%d_dis.png", 1, 3, 100, 100)
        + rng("itemtype%d.png", 1, 11, 56, 56)),
    # Small enough to sit beside their point buttons (91 apart) without reaching the next one.
    ("player/infoass.plist", rng("tiemnangicon%d.png", 1, 4, 32, 32)),
    ("player/vipass.plist", rng("vip%d.png", 0, 10, 80, 50)),
    ("player/heroass.plist", rng("heroicon%d.png", 1, 21, 70, 70)),
    ("player/itemass.plist", rng("itemicon%d.png", 1, 120, 64, 64)),
    ("player/skillass.plist", rng("skillicon%d.png", 0, 36, 64, 64) + [("skillicon1000.png", 64, 64)]),
    ("player/rankass.plist", rng("rankchar%d.png", 1, 4, 40, 40)
        + rng("rankicon%d.png", 1, 4, 60, 60) + [("rankicon4_dis.png", 60, 60)]),
    ("player/npcass.plist", rng("mvnpc%d.png", 1, 5, 90, 130) + rng("npcicon%d.png", 1, 6, 64, 64)),
    ("player/naptheass.plist", [
        (n, 200, 54) for base in ("ntviettel", "ntvms", "ntvnp", "ntvnm", "ntvcoin", "ntgate")
        for n in (base + ".png", base + "_dis.png")
    ]),
    ("player/hpass.plist", [("mvhpbarct.png", 80, 80)]
        + rng("mvhpbar%d.png", 0, 16, 80, 80)
        + rng("mvmpbar%d.png", 0, 16, 80, 80)
        + rng("mvteambar%d.png", 0, 5, 80, 80)),
    ("player/barass.plist", [
        ("mvbarhpct.png", 116, 19),
        ("mvbarhpactive.png", 116, 19),
        ("mvbarmpactive.png", 116, 19),
        ("mvbarhpdis.png", 116, 19),
        ("mvbarstepactive.png", 116, 19),
        ("mvbarexpct.png", 769, 7),
        ("mvbarexpactive.png", 769, 7),
        ("mvbarexpdis.png", 769, 7),
        ("mvbarexpbg.png", 800, 14),
        ("mvbarexplattice.png", 800, 14),
        ("mvbarinfobg.png", 230, 80),
        ("mvbarinfolattice.png", 230, 80),
        ("mvexpct.png", 150, 13),
        ("mvexp.png", 150, 13),
        ("mvexpmask.png", 150, 13),
        ("mvexpsmallct.png", 79, 11),
        ("mvexpsmall.png", 79, 11),
    ]),
    # step 1: battle result art.
    ("component/form2.plist", [
        ("cardwin.png", 400, 400),
        ("gochienthang.png", 360, 120),
        ("gochienthang_en.png", 360, 120),
        ("gothatbai.png", 360, 120),
        ("gothatbai_en.png", 360, 120),
    ]),
    # step 2: maps.
    ("map/mapworld.plist", [
        ("mapworld.png", 800, 480),
        ("mapbg0.png", 800, 480),
        ("sun.png", 80, 80),
        ("sun_dis.png", 80, 80),
        ("moon.png", 80, 80),
        ("moon_dis.png", 80, 80),
        ("star.png", 80, 80),
        ("star_dis.png", 80, 80),
        ("home.png", 80, 80),
        ("self_local.png", 80, 80),
    ]),
    ("map/mapattack.plist", [
        ("maphunter.jpg", 800, 180),
        ("mvattack.png", 80, 80),
        ("mvattack_dis.png", 80, 80),
        # The marker keeps to the top of a tall frame: centred on the name's
        # place, it points down at the name from above it.
        ("mvattackselect.png", 30, 60),
        ("mvattackstatus.png", 24, 24),
        ("mvnpcstand.png", 80, 120),
        ("mvmonterstand.png", 80, 80),
        ("mvherostand.png", 80, 80),
    ]),
    ("map/mapobject.plist", decor_frames()),
    # step 7: rank auras.
    ("spine/ui/guangsuqiege.plist", rng("gsqg_00%d.png", 1, 4, 120, 120)),
    ("spine/ui/electric_ball.plist", rng("electric_ball0%d.png", 1, 6, 120, 120)),
    # step 8: city portal.
    ("spine/npc/effect_bingjia_lianb_buff.plist", rng("effect_bingjia_lianb_buff_0%d.png", 1, 9, 120, 160)),
]


# Movement sets. (name, frame count, duration in s, loop)
UNIT = [("breath", 4, 1.2, 1), ("walk", 6, 0.8, 1), ("attack1", 5, 0.5, 0)]


def one_shot(duration):
    return [("play", 6, duration, 0)]


LOOP = [("play", 6, 1.0, 1)]
SHOT = [("fly", 4, 0.4, 1)]
STAR = [("lit", 4, 0.8, 1), ("unlit", 2, 0.8, 1)]
WING = [("idle", 4, 1.0, 1), ("flap", 4, 0.6, 1)]

EXPORTED = "exported"  # F/<name>.ExportJson, F/<name>0.plist, image F/<name>0.png
SKELETON = "xml"       # F/<name>.xml, F/<name>.plist, image F/<name>.png

DRAGON_BOX = (150, 130, 75, 13)
ROLE_BOX = (100, 140, 50, 14)
SHOT_BOX = (100, 100, 50, 50)
HIT_BOX = (160, 160, 80, 16)
AURA_BOX = (140, 100, 70, 10)

# (name, folder, kind, (width, height, originX, originY), movements)
ARMATURES = [
    # step 4
    ("login_huaban", "spine/wether/login_huaban", EXPORTED, (360, 240, 0, 240), [("play", 8, 3.2, 1)]),
    ("1002_dragon_mercurium_b_3", "spine/skel", SKELETON, DRAGON_BOX, UNIT),
    ("1003_dragon_gummy_b_3", "spine/skel", SKELETON, DRAGON_BOX, UNIT),
    ("1005_dragon_tropical_b_3", "spine/skel", SKELETON, DRAGON_BOX, UNIT),
    # step 5
    ("1017_dragon_nenufar_a_3", "spine/skel", SKELETON, DRAGON_BOX, UNIT),
    ("1020_dragon_fire_a_3", "spine/skel", SKELETON, DRAGON_BOX, UNIT),
    ("1032_dragon_battery_b_3", "spine/skel", SKELETON, DRAGON_BOX, UNIT),
    # step 6
    ("1033_dragon_water_a_3", "spine/skel", SKELETON, DRAGON_BOX, UNIT),
    ("1042_dragon_vampire_a_3", "spine/skel", SKELETON, DRAGON_BOX, UNIT),
    ("1055_dragon_coral_a_3", "spine/skel", SKELETON, DRAGON_BOX, UNIT),
    # step 7
    ("ui_dachenggong", "spine/ui/ui_dachenggong", EXPORTED, (240, 240, 120, 24), one_shot(1.0)),
    ("ui_star", "spine/ui/ui_star", EXPORTED, (80, 80, 40, 40), STAR),
    ("role_death", "spine/ui/role_death", EXPORTED, (160, 160, 80, 16), one_shot(0.8)),
    ("ui_xuanzhong", "spine/ui/ui_xuanzhong", EXPORTED, (110, 110, 55, 55), LOOP),
    ("ui_qianghua", "spine/ui/ui_qianghua", EXPORTED, (90, 90, 45, 45), LOOP),
    ("addSpeed", "spine/ui/upLevel", EXPORTED, (160, 200, 80, 20), one_shot(1.0)),
    ("ronglian0", "spine/ui/ronglian0", EXPORTED, (80, 80, 40, 40), LOOP),
    ("ronglian1", "spine/ui/ronglian1", EXPORTED, (80, 80, 40, 40), LOOP),
    ("ronglian2", "spine/ui/ronglian2", EXPORTED, (80, 80, 40, 40), LOOP),
    ("guangquan", "spine/ui/guangquan", EXPORTED, (160, 160, 80, 80), LOOP),
    ("SHOU1", "spine/ui/click", SKELETON, (60, 60, 30, 30), LOOP),
    # step 8: shots loop while they fly, hits end.
    ("CS1", "spine/skill/1", SKELETON, SHOT_BOX, SHOT),
    ("CS2", "spine/skill/1", SKELETON, HIT_BOX, one_shot(0.6)),
    ("FLJ1", "spine/skill/2", SKELETON, SHOT_BOX, SHOT),
    ("FLJ5", "spine/skill/2", SKELETON, HIT_BOX, one_shot(0.6)),
    ("HY5", "spine/skill/3_4", SKELETON, SHOT_BOX, SHOT),
    ("HY8", "spine/skill/3_4", SKELETON, SHOT_BOX, SHOT),
    ("HY1", "spine/skill/3_4", SKELETON, HIT_BOX, one_shot(0.6)),
    ("ABL2", "spine/skill/5", SKELETON, SHOT_BOX, SHOT),
    ("ABL4", "spine/skill/5", SKELETON, HIT_BOX, one_shot(0.6)),
    ("ZK1", "spine/skill/6", SKELETON, SHOT_BOX, SHOT),
    ("ZK2", "spine/skill/6", SKELETON, HIT_BOX, one_shot(0.6)),
    ("YNE1", "spine/skill/7_8", SKELETON, SHOT_BOX, SHOT),
    ("YNE2", "spine/skill/7_8", SKELETON, SHOT_BOX, SHOT),
    ("YNE4", "spine/skill/7_8", SKELETON, HIT_BOX, one_shot(0.6)),
    ("SP1", "spine/skill/9", SKELETON, SHOT_BOX, SHOT),
    ("SP4", "spine/skill/9", SKELETON, HIT_BOX, one_shot(0.6)),
    ("QBT1", "spine/skill/10", SKELETON, SHOT_BOX, SHOT),
    ("QBT2", "spine/skill/10", SKELETON, HIT_BOX, one_shot(0.6)),
    ("NZ1", "spine/skill/11", SKELETON, SHOT_BOX, SHOT),
    ("NZ5", "spine/skill/11", SKELETON, HIT_BOX, one_shot(0.6)),
    ("buff_12", "spine/skill/buff_12_hp", EXPORTED, AURA_BOX, LOOP),
    ("buff_11", "spine/skill/buff_11_atk", EXPORTED, AURA_BOX, LOOP),
    ("buff_10", "spine/skill/buff_10_def", EXPORTED, AURA_BOX, LOOP),
    ("YXS5", "spine/skill/buff_0_angry", SKELETON, (120, 160, 60, 80), LOOP),
    # step 9
    ("role_046", "spine/skelplayer/role_046", EXPORTED, ROLE_BOX, UNIT),
    ("role_049", "spine/skelplayer/role_049", EXPORTED, ROLE_BOX, UNIT),
    ("role_062", "spine/skelplayer/role_062", EXPORTED, ROLE_BOX, UNIT),
    ("wing_m_01", "spine/wing", EXPORTED, (160, 110, 80, 55), WING),
    ("wing_m_02", "spine/wing", EXPORTED, (160, 110, 80, 55), WING),
    ("wing_m_03", "spine/wing", EXPORTED, (160, 110, 80, 55), WING),
]

FONT = ("font_inapp_button.fnt", "DejaVuSans.ttf", 20, 24)


def armature_paths(name, folder, kind):
    """(configuration, sheet) paths of an armature's triple."""
    if kind == EXPORTED:
        return folder + "/" + name + ".ExportJson", folder + "/" + name + "0.plist"
    return folder + "/" + name + ".xml", folder + "/" + name + ".plist"


def movement_frames(name, movement, count):
    # "<armature>_<movement><n>.png"; a movement name ending in a digit gets
    # a "_" before the number ("..._attack1_2.png").
    sep = "_" if movement[-1].isdigit() else ""
    return ["%s_%s%s%d.png" % (name, movement, sep, i) for i in range(1, count + 1)]


def sheet_xml(frames):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<sheet>"]
    for n, w, h in frames:
        lines.append('  <frame name=%s x="0" y="0" w="%d" h="%d"/>' % (quoteattr(n), w, h))
    lines.append("</sheet>")
    return "\n".join(lines) + "\n"


def armature_xml(name, box, movements):
    w, h, ox, oy = box
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<armature name=%s width="%d" height="%d" originX="%d" originY="%d">'
             % (quoteattr(name), w, h, ox, oy)]
    for mv, count, duration, loop in movements:
        lines.append('  <movement name=%s duration="%g" loop="%d">' % (quoteattr(mv), duration, loop))
        for f in movement_frames(name, mv, count):
            lines.append("    <frame name=%s/>" % quoteattr(f))
        lines.append("  </movement>")
    lines.append("</armature>")
    return "\n".join(lines) + "\n"


def write(rel, text, written):
    path = os.path.join(ASSETS, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    written.append(rel)


def main():
    written = []
    seen = {}

    def claim(frame, owner):
        if frame in seen:
            sys.exit("frame %s in both %s and %s" % (frame, seen[frame], owner))
        seen[frame] = owner

    for path, frames in SHEETS:
        for n, _, _ in frames:
            claim(n, path)
        write(path, sheet_xml(frames), written)

    for name, folder, kind, box, movements in ARMATURES:
        config, sheet = armature_paths(name, folder, kind)
        frames = []
        for mv, count, _, _ in movements:
            for f in movement_frames(name, mv, count):
                claim(f, sheet)
                frames.append((f, box[0], box[1]))
        write(config, armature_xml(name, box, movements), written)
        if sheet in dict(SHEETS):
            sys.exit("armature sheet %s is also a loaded sheet" % sheet)
        # Several armatures may share a folder, never a sheet.
        write(sheet, sheet_xml(frames), written)

    fnt, ttf, size, line = FONT
    write(fnt, '<?xml version="1.0" encoding="UTF-8"?>\n<font ttf="%s" size="%d" lineHeight="%d"/>\n'
          % (ttf, size, line), written)

    print("wrote %d files, %d frames" % (len(written), len(seen)))


if __name__ == "__main__":
    main()

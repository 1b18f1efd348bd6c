#!/usr/bin/env python3
"""Writes every SVG sprite of the game and assets/art/manifest.json.

The art is drawn here in code so that the three cat skins, the four directions and the UI
states stay one consistent family: change a colour in palette.json or a shape below and run

    python3 assets/art/src/make_art.py

Only shapes that the game's SVG rasteriser understands are used: paths, rects, circles,
ellipses, lines, polygons, groups with transforms and gradients in <defs>; no text, masks,
clipping, filters, <use> or style sheets. Words on banners and buttons come from the font.
"""

import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ART = os.path.dirname(HERE)
PALETTE = json.load(open(os.path.join(ART, "palette.json")))
C = PALETTE["colours"]
F = PALETTE["skin_fields"]
WHITE = "#FFFFFF"
STRIPE = C["fur_stripe"]  # grey of the stripes in the tinted body pieces
BLUSH = "#FFC2CB"

DIRECTIONS = ["left", "right", "up", "down"]  # the board's direction codes 0..3
# SVG rotation that turns art drawn for "down" (or, for bars, "left") into each direction.
ROTATE_FROM_DOWN = {"left": 90, "right": -90, "up": 180, "down": 0}
ROTATE_FROM_LEFT = {"left": 0, "right": 180, "up": 90, "down": -90}

manifest = []


# ---------------------------------------------------------------- colour helpers

def hex_rgb(h):
    return tuple(int(h[i:i + 2], 16) for i in (1, 3, 5))


def rgb_hex(rgb):
    return "#" + "".join(f"{max(0, min(255, round(v))):02X}" for v in rgb)


def mix(a, b, t):
    """Colour t of the way from a to b."""
    ra, rb = hex_rgb(a), hex_rgb(b)
    return rgb_hex([x + (y - x) * t for x, y in zip(ra, rb)])


def multiply(a, b):
    """What the renderer's tint makes of grey b drawn under colour a."""
    return rgb_hex([x * y / 255 for x, y in zip(hex_rgb(a), hex_rgb(b))])


def skin_colours(skin):
    """Coat colour of a skin (the same numbers the renderer tints the body with) and its shades."""
    red, green, blue = [("g1", "g2", "g3"), ("b1", "b2", "b3"), ("y1", "y2", "y3")][skin]
    base = rgb_hex((F[red], F[green], F[blue]))
    return {
        "base": base,
        # the tabby stripes: the tinted body's stripe grey under the coat colour, so the
        # full-colour pieces (head, tail, resting cat) wear exactly the body's stripes
        "stripe": multiply(base, STRIPE),
        "dark": mix(base, C["ink"], 0.32),
        "light": mix(base, WHITE, 0.62),
    }


# ---------------------------------------------------------------- svg helpers

def attrs(**kw):
    return "".join(f' {k.rstrip("_").replace("_", "-")}="{v}"' for k, v in kw.items())


def rect(x, y, w, h, rx=0, **kw):
    return f'<rect x="{x:g}" y="{y:g}" width="{w:g}" height="{h:g}" rx="{rx:g}"{attrs(**kw)}/>'


def circle(cx, cy, r, **kw):
    return f'<circle cx="{cx:g}" cy="{cy:g}" r="{r:g}"{attrs(**kw)}/>'


def ellipse(cx, cy, rx, ry, **kw):
    return f'<ellipse cx="{cx:g}" cy="{cy:g}" rx="{rx:g}" ry="{ry:g}"{attrs(**kw)}/>'


def path(d, **kw):
    return f'<path d="{d}"{attrs(**kw)}/>'


def line(x1, y1, x2, y2, **kw):
    return f'<line x1="{x1:g}" y1="{y1:g}" x2="{x2:g}" y2="{y2:g}"{attrs(**kw)}/>'


def polygon(points, **kw):
    pts = " ".join(f"{x:.2f},{y:.2f}" for x, y in points)
    return f'<polygon points="{pts}"{attrs(**kw)}/>'


def group(body, transform=None, **kw):
    t = f' transform="{transform}"' if transform else ""
    return f"<g{t}{attrs(**kw)}>{''.join(body) if isinstance(body, list) else body}</g>"


def stroke(d, colour, width, **kw):
    return path(d, fill="none", stroke=colour, stroke_width=width, stroke_linecap="round",
                stroke_linejoin="round", **kw)


def star_points(cx, cy, outer, inner, spikes=5, turn=-90):
    pts = []
    for i in range(spikes * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(turn + i * 180 / spikes)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def write_svg(rel, view_box, body, defs=""):
    w, h = view_box[2], view_box[3]
    d = f"<defs>{defs}</defs>" if defs else ""
    text = (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="{" ".join(f"{v:g}" for v in view_box)}" '
            f'width="{w:g}" height="{h:g}">{d}{"".join(body)}</svg>\n')
    full = os.path.join(ART, rel)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write(text)


def sprite(name, rel, view_box, body, role, size, unit, pivot=(0.5, 0.5), tinted=False,
           layer=None, defs=""):
    write_svg(rel, view_box, body, defs)
    entry = {"name": name, "file": rel, "role": role,
             "size": [round(size[0], 4), round(size[1], 4)], "unit": unit,
             "pivot": [round(pivot[0], 4), round(pivot[1], 4)], "tinted": tinted}
    if layer is not None:
        entry["layer"] = layer
    manifest.append(entry)


# ---------------------------------------------------------------- small motifs

def paw_print(cx, cy, s, colour, **kw):
    """A pad and four toes, s = overall radius."""
    body = [ellipse(cx, cy + s * 0.28, s * 0.5, s * 0.42, fill=colour, **kw)]
    for dx, dy, r in [(-0.58, -0.22, 0.2), (-0.22, -0.56, 0.21), (0.22, -0.56, 0.21), (0.58, -0.22, 0.2)]:
        body.append(ellipse(cx + dx * s, cy + dy * s, r * s, r * s * 1.18, fill=colour, **kw))
    return "".join(body)


def sparkle(cx, cy, r, colour, **kw):
    return polygon(star_points(cx, cy, r, r * 0.28, spikes=4), fill=colour, **kw)


def gift_box(ox, oy, s, lid_lift=0.0, lid_turn=0.0):
    """Box of 240 x 200 units at (ox, oy) scaled by s; the lid can float above it."""
    body_c, body_dark, ribbon, ribbon_dark = C["coral"], C["coral_dark"], C["gold"], C["gold_dark"]
    box = [
        rect(20, 70, 200, 134, 22, fill=body_dark),
        rect(20, 62, 200, 134, 22, fill=body_c),
        rect(104, 62, 32, 134, 0, fill=ribbon),
        rect(34, 74, 60, 14, 7, fill=WHITE, opacity=0.25),
    ]
    lid = [
        rect(6, 36, 228, 42, 16, fill=body_dark),
        rect(6, 30, 228, 42, 16, fill=mix(body_c, WHITE, 0.12)),
        rect(100, 30, 40, 42, 0, fill=ribbon),
        ellipse(90, 14, 30, 18, fill=ribbon, transform="rotate(-18 90 14)"),
        ellipse(150, 14, 30, 18, fill=ribbon, transform="rotate(18 150 14)"),
        ellipse(94, 15, 13, 7, fill=ribbon_dark, transform="rotate(-18 94 15)"),
        ellipse(146, 15, 13, 7, fill=ribbon_dark, transform="rotate(18 146 15)"),
        circle(120, 26, 14, fill=ribbon_dark),
        circle(120, 24, 12, fill=ribbon),
    ]
    lid_t = f"translate(0 {-lid_lift:g}) rotate({lid_turn:g} 120 50)"
    return group(box + [group(lid, lid_t)], f"translate({ox:g} {oy:g}) scale({s:g})")


def coin(cx, cy, r):
    return "".join([
        circle(cx, cy + r * 0.1, r, fill=C["gold_dark"]),
        circle(cx, cy, r, fill=C["gold"]),
        circle(cx, cy, r * 0.74, fill="none", stroke=C["gold_dark"], stroke_width=r * 0.08, opacity=0.55),
        paw_print(cx, cy + r * 0.04, r * 0.42, C["gold_dark"], opacity=0.8),
        ellipse(cx - r * 0.3, cy - r * 0.5, r * 0.32, r * 0.16, fill=WHITE, opacity=0.45,
                transform=f"rotate(-30 {cx - r * 0.3:g} {cy - r * 0.5:g})"),
    ])


def gold_star(cx, cy, r):
    return "".join([
        polygon(star_points(cx, cy + r * 0.1, r, r * 0.5), fill=C["gold_dark"], stroke=C["gold_dark"],
                stroke_width=r * 0.22, stroke_linejoin="round"),
        polygon(star_points(cx, cy, r, r * 0.5), fill=C["gold"], stroke=C["gold"],
                stroke_width=r * 0.22, stroke_linejoin="round"),
        ellipse(cx - r * 0.22, cy - r * 0.3, r * 0.22, r * 0.12, fill=WHITE, opacity=0.55,
                transform=f"rotate(-35 {cx - r * 0.22:g} {cy - r * 0.3:g})"),
    ])


# ---------------------------------------------------------------- board pieces (100 units = 1 cell)

CELL_BOX = (-50, -50, 100, 100)
BODY_R = 28  # half the width of the cat's body
# The four bends, in the paws group's child order (horizontal side + 2 x vertical side), with
# the turn of the left-and-up drawing that gives each.
BENDS = [("left_up", 0), ("right_up", 90), ("left_down", -90), ("right_down", 180)]


PAWS_BOX = (-26, -26, 66, 66)  # the two feet of a left-and-up bend, the cell's centre at 0


def turned_box(box, turn):
    """The box (x, y, w, h) turned by a multiple of 90 degrees about the origin, as SVG turns."""
    x, y, w, h = box
    c, s = round(math.cos(math.radians(turn))), round(math.sin(math.radians(turn)))
    xs, ys = zip(*[(px * c - py * s, px * s + py * c) for px, py in [(x, y), (x + w, y), (x, y + h), (x + w, y + h)]])
    return (min(xs), min(ys), max(xs) - min(xs), max(ys) - min(ys))


def fur_band(x, half, thick, colour=STRIPE):
    """A tabby stripe across a bar that runs along x: a band bowed toward the tail (-x), at
    its thickest (thick + 3) on the spine and thin at the flanks, half units to either side."""
    bow, e = 6, 1.5
    return path(f"M {x - e:g} {-half:g} Q {x - bow - thick:g} 0 {x - e:g} {half:g} L {x + e:g} {half:g} "
                f"Q {x - bow + thick:g} 0 {x + e:g} {-half:g} Z", fill=colour)


def body_paw():
    """One foot of the tinted body, toes pointing down (+y), centred on its pad."""
    rim = "#B8B8B8"
    return "".join([ellipse(0, 0, 10.5, 8.5, fill=WHITE, stroke=rim, stroke_width=2.2),
                    line(-3.4, 2.5, -3.4, 7, stroke=STRIPE, stroke_width=1.8, stroke_linecap="round"),
                    line(3.4, 2.5, 3.4, 7, stroke=STRIPE, stroke_width=1.8, stroke_linecap="round")])


def board_pieces():
    sprite("cell", "board/cell.svg", CELL_BOX, [
        rect(-47, -44, 94, 91, 18, fill=C["tile_edge"]),
        # a fine rim all round, so two neighbours read as two tiles on a large board
        rect(-46, -46, 92, 86, 17, fill=C["tile"], stroke=C["tile_edge"], stroke_width=2.5),
        rect(-37, -41, 74, 9, 4.5, fill=WHITE, opacity=0.5),
    ], "board cell tile, drawn by the cell visual's root", (1, 1), "world", layer=0)

    # A connector reaches from this cell's centre to the centre of the neighbour it points at:
    # only the later cell of each pair shows one, so it alone must draw the whole joint. The
    # tabby stripes run across the back between the two centres, at least a body's half width
    # from either, where a bend's other connector never covers them.
    for d in DIRECTIONS:
        bar = [rect(-100 - BODY_R, -BODY_R, 100 + 2 * BODY_R, 2 * BODY_R, BODY_R, fill=WHITE)]
        bar += [fur_band(x, 23, t) for x, t in [(-32, 3), (-50, 5), (-68, 3)]]
        turn = ROTATE_FROM_LEFT[d]
        # the bar's box in the rotated frame
        lo, hi = -100 - BODY_R - 2, BODY_R + 2
        if d == "left":
            box, pivot = (lo, -30, hi - lo, 60), (-lo / (hi - lo), 0.5)
        elif d == "right":
            box, pivot = (-hi, -30, hi - lo, 60), (hi / (hi - lo), 0.5)
        elif d == "up":
            box, pivot = (-30, lo, 60, hi - lo), (0.5, -lo / (hi - lo))
        else:
            box, pivot = (-30, -hi, 60, hi - lo), (0.5, hi / (hi - lo))
        sprite(f"connector_{d}", f"board/connector_{d}.svg", box, [group(bar, f"rotate({turn})")],
               f"path connector toward the {d} neighbour (cell visual child {DIRECTIONS.index(d)}); "
               "the cat's body, reaching to that neighbour's centre",
               (box[2] / 100, box[3] / 100), "world", pivot, tinted=True, layer=2)

    # Paws where the body turns: two feet poking out on the outer side of the bend, under the
    # body. Drawn for a bend joining the left and the upper neighbour, turned for the others.
    # The sprite keeps to the feet's own box (a little more than 0.4 of a cell's area), so the
    # renderer blends no more empty pixels than it must on a board full of bends.
    feet = [group(body_paw(), "translate(-13 30)"), group(body_paw(), "translate(30 -13) rotate(-90)")]
    for index, (name, turn) in enumerate(BENDS):
        box = turned_box(PAWS_BOX, turn)
        sprite(f"paws_{name}", f"board/paws_{name}.svg", box, [group(feet, f"rotate({turn})")],
               f"paws on a cell where the body turns between its {name.replace('_', ' and ')} neighbours "
               f"(paws group child {index}); under the body, tinted like it",
               (box[2] / 100, box[3] / 100), "world", (-box[0] / box[2], -box[1] / box[3]), tinted=True, layer=1)

    # Hint marks: a dash from near the centre to the cell edge; the neighbour's facing dash
    # continues it, and the two never overlap, so the translucent tint stays even.
    for d in DIRECTIONS:
        dash = path("M -50 -8 L -28 -8 A 8 8 0 0 1 -28 8 L -50 8 Z", fill=WHITE)
        sprite(f"hint_connector_{d}", f"board/hint_connector_{d}.svg", CELL_BOX,
               [group(dash, f"rotate({ROTATE_FROM_LEFT[d]})")],
               f"hint connector toward the {d} neighbour (hint layer child {DIRECTIONS.index(d)})",
               (1, 1), "world", tinted=True, layer=1)
    sprite("hint_dot", "board/hint_dot.svg", (-14, -14, 28, 28), [circle(0, 0, 12.5, fill=WHITE)],
           "hint dot on a cell of the revealed solution (hint layer child 4)",
           (0.28, 0.28), "world", tinted=True, layer=1)

    sprite("start_piece", "board/start_piece.svg", (-34, -34, 68, 68),
           [circle(0, 0, 32, fill=WHITE), ellipse(-8, -12, 13, 7, fill="#F2F2F2")],
           "start piece (cell visual child 4): the round rear end of the body on the start cell",
           (0.68, 0.68), "world", tinted=True, layer=3)


# ---------------------------------------------------------------- the cat (100 units = 1 cell)

def ear(side, k, tilt):
    """side -1 left, +1 right."""
    s = side
    outer = path(f"M {-36 * s} -8 L {-33 * s} -43 Q {-31 * s} -49 {-25 * s} -45 L {-5 * s} -27 Z",
                 fill=k["base"], stroke=k["base"], stroke_width=7, stroke_linejoin="round")
    inner = path(f"M {-30 * s} -14 L {-29 * s} -37 L {-14 * s} -26 Z", fill=C["pink"],
                 stroke=C["pink"], stroke_width=3, stroke_linejoin="round")
    return group([outer, inner], f"rotate({tilt * s:g} {-22 * s} -20)")


def cat_face(k, eyes="open", ear_tilt=0.0):
    """eyes: "open", "closed" (asleep or blinking) or "happy" (smiling arcs, mouth open)."""
    ink = C["ink"]
    out = [ear(-1, k, ear_tilt), ear(1, k, ear_tilt),
           ellipse(0, 7, 38, 31, fill=k["dark"]),
           ellipse(0, 3, 38, 31, fill=k["base"])]
    for x1, y1, x2, y2 in [(-10, -25, -8, -16), (0, -28, 0, -18), (10, -25, 8, -16),
                           (-37, -2, -29, 0), (-36, 7, -29, 7), (37, -2, 29, 0), (36, 7, 29, 7)]:
        out.append(line(x1, y1, x2, y2, stroke=k["stripe"], stroke_width=3.6, stroke_linecap="round"))
    out += [ellipse(-7, 15, 10, 7.5, fill=k["light"]), ellipse(7, 15, 10, 7.5, fill=k["light"]),
            ellipse(-23, 11, 5.5, 3.2, fill=BLUSH, opacity=0.6),
            ellipse(23, 11, 5.5, 3.2, fill=BLUSH, opacity=0.6)]
    if eyes == "closed":
        for x in (-14, 14):
            out.append(stroke(f"M {x - 6} 0 Q {x} 5 {x + 6} 0", ink, 3))
    elif eyes == "happy":
        for x in (-14, 14):
            out.append(stroke(f"M {x - 6.5} 2 Q {x} -8 {x + 6.5} 2", ink, 3.6))
    else:
        for x in (-14, 14):
            out += [ellipse(x, 0, 6.2, 7.6, fill=ink), circle(x + 2.2, -3, 2.3, fill=WHITE)]
    out.append(path("M -4.5 8 Q 0 6 4.5 8 Q 1.5 13 0 13 Q -1.5 13 -4.5 8 Z", fill=C["pink"]))
    if eyes == "happy":
        out += [path("M -7 17 Q 0 16 7 17 Q 5 27 0 27 Q -5 27 -7 17 Z", fill=ink),
                ellipse(0, 23.5, 3.6, 2.6, fill=C["pink"])]
    else:
        out.append(stroke("M -5.5 18 Q -2.7 21.5 0 18 Q 2.7 21.5 5.5 18", ink, 1.8))
    for side in (-1, 1):
        for y1, y2 in [(13, 8), (16.5, 17.5)]:
            out.append(line(20 * side, y1, 47 * side, y2, stroke=C["ink_soft"], stroke_width=1.6,
                            stroke_linecap="round", opacity=0.6))
    return out


def front_paw(x, y, k):
    return "".join([ellipse(x, y + 1.5, 8.5, 7, fill=k["dark"]), ellipse(x, y, 8.5, 7, fill=k["light"]),
                    line(x - 2.8, y + 2, x - 2.8, y + 5.5, stroke=k["dark"], stroke_width=1.4,
                         stroke_linecap="round"),
                    line(x + 2.8, y + 2, x + 2.8, y + 5.5, stroke=k["dark"], stroke_width=1.4,
                         stroke_linecap="round")])


HEAD_FRAMES = {
    # name: (left paw y, right paw y, eyes, ear tilt, head bob)
    "walk_0": (41, 34, "open", 4, -1),
    "walk_1": (34, 41, "open", -4, 1),
    "idle_0": (38, 38, "open", 0, 0),
    "idle_1": (38, 38, "closed", 6, 0),
    # the board is full: eyes smiling, mouth open, bobbing with the paws up
    "happy_0": (36, 36, "happy", -3, 0),
    "happy_1": (30, 30, "happy", -6, -3),
}
HEAD_ANIMATIONS = {"walk": 1, "idle": 0, "happy": None}


def cat_head(skin):
    k = skin_colours(skin)
    for frame, (ly, ry, eyes, tilt, bob) in HEAD_FRAMES.items():
        body = [group([front_paw(-17, ly, k), front_paw(17, ry, k),
                       group(cat_face(k, eyes, tilt), f"translate(0 {bob})")], "translate(0 1.5) scale(0.9)")]
        kind = frame[:-2]
        index = HEAD_ANIMATIONS[kind]
        played = (f"animator \"Index\" {index}" if index is not None
                  else "animator \"Happy\" 1, once the board is full")
        sprite(f"cat_head_{skin}_{frame}", f"cat/head_{skin}_{frame}.svg", CELL_BOX, body,
               f"cat head of skin {skin}, {kind} animation frame {frame[-1]} ({played}); always upright",
               (1, 1), "world", layer=5)


def resting_cat(skin):
    k = skin_colours(skin)
    body = [
        ellipse(4, 2, 39, 35, fill=k["dark"]),
        ellipse(4, -2, 39, 35, fill=k["base"]),
    ]
    for turn in (-95, -62, -30):
        a = math.radians(turn)
        x1, y1 = 4 + 39 * 0.66 * math.cos(a), -2 + 35 * 0.66 * math.sin(a)
        x2, y2 = 4 + 39 * 0.93 * math.cos(a), -2 + 35 * 0.93 * math.sin(a)
        body.append(line(x1, y1, x2, y2, stroke=k["stripe"], stroke_width=4.2, stroke_linecap="round"))
    # tail curled round the front
    body += [stroke("M 38 8 Q 36 34 6 36 Q -18 37 -32 26", k["dark"], 13),
             stroke("M 38 5 Q 36 31 6 33 Q -18 34 -32 23", k["base"], 12)]
    body += tail_rings([(((38, 5), (36, 31), (6, 33)), (0.45, 0.8)), (((6, 33), (-18, 34), (-32, 23)), (0.3,))],
                       k["stripe"], 5, 3.4)
    body.append(circle(-32, 23, 6.3, fill=k["stripe"]))
    # the same face as the walking head, eyes shut, resting on the curl
    body.append(group(cat_face(k, eyes="closed"), "translate(-12 8) rotate(-14) scale(0.56)"))
    body.append(front_paw(12, 27, k))
    body = [group(body, "translate(3 3) scale(0.84)"),
            stroke("M 28 -44 H 35 L 28 -37 H 35", C["ink_soft"], 2.6, opacity=0.7),
            stroke("M 38 -48 H 43 L 38 -43 H 43", C["ink_soft"], 2.0, opacity=0.55)]
    sprite(f"resting_cat_{skin}", f"cat/resting_{skin}.svg", CELL_BOX, body,
           f"resting cat of skin {skin} on the start cell (start piece, resting group child {skin})",
           (1, 1), "world", layer=4)


def curve_at(points, t):
    """Point and unit normal at t of the Bezier curve with these control points (de Casteljau)."""
    def point(u):
        ps = list(points)
        while len(ps) > 1:
            ps = [(a[0] + (b[0] - a[0]) * u, a[1] + (b[1] - a[1]) * u) for a, b in zip(ps, ps[1:])]
        return ps[0]
    (x0, y0), (x1, y1) = point(max(0.0, t - 1e-3)), point(min(1.0, t + 1e-3))
    n = math.hypot(x1 - x0, y1 - y0) or 1
    return point(t), (-(y1 - y0) / n, (x1 - x0) / n)


def tail_rings(curves, colour, half, width):
    """Short stripes across a tail drawn along these curves, each at (curve index, t)."""
    out = []
    for points, ts in curves:
        for t in ts:
            (x, y), (nx, ny) = curve_at(points, t)
            out.append(line(round(x - nx * half, 2), round(y - ny * half, 2), round(x + nx * half, 2),
                            round(y + ny * half, 2), stroke=colour, stroke_width=width, stroke_linecap="round"))
    return out


TAIL_BOX = (-65, -65, 130, 130)  # the curl reaches a little past the start cell
TAIL_CURVES = [((0, -24), (0, -46), (22, -56), (38, -48)), ((38, -48), (52, -41), (56, -24), (46, -14))]


def tail(skin):
    k = skin_colours(skin)
    # Drawn for a body that leaves downward: rump at the centre, the hind paws and the tail
    # behind it (up); the tail sweeps back out of the cell and curls round to one side, ringed
    # with the body's stripes and dark at the tip.
    d = "M {} {} ".format(*TAIL_CURVES[0][0]) + " ".join(
        "C {} {}, {} {}, {} {}".format(*c[1], *c[2], *c[3]) for c in TAIL_CURVES)
    art = [
        ellipse(-25, -19, 9.5, 8, fill=k["dark"]), ellipse(-25, -20.5, 9.5, 8, fill=k["light"]),
        ellipse(25, -19, 9.5, 8, fill=k["dark"]), ellipse(25, -20.5, 9.5, 8, fill=k["light"]),
        stroke("M -13 -8 Q 0 -14 13 -8", k["stripe"], 4),
        stroke("M -17 5 Q 0 -1 17 5", k["stripe"], 4),
        stroke(d, k["dark"], 17),
        stroke(d, k["base"], 13),
    ]
    art += tail_rings([(TAIL_CURVES[0], (0.4, 0.62, 0.85)), (TAIL_CURVES[1], (0.12, 0.4))], k["stripe"], 5.5, 3.6)
    art.append(circle(*TAIL_CURVES[1][3], 6.5, fill=k["stripe"]))
    for d in DIRECTIONS:
        sprite(f"tail_{skin}_{d}", f"cat/tail_{skin}_{d}.svg", TAIL_BOX,
               [group(art, f"rotate({ROTATE_FROM_DOWN[d]})")],
               f"tail of skin {skin} when the body leaves the start cell to the {d} "
               f"(start piece, tail group child {DIRECTIONS.index(d)}, skin child {skin}); "
               "the tail itself points the other way and curls a little past the cell",
               (TAIL_BOX[2] / 100, TAIL_BOX[3] / 100), "world", layer=4)


# ---------------------------------------------------------------- UI (canvas units, 1080 x 1920 screen)

def round_button(name, glyph, role, colour=None, rim=None, size=160):
    colour, rim = colour or C["coral"], rim or C["coral_dark"]
    h = size / 2
    body = [circle(h, h + 6, h - 8, fill=rim), circle(h, h - 2, h - 8, fill=colour),
            ellipse(h, h * 0.52, h * 0.55, h * 0.2, fill=WHITE, opacity=0.22),
            group(glyph, f"translate({h} {h - 2}) scale({1.2 * size / 160:g})")]
    sprite(name, f"icons/{name}.svg", (0, 0, size, size), body, role, (size, size), "canvas")


def glyph_reload():
    r, a0, a1 = 23, math.radians(-50), math.radians(250)
    x0, y0 = r * math.cos(a0), r * math.sin(a0)
    x1, y1 = r * math.cos(a1), r * math.sin(a1)
    arc = stroke(f"M {x0:.2f} {y0:.2f} A {r} {r} 0 1 1 {x1:.2f} {y1:.2f}", WHITE, 10)
    # arrow head at the start of the arc, pointing along it (counter-clockwise on screen)
    tx, ty = math.sin(a0), -math.cos(a0)
    nx, ny = math.cos(a0), math.sin(a0)
    tip = (x0 + tx * 13, y0 + ty * 13)
    head = polygon([tip, (x0 + nx * 12, y0 + ny * 12), (x0 - nx * 12, y0 - ny * 12)], fill=WHITE,
                   stroke=WHITE, stroke_width=4, stroke_linejoin="round")
    return [arc, head]


def glyph_music():
    return [ellipse(-15, 19, 11, 8.5, fill=WHITE, transform="rotate(-20 -15 19)"),
            ellipse(17, 13, 11, 8.5, fill=WHITE, transform="rotate(-20 17 13)"),
            rect(-6.5, -22, 7, 42, 3, fill=WHITE), rect(25.5, -28, 7, 42, 3, fill=WHITE),
            polygon([(-6.5, -22), (32.5, -32), (32.5, -19), (-6.5, -9)], fill=WHITE, stroke=WHITE,
                    stroke_width=3, stroke_linejoin="round")]


def glyph_sound():
    return [polygon([(-28, -10), (-14, -10), (2, -25), (2, 25), (-14, 10), (-28, 10)], fill=WHITE,
                    stroke=WHITE, stroke_width=6, stroke_linejoin="round"),
            stroke("M 12 -12 A 17 17 0 0 1 12 12", WHITE, 6.5),
            stroke("M 19 -24 A 30 30 0 0 1 19 24", WHITE, 6.5)]


def glyph_slash(rim):
    return [line(-30, -30, 30, 30, stroke=rim, stroke_width=17, stroke_linecap="round"),
            line(-30, -30, 30, 30, stroke=WHITE, stroke_width=9, stroke_linecap="round")]


def icons():
    W = WHITE
    round_button("icon_pause", [rect(-21, -24, 14, 48, 6, fill=W), rect(7, -24, 14, 48, 6, fill=W)],
                 "pause button (play screen)")
    teeth = [group([rect(-7, -31, 14, 16, 4, fill=W)], f"rotate({a})") for a in range(0, 360, 45)]
    round_button("icon_gear", teeth + [circle(0, 0, 21, fill=W), circle(0, 0, 9, fill=C["coral"])],
                 "settings button (start screen): music, sound, sharing, the cloud and the about text")
    round_button("icon_play", [polygon([(-14, -24), (24, 0), (-14, 24)], fill=W, stroke=W, stroke_width=10,
                                       stroke_linejoin="round")], "play / resume button")
    round_button("icon_reload", glyph_reload(), "reload button: restart the level")
    round_button("icon_hint", [circle(0, -9, 21, fill=W), rect(-11, 6, 22, 13, 4, fill=W),
                               rect(-8, 21, 16, 6, 3, fill=W),
                               stroke("M -7 -6 L -3 2 L 0 -4 L 3 2 L 7 -6", C["coral"], 3.2)],
                 "paid hint button (costs 50 coins)")
    round_button("icon_shop", [stroke("M -21 -6 A 21 21 0 0 1 21 -6", W, 6.5),
                               polygon([(-30, -6), (30, -6), (22, 24), (-22, 24)], fill=W, stroke=W,
                                       stroke_width=6, stroke_linejoin="round"),
                               stroke("M -12 4 L -10 16 M 0 4 V 16 M 12 4 L 10 16", C["coral"], 4)],
                 "coin shop button")
    round_button("icon_music", glyph_music(), "music switch, on look (switch child 1)")
    round_button("icon_music_off", glyph_music() + glyph_slash(C["muted_dark"]),
                 "music switch, off look (switch child 0)", C["muted"], C["muted_dark"])
    round_button("icon_sound", glyph_sound(), "sound switch, on look (switch child 1)")
    round_button("icon_sound_off", glyph_sound() + glyph_slash(C["muted_dark"]),
                 "sound switch, off look (switch child 0)", C["muted"], C["muted_dark"])
    round_button("icon_back", [stroke("M 20 0 H -16", W, 12), stroke("M 0 -19 L -19 0 L 0 19", W, 12)],
                 "back button")
    round_button("icon_share", [line(16, -17, -16, 0, stroke=W, stroke_width=6),
                                line(16, 17, -16, 0, stroke=W, stroke_width=6),
                                circle(18, -18, 10, fill=W), circle(-17, 0, 10, fill=W),
                                circle(18, 18, 10, fill=W)], "share button")
    round_button("icon_rate", [polygon(star_points(0, 2, 27, 12), fill=W, stroke=W, stroke_width=6,
                                       stroke_linejoin="round")], "rate button")
    round_button("icon_cloud", [circle(-13, 6, 14, fill=W), circle(4, -5, 19, fill=W), circle(20, 7, 12, fill=W),
                                rect(-13, 6, 33, 14, 0, fill=W),
                                stroke("M 4 14 V -6 M -5 3 L 4 -6 L 13 3", C["coral"], 4.5)],
                 "cloud backup button")
    round_button("icon_close", [stroke("M -17 -17 L 17 17 M 17 -17 L -17 17", W, 12)],
                 "close button (shop, panels)")
    round_button("icon_video", [rect(-28, -20, 56, 40, 10, fill=W),
                                polygon([(-7, -10), (11, 0), (-7, 10)], fill=C["coral"], stroke=C["coral"],
                                        stroke_width=4, stroke_linejoin="round")],
                 "rewarded video button (+25 coins)")
    round_button("icon_prev", [stroke("M 8 -18 L -10 0 L 8 18", W, 11)], "level list: previous page", size=120)
    round_button("icon_next", [stroke("M -8 -18 L 10 0 L -8 18", W, 11)], "level list: next page", size=120)
    sprite("icon_coin", "icons/icon_coin.svg", (0, 0, 120, 120), [coin(60, 58, 50)],
           "coin: the counter, prices and rewards", (120, 120), "canvas")
    sprite("icon_star", "icons/icon_star.svg", (0, 0, 120, 120), [gold_star(60, 60, 50)],
           "star: the star total on the pack menu", (120, 120), "canvas")


def raised_rect(x, y, w, h, rx, colour, rim, lift=10, shine=True):
    out = [rect(x, y + lift, w, h - lift, rx, fill=rim), rect(x, y, w, h - lift, rx, fill=colour)]
    if shine:
        out.append(rect(x + rx * 0.8, y + 10, w - rx * 1.6, min(22, h * 0.14), 11, fill=WHITE, opacity=0.3))
    return out


def level_button():
    box = (0, 0, 180, 180)
    role = "level button{}: all states share this 180 x 180 frame so overlays line up"
    sprite("level_button", "ui/level_button.svg", box,
           raised_rect(16, 20, 148, 150, 34, C["cream"], C["panel_border"]),
           role.format(" base (an open level; the number is drawn by the font)"), (180, 180), "canvas")
    ring = [rect(9, 13, 162, 162, 40, fill="none", stroke=C["coral"], stroke_width=8),
            polygon([(44, 20), (58, 3), (80, 15)], fill=C["coral"], stroke=C["coral"], stroke_width=8,
                    stroke_linejoin="round"),
            polygon([(136, 20), (122, 3), (100, 15)], fill=C["coral"], stroke=C["coral"], stroke_width=8,
                    stroke_linejoin="round")]
    sprite("level_current", "ui/level_current.svg", box, ring,
           role.format(" child 0, current mark: the next level to play"), (180, 180), "canvas")
    solved = raised_rect(16, 20, 148, 150, 34, "#FFE7AE", "#F2C36B") + [gold_star(140, 142, 24)]
    sprite("level_solved", "ui/level_solved.svg", box, solved,
           role.format(" child 1, solved mark"), (180, 180), "canvas")
    lock = raised_rect(16, 20, 148, 150, 34, C["muted"], C["muted_dark"], shine=False) + [
        stroke("M 74 86 V 74 A 16 16 0 0 1 106 74 V 86", C["muted_dark"], 9),
        rect(64, 84, 52, 44, 11, fill=C["muted_dark"]),
        circle(90, 102, 5.5, fill=C["muted"]), rect(87.5, 103, 5, 12, 2.5, fill=C["muted"]),
    ]
    sprite("level_lock", "ui/level_lock.svg", box, lock,
           role.format(" child 3, lock overlay: covers the number while the level is locked"),
           (180, 180), "canvas")
    sprite("level_lock_marker", "ui/level_lock_marker.svg", box,
           # a neutral paw badge: the marked levels are not all gift levels, so it promises nothing
           [circle(146, 44, 27, fill=C["coral_dark"]), circle(146, 40, 27, fill=C["coral"]),
            paw_print(146, 41, 15, WHITE)],
           role.format(" lock overlay child 0, lock marker (levels 6, 14, 22, 30, 38, 46, 54)"),
           (180, 180), "canvas")


PACK_COLOURS = [("#FF9E7A", "#E67B57"), ("#FFB454", "#E3912E"), ("#F28BA8", "#D46A88"), ("#B98BDB", "#9868BD")]


def pack_buttons():
    for i, (colour, rim) in enumerate(PACK_COLOURS):
        body = raised_rect(10, 10, 880, 230, 60, colour, rim)
        body.append(circle(130, 118, 78, fill=WHITE, opacity=0.9))
        spots = {1: [(130, 118)], 2: [(104, 118), (156, 118)], 3: [(104, 98), (156, 98), (130, 146)],
                 4: [(104, 94), (156, 94), (104, 144), (156, 144)]}[i + 1]
        s = 36 if i == 0 else 23
        for x, y in spots:
            body.append(paw_print(x, y, s, rim))
        body.append(rect(600, 142, 250, 64, 32, fill=WHITE, opacity=0.28))
        sprite(f"pack_button_{i + 1}", f"ui/pack_button_{i + 1}.svg", (0, 0, 900, 250), body,
               f"pack button {i + 1}; the font writes the pack name at the middle and the solved "
               "count \"/60\" on the pale pill at the lower right", (900, 250), "canvas")


def panels():
    for name, w, h, role in [("panel_large", 920, 1240, "large panel: win, shop, pause, cloud"),
                             ("panel_small", 880, 680, "small panel: prompts, reward received, leave")]:
        body = []
        for x0, inward in [(70, 1), (w - 70, -1)]:
            body.append(polygon([(x0, 120), (x0 + 20 * inward, 14), (x0 + 150 * inward, 80)],
                                fill=C["panel_border"], stroke=C["panel_border"], stroke_width=18,
                                stroke_linejoin="round"))
            body.append(polygon([(x0 + 26 * inward, 92), (x0 + 34 * inward, 42), (x0 + 92 * inward, 76)],
                                fill=C["pink"], stroke=C["pink"], stroke_width=8, stroke_linejoin="round"))
        body += [rect(10, 70, w - 20, h - 80, 64, fill=C["panel_border"]),
                 rect(24, 82, w - 48, h - 110, 52, fill=C["panel"]),
                 # the shine keeps to the rim, clear of the title written below it
                 rect(90, 74, w - 180, 6, 3, fill=WHITE, opacity=0.55)]
        sprite(name, f"ui/{name}.svg", (0, 0, w, h), body, role + " (the panel background)", (w, h), "canvas")


def banners():
    ribbons = [("banner_perfect", C["gold"], C["gold_dark"], "perfect banner ribbon; the font writes \"Perfect!\""),
             ("banner_go", C["coral"], C["coral_dark"], "go banner ribbon; the font writes \"Go!\"")]
    for name, colour, rim, role in ribbons:
        deep = mix(rim, C["ink"], 0.3)
        body = [
            polygon([(8, 120), (160, 120), (160, 262), (8, 262), (58, 191)], fill=rim),
            polygon([(992, 120), (840, 120), (840, 262), (992, 262), (942, 191)], fill=rim),
            polygon([(110, 222), (160, 222), (160, 262)], fill=deep),
            polygon([(890, 222), (840, 222), (840, 262)], fill=deep),
            rect(110, 74, 780, 150, 34, fill=colour),
            rect(150, 88, 700, 20, 10, fill=WHITE, opacity=0.35),
        ]
        if name == "banner_perfect":
            body += [gold_star(500, 40, 34), gold_star(400, 56, 20), gold_star(600, 56, 20),
                     sparkle(250, 40, 16, WHITE), sparkle(760, 34, 14, WHITE), sparkle(930, 60, 12, C["gold"])]
        else:
            body += [paw_print(165, 44, 26, C["coral"]), paw_print(835, 44, 26, C["coral"]),
                     sparkle(500, 38, 16, C["gold"])]
        sprite(name, f"ui/{name}.svg", (0, 0, 1000, 280), body, role, (1000, 280), "canvas")


def gifts():
    sprite("gift_closed", "ui/gift_closed.svg", (0, 0, 320, 320),
           [ellipse(160, 300, 120, 14, fill=C["ink"], opacity=0.12), gift_box(40, 96, 1.0)],
           "gift box before it opens (win panel)", (320, 320), "canvas")
    sprite("gift_open", "ui/gift_open.svg", (0, 0, 320, 320),
           [ellipse(160, 300, 120, 14, fill=C["ink"], opacity=0.12),
            coin(116, 132, 22), coin(200, 118, 26), coin(158, 148, 20),
            gift_box(40, 96, 1.0, lid_lift=70, lid_turn=-14),
            sparkle(56, 60, 16, C["gold"]), sparkle(272, 120, 14, C["gold"]), sparkle(250, 40, 10, WHITE),
            sparkle(30, 150, 9, WHITE)],
           "gift box opened, coins flying (win panel)", (320, 320), "canvas")


def background():
    defs = ('<linearGradient id="sky" x1="0%" y1="0%" x2="0%" y2="100%">'
            f'<stop offset="0" stop-color="{C["sky_top"]}"/><stop offset="1" stop-color="{C["sky_bottom"]}"/>'
            '</linearGradient>')
    body = [rect(0, 0, 1080, 1920, 0, fill="url(#sky)")]
    for cx, cy, r in [(120, 260, 230), (960, 620, 300), (180, 1380, 260), (930, 1720, 220)]:
        body.append(circle(cx, cy, r, fill=WHITE, opacity=0.22))
    spots = [(210, 150, -20), (840, 250, 25), (520, 420, -5), (110, 760, 15), (760, 980, -30),
             (330, 1160, 10), (960, 1300, 20), (600, 1560, -15), (150, 1820, 30), (880, 1860, -10)]
    for x, y, turn in spots:
        body.append(group(paw_print(0, 0, 44, C["panel_border"], opacity=0.35), f"translate({x} {y}) rotate({turn})"))
    sprite("background", "ui/background.svg", (0, 0, 1080, 1920), body,
           "full-screen background behind every screen", (1080, 1920), "canvas", defs=defs)


def widgets():
    sprite("button_wide", "ui/button_wide.svg", (0, 0, 560, 170),
           raised_rect(10, 10, 540, 150, 66, C["coral"], C["coral_dark"]),
           "wide button for \"Play\", \"Next\", \"OK\" and the like; the font writes its word in white",
           (560, 170), "canvas")
    sprite("button_wide_soft", "ui/button_wide_soft.svg", (0, 0, 560, 170),
           raised_rect(10, 10, 540, 150, 66, C["cream"], C["panel_border"]),
           "quieter wide button for \"Later\", \"Stay\" and the like; the font writes its word in ink",
           (560, 170), "canvas")
    sprite("bar_frame", "ui/bar_frame.svg", (0, 0, 800, 80),
           [rect(0, 0, 800, 80, 40, fill=C["panel_border"]), rect(8, 8, 784, 64, 32, fill=mix(C["tile_edge"], WHITE, 0.3))],
           "loading bar track", (800, 80), "canvas")
    defs = ('<linearGradient id="fill" x1="0%" y1="0%" x2="0%" y2="100%">'
            f'<stop offset="0" stop-color="{mix(C["coral"], WHITE, 0.25)}"/><stop offset="1" stop-color="{C["coral"]}"/>'
            '</linearGradient>')
    sprite("bar_fill", "ui/bar_fill.svg", (0, 0, 784, 64),
           [rect(0, 0, 784, 64, 32, fill="url(#fill)"), rect(24, 10, 736, 12, 6, fill=WHITE, opacity=0.35)],
           "loading bar fill, shown by fill amount from the left; placed 8 units inside the track",
           (784, 64), "canvas", defs=defs)
    sprite("segment_on", "ui/segment_on.svg", (0, 0, 52, 34),
           raised_rect(2, 2, 48, 28, 12, C["coral"], C["coral_dark"], lift=4, shine=False),
           "gift meter segment, a level done toward the next gift", (52, 34), "canvas")
    sprite("segment_off", "ui/segment_off.svg", (0, 0, 52, 34),
           raised_rect(2, 2, 48, 28, 12, C["muted"], C["muted_dark"], lift=4, shine=False),
           "gift meter segment, a level still to go", (52, 34), "canvas")
    sprite("page_dot_on", "ui/page_dot_on.svg", (0, 0, 48, 48), [circle(24, 24, 18, fill=C["coral"])],
           "level list page indicator, current page", (48, 48), "canvas")
    sprite("page_dot_off", "ui/page_dot_off.svg", (0, 0, 48, 48), [circle(24, 24, 13, fill=C["muted"])],
           "level list page indicator, other pages", (48, 48), "canvas")
    sprite("board_backing", "ui/board_backing.svg", (0, 0, 560, 560),
           raised_rect(10, 10, 540, 530, 60, mix(C["panel_border"], C["coral"], 0.25), C["panel_border"], shine=False),
           "the little board under the start screen's sleeping cat", (560, 560), "canvas")
    sprite("icon_paw", "icons/icon_paw.svg", (0, 0, 96, 96), [paw_print(48, 45, 36, C["coral"])],
           "paw print under the title logo", (96, 96), "canvas")
    outline = dict(fill=C["cream"], stroke=C["ink_soft"], stroke_width=6)
    paw = [ellipse(0, 22, 46, 40, **outline)]
    for x, y, turn in [(-44, -26, -25), (-16, -52, -8), (16, -52, 8), (44, -26, 25)]:
        paw += [ellipse(x, y, 15, 19, transform=f"rotate({turn} {x} {y})", **outline),
                ellipse(x, y + 2, 8, 10, fill=C["pink"], transform=f"rotate({turn} {x} {y})")]
    paw.append(path("M -24 26 Q -22 2 0 2 Q 22 2 24 26 Q 24 42 0 42 Q -24 42 -24 26 Z", fill=C["pink"]))
    sprite("tutorial_paw", "ui/tutorial_paw.svg", (0, 0, 220, 220), [group(paw, "translate(110 118) rotate(-20)")],
           "tutorial paw that traces the solution on the intro overlays of levels 1 and 2", (220, 220), "canvas")


def online_widgets():
    W = WHITE
    round_button("icon_mail", [rect(-28, -19, 56, 40, 8, fill=W),
                               stroke("M -24 -14 L 0 6 L 24 -14", C["coral"], 5)],
                 "inbox button: messages from the game's team")
    round_button("icon_gift", [rect(-24, -4, 48, 28, 5, fill=W), rect(-28, -16, 56, 14, 5, fill=W),
                               rect(-4, -16, 8, 40, 0, fill=C["coral"]),
                               stroke("M 0 -16 C -6 -30 -24 -30 -16 -18 M 0 -16 C 6 -30 24 -30 16 -18", W, 5)],
                 "gift-code button: redeem a code")
    sprite("text_field", "ui/text_field.svg", (0, 0, 700, 130),
           [rect(4, 4, 692, 122, 40, fill=C["panel_border"]), rect(12, 12, 676, 106, 33, fill=WHITE)],
           "one-line text entry (names, passwords, gift codes); the font writes the value in ink",
           (700, 130), "canvas")
    sprite("row_box", "ui/row_box.svg", (0, 0, 800, 120),
           [rect(0, 0, 800, 120, 36, fill=C["panel_border"]), rect(6, 6, 788, 108, 31, fill=C["cream"])],
           "a row of a list: leaderboard entries, inbox messages", (800, 120), "canvas")
    sprite("rank_badge", "ui/rank_badge.svg", (0, 0, 96, 96),
           [circle(48, 50, 44, fill="#D9D9D9"), circle(48, 46, 44, fill=W)],
           "leaderboard position box; drawn white and grey so the row's gold, silver or bronze tints it",
           (96, 96), "canvas", tinted=True)


def main():
    board_pieces()
    for skin in range(3):
        resting_cat(skin)
        tail(skin)
        cat_head(skin)
    icons()
    level_button()
    pack_buttons()
    panels()
    banners()
    gifts()
    background()
    widgets()
    online_widgets()
    out = {
        "about": "Every sprite of the game. size: world units (a board cell is 1 x 1) or canvas units "
                 "(the reference screen is 1080 x 1920). pivot: the sprite's anchor as fractions of its "
                 "width and height from its top-left corner. tinted: drawn in white and grey so that the "
                 "renderer's colour modulation gives the skin's body colour (palette.json skin_fields); "
                 "untinted sprites are drawn in full colour with white modulation. layer: draw order on the "
                 "board, lowest first (cells, hint marks, connectors, start piece, resting cat and tail, head).",
        "sprites": manifest,
    }
    with open(os.path.join(ART, "manifest.json"), "w") as f:
        json.dump(out, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()

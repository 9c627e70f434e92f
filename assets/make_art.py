#!/usr/bin/env python3
"""Writes the program's own pictures as SVG files into assets/svg/.

The boy and the dog appear in many pictures, so they are drawn here once, as
functions of their mood, instead of being copied by hand into every file.
Run it after changing a drawing or a message and commit its output with it:

    python3 assets/make_art.py

Only the standard library is used. The IPA P Gothic font file, when present,
gives exact advances for sizing the banner messages; without it a cautious
estimate is used, so the messages still fit, a little smaller.
"""

import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "svg")


def banner_count():
    """How many banners the catalogue lists (the last column of its banner_NN line)."""
    with open(os.path.join(HERE, "catalogue.txt"), encoding="utf-8") as f:
        for line in f:
            fields = line.split()
            if fields and fields[0] == "banner_NN":
                return int(fields[3])
    raise SystemExit("catalogue.txt has no banner_NN line")

GOTHIC = "IPAPGothic"
MINCHO = "IPAMincho"

OUTLINE = "#4a3426"
SKIN = "#ffdcb8"
HAIR = "#3b2416"
SHIRT = "#3d8be0"
SHIRT_DARK = "#2b6cb8"
SHORTS = "#2c3e70"
SHOE = "#d9483b"
DOG = "#eab56e"
DOG_EAR = "#9a6233"
TEAR = "#7cc8f5"
RED = "#e01b1b"


# ---------------------------------------------------------------- text metrics

class FontMetrics:
    """Advance widths from a TrueType file (cmap format 4 and hmtx)."""

    def __init__(self, path):
        self.ok = False
        try:
            with open(path, "rb") as f:
                d = f.read()
        except OSError:
            return
        tables = {}
        (count,) = struct.unpack(">H", d[4:6])
        for i in range(count):
            tag, _, off, length = struct.unpack(">4sIII", d[12 + 16 * i:28 + 16 * i])
            tables[tag.decode("latin-1")] = off
        self.upem = struct.unpack(">H", d[tables["head"] + 18:tables["head"] + 20])[0]
        nhm = struct.unpack(">H", d[tables["hhea"] + 34:tables["hhea"] + 36])[0]
        hm = tables["hmtx"]
        self.adv = [struct.unpack(">H", d[hm + 4 * i:hm + 4 * i + 2])[0] for i in range(nhm)]
        self.cmap = {}
        cm = tables["cmap"]
        (nsub,) = struct.unpack(">H", d[cm + 2:cm + 4])
        for i in range(nsub):
            pid, eid, off = struct.unpack(">HHI", d[cm + 4 + 8 * i:cm + 12 + 8 * i])
            if pid == 3 and eid == 1:
                self._format4(d, cm + off)
        self.ok = bool(self.cmap)

    def _format4(self, d, o):
        if struct.unpack(">H", d[o:o + 2])[0] != 4:
            return
        segx2 = struct.unpack(">H", d[o + 6:o + 8])[0]
        seg = segx2 // 2
        ends = struct.unpack(">%dH" % seg, d[o + 14:o + 14 + segx2])
        starts = struct.unpack(">%dH" % seg, d[o + 16 + segx2:o + 16 + 2 * segx2])
        deltas = struct.unpack(">%dh" % seg, d[o + 16 + 2 * segx2:o + 16 + 3 * segx2])
        ro = o + 16 + 3 * segx2
        ranges = struct.unpack(">%dH" % seg, d[ro:ro + segx2])
        for s in range(seg):
            for c in range(starts[s], ends[s] + 1):
                if c == 0xFFFF:
                    continue
                if ranges[s] == 0:
                    g = (c + deltas[s]) & 0xFFFF
                else:
                    a = ro + 2 * s + ranges[s] + 2 * (c - starts[s])
                    g = struct.unpack(">H", d[a:a + 2])[0]
                    if g:
                        g = (g + deltas[s]) & 0xFFFF
                self.cmap[c] = g

    def width(self, text, size, bold=False):
        """Width in px of text at font size; bold leaves room for the thickening stroke."""
        total = 0.0
        for ch in text:
            if self.ok and ord(ch) in self.cmap:
                g = self.cmap[ord(ch)]
                a = self.adv[min(g, len(self.adv) - 1)] / self.upem
            else:
                a = 0.6 if ord(ch) < 0x80 else 1.0
            if bold:
                a += 0.04
            total += a
        return total * size


METRICS = FontMetrics("/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf")
if not METRICS.ok:
    METRICS = FontMetrics("/usr/share/fonts/truetype/fonts-japanese-gothic.ttf")


def esc(s):
    return s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def text(x, y, s, size, fill, family=GOTHIC, anchor="start", bold=True,
         stroke=None, stroke_width=0, extra=""):
    attrs = [f'x="{x:.1f}"', f'y="{y:.1f}"', f'font-family="{family}"',
             f'font-size="{size:.1f}"', f'fill="{fill}"']
    if anchor != "start":
        attrs.append(f'text-anchor="{anchor}"')
    if not stroke and bold:
        # Qt Svg does not embolden fonts without a bold face; a thin stroke of
        # the fill colour thickens the lettering instead.
        stroke, stroke_width = fill, max(0.5, size * 0.035)
    if stroke:
        attrs.append(f'stroke="{stroke}" stroke-width="{stroke_width:.1f}" '
                     'stroke-linejoin="round"')
    if extra:
        attrs.append(extra)
    return f'<text {" ".join(attrs)}>{esc(s)}</text>'


def haloed(x, y, s, size, fill, halo, halo_width, family=GOTHIC, anchor="start",
           bold=True, edge=None):
    """Lettering with a soft outline behind it, so it reads on any ground."""
    out = [text(x, y, s, size, halo, family, anchor, bold, halo, halo_width)]
    if edge:
        out.append(text(x, y, s, size, fill, family, anchor, bold, edge, max(0.9, size * 0.035)))
    else:
        out.append(text(x, y, s, size, fill, family, anchor, bold))
    return "\n".join(out)


def svg(width, height, body, title):
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
            f'width="{width}" height="{height}" viewBox="0 0 {width} {height}">\n'
            f'<title>{esc(title)}</title>\n{body}\n</svg>\n')


def g(content, transform=None):
    if transform:
        return f'<g transform="{transform}">\n{content}\n</g>'
    return f"<g>\n{content}\n</g>"


# ---------------------------------------------------------------- little shapes

def sparkle(x, y, r, fill="#ffc83d", stroke="#e08a00"):
    k = r * 0.28
    d = (f"M {x:.1f},{y - r:.1f} Q {x + k:.1f},{y - k:.1f} {x + r:.1f},{y:.1f} "
         f"Q {x + k:.1f},{y + k:.1f} {x:.1f},{y + r:.1f} "
         f"Q {x - k:.1f},{y + k:.1f} {x - r:.1f},{y:.1f} "
         f"Q {x - k:.1f},{y - k:.1f} {x:.1f},{y - r:.1f} Z")
    return f'<path d="{d}" fill="{fill}" stroke="{stroke}" stroke-width="0.8" stroke-linejoin="round"/>'


def star(x, y, r, fill="#ffd23f", stroke="#e08a00", rot=0.0):
    pts = []
    for i in range(10):
        a = math.radians(rot - 90 + 36 * i)
        rr = r if i % 2 == 0 else r * 0.45
        pts.append(f"{x + rr * math.cos(a):.1f},{y + rr * math.sin(a):.1f}")
    return (f'<polygon points="{" ".join(pts)}" fill="{fill}" stroke="{stroke}" '
            'stroke-width="1" stroke-linejoin="round"/>')


def drop(x, y, s=1.0, fill=TEAR):
    """A sweat drop pointing up."""
    d = (f"M {x:.1f},{y - 6 * s:.1f} C {x + 1.5 * s:.1f},{y - 3 * s:.1f} {x + 4 * s:.1f},{y - 0.5 * s:.1f} "
         f"{x + 4 * s:.1f},{y + 2 * s:.1f} A {4 * s:.1f},{4 * s:.1f} 0 0 1 {x - 4 * s:.1f},{y + 2 * s:.1f} "
         f"C {x - 4 * s:.1f},{y - 0.5 * s:.1f} {x - 1.5 * s:.1f},{y - 3 * s:.1f} {x:.1f},{y - 6 * s:.1f} Z")
    return (f'<path d="{d}" fill="{fill}" stroke="#3a86c0" stroke-width="0.9"/>'
            f'<ellipse cx="{x - 1.4 * s:.1f}" cy="{y + 1.6 * s:.1f}" rx="{1.0 * s:.1f}" ry="{1.4 * s:.1f}" fill="#fff"/>')


def heart(x, y, s, fill="#ff6f91"):
    d = (f"M {x:.1f},{y + 3 * s:.1f} C {x - 6 * s:.1f},{y - 1 * s:.1f} {x - 4 * s:.1f},{y - 6 * s:.1f} "
         f"{x:.1f},{y - 3 * s:.1f} C {x + 4 * s:.1f},{y - 6 * s:.1f} {x + 6 * s:.1f},{y - 1 * s:.1f} "
         f"{x:.1f},{y + 3 * s:.1f} Z")
    return f'<path d="{d}" fill="{fill}" stroke="#c2305a" stroke-width="0.8"/>'


def note(x, y, s=1.0, fill="#2e7dd1"):
    """An eighth note."""
    return (f'<ellipse cx="{x:.1f}" cy="{y:.1f}" rx="{3.2 * s:.1f}" ry="{2.4 * s:.1f}" '
            f'transform="rotate(-20 {x:.1f} {y:.1f})" fill="{fill}"/>'
            f'<path d="M {x + 2.8 * s:.1f},{y - 0.5 * s:.1f} L {x + 2.8 * s:.1f},{y - 13 * s:.1f} '
            f'Q {x + 5 * s:.1f},{y - 8 * s:.1f} {x + 8 * s:.1f},{y - 7 * s:.1f}" fill="none" '
            f'stroke="{fill}" stroke-width="{1.4 * s:.1f}" stroke-linecap="round"/>')


def line(x1, y1, x2, y2, stroke, width, cap="round", extra=""):
    return (f'<line x1="{x1:.1f}" y1="{y1:.1f}" x2="{x2:.1f}" y2="{y2:.1f}" stroke="{stroke}" '
            f'stroke-width="{width:.1f}" stroke-linecap="{cap}" {extra}/>')


def path(d, fill="none", stroke=OUTLINE, width=1.3, extra=""):
    s = f'stroke="{stroke}" stroke-width="{width:.1f}" ' if stroke else ""
    return f'<path d="{d}" fill="{fill}" {s}stroke-linejoin="round" stroke-linecap="round" {extra}/>'


def limb(points, colour, width, outline=OUTLINE):
    """A limb as a thick polyline with a dark edge."""
    d = "M " + " L ".join(f"{x:.1f},{y:.1f}" for x, y in points)
    return (path(d, "none", outline, width + 2.6) + path(d, "none", colour, width))


# ---------------------------------------------------------------- the boy

# Arm poses: (elbow, hand) for the boy's right side of the picture (his left
# arm) and the left side; hands may hold something.
ARMS = {
    "down": (((-17, -35), (-18, -25)), ((17, -35), (18, -25))),
    "fists_eyes": (((-21, -42), (-10, -62)), ((21, -42), (10, -62))),
    "scratch": (((-17, -35), (-18, -25)), ((25, -53), (17, -80))),
    "point": (((-20, -36), (-14, -30)), ((23, -50), (25, -70))),
    "sheepish": (((-20, -37), (-13, -31)), ((25, -54), (19, -78))),
    "thumb": (((-17, -35), (-18, -25)), ((24, -42), (28, -53))),
    "fists_chest": (((-22, -34), (-11, -45)), ((22, -34), (11, -45))),
    "banzai": (((-22, -58), (-27, -79)), ((22, -58), (27, -79))),
    "write": (((-20, -36), (-6, -36)), ((20, -36), (8, -38))),
}


def boy_face(eyes, brows, mouth, blush):
    out = []
    ey = -67
    if eyes == "normal":
        for x in (-7.5, 7.5):
            out.append(f'<ellipse cx="{x}" cy="{ey}" rx="2.4" ry="3.3" fill="#2a1a10"/>'
                       f'<circle cx="{x + 0.8}" cy="{ey - 1.2}" r="0.9" fill="#fff"/>')
    elif eyes == "wide":
        for x in (-7.5, 7.5):
            out.append(f'<ellipse cx="{x}" cy="{ey}" rx="3.3" ry="4.2" fill="#fff" stroke="#2a1a10" stroke-width="1.1"/>'
                       f'<circle cx="{x}" cy="{ey + 0.6}" r="2" fill="#2a1a10"/>')
    elif eyes == "teary":
        for x in (-7.5, 7.5):
            out.append(f'<ellipse cx="{x}" cy="{ey + 0.5}" rx="2.6" ry="3.1" fill="#2a1a10"/>'
                       f'<circle cx="{x + 0.9}" cy="{ey - 0.6}" r="1.1" fill="#fff"/>'
                       f'<circle cx="{x - 0.9}" cy="{ey + 1.6}" r="0.6" fill="#fff"/>')
    elif eyes == "happy":
        for x in (-7.5, 7.5):
            out.append(path(f"M {x - 3.5},{ey + 1} Q {x},{ey - 5} {x + 3.5},{ey + 1}", "none", "#2a1a10", 2))
    elif eyes == "shut":
        out.append(path(f"M -11,{ey - 3.5} L -5,{ey} L -11,{ey + 3.5}", "none", "#2a1a10", 2))
        out.append(path(f"M 11,{ey - 3.5} L 5,{ey} L 11,{ey + 3.5}", "none", "#2a1a10", 2))
    elif eyes == "down":
        for x in (-7.5, 7.5):
            out.append(path(f"M {x - 3.5},{ey} Q {x},{ey + 3.5} {x + 3.5},{ey}", "none", "#2a1a10", 2))
    elif eyes == "wink":
        out.append(f'<ellipse cx="-7.5" cy="{ey}" rx="2.4" ry="3.3" fill="#2a1a10"/>'
                   f'<circle cx="-6.7" cy="{ey - 1.2}" r="0.9" fill="#fff"/>')
        out.append(path(f"M 4,{ey + 1} Q 7.5,{ey - 4} 11,{ey + 1}", "none", "#2a1a10", 2))

    by = -73.5
    if brows == "sad":
        out.append(path(f"M -11.5,{by + 0.5} L -4,{by - 2.5}", "none", HAIR, 1.8))
        out.append(path(f"M 11.5,{by + 0.5} L 4,{by - 2.5}", "none", HAIR, 1.8))
    elif brows == "worried":
        out.append(path(f"M -11,{by} Q -7,{by - 3} -4,{by - 2.5}", "none", HAIR, 1.6))
        out.append(path(f"M 11,{by} Q 7,{by - 3} 4,{by - 2.5}", "none", HAIR, 1.6))
    elif brows == "firm":
        out.append(path(f"M -11,{by - 2.5} L -4,{by - 0.5}", "none", HAIR, 1.8))
        out.append(path(f"M 11,{by - 2.5} L 4,{by - 0.5}", "none", HAIR, 1.8))
    elif brows == "up":
        out.append(path(f"M -11,{by - 1} Q -7.5,{by - 4} -4,{by - 1.5}", "none", HAIR, 1.6))
        out.append(path(f"M 11,{by - 1} Q 7.5,{by - 4} 4,{by - 1.5}", "none", HAIR, 1.6))

    my = -57.5
    if blush:
        out.append(f'<ellipse cx="-12.5" cy="{my - 3}" rx="3.2" ry="1.9" fill="#ff9a9a" fill-opacity="0.75"/>'
                   f'<ellipse cx="12.5" cy="{my - 3}" rx="3.2" ry="1.9" fill="#ff9a9a" fill-opacity="0.75"/>')
    if mouth == "smile":
        out.append(path(f"M -5,{my - 1} Q 0,{my + 4} 5,{my - 1}", "none", "#6b2a1a", 1.8))
    elif mouth == "grin":
        out.append(path(f"M -7,{my - 2} Q 0,{my - 3} 7,{my - 2} Q 6,{my + 7} 0,{my + 7} Q -6,{my + 7} -7,{my - 2} Z",
                        "#8c1d1d", "#6b2a1a", 1.2))
        out.append(path(f"M -3.5,{my + 5} Q 0,{my + 1.5} 3.5,{my + 5} Q 0,{my + 7} -3.5,{my + 5} Z",
                        "#ff7b7b", None))
    elif mouth == "frown":
        out.append(path(f"M -5,{my + 2} Q 0,{my - 3} 5,{my + 2}", "none", "#6b2a1a", 1.8))
    elif mouth == "wavy":
        out.append(path(f"M -6,{my} q 1.5,-2 3,0 q 1.5,2 3,0 q 1.5,-2 3,0 q 1.5,2 3,0", "none", "#6b2a1a", 1.6))
    elif mouth == "wail":
        out.append(path(f"M -6,{my + 4} Q 0,{my - 6} 6,{my + 4} Q 0,{my + 2} -6,{my + 4} Z",
                        "#8c1d1d", "#6b2a1a", 1.2))
    elif mouth == "o":
        out.append(f'<ellipse cx="0" cy="{my + 0.5}" rx="2.6" ry="3.2" fill="#8c1d1d" stroke="#6b2a1a" stroke-width="1"/>')
    elif mouth == "grit":
        out.append(path(f"M -6,{my - 1.5} L 6,{my - 1.5} L 5,{my + 3} L -5,{my + 3} Z", "#fff", "#6b2a1a", 1.3))
        out.append(line(-5.5, my + 0.8, 5.5, my + 0.8, "#6b2a1a", 0.8, "butt"))
    elif mouth == "flat":
        out.append(path(f"M -4,{my + 0.5} L 4,{my + 0.5}", "none", "#6b2a1a", 1.8))
    return "\n".join(out)


def hand(x, y, kind="open"):
    if kind == "thumb":
        return (f'<rect x="{x - 4.5:.1f}" y="{y - 3:.1f}" width="9" height="7.5" rx="3" fill="{SKIN}" stroke="{OUTLINE}" stroke-width="1.2"/>'
                f'<rect x="{x - 3:.1f}" y="{y - 10:.1f}" width="4" height="8.5" rx="2" fill="{SKIN}" stroke="{OUTLINE}" stroke-width="1.2"/>')
    if kind == "point":
        return (f'<rect x="{x - 1.8:.1f}" y="{y - 10:.1f}" width="3.8" height="9" rx="1.9" fill="{SKIN}" stroke="{OUTLINE}" stroke-width="1.2"/>'
                f'<circle cx="{x:.1f}" cy="{y:.1f}" r="4.3" fill="{SKIN}" stroke="{OUTLINE}" stroke-width="1.2"/>')
    return f'<circle cx="{x:.1f}" cy="{y:.1f}" r="4.3" fill="{SKIN}" stroke="{OUTLINE}" stroke-width="1.2"/>'


def boy(eyes="normal", brows="none", mouth="smile", arms="down", blush=False,
        tilt=0.0, hands_front=False, hand_kind=None, extras=""):
    """The boy, feet at (0,0), about 92 px tall."""
    hand_kind = hand_kind or {}
    (le, lh), (re, rh) = ARMS[arms]
    parts = []
    # legs and shoes
    parts.append(f'<rect x="-10" y="-18" width="7.5" height="14" fill="{SKIN}" stroke="{OUTLINE}" stroke-width="1.2"/>')
    parts.append(f'<rect x="2.5" y="-18" width="7.5" height="14" fill="{SKIN}" stroke="{OUTLINE}" stroke-width="1.2"/>')
    parts.append(f'<ellipse cx="-7.5" cy="-3.2" rx="6.5" ry="3.6" fill="{SHOE}" stroke="{OUTLINE}" stroke-width="1.2"/>')
    parts.append(f'<ellipse cx="7.5" cy="-3.2" rx="6.5" ry="3.6" fill="{SHOE}" stroke="{OUTLINE}" stroke-width="1.2"/>')
    # shorts
    parts.append(path("M -14,-29 L 14,-29 L 15.5,-16 L 1.5,-16 L 0,-21 L -1.5,-16 L -15.5,-16 Z", SHORTS))
    arm_left = limb([(-12, -45), le, lh], SKIN, 6)
    arm_right = limb([(12, -45), re, rh], SKIN, 6)
    sleeve_l = limb([(-12, -45), ((-12 + le[0]) / 2 + (le[0] + 12) * -0.1, (-45 + le[1]) / 2)], SHIRT, 8.5)
    sleeve_r = limb([(12, -45), ((12 + re[0]) / 2 + (re[0] - 12) * -0.1, (-45 + re[1]) / 2)], SHIRT, 8.5)
    hands = hand(lh[0], lh[1], hand_kind.get("l", "open")) + hand(rh[0], rh[1], hand_kind.get("r", "open"))
    if not hands_front:
        parts += [arm_left, arm_right]
    # shirt
    parts.append(path("M -13,-48 Q -16,-34 -14.5,-26 L 14.5,-26 Q 16,-34 13,-48 Q 0,-53 -13,-48 Z", SHIRT))
    parts.append(path("M -14.5,-31 L 14.5,-31", "none", SHIRT_DARK, 2.2))
    parts.append(path("M -5,-49.5 L 0,-44 L 5,-49.5", "#fff", OUTLINE, 1.1))
    if not hands_front:
        parts += [sleeve_l, sleeve_r, hands]
    # head
    head = []
    head.append(f'<circle cx="-20" cy="-66" r="4" fill="{SKIN}" stroke="{OUTLINE}" stroke-width="1.2"/>')
    head.append(f'<circle cx="20" cy="-66" r="4" fill="{SKIN}" stroke="{OUTLINE}" stroke-width="1.2"/>')
    head.append(f'<circle cx="0" cy="-68" r="20" fill="{SKIN}" stroke="{OUTLINE}" stroke-width="1.3"/>')
    head.append(path("M -20.5,-63 C -24,-84 -9,-93 1,-91.5 C 14,-90.5 24,-82 20.5,-63 "
                     "L 18,-71 L 13,-68 L 9.5,-76 L 3,-71 L -2.5,-77.5 L -8,-71 L -13,-76 L -16.5,-69 Z", HAIR))
    head.append(path("M 0,-91 Q 3,-99 10,-97", "none", HAIR, 2.2))
    head.append(boy_face(eyes, brows, mouth, blush))
    parts.append(g("\n".join(head), f"rotate({tilt} 0 -50)" if tilt else None))
    if hands_front:
        parts += [arm_left, arm_right, sleeve_l, sleeve_r, hands]
    parts.append(extras)
    return "\n".join(parts)


# ---------------------------------------------------------------- the dog

def dog(eyes="normal", mouth="w", ears="down", tail="up", tilt=0.0, legs="stand",
        brows=False, extras=""):
    """A small dog facing the viewer's right, feet at (0,0), about 48 px tall."""
    parts = []
    # tail behind the body
    if tail == "up":
        parts.append(limb([(-16, -21), (-24, -29), (-23, -39)], DOG, 5))
    elif tail == "wag":
        parts.append(limb([(-16, -21), (-25, -27), (-27, -37)], DOG, 5))
        parts.append(path("M -31,-34 q -3,3 0,6 M -33,-41 q -4,3 -1,7", "none", "#7a6a55", 1.1))
    else:
        parts.append(limb([(-16, -17), (-23, -13), (-26, -6)], DOG, 5))
    # legs
    if legs == "jump":
        leg_pos = [(-14, -14, -19, -6), (-8, -13, -11, -5), (6, -14, 12, -7), (12, -15, 19, -9)]
    else:
        leg_pos = [(-14, -13, -14, -3), (-8, -13, -8, -3), (6, -13, 6, -3), (12, -13, 12, -3)]
    for x1, y1, x2, y2 in leg_pos:
        parts.append(limb([(x1, y1), (x2, y2)], DOG, 5))
        parts.append(f'<ellipse cx="{x2 + 0.8:.1f}" cy="{y2 + 0.8:.1f}" rx="3.6" ry="2.4" fill="#fff" stroke="{OUTLINE}" stroke-width="1.1"/>')
    # body
    parts.append(f'<ellipse cx="0" cy="-18" rx="18" ry="10.5" fill="{DOG}" stroke="{OUTLINE}" stroke-width="1.3"/>')
    parts.append(f'<ellipse cx="9" cy="-15.5" rx="7" ry="6" fill="#fff8ec"/>')
    parts.append(f'<ellipse cx="-6" cy="-25" rx="6.5" ry="3.2" fill="{DOG_EAR}" fill-opacity="0.55"/>')
    # collar
    parts.append(path("M 4,-24 Q 11,-19 19,-24", "none", "#d9483b", 3))
    parts.append(f'<circle cx="11.5" cy="-20.5" r="1.8" fill="#ffd23f" stroke="#b8860b" stroke-width="0.7"/>')
    # head
    head = []
    ear_l, ear_r = {
        "down": (("1.5", "-38", "25"), ("22.5", "-38", "-25")),
        "droop": (("2.5", "-35", "8"), ("21.5", "-35", "-8")),
        "up": (("0", "-42", "60"), ("24", "-42", "-60")),
    }[ears]
    for (ex, ey, rot) in (ear_l, ear_r):
        head.append(f'<ellipse cx="{ex}" cy="{ey}" rx="4.6" ry="9" transform="rotate({rot} {ex} {ey})" '
                    f'fill="{DOG_EAR}" stroke="{OUTLINE}" stroke-width="1.2"/>')
    head.append(f'<circle cx="12" cy="-35" r="12.5" fill="{DOG}" stroke="{OUTLINE}" stroke-width="1.3"/>')
    head.append(f'<ellipse cx="12" cy="-29.5" rx="7.5" ry="5.6" fill="#fff8ec"/>')
    head.append(f'<ellipse cx="12" cy="-31.8" rx="2.7" ry="2" fill="#2a1a10"/>')
    ey = -37
    if eyes == "normal":
        for x in (7, 17):
            head.append(f'<circle cx="{x}" cy="{ey}" r="2" fill="#2a1a10"/><circle cx="{x + 0.6}" cy="{ey - 0.7}" r="0.6" fill="#fff"/>')
    elif eyes == "happy":
        for x in (7, 17):
            head.append(path(f"M {x - 2.6},{ey + 0.8} Q {x},{ey - 3.5} {x + 2.6},{ey + 0.8}", "none", "#2a1a10", 1.7))
    elif eyes == "sad":
        for x in (7, 17):
            head.append(path(f"M {x - 2.6},{ey} Q {x},{ey + 3} {x + 2.6},{ey}", "none", "#2a1a10", 1.7))
    elif eyes == "round":
        for x in (7, 17):
            head.append(f'<circle cx="{x}" cy="{ey}" r="2.6" fill="#2a1a10"/><circle cx="{x + 0.8}" cy="{ey - 0.9}" r="0.9" fill="#fff"/>')
    if brows:
        head.append(path("M 4,-41.5 L 9,-43", "none", "#6b4a2a", 1.3))
        head.append(path("M 20,-41.5 L 15,-43", "none", "#6b4a2a", 1.3))
    if mouth == "w":
        head.append(path("M 8.5,-28 Q 10.3,-26 12,-28 Q 13.7,-26 15.5,-28", "none", "#2a1a10", 1.2))
    elif mouth == "open":
        head.append(path("M 8,-28.5 Q 12,-28 16,-28.5 Q 15,-22 12,-22 Q 9,-22 8,-28.5 Z", "#8c1d1d", "#2a1a10", 1.1))
        head.append(f'<ellipse cx="12" cy="-23.6" rx="2.8" ry="2.2" fill="#ff7b9c"/>')
    elif mouth == "sad":
        head.append(path("M 9,-26.5 Q 12,-29 15,-26.5", "none", "#2a1a10", 1.2))
    parts.append(g("\n".join(head), f"rotate({tilt} 12 -24)" if tilt else None))
    parts.append(extras)
    return "\n".join(parts)


def shadow(x, y, rx):
    return f'<ellipse cx="{x}" cy="{y}" rx="{rx}" ry="2.6" fill="#000" fill-opacity="0.12"/>'


# ---------------------------------------------------------------- banners

# Four messages per band; each message is its lines as shown.
BANDS = [
    # 1: 0 to 3 of 10 correct — doubt and reproach
    [["こんな点数で", "卒業できるの？"],
     ["本気で国試に", "受かるつもり？"],
     ["教科書、", "ちゃんと開いてる？"],
     ["これでは合格なんて", "夢のまた夢…"]],
    # 2: 4 or 5 — not enough study yet
    [["まだまだ", "勉強が足りないね"],
     ["このままでは", "合格ラインに届かないよ"],
     ["基礎から", "しっかり復習しよう"],
     ["勉強時間を", "もっと増やそう！"]],
    # 3: 6 — advice
    [["ジャンル別グラフで", "弱点を見直そう"],
     ["間違えた問題の", "解説を読み返そう"],
     ["苦手なジャンルを", "集中して解こう"],
     ["正解した問題も", "理由を確かめよう"]],
    # 4: 7 — qualified praise
    [["よくできました。", "でも油断は禁物！"],
     ["まずまずだけど、", "まだ少し心配…"],
     ["いい調子！でも", "合格にはもう一歩"],
     ["悪くないけど、", "うっかりミスに注意"]],
    # 5: 8 — keep the level
    [["毎回この点数なら", "安心だね！"],
     ["この調子を", "キープしよう！"],
     ["合格圏！", "このペースを保とう"],
     ["安定した実力が", "ついてきたね！"]],
    # 6: 9 — near miss
    [["惜しい！あと1問で", "全問正解だったのに！"],
     ["満点まで", "あと一歩だったね！"],
     ["たった1問のミスが", "悔しい！"],
     ["次こそ", "パーフェクトを狙おう！"]],
    # 7: 10 — a perfect run
    [["全問正解！", "すばらしい！"],
     ["パーフェクト！", "お見事！"],
     ["満点おめでとう！", "よくがんばったね"],
     ["完璧！この実力なら", "合格も見えてきた！"]],
]

BANNER_W, BANNER_H = 610, 110
TEXT_LEFT, TEXT_RIGHT = 192, 594
TEXT_TOP, TEXT_BOTTOM = 12, 98
LINE_GAP = 1.14


def rain_cloud(x, y):
    puffs = "".join(f'<circle cx="{x + dx}" cy="{y + dy}" r="{r}" fill="#8f98b3"/>'
                    for dx, dy, r in ((-9, 2, 6), (0, -2, 8), (9, 2, 6)))
    rain = "".join(line(x + dx, y + 11, x + dx - 2, y + 17, "#6fa8dc", 1.5) for dx in (-8, 0, 8))
    return (f'<rect x="{x - 15}" y="{y}" width="30" height="8" rx="4" fill="#8f98b3"/>' + puffs + rain)


def band_figures(band):
    """Boy and dog for a score band, drawn for the left part of a banner."""
    boy_at, dog_at = "translate(55 100)", "translate(134 100) scale(1.15)"
    shadows = shadow(55, 101, 18) + shadow(134, 101, 20)
    if band == 1:
        # in tears, and a rain cloud over the dog
        b = boy(eyes="teary", brows="sad", mouth="wail", arms="fists_eyes", tilt=-4, hands_front=True,
                extras=path("M -10,-63 Q -12,-52 -14,-44 M 10,-63 Q 12,-52 14,-44", "none", TEAR, 2.4))
        d = dog(eyes="sad", mouth="sad", ears="droop", tail="down", tilt=8, brows=True)
        deco = rain_cloud(150, 20)
    elif band == 2:
        # worried, scratching his head
        b = boy(eyes="normal", brows="worried", mouth="wavy", arms="scratch",
                extras=drop(-24, -78, 1.1) + drop(-28, -65, 0.8))
        d = dog(eyes="round", mouth="sad", ears="droop", tail="down", tilt=-12)
        deco = text(160, 42, "？", 20, "#3a6fc4")
    elif band == 3:
        # a good idea: pointing up, with a light bulb
        b = boy(eyes="normal", brows="firm", mouth="smile", arms="point", hand_kind={"r": "point"})
        d = dog(eyes="round", mouth="w", ears="down", tail="up", tilt=-6)
        deco = (f'<circle cx="92" cy="21" r="7.5" fill="#fff3a3" stroke="#d6a200" stroke-width="1.2"/>'
                f'<rect x="88.5" y="27.5" width="7" height="4.5" rx="1" fill="#b0b0b0" stroke="#707070" stroke-width="0.8"/>'
                + line(92, 9.5, 92, 6.5, "#f0b400", 1.4) + line(101.5, 13.5, 104, 11.5, "#f0b400", 1.4)
                + line(82.5, 13.5, 80, 11.5, "#f0b400", 1.4))
    elif band == 4:
        # a sheepish smile with a bead of sweat
        b = boy(eyes="happy", brows="worried", mouth="smile", arms="sheepish",
                extras=drop(-24, -78, 1.0))
        d = dog(eyes="normal", mouth="w", ears="down", tail="up", tilt=-4)
        deco = ""
    elif band == 5:
        # cheerful, thumbs up
        b = boy(eyes="happy", brows="up", mouth="grin", arms="thumb", blush=True, hand_kind={"r": "thumb"})
        d = dog(eyes="happy", mouth="open", ears="down", tail="wag")
        deco = note(99, 26, 1.0) + note(86, 15, 0.8, "#e06aa0")
    elif band == 6:
        # so close: fists clenched, eyes squeezed shut
        b = boy(eyes="shut", brows="firm", mouth="grit", arms="fists_chest", hands_front=True, blush=True,
                extras=path("M -26,-88 l 3,5 M -30,-78 l 5,2 M 26,-88 l -3,5 M 30,-78 l -5,2", "none", "#e0501b", 1.8))
        d = dog(eyes="round", mouth="open", ears="up", tail="wag")
        deco = sparkle(160, 30, 6) + sparkle(96, 20, 4.5)
    else:
        # a perfect run: both of them jump for joy
        b = boy(eyes="happy", brows="up", mouth="grin", arms="banzai", blush=True,
                extras=path("M -14,6 l -3,5 M 0,7 l 0,5 M 14,6 l 3,5", "none", "#9aa4b5", 1.6))
        d = dog(eyes="happy", mouth="open", ears="up", tail="wag", legs="jump",
                extras=heart(31, -50, 0.9))
        boy_at, dog_at = "translate(55 92) scale(0.86)", "translate(134 90) scale(1.1)"
        shadows = shadow(55, 101, 14) + shadow(134, 101, 16)
        deco = (star(14, 22, 7, rot=10) + star(98, 18, 6, rot=-12) + sparkle(20, 64, 4)
                + sparkle(168, 24, 5) + star(176, 72, 4.5, fill="#ff9ec4", stroke="#d0527f"))
    return shadows + g(b, boy_at) + g(d, dog_at) + deco


def banner_text(lines):
    """Largest common size at which every line fits the text area."""
    avail_w = TEXT_RIGHT - TEXT_LEFT
    avail_h = TEXT_BOTTOM - TEXT_TOP
    n = len(lines)
    size = 44.0 if n == 1 else 38.0
    for ln in lines:
        w = METRICS.width(ln, 1.0, bold=True) + 0.08  # room for the shadow and the edge
        size = min(size, avail_w / w)
    size = min(size, avail_h / (1 + (n - 1) * LINE_GAP) / 1.02)
    size = math.floor(size * 2) / 2
    cx = (TEXT_LEFT + TEXT_RIGHT) / 2
    block = size * (1 + (n - 1) * LINE_GAP)
    top = (TEXT_TOP + TEXT_BOTTOM) / 2 - block / 2
    out = []
    for i, ln in enumerate(lines):
        base = top + i * size * LINE_GAP + size * 0.86
        out.append(text(cx + 1.5, base + 1.5, ln, size, "#f3c2c2", anchor="middle", bold=False))
        out.append(text(cx, base, ln, size, RED, anchor="middle", stroke="#b30f0f", stroke_width=size * 0.035))
    return "\n".join(out), size


def banner(element):
    band = element // 4 + 1
    lines = BANDS[band - 1][element % 4]
    frame = (f'<rect x="0" y="0" width="{BANNER_W}" height="{BANNER_H}" fill="#ffffff"/>'
             f'<rect x="3.5" y="3.5" width="{BANNER_W - 7}" height="{BANNER_H - 7}" rx="16" ry="16" '
             'fill="#ffffff" stroke="#2f9e44" stroke-width="5"/>'
             f'<rect x="9" y="9" width="{BANNER_W - 18}" height="{BANNER_H - 18}" rx="11" ry="11" '
             'fill="none" stroke="#b9e6c2" stroke-width="1.5"/>')
    words, size = banner_text(lines)
    body = frame + "\n" + band_figures(band) + "\n" + words
    return svg(BANNER_W, BANNER_H, body, "判定メッセージ " + "".join(lines)), size


# ---------------------------------------------------------------- verdict pictures

def chalkboard():
    return ('<rect x="0" y="0" width="103" height="103" fill="#80ff80"/>'
            '<rect x="4" y="6" width="95" height="86" rx="7" ry="7" fill="#a8743f" stroke="#6b4420" stroke-width="1.5"/>'
            '<rect x="9" y="11" width="85" height="74" rx="3" ry="3" fill="#2f6b4f" stroke="#214b37" stroke-width="1.2"/>'
            '<path d="M 13,20 Q 30,15 48,19" fill="none" stroke="#ffffff" stroke-opacity="0.10" stroke-width="6" stroke-linecap="round"/>'
            '<path d="M 58,72 Q 72,68 88,73" fill="none" stroke="#ffffff" stroke-opacity="0.08" stroke-width="7" stroke-linecap="round"/>'
            '<rect x="12" y="89" width="79" height="6" rx="2" fill="#8a5a2b" stroke="#6b4420" stroke-width="1"/>'
            '<rect x="22" y="86" width="13" height="4" rx="1.5" fill="#fdfdf4" stroke="#b8b8a8" stroke-width="0.6"/>'
            '<rect x="66" y="86.5" width="9" height="3.5" rx="1.5" fill="#ffc0cb" stroke="#c08a95" stroke-width="0.6"/>')


def verdict(kind):
    body = [chalkboard()]
    if kind == "cross":
        d = "M 28,25 L 75,71 M 75,25 L 28,71"
        body.append(path(d, "none", "#ffffff", 17))
        body.append(path(d, "none", "#1f5fd6", 11))
        title = "判定 不正解"
    elif kind == "circle":
        body.append('<circle cx="51.5" cy="48" r="26" fill="none" stroke="#ffffff" stroke-width="16"/>')
        body.append('<circle cx="51.5" cy="48" r="26" fill="none" stroke="#e01b1b" stroke-width="10"/>')
        title = "判定 正解"
    else:
        title = "判定前"
    return svg(103, 103, "\n".join(body), title)


# ---------------------------------------------------------------- menu pictures

def test_tube(x, y, h, liquid, level, rot=0.0):
    """A test tube, mouth centre at (x,y), length h."""
    w = 13
    lv = y + h - level
    parts = [
        f'<path d="M {x - w / 2},{lv} L {x - w / 2},{y + h - w / 2} A {w / 2},{w / 2} 0 0 0 {x + w / 2},{y + h - w / 2} '
        f'L {x + w / 2},{lv} Z" fill="{liquid}"/>',
        f'<ellipse cx="{x}" cy="{lv}" rx="{w / 2}" ry="1.8" fill="{liquid}" stroke="#ffffff" stroke-opacity="0.5" stroke-width="0.8"/>',
        f'<path d="M {x - w / 2},{y} L {x - w / 2},{y + h - w / 2} A {w / 2},{w / 2} 0 0 0 {x + w / 2},{y + h - w / 2} '
        f'L {x + w / 2},{y}" fill="#ffffff" fill-opacity="0.25" stroke="#5b6f80" stroke-width="1.6"/>',
        f'<ellipse cx="{x}" cy="{y}" rx="{w / 2 + 1.5}" ry="2.2" fill="#eef6fb" stroke="#5b6f80" stroke-width="1.4"/>',
        line(x - w / 2 + 3, y + 6, x - w / 2 + 3, y + h - 10, "#ffffff", 1.6, extra='stroke-opacity="0.8"'),
    ]
    return g("\n".join(parts), f"rotate({rot} {x} {y})" if rot else None)


def microscope(x, y, s=1.0):
    """A microscope standing on (x,y)."""
    p = [
        f'<rect x="-34" y="-10" width="58" height="10" rx="3" fill="#3d4c63" stroke="#222b38" stroke-width="1.4"/>',
        path("M 4,-10 L 10,-64 Q 12,-78 2,-86 L -6,-80 Q 2,-74 0,-64 L -8,-10 Z", "#5b6f8f", "#222b38", 1.4),
        f'<rect x="-30" y="-42" width="40" height="6" rx="2" fill="#3d4c63" stroke="#222b38" stroke-width="1.2"/>',
        f'<rect x="-16" y="-45" width="14" height="3" rx="1" fill="#bfe3ff" stroke="#5b6f80" stroke-width="0.8"/>',
        g(f'<rect x="-16" y="-104" width="15" height="52" rx="3" fill="#e8eef5" stroke="#222b38" stroke-width="1.4"/>'
          f'<rect x="-13" y="-118" width="9" height="16" rx="2" fill="#3d4c63" stroke="#222b38" stroke-width="1.2"/>'
          f'<rect x="-14" y="-56" width="11" height="9" rx="1" fill="#9aa8b8" stroke="#222b38" stroke-width="1.1"/>'
          f'<rect x="-15" y="-86" width="13" height="5" fill="#e0501b"/>', "rotate(-18 -8 -60)"),
        f'<circle cx="11" cy="-52" r="6" fill="#9aa8b8" stroke="#222b38" stroke-width="1.2"/>',
        f'<circle cx="11" cy="-52" r="2.5" fill="#3d4c63"/>',
        f'<ellipse cx="-10" cy="-22" rx="8" ry="3" fill="#ffe9a8" stroke="#222b38" stroke-width="1"/>',
    ]
    return g("\n".join(p), f"translate({x} {y}) scale({s})")


def notebook(x, y, s=1.0):
    p = [
        '<path d="M -62,0 L -4,-8 L -4,-66 L -62,-58 Z" fill="#fffdf5" stroke="#5a6878" stroke-width="1.4" stroke-linejoin="round"/>',
        '<path d="M 54,0 L -4,-8 L -4,-66 L 54,-58 Z" fill="#fffdf5" stroke="#5a6878" stroke-width="1.4" stroke-linejoin="round"/>',
        '<path d="M -64,3 L -4,-5 L 56,3" fill="none" stroke="#2f9e44" stroke-width="4" stroke-linejoin="round"/>',
    ]
    for i in range(1, 6):
        t = i * 9.5
        p.append(line(-56, -58 + t + 1, -9, -66 + t + 1.5, "#a9c8ec", 1))
        p.append(line(48, -58 + t + 1, 1, -66 + t + 1.5, "#a9c8ec", 1))
    # a little bar chart and ticks on the pages
    p.append(path("M -50,-14 L -50,-40 M -50,-14 L -16,-19", "none", "#5a6878", 1.2))
    for i, hgt in enumerate((10, 16, 13, 22)):
        x0 = -46 + i * 7.5
        y0 = -15.5 - i * 1.1
        p.append(f'<rect x="{x0}" y="{y0 - hgt}" width="5" height="{hgt}" fill="{("#7fd3ff", "#8be28b", "#ffd84d", "#ff8f8f")[i]}" stroke="#5a6878" stroke-width="0.7"/>')
    p.append(path("M 8,-50 l 4,4 l 7,-9", "none", RED, 2.4))
    p.append(path("M 8,-33 l 4,4 l 7,-9", "none", RED, 2.4))
    p.append('<circle cx="14" cy="-19" r="5" fill="none" stroke="#e01b1b" stroke-width="2.2"/>')
    # pencil
    p.append(g('<rect x="0" y="-3.5" width="46" height="7" fill="#ffc83d" stroke="#6b4a2a" stroke-width="1.1"/>'
               '<path d="M 46,-3.5 L 56,0 L 46,3.5 Z" fill="#f5dcb5" stroke="#6b4a2a" stroke-width="1.1" stroke-linejoin="round"/>'
               '<path d="M 53,-1 L 56,0 L 53,1 Z" fill="#333"/>'
               '<rect x="-6" y="-3.5" width="6" height="7" rx="1.5" fill="#ff9aa8" stroke="#6b4a2a" stroke-width="1.1"/>',
               "translate(20 -18) rotate(-28)"))
    return g("\n".join(p), f"translate({x} {y}) scale({s})")


def flask(x, y, s, liquid):
    p = [
        f'<path d="M -7,-40 L -7,-24 L -22,0 Q -24,4 -19,4 L 19,4 Q 24,4 22,0 L 7,-24 L 7,-40 Z" fill="#ffffff" fill-opacity="0.35"/>',
        f'<path d="M -15.5,-10 L -22,0 Q -24,4 -19,4 L 19,4 Q 24,4 22,0 L 15.5,-10 Z" fill="{liquid}"/>',
        path("M -7,-40 L -7,-24 L -22,0 Q -24,4 -19,4 L 19,4 Q 24,4 22,0 L 7,-24 L 7,-40", "none", "#5b6f80", 1.6),
        f'<rect x="-9" y="-43" width="18" height="4" rx="1.5" fill="#eef6fb" stroke="#5b6f80" stroke-width="1.3"/>',
        f'<circle cx="-4" cy="-5" r="2" fill="#ffffff" fill-opacity="0.7"/>',
        f'<circle cx="5" cy="-15" r="1.4" fill="#ffffff" fill-opacity="0.7"/>',
    ]
    return g("\n".join(p), f"translate({x} {y}) scale({s})")


def menu_title():
    W = 522
    b = []
    b.append('<defs>'
             '<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
             '<stop offset="0" stop-color="#e9fbff"/><stop offset="1" stop-color="#fffbe8"/></linearGradient>'
             '<linearGradient id="desk" x1="0" y1="0" x2="0" y2="1">'
             '<stop offset="0" stop-color="#d9a86a"/><stop offset="1" stop-color="#b9854a"/></linearGradient>'
             '<linearGradient id="plate" x1="0" y1="0" x2="0" y2="1">'
             '<stop offset="0" stop-color="#2f9e44"/><stop offset="1" stop-color="#1f7a33"/></linearGradient>'
             '</defs>')
    b.append(f'<rect x="0" y="0" width="{W}" height="{W}" fill="#80ff80"/>')
    b.append(f'<rect x="6" y="6" width="{W - 12}" height="{W - 12}" rx="26" fill="url(#sky)" stroke="#2f9e44" stroke-width="6"/>')
    # soft dots in the sky
    for (cx, cy, r, c) in ((60, 200, 16, "#c9f0ff"), (470, 190, 22, "#ffe3ef"), (420, 250, 9, "#d7f5d0"),
                           (95, 250, 8, "#fff0b3"), (300, 215, 6, "#ffe3ef")):
        b.append(f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{c}"/>')
    # title plate
    b.append('<rect x="30" y="34" width="462" height="148" rx="20" fill="url(#plate)" stroke="#145c25" stroke-width="3"/>')
    b.append('<rect x="40" y="44" width="442" height="128" rx="14" fill="none" stroke="#bff0c8" stroke-width="1.5" stroke-dasharray="6,5"/>')
    t1 = "臨床検査技師国家試験"
    size1 = min(40.0, 400 / METRICS.width(t1, 1.0, bold=True))
    b.append(haloed(261, 92, t1, size1, "#ffffff", "#145c25", 5, anchor="middle"))
    t2 = "問題ドリル"
    size2 = min(62.0, 400 / METRICS.width(t2, 1.0, bold=True))
    b.append(text(264, 160, t2, size2, "#0f4a1d", anchor="middle"))
    b.append(haloed(261, 157, t2, size2, "#fff36b", "#8a5a00", 6, anchor="middle"))
    # the Latin name on a small tag
    b.append('<rect x="206" y="190" width="110" height="34" rx="17" fill="#ffffff" stroke="#2f9e44" stroke-width="2.5"/>')
    b.append(text(261, 216, "velk", 26, "#2f9e44", family="IPAPGothic", anchor="middle",
                  extra='font-style="italic"'))
    # the boy behind the desk, pointing up: he has got it
    b.append(g(boy(eyes="happy", brows="up", mouth="grin", arms="point", blush=True, hand_kind={"r": "point"}),
               "translate(440 442) scale(1.3)"))
    # desk
    b.append(f'<path d="M 9,410 L {W - 9},410 L {W - 9},{W - 30} Q {W - 9},{W - 9} {W - 30},{W - 9} '
             f'L 30,{W - 9} Q 9,{W - 9} 9,{W - 30} Z" fill="url(#desk)"/>')
    b.append(f'<rect x="9" y="404" width="{W - 18}" height="9" fill="#e6bb82" stroke="#9a6a36" stroke-width="1"/>')
    b.append(line(9, 413, W - 9, 413, "#9a6a36", 1.2, "butt"))
    # microscope
    b.append(microscope(95, 420, 1.25))
    # test tube rack
    rack = []
    for i, (c, lvl) in enumerate((("#ff7b7b", 30), ("#ffd84d", 42), ("#7fd3ff", 36), ("#9be07b", 26))):
        rack.append(test_tube(200 + i * 24, 312, 86, c, lvl))
    rack.append(f'<rect x="182" y="340" width="106" height="10" rx="3" fill="#f2f2f2" stroke="#5b6f80" stroke-width="1.4"/>')
    rack.append(f'<rect x="182" y="392" width="106" height="12" rx="3" fill="#f2f2f2" stroke="#5b6f80" stroke-width="1.4"/>')
    rack.append(f'<rect x="184" y="350" width="5" height="44" fill="#e0e0e0" stroke="#5b6f80" stroke-width="1"/>')
    rack.append(f'<rect x="281" y="350" width="5" height="44" fill="#e0e0e0" stroke="#5b6f80" stroke-width="1"/>')
    b.append("\n".join(rack))
    b.append(flask(322, 404, 1.0, "#c79bff"))
    # notebook on the desk, the dog in front
    b.append(notebook(400, 478, 1.05))
    b.append(shadow(200, 500, 34))
    b.append(g(dog(eyes="happy", mouth="open", ears="up", tail="wag"), "translate(200 500) scale(1.35)"))
    b.append(sparkle(370, 300, 9) + sparkle(160, 296, 6) + star(500, 290, 7, rot=12) + sparkle(40, 300, 5))
    return svg(W, W, "\n".join(b), "臨床検査技師国家試験 問題ドリル velk")


def menu_small(heading="のこりの問題", sign=None):
    # The menu lays its remaining-count label (x 16..121, y 48..73 here) over
    # this picture, so the counting variant has a blank sign right under it;
    # the other variant, shown when no count is kept, writes on the sign itself.
    b = ['<rect x="0" y="0" width="160" height="150" fill="#80ff80"/>',
         '<rect x="2" y="2" width="156" height="146" rx="14" fill="#fffbe8" stroke="#2f9e44" stroke-width="3"/>']
    b.append(line(34, 84, 34, 100, "#8a5a2b", 4, "butt") + line(103, 84, 103, 100, "#8a5a2b", 4, "butt"))
    b.append('<rect x="8" y="40" width="121" height="43" rx="8" fill="#ffffff" stroke="#8a5a2b" stroke-width="3"/>')
    b.append('<rect x="12" y="44" width="113" height="35" rx="5" fill="none" stroke="#f0d9b5" stroke-width="1"/>')
    b.append(text(68.5, 29, heading, 16, "#2f6b4f", anchor="middle"))
    if sign:
        b.append(text(68.5, 68, sign, 17, "#c0392b", anchor="middle"))
    b.append(sparkle(14, 20, 4.5) + sparkle(124, 21, 4, fill="#9fe0ff", stroke="#3a86c0"))
    # a pencil leaning beside the sign
    b.append(g('<rect x="0" y="-3.5" width="38" height="7" fill="#ffc83d" stroke="#6b4a2a" stroke-width="1.1"/>'
               '<path d="M 38,-3.5 L 47,0 L 38,3.5 Z" fill="#f5dcb5" stroke="#6b4a2a" stroke-width="1.1" stroke-linejoin="round"/>'
               '<path d="M 44.5,-1 L 47,0 L 44.5,1 Z" fill="#333"/>'
               '<rect x="-6" y="-3.5" width="6" height="7" rx="1.5" fill="#ff9aa8" stroke="#6b4a2a" stroke-width="1.1"/>',
               "translate(144 22) rotate(100)"))
    b.append('<rect x="8" y="134" width="144" height="10" rx="4" fill="#d9a86a"/>')
    b.append(g(boy(eyes="happy", brows="up", mouth="grin", arms="write", blush=True),
               "translate(52 146) scale(0.62)"))
    b.append(g(dog(eyes="happy", mouth="open", ears="down", tail="wag"), "translate(114 144) scale(0.85)"))
    # the boy's book
    b.append('<path d="M 37,124 L 52,121 L 67,124 L 67,134 L 52,131 L 37,134 Z" fill="#ffffff" stroke="#2c3e70" '
             'stroke-width="1.3" stroke-linejoin="round"/>' + line(52, 121, 52, 131, "#2c3e70", 1))
    return svg(160, 150, "\n".join(b), "問題を解く男の子と犬")


# ---------------------------------------------------------------- graph backgrounds

LEVELS = [
    ("#00ffff", "80%以上", "合格圏"),
    ("#00ff00", "70～79%", "もう一息"),
    ("#ffff00", "60～69%", "要努力"),
    ("#ff8080", "60%未満", "要復習"),
]


def graph_background(width, height, title, advice, free):
    """Title, guide and advice over a calm ground; free is the plot region."""
    fx0, fy0, fx1, fy1 = free
    b = ['<defs><linearGradient id="bg" x1="0" y1="0" x2="0" y2="1">'
         '<stop offset="0" stop-color="#e6f8ff"/><stop offset="1" stop-color="#f4fff0"/></linearGradient></defs>',
         f'<rect x="0" y="0" width="{width}" height="{height}" fill="url(#bg)"/>',
         f'<rect x="3" y="3" width="{width - 6}" height="{height - 6}" rx="14" fill="none" stroke="#2f9e44" stroke-width="4"/>']
    # the plot region stays plain: the program draws its panel over it
    b.append(f'<rect x="{fx0}" y="{fy0}" width="{fx1 - fx0}" height="{fy1 - fy0}" fill="#ffffff" fill-opacity="0.6"/>')
    # title ribbon
    tw = METRICS.width(title, 28, bold=True)
    rx0 = 16
    rx1 = rx0 + tw + 40
    b.append(f'<path d="M {rx0},12 L {rx1},12 L {rx1 - 13},35 L {rx1},58 L {rx0},58 Z" fill="#2f9e44" '
             'stroke="#145c25" stroke-width="2" stroke-linejoin="round"/>')
    b.append(haloed(rx0 + 14, 45, title, 28, "#ffffff", "#145c25", 4))
    # one line of advice beside the title
    ax = rx1 + 10
    b.append(f'<rect x="{ax}" y="16" width="{width - 16 - ax}" height="38" rx="19" fill="#fff8d6" '
             'stroke="#e0b84d" stroke-width="1.5"/>')
    b.append(f'<circle cx="{ax + 20}" cy="35" r="11" fill="#ffd84d" stroke="#b8860b" stroke-width="1.2"/>'
             + text(ax + 20, 41, "!", 17, "#7a4a00", anchor="middle"))
    avail = width - 16 - ax - 44
    size = min(17.0, avail / METRICS.width(advice, 1.0, bold=True))
    b.append(text(ax + 36, 35 + size * 0.36, advice, size, "#6b3a00"))
    # guide of the four score levels, in their colours
    b.append(f'<rect x="16" y="68" width="{width - 32}" height="60" rx="12" fill="#ffffff" '
             'stroke="#8fbf9a" stroke-width="1.5"/>')
    b.append(text(30, 91, "評価の目安", 15, "#145c25"))
    b.append(text(30, 114, "（正答率）", 13, "#4a6a55", bold=False))
    chip_x0 = 118
    chip_w = (width - 32 - (chip_x0 - 16) - 10 - 3 * 8) / 4
    for i, (colour, rng, word) in enumerate(LEVELS):
        cx = chip_x0 + i * (chip_w + 8)
        b.append(f'<rect x="{cx:.1f}" y="76" width="{chip_w:.1f}" height="44" rx="9" fill="{colour}" '
                 'stroke="#55706a" stroke-width="1.2"/>')
        mid = cx + chip_w / 2
        b.append(text(mid, 95, word, 16, "#1a2a3a", anchor="middle"))
        b.append(text(mid, 114, rng, 14, "#1a2a3a", anchor="middle", bold=False))
    # right strip: the boy shows the way along the graph, the dog cheers
    sx = (fx1 + width) / 2 + 2
    b.append(f'<rect x="{fx1 + 10}" y="{height - 26}" width="{width - fx1 - 20}" height="14" rx="7" fill="#bfe8a8"/>')
    b.append(shadow(sx, height - 19, 36))
    b.append(g(boy(eyes="happy", brows="up", mouth="smile", arms="point", hand_kind={"r": "point"}),
               f"translate({sx - 18} {height - 18}) scale(-0.85 0.85)"))
    b.append(g(dog(eyes="happy", mouth="open", ears="down", tail="wag"), f"translate({sx + 20} {height - 16}) scale(0.9)"))
    b.append(sparkle(sx - 26, 300, 6) + sparkle(sx + 28, 330, 4.5) + star(sx + 8, 352, 5, rot=15)
             + note(sx + 26, 392, 0.9))
    return "\n".join(b)


def graph_time():
    body = graph_background(730, 500, "時系列成績グラフ",
                            "点数の移り変わりを見て、学習の成果を確かめよう",
                            (100, 145, 625, 495))
    return svg(730, 500, body, "時系列成績グラフ")


def graph_genre():
    body = graph_background(732, 501, "ジャンル別成績グラフ",
                            "棒の低いジャンルから重点的に復習しよう",
                            (100, 150, 620, 495))
    return svg(732, 501, body, "ジャンル別成績グラフ")


# ---------------------------------------------------------------- patch background

def disc(x, y, r):
    return ('<defs><linearGradient id="cd" x1="0" y1="0" x2="1" y2="1">'
            '<stop offset="0" stop-color="#f6f9ff"/><stop offset="0.35" stop-color="#cfe3ff"/>'
            '<stop offset="0.55" stop-color="#ffe1f3"/><stop offset="0.75" stop-color="#d9ffe8"/>'
            '<stop offset="1" stop-color="#e8ecf5"/></linearGradient></defs>'
            f'<circle cx="{x}" cy="{y}" r="{r}" fill="url(#cd)" stroke="#6d7f99" stroke-width="1.5"/>'
            f'<circle cx="{x}" cy="{y}" r="{r * 0.32:.1f}" fill="#eef2f8" stroke="#9aa8bd" stroke-width="1"/>'
            f'<circle cx="{x}" cy="{y}" r="{r * 0.13:.1f}" fill="#ffffff" stroke="#6d7f99" stroke-width="1.2"/>'
            f'<path d="M {x - r * 0.75:.1f},{y - r * 0.2:.1f} A {r * 0.78:.1f},{r * 0.78:.1f} 0 0 1 {x - r * 0.2:.1f},{y - r * 0.75:.1f}" '
            'fill="none" stroke="#ffffff" stroke-width="3" stroke-linecap="round" stroke-opacity="0.9"/>')


def patch_background():
    W, H = 289, 225
    b = ['<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
         '<stop offset="0" stop-color="#dff1ff"/><stop offset="1" stop-color="#f7fbff"/></linearGradient></defs>',
         f'<rect x="0" y="0" width="{W}" height="{H}" fill="url(#sky)"/>',
         f'<rect x="4" y="4" width="{W - 8}" height="{H - 8}" rx="12" fill="none" stroke="#7fa8d6" stroke-width="2"/>']
    b.append(disc(60, 64, 40))
    # a badge with a down arrow: the update goes onto the installed copy
    b.append('<circle cx="92" cy="94" r="15" fill="#4caf50" stroke="#ffffff" stroke-width="2.5"/>')
    b.append(path("M 89,84 L 95,84 L 95,93 L 100,93 L 92,102 L 84,93 L 89,93 Z", "#ffffff", None))
    b.append(haloed(193, 64, "修正パッチ", 31, "#1f4f8f", "#ffffff", 5, anchor="middle"))
    b.append(line(122, 80, 264, 80, "#7fa8d6", 1.5))
    b.append(text(193, 100, "最新の状態に更新します", 13, "#3d5f8a", anchor="middle", bold=False))
    # lower band, below the button
    b.append(f'<path d="M 4,196 Q 80,184 150,194 Q 220,204 285,190 L 285,209 Q 285,221 273,221 L 16,221 Q 4,221 4,209 Z" '
             'fill="#cfe6fb"/>')
    b.append(sparkle(30, 150, 5, "#ffffff", "#7fa8d6") + sparkle(262, 150, 4, "#ffffff", "#7fa8d6"))
    return svg(W, H, "\n".join(b), "修正パッチ")


# ---------------------------------------------------------------- output

def write(name, content):
    with open(os.path.join(OUT, name), "w", encoding="utf-8", newline="\n") as f:
        f.write(content)


def main():
    os.makedirs(OUT, exist_ok=True)
    for e in range(banner_count()):
        content, size = banner(e)
        write(f"banner_{e:02d}.svg", content)
    write("verdict_board.svg", verdict("board"))
    write("verdict_cross.svg", verdict("cross"))
    write("verdict_circle.svg", verdict("circle"))
    write("menu_title.svg", menu_title())
    write("menu_small.svg", menu_small())
    write("menu_small_study.svg", menu_small("毎日こつこつ", "合格めざして！"))
    write("graph_time.svg", graph_time())
    write("graph_genre.svg", graph_genre())
    write("patch_background.svg", patch_background())


if __name__ == "__main__":
    main()

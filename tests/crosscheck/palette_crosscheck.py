#!/usr/bin/env python3
"""Cross-checks huewick-cli against a second, independent implementation of the palette rules
written in plain Python: every colour (hex), name, id and detail of several hundred sources,
plus the JSON writer's bytes for the generated palette.

usage: palette_crosscheck.py HUEWICK_CLI [COUNT]
"""
import json
import math
import random
import subprocess
import sys

DARK_TEXT = (0.035, 0.035, 0.04, 1.0)
LIGHT_TEXT = (0.985, 0.985, 0.99, 1.0)


def clamp01(v):
    if v <= 0:
        return 0.0
    if v > 1:
        return 1.0
    return v


def rgba(r, g, b, a=1.0):
    return (clamp01(r), clamp01(g), clamp01(b), clamp01(a))


def round_half_away(x):
    return math.floor(x + 0.5) if x >= 0 else -math.floor(-x + 0.5)


def hex_of(c):
    return "#" + "".join("%02X" % round_half_away(ch * 255) for ch in c[:3])


def to_linear(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def luminance(c):
    return 0.2126 * to_linear(c[0]) + 0.7152 * to_linear(c[1]) + 0.0722 * to_linear(c[2])


def ratio_of(l1, l2):
    return (max(l1, l2) + 0.05) / (min(l1, l2) + 0.05)


def contrast(a, b):
    return ratio_of(luminance(a), luminance(b))


def as_bytes(c):
    """The colour its hex text delivers: each channel rounded to a byte."""
    return tuple(round_half_away(ch * 255) / 255 for ch in c[:3]) + tuple(c[3:])


def meets(a, b, minimum):
    """A contrast rule holds on the exact channels and on the bytes of both hex texts."""
    return contrast(a, b) >= minimum and contrast(as_bytes(a), as_bytes(b)) >= minimum


def readable_text(c):
    d, l = rgba(*DARK_TEXT), rgba(*LIGHT_TEXT)
    return d if contrast(c, d) >= contrast(c, l) else l


def oklch(l, c, h):
    l = 0.0 if l <= 0 else (1.0 if l > 1 else l)
    c = 0.0 if (c != c or c < 0) else c
    h = math.fmod(h, 360.0)
    if h < 0:
        h += 360.0
    return (l, c, h)


def from_rgb(col):
    r, g, b = (to_linear(x) for x in col[:3])
    l = 0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b
    m = 0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b
    s = 0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b
    l_, m_, s_ = math.cbrt(l), math.cbrt(m), math.cbrt(s)
    L = 0.2104542553 * l_ + 0.793617785 * m_ - 0.0040720468 * s_
    A = 1.9779984951 * l_ - 2.428592205 * m_ + 0.4505937099 * s_
    B = 0.0259040371 * l_ + 0.7827717662 * m_ - 0.808675766 * s_
    C = math.hypot(A, B)
    H = 0.0 if C < 0.000001 else math.atan2(B, A) * 180 / math.pi
    return oklch(L, C, H)


def linear_of(l, c, h):
    rad = h * math.pi / 180
    a, b = c * math.cos(rad), c * math.sin(rad)
    l_ = l + 0.3963377774 * a + 0.2158037573 * b
    m_ = l - 0.1055613458 * a - 0.0638541728 * b
    s_ = l - 0.0894841775 * a - 1.291485548 * b
    L, M, S = l_ * l_ * l_, m_ * m_ * m_, s_ * s_ * s_
    return (4.0767416621 * L - 3.3077115913 * M + 0.2309699292 * S,
            -1.2684380046 * L + 2.6097574011 * M - 0.3413193965 * S,
            -0.0041960863 * L - 0.7034186147 * M + 1.707614701 * S)


def encode(v):
    return 12.92 * v if v <= 0.0031308 else 1.055 * v ** 0.4166666666666667 - 0.055


def inside(t):
    return all(-0.000001 <= v <= 1.000001 for v in t)


def to_srgb(o, alpha=1.0):
    t = linear_of(*o)
    if inside(t):
        return rgba(*(encode(v) for v in t), alpha)
    lc = 0.0 if o[0] <= 0 else (1.0 if o[0] > 1 else o[0])
    hn = math.fmod(o[2], 360.0)
    if hn < 0:
        hn += 360.0
    result = rgba(*(encode(v) for v in linear_of(lc, 0.0, hn)), alpha)
    low, high = 0.0, o[1]
    for _ in range(24):
        mid = (high + low) * 0.5
        t = linear_of(lc, max(mid, 0.0), hn)
        if inside(t):
            result = rgba(*(encode(v) for v in t), alpha)
            low = mid
        else:
            high = mid
    return result


def name_of(o):
    L, C, h = o
    if C < 0.025:
        for lo, hi, n in ((0, 0.16, "Near Black"), (0.16, 0.38, "Charcoal"), (0.38, 0.72, "Neutral Gray"),
                          (0.72, 0.92, "Soft Gray")):
            if lo <= L < hi:
                return n
        return "Near White"
    bands = ((0, 15, "Crimson"), (15, 42, "Coral"), (42, 68, "Amber"), (68, 100, "Gold"), (100, 132, "Lime"),
             (132, 165, "Green"), (165, 198, "Mint"), (198, 225, "Cyan"), (225, 252, "Azure"), (252, 278, "Blue"),
             (278, 310, "Violet"), (310, 345, "Magenta"), (345, 360, "Crimson"))
    hue = next((n for lo, hi, n in bands if lo <= h < hi), "Color")
    prefix = "Deep" if L < 0.3 else "Pale" if L >= 0.82 else "Vivid" if C >= 0.2 else "Soft" if L >= 0.68 else ""
    return (prefix + " " + hue) if prefix else hue


def ensure_contrast(fg, bg, minimum):
    if meets(fg, bg, minimum):
        return fg
    o = from_rgb(fg)
    step = 0.025 if luminance(bg) < 0.35 else -0.025
    l = o[0]
    for _ in range(32):
        l = min(max(l + step, 0.0), 1.0)
        cand = to_srgb(oklch(l, o[1], o[2]))
        if meets(cand, bg, minimum):
            return cand
    return (1.0, 1.0, 1.0, 1.0) if luminance(bg) < 0.35 else (0.0, 0.0, 0.0, 1.0)


def ensure_fill(fill):
    if meets(fill, readable_text(fill), 4.5):
        return fill
    o = from_rgb(fill)
    step = -0.025 if luminance(fill) > 0.18 else 0.025
    l = o[0]
    for _ in range(20):
        l = min(max(l + step, 0.0), 1.0)
        cand = to_srgb(oklch(l, o[1], o[2]))
        if meets(cand, readable_text(cand), 4.5):
            return cand
    return fill


def theme(base, light):
    L, C, h = base
    pick = (lambda a, b: a) if light else (lambda a, b: b)
    bg = to_srgb(oklch(pick(0.98, 0.115), min(C * 0.07, 0.014), h))
    sf = to_srgb(oklch(pick(0.935, 0.18), min(C * 0.11, 0.02), h))
    tx = ensure_contrast(to_srgb(oklch(pick(0.19, 0.95), min(C * 0.18, 0.035), h)), bg, 7.0)
    pr = ensure_fill(to_srgb(oklch(min(L, 0.58) if light else max(L, 0.7), max(C, 0.1), h)))
    se = ensure_fill(to_srgb(oklch(pick(0.52, 0.72), max(C * 0.8, 0.08), h + 60)))
    ac = ensure_fill(to_srgb(oklch(pick(0.5, 0.74), max(C * 0.9, 0.09), h + 180)))
    op = readable_text(pr)
    sc = min(max(C, 0.11), 0.18)
    su = ensure_fill(to_srgb(oklch(pick(0.48, 0.72), sc, 145)))
    wa = ensure_fill(to_srgb(oklch(pick(0.47, 0.78), sc, 80)))
    er = ensure_fill(to_srgb(oklch(pick(0.48, 0.72), sc, 28)))
    d = lambda r: "%.1f:1 contrast" % r
    return [("background", "Background", bg, None), ("surface", "Surface", sf, None),
            ("text", "Text", tx, d(contrast(tx, bg))), ("primary", "Primary", pr, None),
            ("on-primary", "On primary", op, d(contrast(op, pr))), ("secondary", "Secondary", se, None),
            ("accent", "Accent", ac, None), ("success", "Success", su, None), ("warning", "Warning", wa, None),
            ("error", "Error", er, None)]


HARMONIES = [
    ("complementary", [("Base", 0), ("Complement", 180)]),
    ("analogous", [("Left", -30), ("Base", 0), ("Right", 30)]),
    ("split-complementary", [("Base", 0), ("Split left", 150), ("Split right", 210)]),
    ("triadic", [("Base", 0), ("Triad two", 120), ("Triad three", 240)]),
    ("tetradic", [("Base", 0), ("Tetrad two", 60), ("Tetrad three", 180), ("Tetrad four", 240)]),
]


def signed(d):
    return ("\u2212" if d < 0 else "+") + str(round_half_away(abs(d))) + "\u00B0"


def generate(src):
    base = from_rgb(src)
    out = {"sourceName": name_of(base), "sections": {}}
    for sid, entries in HARMONIES:
        out["sections"][sid] = [
            ("%s.%d" % (sid, i), n, hex_of(to_srgb(oklch(base[0], base[1], base[2] + off))),
             "Source" if off == 0 else signed(off)) for i, (n, off) in enumerate(entries)]
    mono = [("Air", 0.94, 0.22), ("Mist", 0.82, 0.48), ("Base", None, 1.0), ("Deep", 0.38, 0.9), ("Ink", 0.22, 0.66)]
    out["sections"]["monochromatic"] = []
    for i, (n, l, f) in enumerate(mono):
        l = base[0] if l is None else l
        out["sections"]["monochromatic"].append(
            ("monochromatic.%d" % i, n, hex_of(to_srgb(oklch(l, max(base[1] * f, 0.018), base[2]))),
             "L %d" % round_half_away(l * 100)))
    tones = [(50, 0.97, 0.10), (100, 0.92, 0.22), (200, 0.85, 0.38), (300, 0.77, 0.56), (400, 0.68, 0.78),
             (500, 0.59, 1.0), (600, 0.50, 0.98), (700, 0.41, 0.88), (800, 0.31, 0.72), (900, 0.22, 0.56),
             (950, 0.15, 0.42)]
    out["sections"]["tonal"] = [("tone.%d" % s, str(s), hex_of(to_srgb(oklch(l, max(base[1] * f, 0.012), base[2]))),
                                 "Tone %d" % s) for s, l, f in tones]
    out["light"] = [(i, n, hex_of(c), d) for i, n, c, d in theme(base, True)]
    out["dark"] = [(i, n, hex_of(c), d) for i, n, c, d in theme(base, False)]
    return out


def from_json_color(c):
    return (c["red"], c["green"], c["blue"], c["alpha"])


def entries(colors):
    return [(c["id"], c["name"], hex_of(from_json_color(c["color"])), c.get("detail")) for c in colors]


def python_pretty(value, depth=0):
    """The platform writer's pretty form, written independently: sorted keys, "key" : value,
    two-space indents, shortest round-trip numbers without a trailing ".0"."""
    pad = "  " * (depth + 1)
    if isinstance(value, dict):
        items = [pad + json.dumps(k, ensure_ascii=False) + " : " + python_pretty(value[k], depth + 1)
                 for k in sorted(value)]
        return "{\n" + ",\n".join(items) + "\n" + "  " * depth + "}"
    if isinstance(value, list):
        items = [pad + python_pretty(v, depth + 1) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + "  " * depth + "]"
    if isinstance(value, float):
        text = repr(value)
        return text[:-2] if text.endswith(".0") else text
    return json.dumps(value, ensure_ascii=False).replace("/", "\\/")


def main():
    cli = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 400
    rng = random.Random(20261218)
    sources = ["#6E56CF", "#808080", "#417E73", "#FF0000", "#00FF00", "#0000FF", "#FFFFFF", "#000000",
               "#FFFF00", "#FFA500", "#1A1A2E", "#333333", "#F5F5F5", "#00FFFF", "#FF00FF", "#010101", "#FEFEFE"]
    sources += ["#6E56CF80", "#FF000000", "#12345678"]
    # Sources whose light primary reaches 4.5:1 on the exact channels but not on the bytes.
    sources += ["#E0A57C", "#DE5114", "#787878", "#396FDF", "#A96B3C", "#EB9217"]
    while len(sources) < count:
        kind = rng.random()
        if kind < 0.1:
            v = rng.randrange(256)
            sources.append("#%02X%02X%02X" % (v, v, v))
        else:
            sources.append("#%06X" % rng.randrange(1 << 24))
    mismatches = 0
    for hx in sources:
        text = subprocess.run([cli, "palette", hx, "--format", "json"], check=True, capture_output=True,
                              text=True).stdout
        got = json.loads(text)
        if python_pretty(json.loads(text, parse_int=float)) + "\n" != text:
            print(hx, "  JSON bytes differ from the independent writer", sep="\n")
            mismatches += 1
            continue
        want = generate(rgba(*(int(hx[i:i + 2], 16) / 255 for i in (1, 3, 5))))
        alpha = int(hx[7:9], 16) / 255 if len(hx) == 9 else 1.0
        if got["source"]["alpha"] != alpha:
            problems_alpha = "source alpha %r != %r" % (got["source"]["alpha"], alpha)
            print(hx, problems_alpha, sep="\n  ")
            mismatches += 1
        problems = []
        if got["sourceName"] != want["sourceName"]:
            problems.append("name %r != %r" % (got["sourceName"], want["sourceName"]))
        sections = {s["id"]: s for s in got["harmonySections"]}
        sections["monochromatic"] = got["monochromatic"]
        sections["tonal"] = got["tonal"]
        for sid, expected in want["sections"].items():
            if entries(sections[sid]["colors"]) != expected:
                problems.append("%s: %s != %s" % (sid, entries(sections[sid]["colors"]), expected))
        for key, theme_key in (("light", "lightTheme"), ("dark", "darkTheme")):
            if entries(got[theme_key]["colors"]) != want[key]:
                problems.append("%s: %s != %s" % (key, entries(got[theme_key]["colors"]), want[key]))
        if problems:
            mismatches += 1
            print(hx, *problems, sep="\n  ")
    print("palette cross-check: %d sources, %d matched, %d differed" % (len(sources), len(sources) - mismatches,
                                                                         mismatches))
    return 1 if mismatches else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Cross-checks `huewick-cli adjust` against a second, independent OKLCH computation written in
plain Python from Björn Ottosson's published OKLab matrices: random colours, each with random
absolute values and signed changes of lightness, chroma, hue and alpha in every written form, the
result brought into sRGB by lowering chroma at the same lightness and hue (bisection); the
printed #RRGGBB(AA) must match each byte to within one step (the two computations may round a
channel that lies on a half step differently). Bad values must exit 2 with a message.

usage: adjust_crosscheck.py HUEWICK_CLI [COUNT]
"""
import math
import random
import subprocess
import sys

M1 = [[0.4122214708, 0.5363325363, 0.0514459929],
      [0.2119034982, 0.6806995451, 0.1073969566],
      [0.0883024619, 0.2817188376, 0.6299787005]]
M2 = [[0.2104542553, 0.7936177850, -0.0040720468],
      [1.9779984951, -2.4285922050, 0.4505937099],
      [0.0259040371, 0.7827717662, -0.8086757660]]
M2_INV = [[1.0, 0.3963377774, 0.2158037573],
          [1.0, -0.1055613458, -0.0638541728],
          [1.0, -0.0894841775, -1.2914855480]]
M1_INV = [[4.0767416621, -3.3077115913, 0.2309699292],
          [-1.2684380046, 2.6097574011, -0.3413193965],
          [-0.0041960863, -0.7034186147, 1.7076147010]]


def mul(m, v):
    return [sum(m[i][k] * v[k] for k in range(3)) for i in range(3)]


def to_linear(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def from_linear(v):
    return 12.92 * v if v <= 0.0031308 else 1.055 * v ** (1 / 2.4) - 0.055


def oklch_of(rgb):
    lms = [math.copysign(abs(x) ** (1 / 3), x) for x in mul(M1, [to_linear(c) for c in rgb])]
    L, a, b = mul(M2, lms)
    c = math.hypot(a, b)
    h = 0.0 if c < 1e-6 else math.degrees(math.atan2(b, a)) % 360
    return L, c, h


def linear_of(L, C, h):
    a, b = C * math.cos(math.radians(h)), C * math.sin(math.radians(h))
    return mul(M1_INV, [x ** 3 for x in mul(M2_INV, [L, a, b])])


def inside(lin):
    return all(-1e-6 <= v <= 1 + 1e-6 for v in lin)


def to_srgb(L, C, h):
    """sRGB channels of an OKLCH colour: itself inside sRGB (or within half a byte step of it),
    else the most chroma that fits at the same lightness and hue."""
    lin = linear_of(L, C, h)
    enc = [math.copysign(from_linear(abs(v)), v) for v in lin]
    if all(-0.5 / 255 <= e <= 1 + 0.5 / 255 for e in enc):
        return [min(max(e, 0.0), 1.0) for e in enc]
    lo, hi, best = 0.0, C, linear_of(L, 0, h)
    for _ in range(24):
        mid = (lo + hi) / 2
        cand = linear_of(L, mid, h)
        if inside(cand):
            best, lo = cand, mid
        else:
            hi = mid
    return [min(max(from_linear(v), 0.0), 1.0) for v in best]


def byte(v):
    return int(math.floor(v * 255 + 0.5))


def form(channel, value, relative, rng):
    """A command-line text for the value, in one of the forms the option takes."""
    sign = ("+" if value >= 0 else "-") if relative else ""
    mag = abs(value)
    if channel in ("lightness", "alpha"):
        return sign + f"{mag * 100:.3f}".rstrip("0").rstrip(".") + rng.choice(["%", ""])
    if channel == "hue":
        return sign + f"{mag:.3f}".rstrip("0").rstrip(".") + rng.choice(["", "deg"])
    return sign + f"{mag:.4f}".rstrip("0").rstrip(".")


def main():
    cli = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 200
    rng = random.Random(27)
    failures = []
    for _ in range(count):
        rgb = [rng.randrange(256) / 255 for _ in range(3)]
        alpha = rng.choice([1.0, rng.randrange(256) / 255])
        L, C, h = oklch_of(rgb)
        a = alpha
        args = [cli, "adjust", "#%02X%02X%02X%02X" % tuple(byte(c) for c in rgb + [alpha])]
        for channel in rng.sample(["lightness", "chroma", "hue", "alpha"], rng.randrange(1, 5)):
            relative = rng.random() < 0.5
            if channel == "lightness":
                v = rng.uniform(-0.4, 0.4) if relative else rng.uniform(0, 1)
                L = min(max(L + v, 0), 1) if relative else v
            elif channel == "chroma":
                v = rng.uniform(-0.2, 0.2) if relative else rng.uniform(0, 0.4)
                C = max(C + v, 0) if relative else v
            elif channel == "hue":
                v = rng.uniform(-400, 400) if relative else rng.uniform(0, 360)
                h = (h + v) % 360 if relative else v
            else:
                v = rng.uniform(-0.6, 0.6) if relative else rng.uniform(0, 1)
                a = min(max(a + v, 0), 1) if relative else v
            text = form(channel, v, relative, rng)
            # Round the expectation to what the text says.
            shown = float(text.rstrip("%").replace("deg", ""))
            if channel in ("lightness", "alpha"):
                shown /= 100
            if channel == "lightness":
                L = min(max(L - v + shown, 0), 1) if relative else shown
            elif channel == "chroma":
                C = max(C - v + shown, 0) if relative else shown
            elif channel == "hue":
                h = (h - v + shown) % 360 if relative else shown
            else:
                a = min(max(a - v + shown, 0), 1) if relative else shown
            args += [f"--{channel}={text}"] if rng.random() < 0.5 else [f"--{channel}", text]
        expected = [byte(c) for c in to_srgb(min(max(L, 0), 1), C, h)] + [byte(a)]
        out = subprocess.run(args, capture_output=True, text=True)
        got = out.stdout.strip()
        if out.returncode != 0 or not got.startswith("#"):
            failures.append(f"{' '.join(args[1:])}: exit {out.returncode} {out.stderr.strip()}")
            continue
        bytes_ = [int(got[i:i + 2], 16) for i in range(1, len(got), 2)]
        if len(bytes_) == 3:
            bytes_.append(255)
        if (expected[3] == 255) != (len(got) == 7) or any(abs(x - y) > 1 for x, y in zip(bytes_, expected)):
            failures.append(f"{' '.join(args[1:])}: got {got}, expected " + "".join("%02X" % x for x in expected))

    for bad in (["--lightness", "abc"], ["--chroma", "0.1%"], ["--hue", "30%"], ["--lightness", "inf"],
                ["--alpha", "nan%"], ["--lightness", "150%"], ["--chroma=+-0.1"], ["--hue", "1e999"]):
        out = subprocess.run([cli, "adjust", "#6E56CF"] + bad, capture_output=True, text=True)
        if out.returncode != 2 or not out.stderr.strip() or out.stdout:
            failures.append(f"adjust #6E56CF {' '.join(bad)}: exit {out.returncode}, {out.stderr.strip()!r}")

    for f in failures[:20]:
        print(f)
    print(f"{count} adjustments, {len(failures)} differ")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Reads every copy text of huewick-cli back with a CSS colour reader of its own (plain Python,
written from CSS Color 4's conversion code) and compares the bytes with the hex text's.

Each colour is given with an alpha that is no whole byte (at, beside and away from the middle
between two bytes), as an rgb() text on standard input; `parse --format text|rgb|hsl|oklch` prints
its four texts. The hex text's alpha pair must be the byte of that alpha rounded half away from
zero, and the rgb, hsl and oklch texts must read back to exactly the hex text's four bytes.

usage: copytext_crosscheck.py HUEWICK_CLI [COUNT|all]

COUNT colours spread over the cube (default 20000), or all 16,777,216. The CLI runs in the locale
of the environment (the test runs it under de_DE.UTF-8 where that is installed).
"""
import math
import subprocess
import sys

FRACTIONS = (0.5, 0.499, 0.501, 0.4, 0.6, 0.45, 0.55, 0.13, 0.87)
CHUNK = 1 << 20


def round_half_away(x):
    return math.floor(x + 0.5) if x >= 0 else -math.floor(-x + 0.5)


def gamma(v):
    a = abs(v)
    return math.copysign(1.055 * a ** (1 / 2.4) - 0.055, v) if a > 0.0031308 else 12.92 * v


def to_byte(c):
    return round_half_away(min(max(c, 0.0), 1.0) * 255)


def oklch_to_bytes(L, C, H):
    h = math.radians(H)
    a, b = C * math.cos(h), C * math.sin(h)
    l = (L + 0.3963377773761749 * a + 0.2158037573099136 * b) ** 3
    m = (L - 0.1055613458156586 * a - 0.0638541728258133 * b) ** 3
    s = (L - 0.0894841775298119 * a - 1.2914855480194092 * b) ** 3
    x = 1.2268798758459243 * l - 0.5578149944602171 * m + 0.2813910456659647 * s
    y = -0.0405757452148008 * l + 1.1122868032803170 * m - 0.0717110580655164 * s
    z = -0.0763729366746601 * l - 0.4214933324022432 * m + 1.5869240198367816 * s
    return (to_byte(gamma(12831 / 3959 * x - 329 / 214 * y - 1974 / 3959 * z)),
            to_byte(gamma(-851781 / 878810 * x + 1648619 / 878810 * y + 36519 / 878810 * z)),
            to_byte(gamma(705 / 12673 * x - 2585 / 12673 * y + 705 / 667 * z)))


def hsl_to_bytes(hue, s, l):
    hue %= 360

    def f(n):
        k = (n + hue / 30) % 12
        return l - s * min(l, 1 - l) * max(-1, min(k - 3, 9 - k, 1))
    return to_byte(f(0)), to_byte(f(8)), to_byte(f(4))


def number(text, percent=False):
    if percent:
        if not text.endswith("%"):
            raise ValueError(text)
        text = text[:-1]
    if not text or any(ch not in "0123456789.-" for ch in text):
        raise ValueError(text)  # a decimal comma, an exponent, a stray unit
    return float(text)


def read_back(text):
    """The four bytes of a CSS text of the forms Huewick writes; raises ValueError otherwise."""
    if text.startswith("#"):
        digits = text[1:]
        if len(digits) not in (6, 8):
            raise ValueError(text)
        v = [int(digits[i:i + 2], 16) for i in range(0, len(digits), 2)]
        return tuple(v) if len(v) == 4 else tuple(v) + (255,)
    name, _, inner = text.partition("(")
    if not inner.endswith(")"):
        raise ValueError(text)
    inner, _, alpha = inner[:-1].partition(" / ")
    parts = inner.split(" ")
    if len(parts) != 3:
        raise ValueError(text)
    a = round_half_away(number(alpha) * 255) if alpha else 255
    if name == "rgb":
        rgb = tuple(int(number(p)) for p in parts)
        if any(str(v) != p for v, p in zip(rgb, parts)):
            raise ValueError(text)
    elif name == "hsl":
        rgb = hsl_to_bytes(number(parts[0]), number(parts[1], True) / 100, number(parts[2], True) / 100)
    elif name == "oklch":
        hue = 0.0 if parts[2] == "none" else number(parts[2])
        rgb = oklch_to_bytes(number(parts[0], True) / 100, number(parts[1]), hue)
    else:
        raise ValueError(text)
    return rgb + (a,)


def colours(count):
    """(r, g, b, alpha) with a non-byte alpha, `count` of them spread over the cube, or all."""
    step = 1 if count is None else max(1, (1 << 24) // count)
    for i, rgb in enumerate(range(0, 1 << 24, step)):
        if count is not None and i >= count:
            break
        byte = (rgb * 7 + (rgb >> 16)) % 255
        yield rgb >> 16, (rgb >> 8) & 255, rgb & 255, (byte + FRACTIONS[(rgb >> 3) % len(FRACTIONS)]) / 255


def run(cli, fmt, text):
    result = subprocess.run([cli, "parse", "--format", fmt], input=text, capture_output=True, check=False)
    if result.returncode != 0:
        sys.exit(f"huewick-cli parse --format {fmt} exited {result.returncode}: {result.stderr.decode()}")
    return result.stdout.decode("utf-8").split("\n")[:-1]


def main():
    cli = sys.argv[1]
    count = None if len(sys.argv) > 2 and sys.argv[2] == "all" else int(sys.argv[2] if len(sys.argv) > 2 else 20000)
    checked, wrong = 0, []
    batch = []
    source = colours(count)
    while True:
        batch = [c for _, c in zip(range(CHUNK), source)]
        if not batch:
            break
        text = "".join(f"rgb({r} {g} {b} / {a!r})\n" for r, g, b, a in batch).encode()
        texts = {fmt: run(cli, fmt, text) for fmt in ("text", "rgb", "hsl", "oklch")}
        for i, (r, g, b, a) in enumerate(batch):
            want = (r, g, b, round_half_away(a * 255))
            for fmt, lines in texts.items():
                try:
                    got = read_back(lines[i])
                except (ValueError, IndexError):
                    got = None
                if got != want:
                    wrong.append(f"rgb({r} {g} {b} / {a!r}) --format {fmt}: {lines[i] if i < len(lines) else '?'}"
                                 f" reads back as {got}, the hex text's bytes are {want}")
        checked += len(batch)
    print(f"{checked} colours with non-byte alphas, {4 * checked} copy texts read back: {len(wrong)} differ")
    for w in wrong[:20]:
        print("  " + w)
    sys.exit(1 if wrong else 0)


if __name__ == "__main__":
    main()

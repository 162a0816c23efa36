#!/usr/bin/env python3
"""Checks that a program's --help and its man page say the same things.

Usage: check_man_page.py PROGRAM MAN_SOURCE VERSION

Every option in `PROGRAM --help` is in the man page, and every option the man page names is in
--help; every command of the usage lines and every --format value is in the man page; --version
prints the program's name and VERSION, and the man page's footer carries the same version.
"""
import re
import subprocess
import sys

OPTION = re.compile(r"(?<![\w-])(--?[a-z][a-z-]*)")


def run(program, *args):
    result = subprocess.run([program, *args], capture_output=True, text=True, timeout=30,
                            env={"PATH": "/usr/bin:/bin", "LANG": "C.UTF-8"})
    if result.returncode != 0:
        sys.exit(f"{program} {' '.join(args)} exited {result.returncode}: {result.stderr}")
    return result.stdout


def main():
    program, man_source, version = sys.argv[1:4]
    name = program.rsplit("/", 1)[-1]
    help_text = run(program, "--help")
    with open(man_source, encoding="utf-8") as f:
        man = f.read()
    # Words the man page sets in bold or italics: *--format*, *palette*, _COLOR_.
    marked = set(re.findall(r"[*_]([^*_\n]+)[*_]", man))
    marked_words = {w for m in marked for w in re.split(r"[\s=|,\[\]]+", m) if w}
    problems = []

    help_options = set(OPTION.findall(help_text))
    man_options = {o for o in OPTION.findall(man) if o in marked_words}
    # Qt's own options are named in the man page but are not Huewick's to list in --help.
    man_options.discard("-platform")
    for option in sorted(help_options - marked_words):
        problems.append(f"--help has {option}, the man page does not")
    for option in sorted(man_options - help_options):
        problems.append(f"the man page has {option}, --help does not")

    commands = set()
    for line in help_text.splitlines():
        m = re.match(rf"\s*(?:usage:\s*)?{re.escape(name)}\s+([a-z][a-z-]*)\b", line)
        if m:
            commands.add(m.group(1))
    for command in sorted(commands - marked_words):
        problems.append(f"--help has the command {command}, the man page does not")

    formats = set()
    for m in re.finditer(r"--format[ =]([a-z0-9|-]+)", help_text):
        formats.update(v for v in m.group(1).split("|") if v)
    for value in sorted(formats - marked_words):
        problems.append(f"--help has the format {value}, the man page does not")

    printed = run(program, "--version").strip()
    if printed != f"{name} {version}":
        problems.append(f"--version printed {printed!r}, not {name + ' ' + version!r}")
    header = man.splitlines()[0]
    if f'"Huewick {version}"' not in header:
        problems.append(f"the man page's header {header!r} does not carry version {version}")

    for p in problems:
        print(f"{name}: {p}")
    if problems:
        sys.exit(1)
    print(f"{name}: {len(help_options)} options, {len(commands)} commands, {len(formats)} formats: all in the man page")


if __name__ == "__main__":
    main()

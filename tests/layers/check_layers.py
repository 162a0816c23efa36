#!/usr/bin/env python3
"""Checks that a target of ours sees the headers of its own layer and of what it links, and no
others.

Usage: check_layers.py COMPILE_COMMANDS TARGET
       check_layers.py COMPILE_COMMANDS --every-root LAYER_ROOTS

For TARGET, the include paths and definitions of one of its sources in the compile database are
used to preprocess a one-line probe per header of the table below: a header the target may use
must be found, one of a higher layer (or of a library it does not link) must be refused with
"not found" at the probe's own include line. The probe lives in a fresh folder, so only the
include paths decide. With --every-root, every include root the build made (one per library)
must have a row in the table, so a new library cannot go unchecked.
"""
import json
import os
import shlex
import subprocess
import sys
import tempfile

# target: (headers it must see, headers it must not see). None for a library without sources of
# its own: the model's service interfaces are checked as what the platform and the colour list
# must see, and what the core and the persistence layer must not.
CASES = {
    "huewick_model_services": None,
    "huewick_core": (
        ["color/rgbacolor.h", "palette/palettegenerator.h", "<vector>"],
        ["<QString>", "persistence/jsoncodec.h", "model/screencolorsampling.h",
         "model/huewickmodel.h", "platform/colorlist.h", "cli/contrastreport.h"],
    ),
    "huewick_persistence": (
        ["persistence/palettepersistence.h", "palette/savedpalette.h", "<QString>"],
        ["<QColor>", "model/screencolorsampling.h", "model/huewickmodel.h",
         "platform/colorlist.h", "cli/contrastreport.h"],
    ),
    "huewick_model": (
        ["model/huewickmodel.h", "model/screencolorsampling.h",
         "persistence/palettepersistence.h", "color/rgbacolor.h"],
        ["<QColor>", "<QWidget>", "platform/colorlist.h", "platform/colorpasteboard.h",
         "platform/draggablecolorview.h", "ui/shell/huewickapp.h", "cli/contrastreport.h"],
    ),
    "huewick_colorlist": (
        ["platform/colorlistinstaller.h", "model/colorlistinstalling.h",
         "persistence/fileaccess.h"],
        ["<QWidget>", "model/huewickmodel.h", "platform/colorpasteboard.h",
         "platform/draggablecolorview.h", "ui/shell/huewickapp.h"],
    ),
    "huewick_imagedecoder": (
        ["platform/imagedecoder.h", "model/imagedecoding.h", "palette/imagedownscaler.h",
         "persistence/fileaccess.h", "<QImageReader>"],
        ["<QWidget>", "model/huewickmodel.h", "platform/colorlist.h", "platform/colorpasteboard.h",
         "ui/shell/huewickapp.h"],
    ),
    "huewick_platform": (
        ["platform/colorsamplerservice.h", "platform/colorlist.h",
         "model/pasteboardwriting.h", "<QWidget>"],
        ["model/huewickmodel.h", "platform/draggablecolorview.h", "ui/shell/huewickapp.h",
         "cli/contrastreport.h"],
    ),
    "huewick_swatch": (
        ["platform/nativecolorswatch.h", "platform/colorpasteboard.h"],
        ["model/huewickmodel.h", "ui/widgets/swatchcell.h", "cli/contrastreport.h"],
    ),
    "huewick_ui": (
        ["ui/shell/huewickapp.h", "ui/widgets/swatchcell.h", "model/huewickmodel.h",
         "platform/draggablecolorview.h", "platform/colorsamplerservice.h"],
        ["cli/contrastreport.h"],
    ),
    "huewick_cliformats": (
        ["cli/contrastreport.h", "persistence/jsoncodec.h"],
        ["model/huewickmodel.h", "platform/colorlist.h", "ui/shell/huewickapp.h"],
    ),
    "huewick-cli": (
        ["cli/contrastreport.h", "model/huewickmodel.h", "platform/colorlistinstaller.h",
         "platform/imagedecoder.h"],
        ["<QWidget>", "platform/colorpasteboard.h", "platform/draggablecolorview.h",
         "ui/shell/huewickapp.h"],
    ),
}

# Options of a compile command that decide where headers are found, and what they see.
PAIRED = {"-I", "-isystem", "-iquote", "-idirafter", "-D", "-U", "-include"}
JOINED = ("-I", "-isystem", "-iquote", "-idirafter", "-D", "-U", "-std=")


def preprocess_command(entry):
    """The entry's compiler and the options that decide what it includes, nothing else."""
    words = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
    kept = [words[0]]
    i = 1
    while i < len(words):
        word = words[i]
        if word in PAIRED and i + 1 < len(words):
            kept += [word, words[i + 1]]
            i += 2
            continue
        if word.startswith(JOINED):
            kept.append(word)
        i += 1
    return kept


def output_of(entry):
    words = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
    for i, word in enumerate(words[:-1]):
        if word == "-o":
            return words[i + 1]
    return ""


def entry_of(database, target):
    marker = f"/{target}.dir/"
    for entry in database:
        if marker in "/" + output_of(entry).replace(os.sep, "/"):
            return entry
    sys.exit(f"{target}: no source of this target in the compile database")


def probe(command, directory, folder, header):
    """Preprocesses `#include <header>`; returns (found, the compiler's error text)."""
    spelled = header if header.startswith("<") else f'"{header}"'
    source = os.path.join(folder, "probe.cpp")
    with open(source, "w", encoding="utf-8") as f:
        f.write(f"#include {spelled}\n")
    result = subprocess.run(command + ["-E", "-o", os.devnull, source], cwd=directory,
                            capture_output=True, text=True, timeout=120,
                            env={**os.environ, "LC_ALL": "C"})
    return result.returncode == 0, result.stderr


def refused_at_probe(error, header):
    """The probe's own include line failed, for want of that very header."""
    name = header.strip("<>")
    for line in error.splitlines():
        if "probe.cpp:1:" in line and name in line and (
                "No such file" in line or "file not found" in line):
            return True
    return False


def check_target(database, target):
    if target not in CASES:
        sys.exit(f"{target}: no row in the table of tests/layers/check_layers.py")
    if CASES[target] is None:
        sys.exit(f"{target} has no sources of its own to check")
    entry = entry_of(database, target)
    command = preprocess_command(entry)
    visible, hidden = CASES[target]
    problems = []
    with tempfile.TemporaryDirectory() as folder:
        for header in visible:
            found, error = probe(command, entry["directory"], folder, header)
            if not found:
                problems.append(f"{target} should see {header}, but:\n{error}")
        for header in hidden:
            found, error = probe(command, entry["directory"], folder, header)
            if found:
                problems.append(f"{target} sees {header}, of a layer it must not use")
            elif not refused_at_probe(error, header):
                problems.append(f"{target}: {header} failed for another reason:\n{error}")
    return problems


def check_roots(roots):
    problems = []
    for target in sorted(os.listdir(roots)):
        if target not in CASES:
            problems.append(f"the include root of {target} has no row in the table")
    return problems


def main():
    if len(sys.argv) == 4 and sys.argv[2] == "--every-root":
        problems = check_roots(sys.argv[3])
    elif len(sys.argv) == 3:
        with open(sys.argv[1], encoding="utf-8") as f:
            database = json.load(f)
        problems = check_target(database, sys.argv[2])
    else:
        sys.exit(__doc__)
    for problem in problems:
        print(problem)
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()

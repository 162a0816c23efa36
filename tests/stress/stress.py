#!/usr/bin/env python3
"""Stress checks of the saved-palette file, through huewick-cli.

Each case runs the CLI in a home of its own (XDG_DATA_HOME, XDG_CONFIG_HOME and HOME point into a
fresh temporary folder, never the real ones) and checks what the user relies on: every palette
whose save said "Saved and installed Huewick.gpl" is in the file, the file always reads, and a
save that fails says why and leaves the file as it was.

  concurrent   twenty saves at once, several rounds
  stale-lock   a save after one that was killed holding the lock file
  killed       a thousand saves, most killed with SIGKILL at a random moment
  full-disk    saves on a full 64 KiB tmpfs (needs mount; skipped where it is not allowed)
  unreadable   a file that cannot be read is kept aside by the next save
  read-only    saves into a folder that cannot be written
  special      a FIFO, a link to /dev/zero, a folder or a dangling link in place of each file the
               CLI opens: every run ends within seconds, says why, and writes through nothing

Usage: stress.py --cli build-stress/src/cli/huewick-cli [--case NAME ...] [--saves N] [--seed N]
Exits 1 when any check fails (a lost palette, an unreadable file, a wrong outcome or message).
Python 3 standard library only.
"""

import argparse
import datetime
import json
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SAVED = "Saved and installed Huewick.gpl"
FILE_NAME = "saved-palettes.json"
ASIDE = re.compile(r"^saved-palettes\.json\.unreadable-(\d{8}T\d{6}Z)(-\d+)?$")
GIMP_LINE = re.compile(rb"^([ \d]{3}) ([ \d]{3}) ([ \d]{3})\t")


def colour(i):
    """A distinct colour text for every i below 4096."""
    return "#%02X%02X%02X" % (0x10 + i // 256, i % 256, (i * 7) % 256)


def channel_byte(value):
    return min(255, max(0, int(value * 255 + 0.5)))


def source_hex(palette):
    s = palette["source"]
    return "#%02X%02X%02X" % (channel_byte(s["red"]), channel_byte(s["green"]), channel_byte(s["blue"]))


class Home:
    """A user of our own: data, config and home folders under one temporary folder."""

    def __init__(self, root, data=None):
        self.root = root
        self.data = data or os.path.join(root, "data")
        for folder in (self.data, os.path.join(root, "config"), os.path.join(root, "home")):
            os.makedirs(folder, exist_ok=True)
        self.env = dict(os.environ)
        for name in ("XDG_DATA_DIRS", "XDG_CONFIG_DIRS", "DISPLAY", "WAYLAND_DISPLAY"):
            self.env.pop(name, None)
        self.env.update(XDG_DATA_HOME=self.data, XDG_CONFIG_HOME=os.path.join(root, "config"),
                        HOME=os.path.join(root, "home"), QT_QPA_PLATFORM="offscreen", LC_ALL="C.UTF-8")

    @property
    def folder(self):
        return os.path.join(self.data, "Huewick")

    @property
    def file(self):
        return os.path.join(self.folder, FILE_NAME)

    def run(self, *args, timeout=120):
        return subprocess.run([CLI, *args], env=self.env, capture_output=True, text=True, timeout=timeout)

    def start(self, *args):
        return subprocess.Popen([CLI, *args], env=self.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                text=True)

    def listed(self):
        """(exit status, the palettes or None, stderr) of `list --format json`."""
        r = self.run("list", "--format", "json")
        if r.returncode != 0:
            return r.returncode, None, r.stderr.strip()
        try:
            return 0, json.loads(r.stdout), ""
        except ValueError as e:
            return 0, None, "list printed what is not JSON: %s" % e

    def file_bytes(self):
        with open(self.file, "rb") as f:
            return f.read()

    def snapshot(self):
        """Every file under the data folder with its bytes."""
        out = {}
        for base, _, files in os.walk(self.data):
            for name in files:
                path = os.path.join(base, name)
                with open(path, "rb") as f:
                    out[os.path.relpath(path, self.data)] = f.read()
        return out


class Case:
    def __init__(self, name, tried):
        self.name = name
        self.tried = tried
        self.held = 0
        self.total = 0
        self.problems = []
        self.notes = []
        self.skipped = None

    def check(self, ok, problem):
        self.total += 1
        if ok:
            self.held += 1
        else:
            self.problems.append(problem)
        return ok

    def print(self):
        print("== %s: %s" % (self.name, self.tried))
        for note in self.notes:
            print("   " + note)
        if self.skipped:
            print("   SKIPPED: " + self.skipped)
            return
        for problem in self.problems[:20]:
            print("   FAILED: " + problem)
        if len(self.problems) > 20:
            print("   ... and %d more" % (len(self.problems) - 20))
        print("   %d of %d checks held" % (self.held, self.total))


def scratch(name):
    return tempfile.mkdtemp(prefix="huewick-stress-%s-" % name)


def gpl_problem(home, palettes):
    """Why the installed Huewick.gpl is not whole, or None."""
    path = os.path.join(home.folder, "palettes", "Huewick.gpl")
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError as e:
        return "Huewick.gpl cannot be read: %s" % e
    lines = data.split(b"\n")
    if not data.endswith(b"\n") or lines[:1] != [b"GIMP Palette"] or len(lines) < 6:
        return "Huewick.gpl is not a whole palette file (%d bytes)" % len(data)
    colours = lines[4:-1]
    if not all(GIMP_LINE.match(line) for line in colours):
        return "Huewick.gpl has a line that is not a colour"
    first = "#%02X%02X%02X" % tuple(int(x) for x in GIMP_LINE.match(colours[0]).groups())
    counts = {len(p["colors"]) for p in palettes if source_hex(p) == first}
    if palettes and len(colours) not in counts:
        return "Huewick.gpl holds %d colours, no saved palette with source %s has that many" % (len(colours), first)
    return None


# ---------------------------------------------------------------------------------------------

def case_concurrent(rounds, per_round):
    case = Case("concurrent", "%d rounds of %d `huewick-cli save` started at once, each round in a fresh home"
                % (rounds, per_round))
    for r in range(rounds):
        root = scratch("concurrent")
        try:
            home = Home(root)
            wanted = [colour(r * per_round + i) for i in range(per_round)]
            began = time.monotonic()
            processes = [home.start("save", c) for c in wanted]
            results = [p.communicate(timeout=120) + (p.returncode,) for p in processes]
            saved = set()
            for c, (out, err, rc) in zip(wanted, results):
                if case.check(rc == 0 and out.strip() == SAVED,
                              "round %d: save %s gave %d: %s" % (r + 1, c, rc, (out + err).strip())):
                    saved.add(c)
            rc, palettes, err = home.listed()
            if case.check(palettes is not None, "round %d: list failed (%d): %s" % (r + 1, rc, err)):
                got = [source_hex(p) for p in palettes]
                lost = saved - set(got)
                case.check(not lost and set(got) <= set(wanted) and len(got) == len(set(got)),
                           "round %d: LOST %d palettes whose save succeeded, or listed ones never saved" % (r + 1, len(lost)))
                case.check(len(got) == per_round, "round %d: %d of %d palettes listed (the rest refused to save)"
                           % (r + 1, len(got), per_round))
                case.check(len({p["id"] for p in palettes}) == len(palettes), "round %d: repeated ids" % (r + 1))
            case.notes.append("round %d: %d of %d saves succeeded, %d palettes listed, %.1f s"
                              % (r + 1, len(saved), per_round, len(palettes or []), time.monotonic() - began))
        finally:
            shutil.rmtree(root, ignore_errors=True)
    return case


def lock_state(path):
    """What a lock file holds: None when there is none, "empty", or the PID written in it."""
    try:
        with open(path, "rb") as f:
            first = f.readline().strip()
    except OSError:
        return None
    try:
        return int(first) if first else "empty"
    except ValueError:
        return "unreadable"


def case_killed(saves, seed):
    case = Case("killed", "%d `huewick-cli save` of distinct colours; every tenth runs to the end and times a "
                "save, the others are killed with SIGKILL after a random 0.25 to 1.5 times that time (seed %d)"
                % (saves, seed))
    rng = random.Random(seed)
    root = scratch("killed")
    try:
        home = Home(root)
        lock = home.file + ".lock"
        succeeded, attempted = set(), set()
        timings = []
        finished = killed = printed_then_killed = 0
        stale_locks = empty_locks = stale_lock_saves = stale_lock_saves_ok = 0
        after_stale_lock = None
        longest_after_stale = 0.0

        def verify(label):
            rc, palettes, err = home.listed()
            if not case.check(palettes is not None, "%s: the file does not read (list exit %d): %s"
                              % (label, rc, err)):
                return None
            present = [source_hex(p) for p in palettes]
            lost = succeeded - set(present)
            case.check(not lost, "%s: LOST %d palettes whose save succeeded: %s"
                       % (label, len(lost), " ".join(sorted(lost)[:10])))
            case.check(set(present) <= attempted and len(present) == len(set(present)),
                       "%s: palettes that were never saved, or saved twice" % label)
            return palettes

        for i in range(saves):
            c = colour(i)
            attempted.add(c)
            timed = i % 10 == 0
            if timed:
                delay = None
            else:
                typical = sorted(timings[-5:])[len(timings[-5:]) // 2]
                delay = rng.uniform(0.25 * typical, 1.5 * typical)
            started = time.monotonic()
            p = home.start("save", c)
            try:
                out, err = p.communicate(timeout=delay)
            except subprocess.TimeoutExpired:
                p.send_signal(signal.SIGKILL)
                out, err = p.communicate()
            elapsed = time.monotonic() - started
            if p.returncode == -signal.SIGKILL:
                killed += 1
                printed_then_killed += SAVED in out
                # What the next save that runs to the end meets: the lock file the last kill left.
                state = lock_state(lock)
                if state == p.pid:
                    stale_locks += 1
                    after_stale_lock = "its PID"
                elif state == "empty":
                    empty_locks += 1
                    after_stale_lock = "nothing in it"
            else:
                finished += 1
                if timed:
                    timings.append(elapsed)
                case.check(p.returncode == 0 and out.strip() == SAVED,
                           "save %d (%s) ran to the end but gave %d: %s%s"
                           % (i, c, p.returncode, (out + err).strip(),
                              " (a killed save had left a lock file with %s)" % after_stale_lock
                              if after_stale_lock else ""))
                if after_stale_lock:
                    stale_lock_saves += 1
                    stale_lock_saves_ok += p.returncode == 0
                    longest_after_stale = max(longest_after_stale, elapsed)
                    after_stale_lock = None
            if SAVED in out:
                succeeded.add(c)
            if (i + 1) % 100 == 0:
                verify("after %d saves" % (i + 1))

        palettes = verify("at the end") or []
        problem = gpl_problem(home, palettes)
        case.check(problem is None, problem or "")
        aside = [n for n in os.listdir(home.folder) if ASIDE.match(n)]
        case.check(not aside, "a killed save left a file that could not be read: %s" % " ".join(aside))
        case.check(stale_lock_saves == stale_lock_saves_ok, "a lock file left by a killed save blocked a later save")
        leftovers = [n for n in os.listdir(home.folder) if n not in (FILE_NAME, FILE_NAME + ".lock", "palettes")]
        leftovers += ["palettes/" + n for n in os.listdir(os.path.join(home.folder, "palettes")) if n != "Huewick.gpl"]
        case.notes += [
            "%d ran to the end, %d were killed (%d of those after printing success); a save took %.0f ms at first, "
            "%.0f ms at the end" % (finished, killed, printed_then_killed, 1000 * timings[0], 1000 * timings[-1]),
            "%d saves said \"%s\"; the file holds %d palettes" % (len(succeeded), SAVED, len(palettes)),
            "%d kills left their lock file behind with their PID, %d an empty one; the %d saves that ran to the end "
            "right after one: %d succeeded (slowest %.0f ms)"
            % (stale_locks, empty_locks, stale_lock_saves, stale_lock_saves_ok, 1000 * longest_after_stale),
            "files left beside the data by killed saves: %d%s"
            % (len(leftovers), (" (" + ", ".join(sorted(leftovers)[:5]) + ")") if leftovers else ""),
        ]
    finally:
        shutil.rmtree(root, ignore_errors=True)
    return case


def case_stale_lock():
    case = Case("stale-lock", "a save with the lock file a killed save leaves behind: one naming a process that "
                "is gone, and an empty one (killed between creating the lock file and writing its PID into it)")
    gone = subprocess.Popen(["true"])
    gone.wait()
    host = os.uname().nodename
    for label, content in [("a lock of a process that is gone", b"%d\nhuewick-cli\n%s\n" % (gone.pid, host.encode())),
                           ("an empty lock file", b"")]:
        root = scratch("stalelock")
        try:
            home = Home(root)
            home.run("save", colour(1))
            with open(home.file + ".lock", "wb") as f:
                f.write(content)
            started = time.monotonic()
            r = home.run("save", colour(2))
            took = time.monotonic() - started
            case.notes.append("%s: exit %d after %.1f s, %r" % (label, r.returncode, took, (r.stdout + r.stderr).strip()))
            case.check(r.returncode == 0 and r.stdout.strip() == SAVED, "%s: the save did not go through" % label)
            rc, palettes, err = home.listed()
            case.check(palettes is not None and len(palettes) == (2 if r.returncode == 0 else 1),
                       "%s: the file does not hold what was saved: %s" % (label, err))
        finally:
            shutil.rmtree(root, ignore_errors=True)
    return case


class Mount:
    """A tmpfs of our own at `path`; `ok` is False (with `error`) where mounting is not allowed."""

    def __init__(self, path, options):
        self.path = path
        r = subprocess.run(["mount", "-t", "tmpfs", "-o", options, "tmpfs", path], capture_output=True, text=True) \
            if shutil.which("mount") else None
        self.ok = r is not None and r.returncode == 0
        self.error = "no mount command" if r is None else (r.stderr.strip() or "mount exit %d" % r.returncode)

    def remount(self, options):
        return subprocess.run(["mount", "-o", "remount," + options, self.path], capture_output=True).returncode == 0

    def close(self):
        if self.ok:
            subprocess.run(["umount", self.path], capture_output=True)
            self.ok = False


def fill(folder, leave):
    """Fills the file system of `folder` until at most `leave` bytes are free."""
    path = os.path.join(folder, "filler")
    with open(path, "ab") as f:
        chunk = b"\0" * 4096
        while True:
            st = os.statvfs(folder)
            if st.f_bavail * st.f_frsize <= leave:
                break
            try:
                f.write(chunk)
                f.flush()
            except OSError:
                break
    return path


def case_full_disk():
    case = Case("full-disk", "saves on a 64 KiB tmpfs holding one saved palette: completely full, and with room "
                "for the lock file but not for the list; then with the space freed")
    variants = [("completely full", 0), ("room for the lock but not the list", 8192)]
    root = scratch("fulldisk")
    try:
        for label, leave in variants:
            mountpoint = os.path.join(root, "mnt-%d" % leave)
            os.makedirs(mountpoint)
            mount = Mount(mountpoint, "size=64k,mode=0755")
            if not mount.ok:
                case.skipped = "cannot mount a tmpfs here (%s); run as root where mounting is allowed" % mount.error
                return case
            try:
                home = Home(os.path.join(root, "home-%d" % leave), data=mountpoint)
                first = home.run("save", colour(1))
                if not case.check(first.returncode == 0, "%s: the first save failed: %s" % (label, first.stderr)):
                    continue
                before = home.snapshot()
                filler = fill(mountpoint, leave)
                r = home.run("save", colour(2))
                message = (r.stdout + r.stderr).strip()
                case.notes.append("%s: exit %d, %r" % (label, r.returncode, message))
                case.check(r.returncode == 1 and r.stderr.startswith("Save failed: "),
                           "%s: the save did not fail with \"Save failed: \": exit %d, %r" % (label, r.returncode, message))
                case.check("No space left on device" in r.stderr,
                           "%s: the message does not give the reason (No space left on device): %r" % (label, message))
                after = home.snapshot()
                after.pop("filler", None)
                before.pop("filler", None)
                case.check(after == before, "%s: the files changed: %s" % (label, sorted(set(after) ^ set(before))
                                                                          or "same names, other bytes"))
                rc, palettes, err = home.listed()
                case.check(palettes is not None and [source_hex(p) for p in palettes] == [colour(1)],
                           "%s: the old file does not read whole (list exit %d): %s" % (label, rc, err))
                os.remove(filler)
                again = home.run("save", colour(3))
                rc, palettes, err = home.listed()
                case.check(again.returncode == 0 and palettes is not None
                           and sorted(source_hex(p) for p in palettes) == sorted([colour(1), colour(3)]),
                           "%s: with space again, the save or the list failed: %s %s" % (label, again.stderr, err))
            finally:
                mount.close()
    finally:
        shutil.rmtree(root, ignore_errors=True)
    return case


def valid_file():
    """The bytes of a file that holds one saved palette, as the CLI writes it."""
    root = scratch("valid")
    try:
        home = Home(root)
        home.run("save", "#6E56CF")
        return home.file_bytes()
    finally:
        shutil.rmtree(root, ignore_errors=True)


def case_unreadable():
    case = Case("unreadable", "a saved-palette file that cannot be read, then `save`: the file must be kept aside "
                "as saved-palettes.json.unreadable-<yyyyMMddTHHmmssZ>, byte for byte, and the save succeed")
    valid = valid_file()
    contents = [
        ("garbage", bytes(random.Random(1).getrandbits(8) for _ in range(3000))),
        ("an empty file", b""),
        ("a file cut in half", valid[: len(valid) // 2]),
        ("an object, not a list", b'{"colors" : []}\n'),
        ("an id that is not a UUID", re.sub(rb'"id" : "[0-9A-F-]{36}"', b'"id" : "not-a-uuid"', valid)),
        ("bytes that are not UTF-8", valid.replace(b"Source", b"Sour\xff\xfe", 1)),
    ]
    for label, content in contents:
        root = scratch("unreadable")
        try:
            home = Home(root)
            os.makedirs(home.folder)
            with open(home.file, "wb") as f:
                f.write(content)
            listed = home.run("list")
            case.check(listed.returncode == 1 and "could not be loaded" in listed.stderr,
                       "%s: list did not report it: exit %d %r" % (label, listed.returncode, listed.stderr))
            started = datetime.datetime.now(datetime.timezone.utc).replace(microsecond=0)
            r = home.run("save", colour(7))
            ended = datetime.datetime.now(datetime.timezone.utc)
            case.check(r.returncode == 0 and r.stdout.strip() == SAVED,
                       "%s: save gave %d: %r" % (label, r.returncode, (r.stdout + r.stderr).strip()))
            aside = [n for n in os.listdir(home.folder) if ASIDE.match(n)]
            if case.check(len(aside) == 1, "%s: %d files kept aside: %s" % (label, len(aside), os.listdir(home.folder))):
                stamp = datetime.datetime.strptime(ASIDE.match(aside[0]).group(1), "%Y%m%dT%H%M%SZ").replace(
                    tzinfo=datetime.timezone.utc)
                case.check(started <= stamp <= ended, "%s: %s is not named by the time of the save" % (label, aside[0]))
                with open(os.path.join(home.folder, aside[0]), "rb") as f:
                    case.check(f.read() == content, "%s: %s is not the old file byte for byte" % (label, aside[0]))
            rc, palettes, err = home.listed()
            case.check(palettes is not None and [source_hex(p) for p in palettes] == [colour(7)],
                       "%s: after the save the file does not hold the new palette alone: %s" % (label, err))
            home.run("save", colour(8))
            rc, palettes, err = home.listed()
            case.check(palettes is not None and len(palettes) == 2
                       and len([n for n in os.listdir(home.folder) if ASIDE.match(n)]) == 1,
                       "%s: the next save did not simply add to the new file" % label)
        finally:
            shutil.rmtree(root, ignore_errors=True)

    # Two unreadable files kept aside within the same second keep distinct names.
    root = scratch("unreadable")
    try:
        home = Home(root)
        os.makedirs(home.folder)
        kept = []
        for n in range(2):
            with open(home.file, "wb") as f:
                f.write(b"garbage %d" % n)
            home.run("save", colour(9 + n))
            kept.append(b"garbage %d" % n)
        aside = sorted(n for n in os.listdir(home.folder) if ASIDE.match(n))
        held = []
        for name in aside:
            with open(os.path.join(home.folder, name), "rb") as f:
                held.append(f.read())
        case.check(sorted(held) == sorted(kept), "two unreadable files in a row: kept %s" % aside)
    finally:
        shutil.rmtree(root, ignore_errors=True)
    return case


def case_read_only():
    as_root = os.geteuid() == 0
    case = Case("read-only", "save, list, install and delete with a data folder that cannot be written (%s)"
                % ("a tmpfs remounted read-only" if as_root else "permissions 0555"))
    root = scratch("readonly")
    mount = None
    try:
        data = os.path.join(root, "data")
        os.makedirs(data)
        if as_root:
            mount = Mount(data, "size=1m,mode=0755")
            if not mount.ok:
                case.skipped = "running as root and cannot mount a tmpfs (%s), so permissions do not bind" % mount.error
                return case
        home = Home(root, data=data)
        first = home.run("save", colour(1))
        if not case.check(first.returncode == 0, "the first save failed: %s" % first.stderr):
            return case
        palette_id = json.loads(home.run("list", "--format", "json").stdout)[0]["id"]
        before = home.snapshot()
        if as_root:
            if not mount.remount("ro"):
                case.skipped = "cannot remount the tmpfs read-only"
                return case
        else:
            os.chmod(home.folder, 0o555)
            os.chmod(os.path.join(home.folder, "palettes"), 0o555)
        try:
            for args, prefix, code in [(("save", colour(2)), "Save failed: ", 1),
                                       (("delete", palette_id), "Delete failed: ", 1)]:
                r = home.run(*args)
                message = (r.stdout + r.stderr).strip()
                case.notes.append("%s: exit %d, %r" % (args[0], r.returncode, message))
                case.check(r.returncode == code and r.stderr.startswith(prefix),
                           "%s: exit %d, %r (wanted %d and %r)" % (args[0], r.returncode, message, code, prefix))
                case.check(home.snapshot() == before, "%s changed the files" % args[0])
            rc, palettes, err = home.listed()
            case.check(palettes is not None and [p["id"] for p in palettes] == [palette_id],
                       "the file no longer reads as it was: %s" % err)
        finally:
            if as_root:
                mount.remount("rw")
            else:
                os.chmod(home.folder, 0o755)
                os.chmod(os.path.join(home.folder, "palettes"), 0o755)
    finally:
        if mount:
            mount.close()
        shutil.rmtree(root, ignore_errors=True)
    return case


SPECIAL_KINDS = ["a FIFO", "a link to /dev/zero", "a folder", "a dangling link"]


def plant(kind, path, outside):
    if kind == "a FIFO":
        os.mkfifo(path)
    elif kind == "a link to /dev/zero":
        os.symlink("/dev/zero", path)
    elif kind == "a folder":
        os.mkdir(path)
    else:
        os.symlink(os.path.join(outside, "nowhere"), path)


def kind_of(path):
    try:
        mode = os.lstat(path).st_mode
    except FileNotFoundError:
        return None
    return mode & 0o170000


def case_special():
    case = Case("special", "%s in place of the saved file, its lock, a temporary file of the old predictable "
                "name, our Huewick.gpl and Inkscape's, then `save` (and `list`), each run in a process of its own "
                "under a 10 s limit" % ", ".join(SPECIAL_KINDS))
    not_ours = " is not a palette file that Huewick wrote"
    slowest = (0.0, "")
    for place in ["saved file", "lock", "temporary", "our Huewick.gpl", "Inkscape's Huewick.gpl"]:
        for kind in SPECIAL_KINDS:
            label = "%s as %s" % (kind, {"saved file": "the saved file", "lock": "the lock",
                                          "temporary": "a temporary file"}.get(place, place))
            root = scratch("special")
            try:
                home = Home(root)
                outside = os.path.join(root, "outside")
                os.makedirs(outside)
                inkscape = os.path.join(root, "config", "inkscape", "palettes")
                os.makedirs(inkscape)
                ours = os.path.join(home.folder, "palettes", "Huewick.gpl")
                if place in ("lock", "temporary", "our Huewick.gpl"):
                    home.run("save", colour(1))  # a list that must survive
                os.makedirs(os.path.join(home.folder, "palettes"), exist_ok=True)
                target = {"saved file": home.file, "lock": home.file + ".lock", "our Huewick.gpl": ours,
                          "Inkscape's Huewick.gpl": os.path.join(inkscape, "Huewick.gpl")}.get(place)
                argv = [CLI, "save", colour(2)]
                if place == "temporary":
                    # The old name was the writer's process id: plant it for the process about to run.
                    make = {"a FIFO": 'mkfifo "$T"', "a link to /dev/zero": 'ln -s /dev/zero "$T"',
                            "a folder": 'mkdir "$T"', "a dangling link": 'ln -s "$1" "$T"'}[kind]
                    argv = ["sh", "-c", 'T="$2.saving-$$"; %s; exec "$3" save "$4"' % make, "sh",
                            os.path.join(outside, "nowhere"), home.file, CLI, colour(2)]
                else:
                    if os.path.lexists(target):
                        os.remove(target)
                    plant(kind, target, outside)
                kind_before = kind_of(target) if target else None
                started = time.monotonic()
                try:
                    r = subprocess.run(argv, env=home.env, capture_output=True, text=True, timeout=10)
                except subprocess.TimeoutExpired:
                    case.check(False, "%s: save still running after 10 s" % label)
                    continue
                took = time.monotonic() - started
                message = (r.stdout + r.stderr).strip()
                if place == "saved file":
                    reason = ("Could not read %s: No such file or directory" % home.file if kind == "a dangling link"
                              else "%s is not a regular file" % home.file)
                    wanted = (1, "Save failed: " + reason)
                elif place == "lock":
                    wanted = (1, "Save failed: %s.lock is not a regular file" % home.file)
                elif place == "our Huewick.gpl":
                    wanted = (1, "Saved, but install failed: " + ours + not_ours)
                else:
                    wanted = (0, SAVED)
                case.check((r.returncode, message) == wanted, "%s: exit %d, %r (wanted %d, %r)"
                           % (label, r.returncode, message, wanted[0], wanted[1]))
                slowest = max(slowest, (took, label))
                case.check(not os.listdir(outside), "%s: something was written outside: %s" % (label, os.listdir(outside)))
                if target:
                    case.check(kind_of(target) == kind_before, "%s: it was replaced" % label)
                if place == "saved file":
                    listed = home.run("list", timeout=10)
                    case.check(listed.returncode == 1 and "could not be loaded" in listed.stderr,
                               "%s: list gave %d: %r" % (label, listed.returncode, listed.stderr))
                else:
                    rc, palettes, err = home.listed()
                    want = {"lock": [colour(1)], "temporary": [colour(2), colour(1)],
                            "our Huewick.gpl": [colour(2), colour(1)]}.get(place, [colour(2)])
                    case.check(palettes is not None and [source_hex(p) for p in palettes] == want,
                               "%s: the list is not what was saved: %s %s" % (label, palettes and
                                                                              [source_hex(p) for p in palettes], err))
                    case.check(kind_of(home.file) == 0o100000, "%s: the saved file is not a regular file" % label)
            finally:
                shutil.rmtree(root, ignore_errors=True)
    case.notes.append("slowest save: %.2f s (%s)" % slowest)
    return case


def main():
    global CLI
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--cli", required=True, help="the huewick-cli executable")
    parser.add_argument("--case", action="append", choices=["concurrent", "stale-lock", "killed", "full-disk", "unreadable",
                                                              "read-only", "special"], help="run only this case (repeatable)")
    parser.add_argument("--saves", type=int, default=1000, help="saves in the killed case (default 1000)")
    parser.add_argument("--rounds", type=int, default=5, help="rounds of the concurrent case (default 5)")
    parser.add_argument("--seed", type=int, default=None, help="seed of the kill delays (default: random)")
    args = parser.parse_args()
    CLI = os.path.abspath(args.cli)
    if not os.access(CLI, os.X_OK):
        sys.exit("stress: %s is not an executable" % CLI)
    seed = args.seed if args.seed is not None else random.randrange(1 << 31)

    cases = {
        "concurrent": lambda: case_concurrent(args.rounds, 20),
        "stale-lock": case_stale_lock,
        "killed": lambda: case_killed(args.saves, seed),
        "full-disk": case_full_disk,
        "unreadable": case_unreadable,
        "read-only": case_read_only,
        "special": case_special,
    }
    passed = failed = skipped = 0
    for name in args.case or list(cases):
        started = time.monotonic()
        case = cases[name]()
        case.notes.append("took %.1f s" % (time.monotonic() - started))
        case.print()
        sys.stdout.flush()
        if case.skipped:
            skipped += 1
        elif case.problems:
            failed += 1
        else:
            passed += 1
    print("stress: %d passed, %d failed, %d skipped" % (passed, failed, skipped))
    return 1 if failed else 0


CLI = None

if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Checks the bash, zsh and fish completions of huewick-cli and huewick against the programs.

Usage: check_completions.py HUEWICK_CLI HUEWICK COMPLETIONS_DIR

In a fresh data folder with two saved palettes, each shell's completion must offer: the commands
of `huewick-cli --help` and its options; the --format values that --help gives for `palette` and
for `list` (also after "--format="); the saved palettes' ids after `install` and `delete`; and
huewick's options as its --help lists them. bash and fish must offer exactly those; zsh's listing
must hold them. A shell that is not installed is skipped, and said so.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

OPTION = re.compile(r"(?<![\w-])(--[a-z][a-z-]*)")


def main():
    cli, app, completions = sys.argv[1:4]
    here = os.path.dirname(os.path.abspath(__file__))
    problems, skipped = [], []
    with tempfile.TemporaryDirectory() as tmp:
        env = {
            "PATH": os.pathsep.join([os.path.dirname(cli), os.path.dirname(app), "/usr/bin", "/bin"]),
            "HOME": tmp, "XDG_DATA_HOME": os.path.join(tmp, "data"),
            "XDG_CONFIG_HOME": os.path.join(tmp, "config"), "LANG": "C.UTF-8", "TERM": "dumb",
        }

        def run(*args, **kw):
            return subprocess.run(args, capture_output=True, text=True, env=env, timeout=60, **kw)

        for color in ("#6E56CF", "#2F9E44"):
            if run(cli, "save", color).returncode != 0:
                sys.exit("huewick-cli save failed")
        ids = {line.split()[0] for line in run(cli, "list").stdout.splitlines()}
        cli_help = run(cli, "--help").stdout
        app_help = run(app, "--help").stdout

        usage = [l for l in cli_help.splitlines() if re.match(r"\s*(usage:)?\s*huewick-cli\s", l)]
        # "huewick-cli palette COLOR [--format a|b] [--simulate TYPE]": command, its options, formats.
        per_command = {}
        top_options = set()
        for l in usage:
            words = re.sub(r"^\s*(usage:)?\s*huewick-cli\s+", "", l)
            first = words.split()[0]
            if first.startswith("-"):
                top_options |= set(OPTION.findall(words))
                continue
            formats = re.search(r"--format ([a-z0-9|-]+)", words)
            per_command[first] = (set(OPTION.findall(words)) | {"--help"},
                                  set(formats.group(1).split("|")) if formats else set())

        expected = {
            "huewick-cli ": set(per_command),
            "huewick-cli --": top_options,
            "huewick-cli install ": ids,
            "huewick-cli delete ": ids,
            "huewick --": set(OPTION.findall(app_help)),
        }
        for command, (options, formats) in per_command.items():
            expected[f"huewick-cli {command} --"] = options
            if formats:
                expected[f"huewick-cli {command} --format "] = formats

        def compare(shell, line, offered, exact=True):
            want = expected[line]
            missing = want - offered
            extra = offered - want if exact else set()
            if missing or extra:
                problems.append(f"{shell} after {line!r}: missing {sorted(missing)}, extra {sorted(extra)}")

        bash = shutil.which("bash")
        if bash:
            for line in expected:
                program = line.split()[0]
                words = line.split() + ([""] if line.endswith(" ") else [])
                script = (f"source {completions}/bash/{program}\n"
                          "COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1)); COMPREPLY=()\n"
                          f"$(complete -p {program} | sed -n 's/.*-F \\([^ ]*\\).*/\\1/p')\n"
                          "printf '%s\\n' \"${COMPREPLY[@]}\"\n")
                out = run(bash, "--norc", "-c", script, "bash", *words).stdout
                compare("bash", line, set(out.split()))
            # "--format=" reaches the completion as "--format", "=", "".
            out = run(bash, "--norc", "-c",
                      f"source {completions}/bash/huewick-cli; COMP_WORDS=(huewick-cli list --format = ''); "
                      "COMP_CWORD=4; _huewick_cli; printf '%s\\n' \"${COMPREPLY[@]}\"").stdout
            if set(out.split()) != expected["huewick-cli list --format "]:
                problems.append(f"bash after 'huewick-cli list --format=': {sorted(set(out.split()))}")
        else:
            skipped.append("bash")

        fish = shutil.which("fish")
        if fish:
            for line in expected:
                program = line.split()[0]
                out = run(fish, "--no-config", "-c",
                          f"source {completions}/fish/{program}.fish; complete -C{line!r}").stdout
                compare("fish", line, {l.split("\t")[0] for l in out.splitlines() if l})
        else:
            skipped.append("fish")

        zsh = shutil.which("zsh")
        if zsh:
            for line in expected:
                out = run(zsh, "-f", os.path.join(here, "zsh_complete.zsh"), f"{completions}/zsh", line).stdout
                compare("zsh", line, set(re.findall(r"[\w#-]+", out)), exact=False)
        else:
            skipped.append("zsh")

    for p in problems:
        print(p)
    for s in skipped:
        print(f"{s} is not installed: its completions were not tried")
    if problems:
        sys.exit(1)
    print("completions: every shell offered what the programs' --help and saved palettes say")


if __name__ == "__main__":
    main()

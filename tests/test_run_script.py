#!/usr/bin/env python3
"""./run.sh on a fresh copy of the source tree builds the program and nothing
of the checks: when it hands over to the program (here asked for its usage
line, so that no window stays open), the build tree holds the program and the
tools its build runs, and no test, benchmark or fuzz target.

    test_run_script.py SOURCE_DIR

The copy holds the files git tracks, as a clone would (every file but the
build trees when there is no git). Run as root, the checks' tools are hidden
from it (in a mount namespace of its own), as on a machine where only the
program's packages are installed. The first start's time is printed."""

import os
import shutil
import subprocess
import sys
import tempfile
import time

# Programs of the checks' packages that nothing the program is built with
# brings along: a computer set up by `scripts/setup.sh program` has none.
CHECKS_TOOLS = ["node", "nodejs", "npm", "emcc", "em++", "chromium", "clang++-14", "clang-14",
                "Xvfb", "xvfb-run", "xdotool", "convert", "pdftotext", "zbarimg"]

# What a build of the program alone makes, relative to the build tree: the
# program and the tool that renders its icon at build time.
ALLOWED = {"app/fokorama", "data/render_icon"}


def copy_tree(source, target):
    try:
        listed = subprocess.run(
            ["git", "-C", source, "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
            check=True, capture_output=True).stdout
        files = [f for f in listed.decode("utf-8", "surrogateescape").split("\0") if f]
    except (OSError, subprocess.CalledProcessError):
        files = []
        for root, dirs, names in os.walk(source):
            dirs[:] = [d for d in dirs
                       if not (root == source and (d.startswith("build") or d == ".git"))]
            files += [os.path.relpath(os.path.join(root, n), source) for n in names]
    for f in files:
        src = os.path.join(source, f)
        if not os.path.lexists(src):  # deleted but not yet committed
            continue
        dst = os.path.join(target, f)
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        shutil.copy2(src, dst, follow_symlinks=False)


def executables(build):
    """Files the build made that run: ELF files with an execute bit, outside
    CMake's own probes (CMakeFiles/)."""
    found = set()
    for root, dirs, names in os.walk(build):
        dirs[:] = [d for d in dirs if d != "CMakeFiles"]
        for n in names:
            path = os.path.join(root, n)
            if os.path.islink(path) or not os.access(path, os.X_OK):
                continue
            with open(path, "rb") as f:
                if f.read(4) == b"\x7fELF":
                    found.add(os.path.relpath(path, build))
    return found


def main():
    source = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory(prefix="fokorama-run-") as work:
        tree = os.path.join(work, "src")
        copy_tree(source, tree)
        command = [os.path.join(tree, "run.sh"), "--help"]
        hidden = sorted({os.path.realpath(p) for p in map(shutil.which, CHECKS_TOOLS) if p})
        if os.geteuid() == 0 and shutil.which("unshare") and hidden:
            # /dev/null over each: there, but nothing that can be run.
            script = 'for f in "$@"; do mount --bind /dev/null "$f" || exit 90; done; exec "$0" --help'
            command = ["unshare", "--mount", "sh", "-c", script, command[0], *hidden]
            print("hidden from the build:", " ".join(hidden))
        else:
            print("the checks' tools stay visible (not root, or no unshare)")
        began = time.monotonic()
        run = subprocess.run(command, capture_output=True, text=True, errors="replace")
        seconds = time.monotonic() - began
        print(run.stdout[-2000:])
        print(run.stderr[-4000:], file=sys.stderr)
        failures = []
        if run.returncode != 0:
            failures.append(f"./run.sh --help ended with {run.returncode}")
        elif "--export" not in run.stdout:
            failures.append("the program did not print its usage line")
        built = executables(os.path.join(tree, "build"))
        if "app/fokorama" not in built:
            failures.append("no program at build/app/fokorama")
        extra = sorted(built - ALLOWED)
        if extra:
            failures.append("built beyond the program: " + ", ".join(extra))
        print(f"first start of a fresh copy: {seconds:.0f} s to the program")
        for f in failures:
            print("FAILED:", f)
        return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Compiles every program case with two rzq_comp binaries and compares the
results byte for byte: the objects (their time stamp aside) (every object of a multi-file case, with
its module information files), the compiler's output and its exit status.
The compile lines are the ones of the program tests (their configuration in
BUILD/tests/programs/config, options of the case's .opts included), for the
variants given (default O0 and O3; newra.O0, newra.O3, sse2.O3 ... name
others). Prints each case that differs and a count; exit status 1 when any
differs.

Usage: scripts/compare-objects.py OLD_RZQ_COMP NEW_RZQ_COMP
           [--build DIR] [--variants O0,O3] [--jobs 3] [--pattern TEXT]
Keep a copy of the old compiler before rebuilding, for example
  cp build/bin/rzq_comp /tmp/rzq_comp.before
"""
import argparse
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile

SETTING = re.compile(r"^set\((\w+) \[==\[(.*?)\]==\]\)$", re.M | re.S)


def settings(path):
    with open(path, encoding="utf-8") as f:
        return {m.group(1): m.group(2) for m in SETTING.finditer(f.read())}


def compile_lines(config, compiler):
    """The compile commands of one configuration, with their outputs named
    relative to the working folder; None when it has none to compare."""
    s = settings(config)
    if s.get("TRANSLATE"):
        args = s["TRANSLATE"].split(";")
        if os.path.basename(args[0]) != "rzq_comp":
            return None
        return [[compiler] + args[1:-1] + ["prog.obj"]]
    if s.get("SOURCES") and s.get("DRIVER") == "FALSE":
        lines = []
        options = s.get("OPTIONS", "").split(";") if s.get("OPTIONS") else []
        for src in s["SOURCES"].split(";"):
            stem, ext = os.path.splitext(os.path.basename(src))
            form = "-Fixed" if ext == ".f" else "-Free"
            lines.append([compiler, "-X9", form, "-nobjout"] + options +
                         [os.path.join(s["DIR"], src), stem + ".obj"])
        return lines
    return None


def run(config, compiler, work):
    """Runs the compile lines in a fresh folder; returns what they left."""
    lines = compile_lines(config, compiler)
    if lines is None:
        return None
    os.makedirs(work)
    result = []
    for line in lines:
        try:
            p = subprocess.run(line, cwd=work, capture_output=True, timeout=600)
            # Messages may name the compiler's own folder.
            home = os.path.dirname(compiler).encode()
            result.append(("status", p.returncode, p.stdout.replace(home, b"<bin>"),
                           p.stderr.replace(home, b"<bin>")))
        except subprocess.TimeoutExpired:
            result.append(("timeout",))
            break
    # Every file left, in subfolders too (module files may go to one).
    names = sorted(os.path.relpath(os.path.join(d, f), work)
                   for d, _, files in os.walk(work) for f in files)
    for name in names:
        with open(os.path.join(work, name), "rb") as f:
            data = f.read()
        if name.endswith(".obj") and len(data) >= 8:
            data = data[:4] + bytes(4) + data[8:]  # the COFF time stamp
        result.append((name, data))
    shutil.rmtree(work)
    return result


def compare(config, old, new, top):
    name = os.path.basename(config)[len("run.programs."):-len(".cmake")]
    # One folder for both: the objects name the folder they were made in.
    a = run(config, old, os.path.join(top, name))
    b = run(config, new, os.path.join(top, name))
    if a is None:
        return name, None
    if a == b:
        return name, True
    what = [x[0] for x, y in zip(a, b) if x != y] or ["file set"]
    return name, "differs: " + ", ".join(str(w) for w in what)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("old")
    ap.add_argument("new")
    ap.add_argument("--build", default="build")
    ap.add_argument("--variants", default="O0,O3")
    ap.add_argument("--jobs", type=int, default=3)
    ap.add_argument("--pattern", default="")
    opt = ap.parse_args()
    old, new = os.path.abspath(opt.old), os.path.abspath(opt.new)
    folder = os.path.join(opt.build, "tests", "programs", "config")
    configs = []
    variants = opt.variants.split(",")
    for entry in sorted(os.listdir(folder)):
        if not entry.startswith("run.programs.") or opt.pattern not in entry:
            continue
        stem = entry[len("run.programs."):-len(".cmake")]
        for v in variants:
            # The case's name has no dots; the variant is what follows it.
            if stem.endswith("." + v) and "." not in stem[:-len(v) - 1]:
                configs.append(os.path.join(folder, entry))
    same = differ = 0
    with tempfile.TemporaryDirectory() as top, \
            concurrent.futures.ThreadPoolExecutor(opt.jobs) as pool:
        for name, verdict in pool.map(lambda c: compare(c, old, new, top), configs):
            if verdict is None:
                continue
            if verdict is True:
                same += 1
            else:
                differ += 1
                print(f"{name}: {verdict}", flush=True)
    print(f"{same} compiles identical, {differ} differ")
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())

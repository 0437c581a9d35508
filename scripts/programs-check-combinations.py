#!/usr/bin/env python3
"""Runs each program case whose .options has -H letters once as it is and once
more with each other check letter added (a, e, s, u, x, then all of them), by
the configuration of its test run.programs.<name>.<level>, and compares the
runs: every run-time message of the case's own run must come again, in the
same order, and its standard output and exit status must stay, unless the
added checks end the run earlier with a message of their own (level s or u),
which is listed apart. Prints each finding; exit status 1 when a message is
lost or changed or an output differs.

Usage: scripts/programs-check-combinations.py [-j N] [-O LEVEL] [-b BUILD] [PATTERN]
"""
import argparse
import concurrent.futures
import glob
import os
import re
import shutil
import subprocess
import sys

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LETTERS = 'aesux'


def variants(options):
    had = set()
    for o in options:
        if o.startswith('-H'):
            had |= set(o[2:])
    added = [(letter, ['-H' + letter]) for letter in LETTERS if letter not in had]
    if had != set(LETTERS):
        added.append(('all', ['-H' + LETTERS]))
    return [('base', [])] + added


def configure(build, work, case, level, tag, extra):
    text = open(os.path.join(build, 'tests/programs/config/run.programs.%s.%s.cmake' % (case, level))).read()
    run = os.path.join(work, '%s.%s.%s' % (case, level, tag))

    def translate(m):
        items = m.group(1).split(';')
        items[-1] = run + '/prog.obj'
        at = items.index('-' + level) + 1
        return 'set(TRANSLATE [==[%s]==])' % ';'.join(items[:at] + extra + items[at:])

    text = re.sub(r'set\(WORK \[==\[[^\]]*\]==\]\)', lambda m: 'set(WORK [==[%s]==])' % run, text)
    text = re.sub(r'set\(OBJECT \[==\[[^\]]*\]==\]\)', lambda m: 'set(OBJECT [==[%s/prog.obj]==])' % run, text)
    text = re.sub(r'set\(TWIN_TRANSLATE \[==\[[^\]]*\]==\]\)', 'set(TWIN_TRANSLATE [==[]==])', text)
    text = re.sub(r'set\(TRANSLATE \[==\[([^\]]*)\]==\]\)', translate, text)
    config = run + '.cmake'
    with open(config, 'w') as f:
        f.write(text)
    return config, run


def run_once(build, work, case, level, tag, extra):
    config, run = configure(build, work, case, level, tag, extra)
    # The comparison with the case's expected files fails for most variants: only the files count.
    subprocess.run(['cmake', '-DCONFIG=' + config, '-P', os.path.join(TOP, 'tests/run/run_object.cmake')],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    result = {}
    for name in ('stdout', 'stderr.masked', 'status'):
        try:
            with open(os.path.join(run, name), errors='replace') as f:
                result[name] = f.read()
        except OSError:
            result[name] = None
    if os.path.exists(os.path.join(run, 'prog')):
        os.remove(os.path.join(run, 'prog'))
    return result


def messages(stderr):
    """Each run-time message line with the traceback line after it."""
    lines = (stderr or '').split('\n')
    return [line + ' | ' + (lines[i + 1].strip() if i + 1 < len(lines) else '')
            for i, line in enumerate(lines) if re.match(r'rzv\d{4}i-', line)]


def in_order(wanted, got):
    it = iter(got)
    return all(m in it for m in wanted)


def compare(args, case):
    with open(os.path.join(TOP, 'tests/programs/cases', case + '.options')) as f:
        options = f.read().split()
    runs = {tag: run_once(args.build, args.work, case, args.level, tag, extra) for tag, extra in variants(options)}
    base = runs.pop('base')
    if base['status'] is None:
        return ['%s: not run' % case], True
    wanted = messages(base['stderr.masked'])
    findings, failed = [], False
    for tag, r in runs.items():
        if r['status'] is None:
            findings.append('%s +%s: not run' % (case, tag))
            failed = True
            continue
        got = messages(r['stderr.masked'])
        new = [m for m in got if m not in wanted]
        ended = r['status'] != base['status'] and any(re.match(r'rzv\d{4}i-[su] ', m) for m in new)
        if ended:
            findings.append('%s +%s: ended by %s' % (case, tag, new[0].split(' | ')[0]))
            continue
        if not in_order(wanted, got):
            findings.append('%s +%s: lost or changed: %s' % (case, tag, [m for m in wanted if m not in got][:3]))
            failed = True
        if r['stdout'] != base['stdout'] or r['status'] != base['status']:
            findings.append('%s +%s: output or status differs (status %s, was %s)' %
                            (case, tag, r['status'].strip(), base['status'].strip()))
            failed = True
    return findings, failed


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('-j', type=int, default=4, dest='jobs')
    parser.add_argument('-O', default='O0', dest='level', choices=('O0', 'O3'))
    parser.add_argument('-b', default=os.path.join(TOP, 'build'), dest='build')
    parser.add_argument('pattern', nargs='?', default='')
    args = parser.parse_args()
    args.build = os.path.abspath(args.build)
    args.work = os.path.join(args.build, 'checks-combinations.' + args.level)
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    cases = []
    for path in sorted(glob.glob(os.path.join(TOP, 'tests/programs/cases/*.options'))):
        case = os.path.basename(path)[:-len('.options')]
        with open(path) as f:
            if '-H' not in f.read() or args.pattern not in case:
                continue
        if os.path.exists(os.path.join(args.build, 'tests/programs/config/run.programs.%s.%s.cmake' %
                                       (case, args.level))):
            cases.append(case)
    failures = 0
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for findings, failed in pool.map(lambda c: compare(args, c), cases):
            for line in findings:
                print(line, flush=True)
            failures += failed
    print('%d of %d cases keep their checks with the other letters added' % (len(cases) - failures, len(cases)))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())

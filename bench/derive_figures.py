#!/usr/bin/env python3
"""Figures of `kreuzform-cli derive`: which derivations it finds, in how long and in how many steps.

Two sets of pairs of equal forms:
  algebra   with rules/algebra.ini: the consequences of the calculus with compound forms put in
            for their letters, absorption, consensus, distribution, Peirce's law and double
            reflections, as users of the calculus write them;
  initials  with a rule file holding only the two initials, position and transposition: the
            eight consequences other than iteration, each to be derived from them alone.
Every derivation found is read back by `kreuzform-cli check`. Prints one line a pair (found or
not, seconds of the whole process, rule steps, all rows that `check` counts) and, per set, the
share found and the median of the rule steps.

    bench/derive_figures.py [--cli build/bin/kreuzform-cli] [--set algebra|initials|all]
                            [--time-limit S] [--only TEXT]
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

INITIALS = """[Zeichen]
StartCross=[
EndCross=]
[Regeln]
J1=[[a]a]=
J2=[[ac][bc]]=[[a][b]]c
"""

ALGEBRA_PAIRS = [
    ("[[a]]", "a"), ("[[a]a]", ""), ("", "[[a]a]"), ("a", "[[a][b]][[a]b]"),
    ("[[[a]b]c]", "[ac][[b]c]"), ("a[[a][b]]", "a"), ("a[[b][c]]", "[[ab][ac]]"),
    ("[[a][bc]]", "[[a][b]][[a][c]]"), ("[[[p]q]p]p", "[]"), ("[[[[ab]]]]", "ab"),
    ("[[x]y][[x][y]]", "x"), ("[[x]];x=[y]z", "[y]z"),
    ("[[x][[y]p][[y]q]]", "[[p][q][x]][[x]y]"), ("[[p][q][x]][[x]y]", "[[x][[y]p][[y]q]]"),
    ("[[pr][qr]]", "[[p][q]]r"), ("[[a][b]][a[c]][[b][c]]", "[[a][b]][a[c]]"),
    # The consequences with compound forms for their letters.
    ("[[[x]y]]", "[x]y"), ("[x[z]][z]", "[x][z]"), ("[][[p]q]", "[]"), ("[[[p]q]r][p]q", "[p]q"),
    ("[[[x]][y]][[[x]]y]", "[x]"), ("[[[[p]q]r]s]", "[[p]qs][[r]s]"),
    ("[[x][y[w]][z[w]]]", "[[x][y][z]][[x][[w]]]"), ("[[[b][r]][[a][r]][[x]r][[y]r]]", "[[r]ab][rxy]"),
    # Absorption and consensus the other way, Peirce's law, a double reflection of a cross.
    ("a", "a[[a][b]]"), ("[[a][b]][a[c]]", "[[a][b]][a[c]][[b][c]]"), ("[[[[a]b]]]", "[[a]b]"),
]

INITIAL_PAIRS = [
    ("reflection", "[[a]]", "a"), ("generation", "[ab]b", "[a]b"),
    ("integration", "[]a", "[]"), ("occultation", "[[a]b]a", "a"),
    ("extension", "[[a][b]][[a]b]", "a"), ("echelon", "[[[a]b]c]", "[ac][[b]c]"),
    ("modified transposition", "[[a][br][cr]]", "[[a][b][c]][[a][r]]"),
    ("crosscross", "[[[b][r]][[a][r]][[x]r][[y]r]]", "[[r]ab][rxy]"),
]


def derive(cli, rules, start, goal, time_limit, folder):
    began = time.monotonic()
    found = subprocess.run([cli, "derive", "--rules", rules, "--time-limit", str(time_limit),
                            start, goal], capture_output=True, text=True)
    seconds = time.monotonic() - began
    if found.returncode != 0:
        return None, seconds, found.stderr.strip()
    rows = [line.split("\t")[0] for line in found.stdout.splitlines()]
    rule_steps = sum(1 for label in rows[1:-1] if not label.endswith("C5"))
    path = os.path.join(folder, "derivation.txt")
    with open(path, "w", encoding="utf-8") as out:
        out.write(found.stdout)
    checked = subprocess.run([cli, "check", "--rules", rules, path], capture_output=True,
                             text=True)
    if checked.returncode != 0:
        return None, seconds, "check: " + checked.stdout.strip()
    return (rule_steps, len(rows) - 2), seconds, ""


def run_set(title, cli, rules, pairs, time_limit, folder):
    print(f"== {title} ({rules}, --time-limit {time_limit})")
    steps = []
    for name, start, goal in pairs:
        counted, seconds, why = derive(cli, rules, start, goal, time_limit, folder)
        shown = f"{name}: {start or '(leer)'} -> {goal or '(leer)'}"
        if counted is None:
            print(f"  no     {seconds:7.2f} s  {shown}  {why[:100]}")
        else:
            steps.append(counted[0])
            print(f"  found  {seconds:7.2f} s  {counted[0]:3d} rule steps {counted[1]:4d} rows  "
                  f"{shown}")
    median = statistics.median(steps) if steps else float("nan")
    print(f"  found {len(steps)} of {len(pairs)} ({100 * len(steps) / len(pairs):.0f} %), "
          f"median {median} rule steps")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cli", default=os.path.join(REPO, "build", "bin", "kreuzform-cli"))
    parser.add_argument("--set", choices=["algebra", "initials", "all"], default="all")
    parser.add_argument("--time-limit", type=float, default=None,
                        help="seconds per pair (10 for algebra, 60 for initials)")
    parser.add_argument("--only", default="", help="only the pairs whose name or start holds it")
    options = parser.parse_args()
    with tempfile.TemporaryDirectory() as folder:
        initials = os.path.join(folder, "initials.ini")
        with open(initials, "w", encoding="latin-1") as out:
            out.write(INITIALS)
        sets = []
        if options.set in ("algebra", "all"):
            pairs = [(start, start, goal) for start, goal in ALGEBRA_PAIRS]
            sets.append(("algebra", os.path.join(REPO, "rules", "algebra.ini"), pairs, 10))
        if options.set in ("initials", "all"):
            sets.append(("initials", initials, INITIAL_PAIRS, 60))
        for title, rules, pairs, limit in sets:
            pairs = [pair for pair in pairs if options.only in pair[0] + pair[1]]
            run_set(title, options.cli, rules, pairs, options.time_limit or limit, folder)
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""kreuzform-cli solve side by side with picosat --all and clasp 0.

Generates a seeded set of puzzle files (queens, map and ladder colourings, random 3-clause
puzzles, puzzles with free attributes, and a loose set: random 3-clauses at 1.5 and 2.5 per
letter over 20 to 52 letters, mixed 2- and 3-clauses, groups of "exactly one" with few clues,
free attributes), solves each with `kreuzform-cli solve` and, written as CNF by
`kreuzform-cli cnf`, with `picosat --all` and `clasp 0`, checks that all of them that finish
find the same number of solutions and that kreuzform's rows are picosat's solutions where all
are listed, and prints a table of the whole processes' times, wall clock and processor, with the
ratio against the faster peer. Every run has a time limit (wall clock), so the script always
ends; a peer that runs out of it is skipped and the table says so.

    bench/sat/compare_with_sat.py [--cli build/bin/kreuzform-cli] [--rules rules/kreuzform.ini]
                                  [--time-limit 60] [--seed 1] [--only queens] [--keep DIR]
"""

import argparse
import os
import random
import resource
import shutil
import subprocess
import sys
import time
import tempfile

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LETTERS = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"


# --------------------------------------------------------------------------------------------
# Puzzles: attribute names, functions (template, description) and conditions (function row and
# the bindings of its placeholders in template order: a list of rows or one row).

class Puzzle:
    def __init__(self, name):
        self.name = name
        self.attributes = []
        self.functions = []
        self.conditions = []

    def attribute(self, name):
        if len(self.attributes) == len(LETTERS):
            raise ValueError(f"{self.name}: more than {len(LETTERS)} attributes")
        self.attributes.append(name)
        return len(self.attributes) - 1

    def function(self, template, description):
        if (template, description) not in self.functions:
            self.functions.append((template, description))
        return self.functions.index((template, description))

    def exactly_one(self, rows):
        self.conditions.append((self.function("<1|{a}>", "genau 1 aus {a}"), [list(rows)]))

    def not_both(self, row_x, row_y):
        self.conditions.append((self.function("[x][y]", "nicht x und y zugleich"), [row_x, row_y]))

    def clause(self, literals):
        """One condition "or" of the literals (row, positive), placeholders x, y, z in order."""
        template = "".join(letter if positive else f"[{letter}]"
                           for letter, (_, positive) in zip("xyz", literals))
        row = self.function(template, "Klausel " + template)
        self.conditions.append((row, [row_of for row_of, _ in literals]))

    def ini_text(self):
        lines = ["[specifications]"]
        lines += [f"{i}={LETTERS[i]};{name};" for i, name in enumerate(self.attributes)]
        lines += ["", "[functions]"]
        lines += [f"{i}={template};{description};"
                  for i, (template, description) in enumerate(self.functions)]
        lines += ["", "[conditions]"]
        for i, (function_row, bindings) in enumerate(self.conditions):
            fields = [str(function_row)]
            for binding in bindings:
                if isinstance(binding, list):
                    fields.append(f"{len(binding)}: " + " ".join(map(str, binding)))
                else:
                    fields.append(f" {binding}")
            lines.append(f"{i}=" + ";".join(fields) + ";")
        return "\n".join(lines) + "\n"


def queens(n):
    p = Puzzle(f"{n} queens")
    cell = [[p.attribute(f"Dame {chr(65 + c)}{r + 1}") for c in range(n)] for r in range(n)]
    for r in range(n):
        p.exactly_one(cell[r])
    for c in range(n):
        p.exactly_one([cell[r][c] for r in range(n)])
    for r1 in range(n):
        for c1 in range(n):
            for r2 in range(r1 + 1, n):
                for c2 in (c1 - (r2 - r1), c1 + (r2 - r1)):
                    if 0 <= c2 < n:
                        p.not_both(cell[r1][c1], cell[r2][c2])
    return p


def colouring(name, regions, edges, colours):
    p = Puzzle(name)
    colour_of = [[p.attribute(f"Gebiet {v + 1} Farbe {k + 1}") for k in range(colours)]
                 for v in range(regions)]
    for v in range(regions):
        p.exactly_one(colour_of[v])
    for v, w in edges:
        for k in range(colours):
            p.not_both(colour_of[v][k], colour_of[w][k])
    return p


def random_map(rng, regions, colours, farther_border):
    """A map of regions in a row: each borders the two before it, and the third before it with
    probability farther_border, so that the colouring is tight enough to have few solutions."""
    edges = [(v, v - 1) for v in range(1, regions)] + [(v, v - 2) for v in range(2, regions)]
    edges += [(v, v - 3) for v in range(3, regions) if rng.random() < farther_border]
    return colouring(f"{colours}-colouring, map of {regions}", regions, edges, colours)


def ladder(vertices, colours=3):
    rungs = vertices // 2
    edges = [(i, i + rungs) for i in range(rungs)]
    edges += [(i, i + 1) for i in range(rungs - 1)]
    edges += [(rungs + i, rungs + i + 1) for i in range(rungs - 1)]
    return colouring(f"{colours}-colouring, ladder of {vertices}", vertices, edges, colours)


def random_3_clauses(rng, letters, per_letter, free=0):
    p = Puzzle(f"3-clauses, {letters} letters, {per_letter}/letter"
               + (f", {free} free" if free else ""))
    for i in range(letters + free):
        p.attribute(f"x{i + 1}")
    for _ in range(round(letters * per_letter)):
        rows = rng.sample(range(letters), 3)
        p.clause([(row, rng.random() < 0.5) for row in rows])
    return p


def exactly_one_groups(rng, groups, size, clues):
    """Groups of "exactly one" with a few clues "not both" between members of different
    groups: the everyday assignment puzzle with little said."""
    p = Puzzle(f"loose: {groups} groups of {size}, {clues} clues")
    rows = [[p.attribute(f"Gruppe {g + 1} Wahl {k + 1}") for k in range(size)]
            for g in range(groups)]
    for group in rows:
        p.exactly_one(group)
    for _ in range(clues):
        g, h = rng.sample(range(groups), 2)
        p.not_both(rng.choice(rows[g]), rng.choice(rows[h]))
    return p


def mixed_clauses(rng, letters, per_letter):
    p = Puzzle(f"loose: 2- and 3-clauses, {letters} letters, {per_letter}/letter")
    for i in range(letters):
        p.attribute(f"x{i + 1}")
    for _ in range(round(letters * per_letter)):
        rows = rng.sample(range(letters), rng.choice((2, 3)))
        p.clause([(row, rng.random() < 0.5) for row in rows])
    return p


def loose_puzzles(rng):
    result = []
    for per_letter in (1.5, 2.5):
        for letters in (20, 36, 52):
            p = random_3_clauses(rng, letters, per_letter)
            p.name = "loose: " + p.name
            result.append(p)
    result.append(exactly_one_groups(rng, 8, 6, 10))
    result.append(exactly_one_groups(rng, 10, 5, 12))
    result.append(mixed_clauses(rng, 40, 1.5))
    p = random_3_clauses(rng, 30, 2.5, free=22)
    p.name = "loose: " + p.name
    result.append(p)
    return result


def with_free_attributes(p, free):
    p.name += f", {free} free"
    for i in range(free):
        p.attribute(f"frei {i + 1}")
    return p


def puzzles(seed):
    rng = random.Random(seed)
    australia = [(0, 1), (0, 2), (1, 2), (1, 3), (2, 3), (2, 4), (3, 4)]
    result = [queens(n) for n in (4, 5, 6, 7)]
    result.append(colouring("3-colouring, Australia", 7, australia, 3))
    result += [random_map(rng, 8, 3, 0.0), random_map(rng, 12, 3, 0.0),
               random_map(rng, 10, 4, 0.7), random_map(rng, 12, 4, 0.7)]
    result += [ladder(10), ladder(12), ladder(16)]
    for letters in (20, 30, 40, 50):
        for per_letter in (3.5, 4.2):
            result.append(random_3_clauses(rng, letters, per_letter))
    result.append(with_free_attributes(queens(4), 4))
    result.append(with_free_attributes(colouring("3-colouring, Australia", 7, australia, 3), 5))
    result.append(random_3_clauses(rng, 20, 3.5, free=6))
    return result + loose_puzzles(random.Random(seed + 1000))


# --------------------------------------------------------------------------------------------
# Running and reading the two solvers

class Run:
    def __init__(self, wall, cpu, timed_out, status=None, out=b"", err=b""):
        self.wall, self.cpu, self.timed_out = wall, cpu, timed_out
        self.status, self.out, self.err = status, out, err


def children_cpu_seconds():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def run(command, time_limit):
    """Runs command and takes its wall-clock time and the processor time of the whole process
    (user and system), which other work on a shared machine stretches less. The time limit is
    wall-clock time."""
    start_wall, start_cpu = time.monotonic(), children_cpu_seconds()
    try:
        done = subprocess.run(command, capture_output=True, timeout=time_limit)
    except subprocess.TimeoutExpired:
        return Run(time.monotonic() - start_wall, children_cpu_seconds() - start_cpu, True)
    return Run(time.monotonic() - start_wall, children_cpu_seconds() - start_cpu, False,
               done.returncode, done.stdout, done.stderr)


def picosat_solutions(output, attributes):
    """The set of solutions (frozensets of true attribute rows) of picosat --all's models,
    projected onto the attribute variables 1..attributes, and the number of models."""
    solutions, models, true_rows = set(), 0, []
    for line in output.decode().splitlines():
        if not line.startswith("v "):
            continue
        for literal in map(int, line[2:].split()):
            if literal == 0:
                solutions.add(frozenset(true_rows))
                models += 1
                true_rows = []
            elif 0 < literal <= attributes:
                true_rows.append(literal - 1)
    return solutions, models


def solve_values(output):
    values, rows = {}, []
    lines = output.decode("utf-8").splitlines()
    for i, line in enumerate(lines):
        key, _, value = line.partition("\t")
        values[key] = value
        if key == "Anzahl Lösungen:":
            rows = lines[i + 1:]
            break
    return values, rows


def clasp_count(output):
    """The number of models clasp 0 counted, or None when it did not finish counting."""
    for line in output.decode().splitlines():
        if line.startswith("c Models"):
            text = line.partition(":")[2].strip()
            return None if text.endswith("+") else int(text)
    return None


def kreuzform_answer(output, puzzle):
    """kreuzform's count and, where every solution is listed, the set of solutions (frozensets
    of true attribute rows); None for a cut list or "Wahr"."""
    values, rows = solve_values(output)
    count = int(values["Anzahl Lösungen:"])
    if rows == ["Falsch"]:
        return count, set()
    if rows == ["Wahr"] or len(rows) != count:
        return count, None
    row_of = {name: i for i, name in enumerate(puzzle.attributes)}
    return count, {frozenset(row_of[name] for name in row.split("\t") if name) for row in rows}


def verdict(kreuzform_run, picosat_run, clasp_run, puzzle):
    """"same" where every solver that finished has the same count (and kreuzform's rows are
    picosat's solutions where all are listed), "DIFFERENT: ..." or "ERROR ..." otherwise; peers
    that ran out of time are named."""
    if kreuzform_run.timed_out:
        return "kreuzform > time limit"
    if kreuzform_run.status != 0:
        return "ERROR " + kreuzform_run.err.decode(errors="replace").strip()
    count, solutions = kreuzform_answer(kreuzform_run.out, puzzle)
    attributes = len(puzzle.attributes)
    skipped = []
    if picosat_run.timed_out:
        skipped.append("picosat")
    else:
        expected, models = picosat_solutions(picosat_run.out, attributes)
        if models != len(expected):
            return f"DIFFERENT: picosat has {models} models for {len(expected)} solutions"
        if models != count:
            return f"DIFFERENT: {count} vs picosat's {models} solutions"
        if solutions is not None and solutions != expected:
            return "DIFFERENT: the rows are not picosat's solutions"
    clasp_models = None if clasp_run.timed_out else clasp_count(clasp_run.out)
    if clasp_models is None:
        skipped.append("clasp")
    elif clasp_models != count:
        return f"DIFFERENT: {count} vs clasp's {clasp_models} solutions"
    if len(skipped) == 2:
        return "no peer within the time limit"
    return "same" + (f" ({', '.join(skipped)} > time limit)" if skipped else "")


def install_missing(program, package):
    if shutil.which(program) is None:
        print(f"{program} is missing; installing Debian's package {package}", file=sys.stderr)
        subprocess.run(["apt-get", "install", "-y", package], check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--cli", default=os.path.join(REPO, "build", "bin", "kreuzform-cli"))
    parser.add_argument("--rules", default=os.path.join(REPO, "rules", "kreuzform.ini"))
    parser.add_argument("--time-limit", type=float, default=60.0,
                        help="seconds per solver run (default 60)")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--only", default="", help="run the puzzles whose name holds this text")
    parser.add_argument("--keep", metavar="DIR", help="write the puzzle files into DIR")
    args = parser.parse_args()

    install_missing("picosat", "picosat")
    install_missing("clasp", "clasp")
    work = args.keep or tempfile.mkdtemp(prefix="kreuzform-sat-")
    os.makedirs(work, exist_ok=True)
    # A copy, as reading a rule file may write its default keys back.
    rules = os.path.join(work, "rules.ini")
    shutil.copyfile(args.rules, rules)

    header = ("puzzle", "attributes", "steps", "kreuzform s", "picosat s", "clasp s",
              "ratio to faster peer", "kreuzform cpu s", "cpu ratio", "solutions", "rows",
              "check")
    print(" | ".join(header))
    print(" | ".join("---" for _ in header))
    failures = 0
    slowest_loose = (0.0, "")
    for index, puzzle in enumerate(puzzles(args.seed)):
        if args.only not in puzzle.name:
            continue
        base = os.path.join(work, f"puzzle{index:02d}")
        with open(base + ".ini", "w", encoding="latin-1") as file:
            file.write(puzzle.ini_text())
        made = subprocess.run([args.cli, "cnf", base + ".ini"], capture_output=True, check=True)
        with open(base + ".cnf", "wb") as file:
            file.write(made.stdout)

        kreuzform = run([args.cli, "solve", "--rules", rules, base + ".ini"], args.time_limit)
        picosat = run(["picosat", "--all", base + ".cnf"], args.time_limit)
        clasp = run(["clasp", "0", "-q", base + ".cnf"], args.time_limit)
        check = verdict(kreuzform, picosat, clasp, puzzle)
        failures += check.startswith(("DIFFERENT", "ERROR", "kreuzform >"))
        values, rows = solve_values(kreuzform.out)
        peers = [r for r in (picosat, clasp) if not r.timed_out]

        def seconds(r, measure):
            return f"> {args.time_limit:g}" if r.timed_out else f"{measure(r):.3f}"

        def ratio(measure):
            if kreuzform.timed_out or not peers:
                return "-"
            return f"{measure(kreuzform) / max(min(measure(p) for p in peers), 1e-3):.1f}"

        def wall(r):
            return r.wall

        def cpu(r):
            return r.cpu

        if puzzle.name.startswith("loose") and kreuzform.wall > slowest_loose[0]:
            slowest_loose = (kreuzform.wall, puzzle.name)
        print(" | ".join([puzzle.name, str(len(puzzle.attributes)), values.get("Schritte:", "-"),
                          seconds(kreuzform, wall), seconds(picosat, wall), seconds(clasp, wall),
                          ratio(wall), seconds(kreuzform, cpu), ratio(cpu),
                          values.get("Anzahl Lösungen:", "-"), str(len(rows)), check]),
              flush=True)
    if slowest_loose[1]:
        print(f"\nslowest loose puzzle: {slowest_loose[1]}, {slowest_loose[0]:.3f} s")
    if not args.keep:
        shutil.rmtree(work)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""kreuzform-cli solve side by side with picosat --all.

Generates a seeded set of puzzle files (queens, map and ladder colourings, random 3-clause
puzzles, puzzles with free attributes), solves each with `kreuzform-cli solve` and, written as
CNF by `kreuzform-cli cnf`, with `picosat --all`, checks that both find the same solutions and
prints a table of the whole processes' times, wall clock and processor. Every run has a time
limit (wall clock), so the script always ends.

    bench/sat/compare_with_sat.py [--cli build/bin/kreuzform-cli] [--rules rules/kreuzform.ini]
                                  [--time-limit 60] [--seed 1] [--only queens]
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
# Above this many solutions the solution crosses are not spelt out into single solutions.
MAX_EXPANDED_SOLUTIONS = 2_000_000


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
    return result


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


def read_solution_crosses(term, attributes):
    """The solution crosses of a solution term, each as (true rows, false rows, clauses): a member
    cross of one letter makes it true, a letter in the cross false, and a member cross of several
    letters is a condition the rules left open, "one of them is true". None when the term has
    another form."""
    row_of = {LETTERS[i]: i for i in range(attributes)}
    crosses, i = [], 0
    while i < len(term):
        if term[i] != "[":
            return None
        i += 1
        true_rows, false_rows, clauses = set(), set(), []
        while i < len(term) and term[i] != "]":
            if term[i] == "[":
                end = term.find("]", i)
                member = term[i + 1:end]
                if end < 0 or not member or any(m not in row_of for m in member):
                    return None
                if len(member) == 1:
                    true_rows.add(row_of[member])
                else:
                    clauses.append({row_of[m] for m in member})
                i = end + 1
            elif term[i] in row_of:
                false_rows.add(row_of[term[i]])
                i += 1
            else:
                return None
        if i == len(term):
            return None
        crosses.append((true_rows, false_rows, clauses))
        i += 1
    return crosses


def expand(crosses, attributes):
    """Every solution the solution crosses stand for, or None when there are too many."""
    solutions = set()
    for true_rows, false_rows, clauses in crosses:
        if true_rows & false_rows:
            continue
        free = [r for r in range(attributes) if r not in true_rows and r not in false_rows]
        if len(solutions) + (1 << len(free)) > MAX_EXPANDED_SOLUTIONS:
            return None
        for mask in range(1 << len(free)):
            solution = true_rows | {free[k] for k in range(len(free)) if mask >> k & 1}
            if all(clause & solution for clause in clauses):
                solutions.add(frozenset(solution))
    return solutions


def kreuzform_solutions(term, attributes):
    if term == "":
        return set()
    if term == "[]":
        return expand([(set(), set(), [])], attributes)
    crosses = read_solution_crosses(term, attributes)
    return None if crosses is None else expand(crosses, attributes)


def verdict(kreuzform_run, picosat_run, attributes, strict):
    """Whether both found the same solutions: "same", "same, rows partial" (the solution
    crosses stand for the right solutions, but some row stands for several or leaves a condition
    open), "DIFFERENT", or why it cannot be said."""
    if kreuzform_run.timed_out or picosat_run.timed_out:
        return "-"
    if kreuzform_run.status != 0:
        return "ERROR " + kreuzform_run.err.decode(errors="replace").strip()
    values, rows = solve_values(kreuzform_run.out)
    expected, models = picosat_solutions(picosat_run.out, attributes)
    if models != len(expected):
        return f"DIFFERENT: {models} models for {len(expected)} solutions"
    found = kreuzform_solutions(values.get("Lösungsterm:", "?"), attributes)
    if found is None:
        return "? (solution term not readable)"
    if found != expected:
        return f"DIFFERENT: {len(found)} vs {len(expected)} solutions"
    term = values["Lösungsterm:"]
    exact_rows = term in ("", "[]") or len(rows) == len(expected)
    if exact_rows:
        return "same"
    return "DIFFERENT: rows partial" if strict else "same, rows partial"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--cli", default=os.path.join(REPO, "build", "bin", "kreuzform-cli"))
    parser.add_argument("--rules", default=os.path.join(REPO, "rules", "kreuzform.ini"))
    parser.add_argument("--time-limit", type=float, default=60.0,
                        help="seconds per solver run (default 60)")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--only", default="", help="run the puzzles whose name holds this text")
    parser.add_argument("--strict", action="store_true",
                        help="a row that stands for several solutions counts as a difference")
    parser.add_argument("--keep", metavar="DIR", help="write the puzzle files into DIR")
    args = parser.parse_args()

    if shutil.which("picosat") is None:
        print("picosat is missing; installing Debian's package", file=sys.stderr)
        subprocess.run(["apt-get", "install", "-y", "picosat"], check=True)
    work = args.keep or tempfile.mkdtemp(prefix="kreuzform-sat-")
    os.makedirs(work, exist_ok=True)
    # A copy, as reading a rule file may write its default keys back.
    rules = os.path.join(work, "rules.ini")
    shutil.copyfile(args.rules, rules)

    header = ("puzzle", "attributes", "steps", "kreuzform s", "picosat s", "ratio",
              "kreuzform cpu s", "picosat cpu s", "cpu ratio",
              "solutions", "rows", "check")
    print(" | ".join(header))
    print(" | ".join("---" for _ in header))
    failures = 0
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
        attributes = len(puzzle.attributes)
        values, rows = solve_values(kreuzform.out)
        expected, _ = picosat_solutions(picosat.out, attributes)
        check = verdict(kreuzform, picosat, attributes, args.strict)
        failures += check.startswith(("DIFFERENT", "ERROR"))

        def seconds(r, measure):
            return f"> {args.time_limit:g}" if r.timed_out else f"{measure(r):.3f}"

        def ratio(measure):
            if kreuzform.timed_out or picosat.timed_out:
                return "-"
            return f"{measure(kreuzform) / max(measure(picosat), 1e-3):.1f}"

        def wall(r):
            return r.wall

        def cpu(r):
            return r.cpu

        print(" | ".join([puzzle.name, str(attributes), values.get("Schritte:", "-"),
                          seconds(kreuzform, wall), seconds(picosat, wall), ratio(wall),
                          seconds(kreuzform, cpu), seconds(picosat, cpu), ratio(cpu),
                          "-" if picosat.timed_out else str(len(expected)),
                          "-" if kreuzform.timed_out else str(len(rows)), check]), flush=True)
    if not args.keep:
        shutil.rmtree(work)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

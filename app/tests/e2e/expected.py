"""The results of a competition worked out from the judges' marks alone, without the program's code.

    setup, skaters = from_competition(rolfile.read_competition(path))   # or build them by hand
    entries = calculate(setup, skaters, SHORT_LONG)

What it covers:
- the per-judge sums of every result type 1..6 (compulsory, short, long, compulsory + short,
  short + long, all parts), weighted by the relation of the parts;
- which competitors are ranked (both mark lines of a programme entered, status code 0);
- the table of victories (judge by judge: the sum, then the B mark of the programme) and the
  majority score, total victories, B totals and points columns;
- the placement of calculation methods 6, 7 and 8 (rule table: majority, separate majority, B
  totals, total victories, points, same place), of method 0 (majority chain with the head-to-head
  rule for two) and of methods 1 and 2 (separate-majority chain, where the victories among the tied
  are counted again after each competitor placed alone at the top), with their decision codes;
- each judge's own places.
It raises NotImplementedError for a single compulsory figure (result type 8), for the methods that
place nothing by rules (3, 4, 9, 10) and for a kind the rule sets do not know.
"""

from dataclasses import dataclass, field
from typing import Dict, List, Optional, Sequence, Tuple

COMPULSORY, SHORT, LONG, COMPULSORY_SHORT, SHORT_LONG, COMBINED = 1, 2, 3, 4, 5, 6

# Mark positions (mark line index + 1): compulsory figures 1..4, short A/B 5/6, long A/B 7/8.
SHORT_B_POS, LONG_B_POS = 6, 8

# Value columns of an entry.
MAJORITY, SEPARATE, LONG_B, SHORT_B, VICTORIES, POINTS_HIGH, POINTS_LOW, RULES = 0, 1, 2, 3, 4, 5, 6, 9


@dataclass
class Setup:
    kind: int  # 0 singles, 1 pairs, 2 dance till 2015, 3 quartets, 4 precision, 5 show, 6..8 dance
    method: int  # calculation method
    judges: int
    parts: Tuple[bool, bool, bool]  # compulsory, short, long
    weights: Sequence[Tuple[int, int]] = ((0, 1), (1, 1), (1, 1))  # (numerator, denominator) per part
    compulsory_count: int = 0
    options: bytes = bytes(16)


@dataclass
class Skater:
    """One competitor's marks in tenths, judge by judge; None for a mark line not entered."""
    short_a: Optional[List[int]] = None
    short_b: Optional[List[int]] = None
    long_a: Optional[List[int]] = None
    long_b: Optional[List[int]] = None
    figures: List[Optional[List[int]]] = field(default_factory=lambda: [None] * 4)
    status: Dict[int, int] = field(default_factory=dict)  # result type -> code; non-zero: not ranked


@dataclass
class Entry:
    skater: int  # competitor number (1-based)
    place: int  # 0 for a competitor who is not ranked
    code: int  # decision code of the last tie step, or the status code of an unranked competitor
    values: List[int]  # the ten columns: see MAJORITY .. RULES
    judge_sums: List[int]  # per judge: marks in tenths added, times 100, weighted for combinations
    total: int  # sum of judge_sums
    judge_places: List[int]  # the place each judge on his own gives this competitor

    @property
    def points_text(self) -> str:
        """The total as the lists show it: thousandths with three decimals."""
        return f"{self.total // 1000}.{self.total % 1000:03d}"

    @property
    def majority_text(self) -> str:
        """The majority score as the lists show it ("M.V."): wins by majority, a tie counting half."""
        return "%d.%d" % divmod(self.values[MAJORITY], 10)


def _div(a: int, b: int) -> int:
    # Integer division that cuts towards zero, as the program's integer arithmetic does.
    q = abs(a) // abs(b)
    return q if (a < 0) == (b < 0) else -q


# ---- Marks and sums ---------------------------------------------------------------------------------

class _Marks:
    """Mark lines and sum lines of every competitor, as the program derives them from the marks."""

    def __init__(self, setup: Setup, skaters: Sequence[Skater]):
        self.setup, self.skaters = setup, skaters
        j = setup.judges
        zero = [0] * j
        self.lines = []  # per competitor: mark lines 0..7 as (valid, marks)
        for s in skaters:
            given = (list(s.figures) + [None] * 4)[:4] + [s.short_a, s.short_b, s.long_a, s.long_b]
            self.lines.append([(m is not None, list(m[:j]) if m is not None else zero) for m in given])
        self.sums = [self._sum_lines(i) for i in range(len(skaters))]
        self._combined_flags()

    def _sum_lines(self, i):
        setup, lines = self.setup, self.lines[i]
        j = setup.judges
        figures = setup.compulsory_count
        comp = [100 * sum(lines[f][1][k] for f in range(figures)) for k in range(j)]
        short = [100 * (lines[4][1][k] + lines[5][1][k]) for k in range(j)]
        long_ = [100 * (lines[6][1][k] + lines[7][1][k]) for k in range(j)]
        # Sum line by result type: [valid, judge sums]; the combined flags follow for all at once.
        sums = {1: [False, comp], 2: [lines[4][0] and lines[5][0], short], 3: [lines[6][0] and lines[7][0], long_]}
        (cn, cd), (sn, sd), (ln, ld) = setup.weights
        c, s, l = setup.parts
        term = lambda values, n, d: [_div(v * n, d) for v in values]  # noqa: E731
        wc, ws, wl = term(comp, cn, cd), term(short, sn, sd), term(long_, ln, ld)
        zero = [0] * j
        sums[4] = [False, [a + b for a, b in zip(wc, ws)] if c and s else zero]
        sums[5] = [False, [a + b for a, b in zip(ws, wl)] if s and l else zero]
        sums[6] = [False, [a + b + d for a, b, d in zip(wc, ws, wl)] if c and l else zero]
        return sums

    def _combined_flags(self):
        setup, sums = self.setup, self.sums
        c, s, l = setup.parts
        if c:
            # A figure nobody has skated yet does not hold anybody back.
            nobody = [not any(lines[f][0] for lines in self.lines) for f in range(4)]
            for lines, mine in zip(self.lines, sums):
                mine[1][0] = all(lines[f][0] or nobody[f] for f in range(4))
        without = {p: not any(mine[p][0] for mine in sums) for p in (1, 2, 3)}

        def flag(mine, parts):
            return all(mine[p][0] or without[p] for p in parts) and not all(without[p] for p in parts)

        for mine in sums:
            if c and s:
                mine[4][0] = flag(mine, (1, 2))
            if s and l:
                mine[5][0] = flag(mine, (2, 3))
            if c and l:
                mine[6][0] = flag(mine, (1, 2, 3))

    def mark(self, i, pos, judge):
        return self.lines[i][pos - 1][1][judge]

    def mark_valid(self, i, pos):
        return self.lines[i][pos - 1][0]


# ---- Criteria of a comparison -----------------------------------------------------------------------

# (sum line, first mark position, second mark position) per result type 1..6.
_TABLES = {
    "A": {1: (1, 0, 0), 2: (2, 6, 0), 3: (3, 8, 0), 4: (4, 0, 0), 5: (5, 8, 6), 6: (6, 0, 0)},
    "B": {1: (1, 0, 0), 2: (2, 6, 0), 3: (3, 8, 0), 4: (4, 6, 0), 5: (5, 0, 0), 6: (6, 0, 0)},
    "C": {1: (1, 0, 0), 2: (2, 6, 0), 3: (3, 8, 0), 4: (4, 6, 0), 5: (5, 8, 6), 6: (6, 8, 6)},
    "D": {1: (1, 0, 0), 2: (2, 5, 0), 3: (3, 8, 0), 4: (0, 0, 0), 5: (0, 0, 0), 6: (0, 0, 0)},
}


def criteria(setup: Setup, result_type: int) -> Tuple[int, int, int]:
    kind, method = setup.kind, setup.method
    group = 0 if kind in (0, 1, 3, 4, 5) else 1 if kind in (2, 6) else 2 if kind in (7, 8) else None
    by_method = {0: ("A", "B", None), 1: ("A", "B", None), 2: ("A", "B", None), 5: ("D", "D", None),
                 6: ("A", "C", "C"), 7: ("A", "C", None), 8: ("A", "C", "C")}
    table = by_method.get(method, (None, None, None))[group] if group is not None else None
    if table is None or not 1 <= result_type <= 6:
        raise NotImplementedError(f"no comparison for kind {kind}, method {method}, result {result_type}")
    if result_type == 6 and len(setup.options) > 1 and setup.options[1]:
        return (6, 8, 6)
    return _TABLES[table][result_type]


# ---- The calculation --------------------------------------------------------------------------------

def calculate(setup: Setup, skaters: Sequence[Skater], result_type: int) -> List[Entry]:
    """Ranked entries in place order, then the unranked competitors (place 0) in number order."""
    if setup.method == 5:
        return []  # this rule set places nothing
    if setup.method not in (0, 1, 2, 6, 7, 8):
        raise NotImplementedError(f"calculation method {setup.method} has no placement rules")
    marks = _Marks(setup, skaters)
    c1, c2, c3 = criteria(setup, result_type)
    n, j = len(skaters), setup.judges

    def takes_part(i):
        if c1:
            return marks.sums[i][c1][0] and not skaters[i].status.get(c1, 0)
        return (c2 and marks.mark_valid(i, c2)) or (c3 and marks.mark_valid(i, c3))

    ranked = [i for i in range(n) if takes_part(i)]
    tov = {}
    for a in ranked:
        for b in ranked:
            if a < b:
                pa = pb = 0
                for k in range(j):
                    diff = marks.sums[a][c1][1][k] - marks.sums[b][c1][1][k] if c1 else 0
                    for pos in (c2, c3):
                        if diff == 0 and pos:
                            diff = marks.mark(a, pos, k) - marks.mark(b, pos, k)
                    pa, pb = (pa + 10, pb) if diff > 0 else (pa, pb + 10) if diff < 0 else (pa + 5, pb + 5)
                tov[(a + 1, b + 1)], tov[(b + 1, a + 1)] = pa, pb

    def entry(i):
        judge_sums = marks.sums[i][result_type][1]
        total = sum(judge_sums)
        values = [0] * 10
        for other in ranked:
            if other != i:
                won = tov[(i + 1, other + 1)]
                values[MAJORITY] += 10 if won > 5 * j else 5 if won == 5 * j else 0
                values[VICTORIES] += won
        values[LONG_B] = sum(marks.mark(i, LONG_B_POS, k) for k in range(j)) if setup.parts[2] else 0
        values[SHORT_B] = sum(marks.mark(i, SHORT_B_POS, k) for k in range(j)) if setup.parts[1] else 0
        values[POINTS_HIGH], values[POINTS_LOW] = _div(total, 1000), total - 1000 * _div(total, 1000)
        return Entry(i + 1, 0, 0, values, judge_sums, total, [])

    entries = [entry(i) for i in ranked]
    if entries:
        placer = _Placer(setup, result_type, entries, tov)
        if setup.method in (6, 7, 8):
            placer.rule_table()
        elif setup.method == 0:
            placer.majority_chain()
        else:
            placer.separate_majority_chain()
    for i, s in enumerate(skaters):
        code = s.status.get(result_type, 0)
        if code:
            # Not ranked: listed after the others with its status code and empty columns.
            sums = marks.sums[i][result_type][1]
            entries.append(Entry(i + 1, 0, code, [0] * 10, sums, sum(sums), []))
    places = judge_places(setup, marks, result_type)
    for e in entries:
        e.judge_places = [places[k][e.skater - 1] for k in range(j)]
    return entries


def judge_places(setup: Setup, marks: "_Marks", result_type: int) -> List[List[int]]:
    """Per judge, the place of every competitor by that judge's own marks."""
    c1, c2, c3 = criteria(setup, result_type)
    part_of = lambda pos: 0 if pos <= 4 else 1 if pos <= 6 else 2  # noqa: E731
    uses = [p for p in (c2, c3) if 1 <= p <= 8 and setup.parts[part_of(p)]]
    result = []
    for k in range(setup.judges):
        keys = []
        for i in range(len(marks.skaters)):
            key, complete = [0, 0, 0], True
            if 1 <= c1 <= 6:
                valid, sums = marks.sums[i][c1]
                complete = valid
                key[0], key[1] = _div(sums[k], 1000), sums[k] - 1000 * _div(sums[k], 1000)
            for weight, pos in zip((101, 1), (c2, c3)):
                if pos in uses:
                    complete = complete and marks.mark_valid(i, pos)
                    key[2] += weight * marks.mark(i, pos, k)
            keys.append(tuple(key) if complete else (-1, -1, -1))
        order = sorted(range(len(keys)), key=lambda i: keys[i], reverse=True)
        # sorted(reverse=True) keeps equal keys in number order, as a stable sort from the top does.
        place = [0] * len(keys)
        for p, i in enumerate(order):
            place[i] = place[order[p - 1]] if p and keys[order[p - 1]] == keys[i] else p + 1
        result.append(place)
    return result


class _Placer:
    """Orders the ranked entries and gives them places. Positions a..b are 0-based and inclusive."""

    def __init__(self, setup, result_type, entries, tov):
        self.setup, self.t, self.e, self.tov = setup, result_type, entries, tov

    # -- small steps shared by every chain

    def sort(self, col, a, b):
        self.e[a:b + 1] = sorted(self.e[a:b + 1], key=lambda x: -x.values[col])

    def number(self, a, b):
        for k in range(a, b + 1):
            self.e[k].place = k + 1

    def same_place(self, a, b):
        best = min(x.place for x in self.e[a:b + 1])
        for x in self.e[a:b + 1]:
            x.place = best

    def set_code(self, code, a, b):
        for x in self.e[a:b + 1]:
            x.code = code

    def run(self, col, a, b):
        """First run of equal values in the column within a..b, or None."""
        for k in range(a, b):
            if self.e[k].values[col] == self.e[k + 1].values[col]:
                end = k + 1
                while end < b and self.e[end + 1].values[col] == self.e[k].values[col]:
                    end += 1
                return k, end
        return None

    def each_majority_run(self, handle):
        """Orders everybody by the majority score and hands each run of equal scores on."""
        last = len(self.e) - 1
        self.sort(MAJORITY, 0, last)
        self.number(0, last)
        s = 0
        while s <= last:
            tie = self.run(MAJORITY, s, last)
            if tie is None:
                break
            handle(*tie)
            s = tie[1] + 1

    def victories_within(self, a, b):
        for x in self.e[a:b + 1]:
            x.values[SEPARATE] = sum(self.tov[(x.skater, y.skater)] for y in self.e[a:b + 1] if y is not x)

    # -- rule table (methods 6, 7, 8)

    def rule_table(self):
        dance = self.setup.kind in (2, 6, 7, 8)
        if self.setup.kind not in range(9):
            raise NotImplementedError(f"kind {self.setup.kind}")
        after_separate = {  # result type -> rules that follow the separate majority
            False: {1: ["V"], 4: ["V"], 6: ["V"], 2: ["BS", "V"], 3: ["BL", "V"], 5: ["BL", "BS", "V"]},
            True: {1: ["V"], 5: ["V"], 2: ["BS", "V"], 4: ["BS", "V"], 3: ["BL", "V"], 6: ["BL", "BS", "V"]},
        }[dance][self.t]
        chain = ["M", "SM"] + after_separate + ["P1", "P2", "SAME"]
        # name: (column, code or None, rule-marks bit)
        self.rules = {"M": (MAJORITY, None, 1), "SM": (SEPARATE, 1, 2), "BL": (LONG_B, 22, 4),
                      "BS": (SHORT_B, 24, 8), "V": (VICTORIES, 26, 16), "P1": (POINTS_HIGH, 28, 32),
                      "P2": (POINTS_LOW, 28, 32)}
        self.chain = chain
        self.apply(0, 0, len(self.e) - 1)

    def apply(self, step, a, b):
        name = self.chain[step]
        if name == "SAME":
            self.same_place(a, b)
            return
        col, code, mask = self.rules[name]
        if name == "SM":
            self.victories_within(a, b)  # once for the whole range
        s = a
        while s <= b:
            self.sort(col, s, b)
            self.number(s, b)
            for x in self.e[s:b + 1]:
                if code is not None:
                    x.code = code
                x.values[RULES] |= mask
            tie = self.run(col, s, b)
            if tie is None:
                break
            self.apply(step + 1, *tie)
            s = tie[1] + 1

    # -- majority chain (method 0)

    def _b_totals_decide(self):
        kind, t = self.setup.kind, self.t
        if kind in (1, 3):
            return True
        return kind == 0 and (t == 5 or (t == 6 and not self.setup.parts[0]))

    def majority_chain(self):
        # step name: (column, code, separate majority first, follow-up)
        self.steps = {"SMD": (SEPARATE, 1, True, "P7c"),
                      "P7c": (VICTORIES, 3, False, "BL" if self._b_totals_decide() else "GPZ"),
                      "GPZ": (POINTS_HIGH, 5, False, "Pkt"), "Pkt": (POINTS_LOW, 5, False, "SAME"),
                      "BL": (LONG_B, 7, False, "BS"), "BS": (SHORT_B, 7, False, "SAME")}
        self.each_majority_run(lambda a, b: self.md_step("SMD", a, b))

    def md_step(self, name, a, b):
        if name == "SAME":
            self.same_place(a, b)
            self.set_code(99, a, b)
            return
        col, code, separate, follow = self.steps[name]
        if separate:
            self.victories_within(a, b)
        self.sort(col, a, b)
        self.number(a, b)
        s = a
        while s <= b:
            self.set_code(code, s, b)
            tie = self.run(col, s, b)
            if tie is None:
                break
            c, d = tie
            if d - c == 1 and b - s >= 2:
                self.pair_rule(c)
            else:
                self.md_step(follow, c, d)
            s = d + 1

    def pair_rule(self, a):
        self.victories_within(a, a + 1)
        cols = [(SEPARATE, 2), (VICTORIES, 4)]
        cols += [(LONG_B, 8), (SHORT_B, 8)] if self._b_totals_decide() else [(POINTS_HIGH, 6), (POINTS_LOW, 6)]
        for col, code in cols:
            if self.e[a].values[col] != self.e[a + 1].values[col]:
                self.set_code(code, a, a + 1)
                self.sort(col, a, a + 1)
                self.number(a, a + 1)
                return
        self.set_code(99, a, a + 1)
        self.same_place(a, a + 1)

    # -- separate-majority chain (methods 1 and 2)

    def separate_majority_chain(self):
        kind, t = self.setup.kind, self.t
        if t not in range(1, 7):
            raise NotImplementedError(f"result type {t} under the separate-majority chain")
        after_smd = {1: "V", 2: "BS", 3: "BL", 4: "BS" if kind == 2 else "V", 5: "V" if kind == 2 else "BL",
                     6: "BS" if kind not in (0, 2) else "V"}[t]
        after_long_b = {3: "V", 4: "BS" if kind == 2 else "V",
                        5: "V" if kind == 2 else "BS" if self.setup.parts[1] else "V",
                        6: "BS" if kind not in (0, 2) else "V"}.get(t, "V")
        # step name: (column, follow-up); the code a run gets is its follow-up's
        self.steps = {"SMD": (SEPARATE, after_smd), "BL": (LONG_B, after_long_b), "BS": (SHORT_B, "V"),
                      "V": (VICTORIES, "P1"), "P1": (POINTS_HIGH, "P2"), "P2": (POINTS_LOW, "SAME")}
        self.codes = {"BL": 22, "BS": 24, "V": 26, "P1": 28, "P2": 28, "SAME": 39}
        self.each_majority_run(lambda a, b: (self.set_code(20, a, b), self.smd_step("SMD", a, b)))

    def smd_step(self, name, a, b):
        if name == "SAME":
            self.same_place(a, b)
            return
        col, follow = self.steps[name]
        s = a
        while s < b:
            if name == "SMD":
                # Victories counted afresh among those not placed yet: a leader who stands alone is
                # placed, and the rest are compared among themselves only.
                self.victories_within(s, b)
            self.sort(col, s, b)
            self.number(s, b)
            tie = self.run(col, s, b)
            if name == "SMD" and (tie is None or tie[0] > s):
                s += 1
                continue
            if tie is None:
                break
            self.set_code(self.codes[follow], *tie)
            self.smd_step(follow, *tie)
            s = tie[1] + 1


# ---- From a competition file ------------------------------------------------------------------------

def from_competition(comp) -> Tuple[Setup, List[Skater]]:
    """Setup and marks of a competition read by rolfile.read_competition."""
    j = comp.judge_count
    setup = Setup(kind=comp.kind, method=comp.method, judges=j, parts=tuple(comp.parts),
                  weights=list(comp.weights), compulsory_count=comp.compulsory_count, options=comp.options)
    skaters = []
    for c in comp.competitors:
        lines = [ml.marks[:j] if ml.valid else None for ml in c.mark_lines[:8]]
        skaters.append(Skater(short_a=lines[4], short_b=lines[5], long_a=lines[6], long_b=lines[7],
                              figures=lines[:4],
                              status={t: code for t, code in enumerate(c.status_codes, 1) if code}))
    return setup, skaters

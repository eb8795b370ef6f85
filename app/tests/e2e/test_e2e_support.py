"""Self-check of the end-to-end helpers, without a display.

    test_e2e_support.py MAKE_COMPETITION LIST_DUMP

Competitions with known marks are written by the program's own model (make_competition), read back
with rolfile.py, and the results expected.py works out are compared with the result blocks the
program stored and with the result lists list_dump prints.
"""

import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import expected  # noqa: E402
import rolfile  # noqa: E402

MAKE_COMPETITION = LIST_DUMP = None


def write_competition(folder, number, kind, method, judges, skaters, marks, parts=(0, 1, 1),
                      weights=(0, 1, 1, 1, 3, 1), extra=()):
    """Writes DATAnnnB.ROL through the model. skaters: (name, nation, club[, partner, nation]);
    marks: ("short"|"long", skater, A marks, B marks) or ("figure", skater, figure, marks);
    extra: further description lines."""
    path = os.path.join(folder, "DATA%03dB.ROL" % number)
    lines = [("file", path, number), ("title", "Spring Cup 2026", "Halle Süd", "12.12.2026", "Comp %d" % number),
             ("kind", kind, method), ("parts",) + tuple(parts), ("weights",) + tuple(weights),
             ("referee", "Rita Referee", "GER"), ("assistant", "Al Assistant", "AUT")]
    lines += [("judge", "Judge %d" % (j + 1), "J%d" % (j + 1)) for j in range(judges)]
    lines += [("skater",) + tuple(s) for s in skaters]
    lines += list(extra)
    csv = lambda values: ",".join(map(str, values))  # noqa: E731
    lines += [(part, n, a, csv(b)) if part == "figure" else (part, n, csv(a), csv(b)) for part, n, a, b in marks]
    description = os.path.join(folder, "description%d.txt" % number)
    with open(description, "w", encoding="utf-8") as f:
        for line in lines:
            f.write("\t".join(map(str, line)) + "\n")
    subprocess.run([MAKE_COMPETITION, description], check=True)
    return path


def list_rows(folder, path, result_type):
    """Body rows of the result table that list_dump prints: the lines that start with a place."""
    out = subprocess.run([LIST_DUMP, "--folder", folder, "--competition", os.path.basename(path), "--list",
                          "result", "--result", str(result_type)], check=True, capture_output=True,
                         text=True).stdout
    table = out.split("\n\n")[0].splitlines()[2:]
    return [row.split("\t") for row in table]


def patch(path, offset, data, block_start=None, block_size=None):
    """Overwrites bytes of a file; with a block given, recomputes that block's CRC."""
    with open(path, "r+b") as f:
        f.seek(offset)
        f.write(data)
        if block_start is not None:
            f.seek(block_start)
            raw = f.read(block_size - 2)
            f.write(struct.pack("<H", rolfile.crc16(raw)))


class Base(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="e2e_support_")
        self.addCleanup(shutil.rmtree, self.folder)

    def check_results(self, path, result_types=None, lists=False):
        """Every stored result (or those given) equals the independent one; optionally the printed
        list too."""
        comp = rolfile.read_competition(path)
        setup, skaters = expected.from_competition(comp)
        for t in result_types or sorted(comp.results):
            want = expected.calculate(setup, skaters, t)
            stored = comp.results[t]
            self.assertTrue(stored.sorted)
            got = [(e.skater, e.place, e.code, e.values) for e in stored.ranked + stored.appended]
            self.assertEqual([(e.skater, e.place, e.code, e.values) for e in want], got,
                             "result %d of %s (method %d, kind %d)" % (t, path, comp.method, comp.kind))
            for e in want:
                line = comp.competitor(e.skater).sum_lines[t - 1]
                if e.place:
                    self.assertTrue(line.valid)
                self.assertEqual(e.judge_sums, line.judge_sums[:setup.judges])
                self.assertEqual(e.total, line.total)
            if lists:
                self.check_list(comp, want, t)
        return comp

    def check_list(self, comp, want, t):
        rows = list_rows(os.path.dirname(comp.path), comp.path, t)
        self.assertEqual(len(want), len(rows), rows)
        for e, row in zip(want, rows):
            # A competitor of two skaters shows both names and both nations, joined by " | ".
            competitor = comp.competitor(e.skater)
            self.assertEqual(competitor.names[0], row[1].split(" | ")[0])
            self.assertEqual(competitor.nations[0], row[2].split(" | ")[0])
            self.assertEqual(e.majority_text, row[5].strip())
            if e.place:
                self.assertEqual([str(e.place), e.points_text], [row[0], row[4].strip()])
                self.assertEqual([str(p) for p in e.judge_places], row[7:7 + comp.judge_count])
            else:
                self.assertEqual("*", row[0])  # not ranked


class ReadBack(Base):
    def test_fields_come_back(self):
        skaters = [("Zoë Ärger", "GER", "RSC €", "Ben Ölz", "AUT"), ("Li Na", "CHN", "SHA", "Wu Yi", "CHN")]
        marks = [("short", 1, [50, 52, 51], [53, 52, 50]), ("long", 2, [61, 60, 59], [60, 60, 61])]
        extra = [("order", 1, 2, 1), ("order", 2, 1, 0, 2), ("info", 1, "Κόσμε · 東京")]
        path = write_competition(self.folder, 7, 1, 0, 3, skaters, marks, weights=(0, 1, 1, 1, 3, 2),
                                 extra=extra)
        comp = rolfile.read_competition(path)
        self.assertEqual((3, "EF"), (comp.version, comp.type_word))
        self.assertEqual(("Spring Cup 2026", "Halle Süd", "12.12.2026", "Comp 7", 7),
                         (comp.championship, comp.venue, comp.date, comp.name, comp.competition_id))
        self.assertEqual((1, 0, (False, True, True), 0), (comp.kind, comp.method, comp.parts, comp.compulsory_count))
        self.assertEqual([(0, 1), (1, 1), (3, 2)], comp.weights)
        self.assertEqual(("Rita Referee", "GER"), (comp.referee.name, comp.referee.nation))
        self.assertEqual(("Al Assistant", "AUT"), (comp.assistant.name, comp.assistant.nation))
        self.assertEqual([("Judge %d" % j, "J%d" % j) for j in (1, 2, 3)], [(o.name, o.nation) for o in comp.judges])
        self.assertEqual([[], [2, 1], [1, 0, 2]], comp.orders)
        first, second = comp.competitors
        self.assertEqual((["Zoë Ärger", "Ben Ölz", "", "", ""], ["GER", "AUT", "", "", ""], "RSC €"),
                         (first.names, first.nations, first.club))
        self.assertEqual(("Κόσμε · 東京", ""), (first.skater_info, second.skater_info))
        self.assertEqual((False, True, True), first.parts)
        self.assertEqual([50, 52, 51], first.marks(rolfile.SHORT_A, 3))
        self.assertEqual([53, 52, 50, 0, 0, 0, 0, 0, 0], first.mark_lines[rolfile.SHORT_B].marks)
        self.assertEqual((153, 155), (first.mark_lines[4].sum, first.mark_lines[5].sum))
        self.assertIsNone(first.marks(rolfile.LONG_A, 3))
        self.assertEqual([12100, 12000, 12000], second.sum_lines[rolfile.LONG - 1].judge_sums[:3])
        self.assertEqual(36100, second.sum_lines[rolfile.LONG - 1].total)
        # Short and long combined weighs the long programme 3/2, each judge's term cut on its own.
        self.assertEqual([18150, 18000, 18000], second.sum_lines[rolfile.SHORT_LONG - 1].judge_sums[:3])
        self.assertEqual({2, 3, 5}, set(comp.results))

    def test_version_fg_is_read_like_ef(self):
        path = write_competition(self.folder, 1, 0, 6, 1, [("Anna", "ITA", "X")], [("short", 1, [50], [51])])
        before = rolfile.read_competition(path)
        patch(path, 0, b"FG", 0, 256)
        after = rolfile.read_competition(path)
        self.assertEqual((4, "FG"), (after.version, after.type_word))
        self.assertEqual((before.name, before.competitors), (after.name, after.competitors))
        # The program takes the patched file as its own too.
        self.assertEqual("1", list_rows(self.folder, path, 2)[0][0])

    def test_files_it_does_not_understand_are_refused(self):
        path = write_competition(self.folder, 1, 0, 6, 1, [("Anna", "ITA", "X")], [("short", 1, [50], [51])])
        with open(path, "rb") as f:
            good = f.read()
        self.assertEqual("Anna", rolfile.read_competition(path).competitor(1).names[0])
        area = struct.unpack_from("<I", good, 256 + 28)[0]
        result_block = struct.unpack_from("<I", good, 256 + 68 + 16)[0]

        def cut(size):
            with open(path, "wb") as f:
                f.write(good[:size])

        damages = {
            "unknown file version": lambda: patch(path, 0, b"ZZ", 0, 256),
            "checksum error in the table of contents": lambda: patch(path, 256 + 100, b"\x01"),
            "checksum error in the extended header": lambda: patch(path, 1024 + 600, b"\x01"),
            "checksum error in the competitor record 0": lambda: patch(path, area + 10, b"\x01"),
            "checksum error in result block 2": lambda: patch(path, result_block + 40, b"\x01"),
            "too short": lambda: cut(100),
            "lies outside the file": lambda: cut(area + 100),
        }
        for why, damage in damages.items():
            with self.subTest(why):
                with open(path, "wb") as f:
                    f.write(good)
                damage()
                with self.assertRaisesRegex(ValueError, why):
                    rolfile.read_competition(path)


class Places(Base):
    def test_singles_international_three_judges(self):
        # 1 and 2 are alike in every mark; 3, 4 and 5 beat each other in a circle; 6 is not ranked
        # in the long programme.
        skaters = [("Anna Ärger", "GER", "A"), ("Bea Bauer", "AUT", "B"), ("Cleo Carré", "FRA", "C"),
                   ("Dana Dahl", "SWE", "D"), ("Eva Espín", "ESP", "E"), ("Fay Fox", "GBR", "F")]
        short = [([50, 50, 50], [50, 50, 50]), ([50, 50, 50], [50, 50, 50]), ([70, 60, 50], [60, 60, 60]),
                 ([60, 50, 70], [60, 60, 60]), ([50, 80, 60], [60, 50, 60]), ([40, 40, 40], [40, 40, 40])]
        long_ = [([55, 56, 54], [55, 55, 56]), ([55, 56, 54], [55, 55, 56]), ([50, 51, 52], [52, 51, 50]),
                 ([60, 58, 59], [58, 59, 60]), ([45, 46, 47], [47, 46, 45]), ([58, 60, 59], [59, 58, 60])]
        marks = [("short", n + 1, a, b) for n, (a, b) in enumerate(short)]
        marks += [("long", n + 1, a, b) for n, (a, b) in enumerate(long_)]
        path = write_competition(self.folder, 1, 0, 6, 3, skaters, marks, extra=[("status", 6, 3, 2)])
        comp = self.check_results(path, (2, 3, 5), lists=True)
        short_result = comp.results[2].ranked
        # Below the circle of 3, 4 and 5, the two alike share the fourth place after the whole chain.
        self.assertEqual([(4, 28), (4, 28)], [(e.place, e.code) for e in short_result if e.skater in (1, 2)])
        self.assertEqual([(6, 0, 2)], [(e.skater, e.place, e.code) for e in comp.results[3].appended])

    def test_pairs_majority_three_judges(self):
        skaters = [("Ann", "GER", "A", "Al", "GER"), ("Bo", "ITA", "B", "Ben", "ITA"),
                   ("Cy", "FRA", "C", "Cid", "FRA"), ("Di", "USA", "D", "Dan", "USA"),
                   ("Ed", "ESP", "E", "Eli", "ESP")]
        short = [([52, 51, 50], [50, 51, 52]), ([52, 51, 50], [50, 51, 52]), ([61, 55, 49], [55, 55, 55]),
                 ([55, 49, 61], [55, 55, 55]), ([49, 61, 55], [55, 55, 55])]
        long_ = [([60, 60, 58], [58, 59, 60]), ([59, 60, 58], [58, 60, 60]), ([50, 52, 54], [52, 51, 50]),
                 ([57, 55, 56], [56, 57, 55]), ([56, 57, 55], [55, 56, 57])]
        marks = [("short", n + 1, a, b) for n, (a, b) in enumerate(short)]
        marks += [("long", n + 1, a, b) for n, (a, b) in enumerate(long_)]
        path = write_competition(self.folder, 2, 1, 0, 3, skaters, marks)
        comp = self.check_results(path, (2, 3, 5), lists=True)
        # 1 and 2 are alike in the short programme; for pairs the B marks of the long programme come
        # next, where 2 has the higher total.
        self.assertEqual([(2, 4, 7), (1, 5, 7)],
                         [(e.skater, e.place, e.code) for e in comp.results[2].ranked if e.skater < 3])

    def test_random_mark_tables_with_many_ties(self):
        # Marks from a narrow band make ties at every level of the rule chains.
        rng = random.Random(20261212)
        short_long, all_parts = (0, 1, 1), (1, 1, 1)
        setups = [(0, 6, short_long), (1, 0, short_long), (0, 0, short_long), (1, 6, short_long),
                  (0, 8, short_long), (0, 7, short_long), (0, 1, short_long), (1, 2, short_long),
                  (2, 6, short_long), (7, 8, short_long), (2, 0, short_long), (6, 1, short_long),
                  (3, 0, short_long), (4, 6, short_long), (0, 6, all_parts), (0, 0, all_parts), (2, 8, all_parts)]
        for number, (kind, method, parts) in enumerate(setups, start=10):
            with self.subTest(kind=kind, method=method, parts=parts):
                judges = rng.choice((1, 3, 5))
                count = rng.randint(4, 8)
                figures = rng.randint(1, 4) if parts[0] else 0
                skaters = [("Skater %d" % n, "N%d" % n, "C%d" % n) for n in range(1, count + 1)]
                marks, extra = [], [("figures", figures)] if figures else []
                for n in range(1, count + 1):
                    for part in ("short", "long"):
                        if rng.random() < 0.9:
                            marks.append((part, n, [rng.choice((50, 51, 52)) for _ in range(judges)],
                                          [rng.choice((50, 51)) for _ in range(judges)]))
                    marks += [("figure", n, f, [rng.choice((50, 51, 52)) for _ in range(judges)])
                              for f in range(1, figures + 1) if rng.random() < 0.9]
                    if rng.random() < 0.15:
                        extra.append(("status", n, rng.randint(1, 6), rng.randint(1, 9)))
                weights = rng.choice(((0, 1, 1, 1, 3, 1), (0, 1, 1, 1, 3, 2), (0, 1, 1, 2, 1, 1)))
                if parts[0]:
                    weights = (rng.choice((1, 2)), 1) + weights[2:]
                path = write_competition(self.folder, number, kind, method, judges, skaters, marks, parts=parts,
                                         weights=weights, extra=extra)
                comp = self.check_results(path)
                self.assertEqual({2, 3, 5} | ({1, 4, 6} if parts[0] else set()), set(comp.results))

if __name__ == "__main__":
    MAKE_COMPETITION, LIST_DUMP = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2)

"""What the day left behind, read with other programs' tools and compared with the plan and with an
independent calculation: the competition files (rolfile), the printed lists (pdftotext), the
spreadsheet (xlrd), the copied rich text (LibreOffice), the backup (unzip) and the scoreboard."""
import os
import re
import subprocess

from day_plan import (ASSISTANT, CHAMPIONSHIP, COUPLES, DATE, JUDGES, PAIRS, PAIRS_LONG,
                      PAIRS_SHORT, REFEREE, SINGLES, SINGLES_LONG, SINGLES_SHORT, VENUE, names_by_number,
                      nations_by_number)

def order_from_pdf(pdf_path):
    """The competitor numbers of a printed skating order, top to bottom."""
    text = subprocess.run(["pdftotext", "-layout", pdf_path, "-"], capture_output=True, text=True,
                          check=True).stdout
    numbers = {name: number for number, name in names_by_number().items()}
    order = []
    for line in text.splitlines():
        parts = line.split()
        if len(parts) >= 4 and parts[0].isdigit():
            name = " ".join(parts[1:-1])
            if name in numbers:
                order.append(numbers[name])
    return order


def result_rows_from_pdf(pdf_path, judges):
    """(place, name, nation, points, M.V., judge places) of each row of a printed result list."""
    text = subprocess.run(["pdftotext", "-layout", pdf_path, "-"], capture_output=True, text=True,
                          check=True).stdout
    rows = []
    for line in text.splitlines():
        parts = line.split()
        if len(parts) < 5 + judges or not parts[0].isdigit():
            continue
        places = parts[-judges:]
        if not all(p.isdigit() for p in places):
            continue
        points, majority = parts[-judges - 2], parts[-judges - 1]
        nation = parts[-judges - 3]
        name = " ".join(parts[1:-judges - 3])
        rows.append((int(parts[0]), name, nation, points, majority, [int(p) for p in places]))
    return rows


def libreoffice_text(rtf_path, out_dir):
    """The text LibreOffice reads from a rich-text file: one line per paragraph or table cell."""
    profile = "file://" + os.path.join(out_dir, "lo-profile")
    subprocess.run(["soffice", f"-env:UserInstallation={profile}", "--headless", "--convert-to",
                    "txt:Text (encoded):UTF8", "--outdir", out_dir, rtf_path],
                   capture_output=True, check=True, timeout=180)
    txt = os.path.join(out_dir, os.path.splitext(os.path.basename(rtf_path))[0] + ".txt")
    with open(txt, encoding="utf-8-sig") as f:
        return f.read()


class Checks:
    """Collects every disagreement instead of stopping at the first, so one run shows them all."""

    def __init__(self):
        self.failures = []

    def equal(self, what, actual, expected):
        if actual != expected:
            self.failures.append(f"{what}: got {actual!r}, expected {expected!r}")

    def true(self, what, condition, detail=""):
        if not condition:
            self.failures.append(f"{what} {detail}".strip())


def skaters_from_plan(count, short, long_):
    import expected
    return [expected.Skater(short_a=list(short[n][0]), short_b=list(short[n][1]),
                            long_a=list(long_[n][0]), long_b=list(long_[n][1])) for n in range(1, count + 1)]


def check_competition(checks, comp, name, kind, method, weights, officials, competitors, short, long_, orders):
    """The file against what the operator entered and against an independent calculation."""
    import expected
    import rolfile
    checks.equal(f"{name}: championship", (comp.championship, comp.venue, comp.date), (CHAMPIONSHIP, VENUE, DATE))
    checks.equal(f"{name}: name, kind, method", (comp.name, comp.kind, comp.method), (name, kind, method))
    checks.equal(f"{name}: parts", tuple(comp.parts), (False, True, True))
    checks.equal(f"{name}: relation", [tuple(w) for w in comp.weights][1:], weights)
    checks.equal(f"{name}: jury", [(o.name, o.nation) for o in [comp.referee, comp.assistant] + comp.judges],
                 officials)
    checks.equal(f"{name}: competitors", [(c.names[0], c.nations[0]) for c in comp.competitors], competitors)
    checks.equal(f"{name}: skating orders", comp.orders[1:3], orders)
    judges = comp.judge_count
    for c in comp.competitors:
        for part, plan, line_a, line_b in (("short", short, rolfile.SHORT_A, rolfile.SHORT_B),
                                           ("long", long_, rolfile.LONG_A, rolfile.LONG_B)):
            checks.equal(f"{name}: {part} marks of {c.number}",
                         (c.marks(line_a, judges), c.marks(line_b, judges)),
                         (list(plan[c.number][0]), list(plan[c.number][1])))
    setup = expected.Setup(kind=kind, method=method, judges=3, parts=(False, True, True),
                           weights=((0, 1),) + tuple(weights))
    skaters = skaters_from_plan(len(competitors), short, long_)
    calculated = {}
    for result_type in (rolfile.SHORT, rolfile.LONG, rolfile.SHORT_LONG):
        want = expected.calculate(setup, skaters, result_type)
        calculated[result_type] = want
        stored = comp.results.get(result_type)
        checks.true(f"{name}: result {result_type} stored", stored is not None)
        if stored is not None:
            checks.equal(f"{name}: result {result_type} places", [(e.skater, e.place) for e in stored.ranked],
                         [(e.skater, e.place) for e in want if e.place])
    return calculated


def check_result_list(checks, what, rows, calculated, names, nations):
    checks.equal(f"{what}: rows", [(r[0], r[1], r[2], r[3], r[4], r[5]) for r in rows],
                 [(e.place, names[e.skater], nations[e.skater], e.points_text, e.majority_text, e.judge_places)
                  for e in calculated if e.place])


def check_spreadsheet(checks, xls_path, calculated, names, nations):
    import xlrd
    sheet = xlrd.open_workbook(xls_path).sheet_by_index(0)
    header = sheet.row_values(0)
    rows = {}
    for r in range(1, sheet.nrows):
        row = dict(zip(header, sheet.row_values(r)))
        rows[row["NAME1"]] = (int(row["PLACE"]), row["NATION1"], row["POINTS"].strip(), row["MV"].strip())
    checks.equal("spreadsheet rows", rows,
                 {names[e.skater]: (e.place, nations[e.skater], e.points_text, e.majority_text)
                  for e in calculated if e.place})


def check_rich_text(checks, text, calculated, names):
    """The copied list, as LibreOffice reads it: every ranked name in place order with its points."""
    position = 0
    for e in [e for e in calculated if e.place]:
        found = text.find(names[e.skater], position)
        checks.true(f"rich text: {names[e.skater]} after the skaters placed before", found >= 0)
        if found >= 0:
            position = found
            checks.true(f"rich text: points {e.points_text} of {names[e.skater]}",
                        e.points_text in text[found:found + 200])


def verify(out, work, folder, program_output):
    import rolfile
    checks = Checks()
    names = names_by_number()
    nations = nations_by_number()
    officials = [REFEREE, ASSISTANT] + JUDGES

    checks.equal("the program's exit status", out["exit"], 0)
    for marker in ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"):
        checks.true(f"no '{marker}' in the program's output", marker not in program_output)

    singles = rolfile.read_competition(os.path.join(folder, "DATA001B.ROL"))
    checks.true("printed skating orders are whole draws",
                sorted(out["singles-order-short"]) == list(range(1, 7))
                and sorted(out["singles-order-long"]) == list(range(1, 7)),
                f"{out['singles-order-short']} {out['singles-order-long']}")
    calculated = check_competition(
        checks, singles, SINGLES, 0, 6, [(1, 1), (3, 1)], officials,
        [(names[n], nations[n]) for n in range(1, 7)], SINGLES_SHORT, SINGLES_LONG,
        [out["singles-order-short"], out["singles-order-long"]])
    combined = calculated[rolfile.SHORT_LONG]
    check_result_list(checks, "printed result list", result_rows_from_pdf(out["result-pdf"], 3), combined,
                      names, nations)
    check_spreadsheet(checks, out["result-xls"], combined, names, nations)
    check_rich_text(checks, libreoffice_text(out["result-rtf"], work), combined, names)

    pairs = rolfile.read_competition(os.path.join(folder, "DATA002B.ROL"))
    couples = [(lady, lady_nation) for lady, lady_nation, _, _ in COUPLES]
    pairs_calculated = check_competition(
        checks, pairs, PAIRS, 1, 8, [(1, 1), (3, 1)], officials, couples,
        PAIRS_SHORT, PAIRS_LONG, pairs.orders[1:3])
    checks.true("pairs skating orders drawn", all(sorted(o) == [1, 2, 3] for o in pairs.orders[1:3]),
                str(pairs.orders))
    board = {r.skater: (r.place, r.points) for r in out["scoreboard"]}
    checks.equal("scoreboard results", board,
                 {e.skater: (e.place, e.total) for e in pairs_calculated[rolfile.SHORT_LONG] if e.place})

    # The backup holds both competitions whole, and nothing was left half-written.
    listing = subprocess.run(["unzip", "-Z1", out["backup"]], capture_output=True, text=True)
    checks.equal("backup archive readable", listing.returncode, 0)
    entries = listing.stdout.split()
    for file in ("DATA001B.ROL", "DATA002B.ROL", "roller.tlg"):
        checks.true(f"backup holds {file}", any(e.endswith("/" + file) for e in entries), str(entries))
    for entry in entries:
        if entry.endswith(".ROL"):
            data = subprocess.run(["unzip", "-p", out["backup"], entry], capture_output=True).stdout
            with open(os.path.join(folder, os.path.basename(entry)), "rb") as f:
                checks.true(f"backup's {entry} equals the file", data == f.read())
    # Files are replaced through "<name>.tmp<pid>-<n>"; settings are written under a ".lock" file.
    home = os.path.dirname(os.path.dirname(folder))
    leftovers = [os.path.relpath(os.path.join(root, f), home)
                 for root, _, files in os.walk(home) for f in files
                 if re.search(r"\.tmp\d*(-\d+)?$|\.lock$|~$", f)]
    checks.equal("temporary or lock files left behind", leftovers, [])
    return checks

"""A championship day, end to end, as an operator works it: the real scorvane on an X display,
driven with keystrokes and clicks only.

Run by CTest through run_championship_day.sh (which provides the display). Exit status 77 means
the tools are missing and the run was skipped.
"""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from xdriver import Display, DriverError, NavigationTree, wait_until  # noqa: E402

SKIP = 77

SINGLES = "Senior Ladies"
PAIRS = "Senior Pairs"
CHAMPIONSHIP = "German Championship 2026"
VENUE = "Freiburg"
DATE = "12.12.2026"
FOLDER = "Championship 2026"

# Five competitors come by the clipboard (tab-separated, as a spreadsheet copies them), one by hand.
IMPORTED = [("Anna", "Berger", "GER"), ("Beate", "Schmidt", "AUT"), ("Clara", "Rossi", "ITA"),
            ("Dora", "Meier", "SUI"), ("Eva", "Novak", "CZE")]
BY_HAND = ("Fiona Weber", "NED")
REFEREE = ("Hans Richter", "GER")
ASSISTANT = ("Ines Vogel", "GER")
JUDGES = [("Jan Kowalski", "POL"), ("Karin Olsen", "DEN"), ("Luca Bianchi", "ITA")]


# The menus, relative to the main window: the title's place and each item's row.
MENU_TITLES = {"File": (19, 8), "Edit": (56, 8), "Extra": (195, 8)}
MENU_ITEMS = {
    "File": {"Open Championship Folder...": 29, "New Competition": 53, "Open Competition...": 75,
             "Backup...": 99, "Export...": 123, "Export as XLS for Diplomes...": 145, "Print...": 191,
             "Forms...": 215, "Exit": 239},
    "Edit": {"Copy": 29, "Paste": 53},
    "Extra": {"Calculate Results": 125, "Remote Controller...": 149, "Remote Data Interface...": 171,
              "Enable Remote Data Interface": 195},
}


class Program:
    """scorvane in its own temporary home, and what it left behind."""

    def __init__(self, binary, home, seed):
        self.binary = binary
        self.home = home
        env = dict(os.environ)
        env.update({"HOME": home, "QT_QPA_PLATFORM": "xcb", "SCORVANE_SPLASH_PACING": "0",
                    "SCORVANE_DRAW_SEED": str(seed), "XDG_CONFIG_HOME": os.path.join(home, ".config"),
                    "XDG_RUNTIME_DIR": os.path.join(home, ".run")})
        env.pop("XDG_DOCUMENTS_DIR", None)
        env.pop("ROLLER_HOME", None)
        os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700, exist_ok=True)
        self.log = open(os.path.join(home, "scorvane.log"), "w")
        self.proc = subprocess.Popen([binary], cwd=home, env=env, stdout=self.log, stderr=subprocess.STDOUT)

    def wait_exit(self, timeout):
        try:
            return self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise DriverError(f"scorvane did not end within {timeout} s")

    def kill(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGKILL)
            self.proc.wait()

    def output(self):
        self.log.flush()
        with open(self.log.name, errors="replace") as f:
            return f.read()


class Operator:
    """What the operator does in the windows; each method is one thing done at the keyboard."""

    def __init__(self, display, outlines):
        self.d = display
        self.outlines = outlines
        self.trees = {}

    def main_window(self):
        return self.d.wait_window("Scorvane", exact=False)

    def menu(self, title, item):
        """Chooses a menu item with the mouse; items keep their places whether enabled or not."""
        w = self.main_window()
        self.d.click(w, *MENU_TITLES[title])
        time.sleep(0.25)
        self.d.click(w, MENU_TITLES[title][0] + 62, MENU_ITEMS[title][item])

    def tree(self, competition, outline):
        if competition not in self.trees:
            tree = NavigationTree(self.d, self.main_window(), os.path.join(self.outlines, outline))
            self.trees[competition] = tree
        tree = self.trees[competition]
        tree.window = self.main_window()
        return tree

    def open_node(self, competition, outline, *path):
        tree = self.tree(competition, outline)
        if not tree.expanded:
            # A freshly opened competition shows only its closed root.
            tree._toggle(0)
        node = tree.open(*path)
        time.sleep(0.4)
        return node


# ---- the day's steps --------------------------------------------------------------------------------------


def create_championship(op, shots):
    d = op.d
    op.menu("File", "Open Championship Folder...")
    d.wait_window("Select Championship Folder")
    d.key("Tab", "space")  # New Folder: made inside the documents folder the dialog starts in
    time.sleep(0.4)
    d.key("F2", "ctrl+a")
    d.type(FOLDER)
    d.key("Return")
    time.sleep(0.3)
    shots("championship-folder")
    d.key("Return")  # OK: an empty folder goes on to New Competitions
    d.wait_window("New Competitions")
    d.type(CHAMPIONSHIP)
    d.key("Tab")
    d.type(VENUE)
    d.key("Tab")
    d.type(DATE)
    d.key("Tab")
    d.type(SINGLES)
    d.keys("Tab Down Tab Down Tab")  # Singles, International
    d.type(PAIRS)
    d.keys("Tab Down Down Tab Down Down Tab")  # Pairs, German
    shots("new-competitions")
    d.key("Return")
    d.wait_window_gone("New Competitions")


def open_competition(op, row):
    """File > Open Competition..., the competition of that row (1-based) of the list."""
    d = op.d
    op.menu("File", "Open Competition...")
    d.wait_window("Select Competition")
    # OK waits for a choice; moving the current row by keyboard is one.
    d.keys("Down Up" if row == 1 else " ".join(["Down"] * (row - 1)))
    d.key("Return")
    d.wait_window_gone("Select Competition")


def enter_competitors(op, competition, outline, shots):
    d = op.d
    op.open_node(competition, outline, "Administration", "Add/Change Competitor")
    d.set_clipboard("".join(f"{first}\t{last}\t{nation}\n" for first, last, nation in IMPORTED))
    op.menu("Edit", "Paste")
    paste = d.wait_window("Import Competitors from the Clipboard")
    for x, column in ((65, "1"), (181, "2"), (297, "3")):  # Firstname, Name, Nation
        d.click(paste, x, 214)
        time.sleep(0.3)
        d.type(column)
        d.key("Return")
    shots(f"{competition}-import")
    d.click(paste, 574, 468)  # OK
    d.wait_window_gone("Import Competitors from the Clipboard")
    w = op.main_window()
    d.click(w, 640, 650)  # Name of the Competitor, on the empty row after the imported ones
    d.type(BY_HAND[0])
    d.key("Tab")
    d.type(BY_HAND[1])
    d.click(w, 889, 677)  # Add
    shots(f"{competition}-competitors")
    d.click(w, 974, 677)  # Save


def set_components(op, competition, outline, shots):
    d = op.d
    op.open_node(competition, outline, "Administration", "Competition Components")
    d.keys("Tab space Tab space")  # Short Programme and Long Programme on
    w = op.main_window()
    time.sleep(0.3)
    d.click(w, 355, 334)  # the one relation offered: short 1, long 3
    shots(f"{competition}-components")
    d.click(w, 974, 525)  # Save


def enter_jury(op, competition, outline, shots):
    d = op.d
    op.open_node(competition, outline, "Administration", "Add/Change Jury")
    for name, nation in (REFEREE, ASSISTANT):
        d.type(name)
        d.key("Tab")
        d.type(nation)
        d.key("Tab")
    d.type("3")  # Number of Judges
    d.key("Tab")
    for name, nation in JUDGES:
        d.type(name)
        d.key("Tab")
        d.type(nation)
        d.key("Tab")
    shots(f"{competition}-jury")
    d.click(op.main_window(), 974, 504)  # Save


# Where things are, relative to the main window (1024 x 720 at the top left of its frame).
TOOL_COPY = (111, 36)
TOOL_PRINT = (148, 36)
DRAW_PART = (727, 107)
DRAW_NATIONS = (323, 643)
DRAW_SKATERS = (560, 643)
DRAW_SAVE = (974, 676)
SHOW_SUMS = (326, 295)
FIRST_MARK = (358, 194)  # left of the text: the caret goes to the first digit


def draw_order(op, competition, outline, part, shots, name):
    """Whole-competition draw of one part ("Short Programme", "Long Programme"): nations first,
    then the skaters, then Save."""
    d = op.d
    op.open_node(competition, outline, "Administration", "Skating Order", "All (Auto)")
    w = op.main_window()
    d.click(w, *DRAW_PART)
    time.sleep(0.3)
    d.type(part)  # the open list goes to the item typed
    d.key("Return")
    d.click(w, *DRAW_NATIONS)
    d.click(w, *DRAW_SKATERS)
    time.sleep(0.3)
    shots(name)
    d.click(w, *DRAW_SAVE)
    time.sleep(0.3)


def print_to_pdf(op, pdf_path):
    """Prints the page on screen through the print dialog into a PDF file."""
    d = op.d
    d.click(op.main_window(), *TOOL_PRINT)
    dialog = d.wait_window("Print")
    d.click(dialog, 166, 119)  # Output file
    d.key("ctrl+a")
    d.type(pdf_path)
    d.key("Return")
    d.wait_window_gone("Print")
    wait_until(lambda: os.path.exists(pdf_path) and os.path.getsize(pdf_path) > 0, f"{pdf_path} to be written")


def enter_marks(op, competition, outline, node, order, marks, shots, correct_one=False):
    """Types every judge's A and B marks of each skater at the keyboard, in skating order.

    The page proposes the next skater of the order by itself; `marks[n]` holds (A marks, B marks)
    in tenths for competitor n. With correct_one, the first skater's second mark is first mistyped
    and mended with BackSpace.
    """
    d = op.d
    op.open_node(competition, outline, "Mark Input", node)
    for i, number in enumerate(order):
        a, b = marks[number]
        for j, mark in enumerate(list(a) + list(b)):
            if correct_one and i == 0 and j == 1:
                d.type("9")
                d.key("BackSpace")
            d.type(f"{mark // 10}{mark % 10}", pause=0.02)
        if i == 0:
            shots(f"{competition}-{node}-marks")
        d.key("Return")
        time.sleep(0.3)
        sheet = d.find_window(f"Individual Score Sheet - {competition}")
        if sheet is not None:
            if i == 0:
                shots(f"{competition}-score-sheet")
            d.focus(sheet)
            d.key("Escape")
            d.wait_window_gone(f"Individual Score Sheet - {competition}")
            op.main_window()
            if i == 0:
                d.click(op.main_window(), *SHOW_SUMS)  # one sheet is enough to see
                d.click(op.main_window(), *FIRST_MARK)  # back to the first judge's A mark


# The judges' marks in tenths: {competitor: ((A per judge), (B per judge))}. The judges agree on
# most places but not all, so that the majority decides; every judge's totals differ.
SINGLES_SHORT = {1: ((52, 50, 51), (50, 49, 50)), 2: ((47, 46, 48), (46, 46, 47)),
                 3: ((53, 52, 50), (51, 51, 49)), 4: ((44, 45, 43), (43, 44, 43)),
                 5: ((40, 41, 42), (41, 40, 41)), 6: ((49, 51, 47), (48, 50, 47))}
SINGLES_LONG = {1: ((54, 53, 55), (53, 52, 54)), 2: ((48, 47, 49), (47, 47, 48)),
                3: ((51, 52, 50), (50, 51, 49)), 4: ((45, 44, 46), (44, 45, 45)),
                5: ((42, 43, 41), (41, 42, 40)), 6: ((50, 50, 52), (49, 49, 51))}
PAIRS_SHORT = {1: ((50, 49, 51), (49, 48, 50)), 2: ((46, 47, 45), (45, 46, 44)),
               3: ((43, 44, 42), (42, 43, 41))}
PAIRS_LONG = {1: ((52, 51, 53), (51, 50, 52)), 2: ((49, 50, 48), (48, 49, 47)),
              3: ((44, 45, 46), (43, 44, 45))}


def names_by_number():
    names = {i + 1: f"{first} {last}" for i, (first, last, _) in enumerate(IMPORTED)}
    names[len(IMPORTED) + 1] = BY_HAND[0]
    return names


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


# ---- the pairs competition: set up by hand, marked from the judging server ------------------------------

COUPLES = [("Lena Hoffmann", "GER", "Paul Hoffmann", "GER"), ("Mia Conti", "ITA", "Marco Conti", "ITA"),
           ("Nora Vidal", "ESP", "Jorge Vidal", "ESP")]
LADY_NAME, LADY_NATION = (592, 621), (873, 621)
MAN_NAME, MAN_NATION = (592, 649), (873, 649)
COMPETITOR_ADD, COMPETITOR_SAVE = (889, 677), (974, 677)


def enter_couples(op, competition, outline, shots):
    d = op.d
    op.open_node(competition, outline, "Administration", "Add/Change Competitor")
    w = op.main_window()
    for lady, lady_nation, man, man_nation in COUPLES:
        for place, text in ((LADY_NAME, lady), (LADY_NATION, lady_nation), (MAN_NAME, man),
                            (MAN_NATION, man_nation)):
            d.click(w, *place)
            d.type(text)
        d.click(w, *COMPETITOR_ADD)
    shots(f"{competition}-competitors")
    d.click(w, *COMPETITOR_SAVE)


def connect_remote_controller(op, competition, server, shots):
    d = op.d
    op.menu("Extra", "Remote Controller...")
    window = d.wait_window("Remote Controller")
    d.click(window, 160, 45)  # the competition to control; the list follows the tabs
    time.sleep(0.3)
    d.type(competition)
    d.key("Return")
    d.click(window, 517, 45)  # Connect
    server.wait_connected()
    time.sleep(0.3)
    shots("remote-controller")
    # Out of the way of the main window's menus, still in sight.
    d.move(window, 740, 600)
    op.main_window()


def close_score_sheet(op, competition):
    """The main window opens the score sheet of remote marks about a second after they arrive."""
    d = op.d
    title = f"Individual Score Sheet - {competition}"
    try:
        sheet = d.wait_window(title, timeout=5)
    except DriverError:
        return
    d.focus(sheet)
    d.key("Escape")
    d.wait_window_gone(title)
    op.main_window()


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


# ---- checks ---------------------------------------------------------------------------------------------------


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


# ---- the day -------------------------------------------------------------------------------------------------


def missing_tools():
    missing = [tool for tool in ("xdotool", "xclip", "pdftotext", "soffice") if shutil.which(tool) is None]
    try:
        import Xlib  # noqa: F401
        import xlrd  # noqa: F401
    except ImportError as error:
        missing.append(f"python module {error.name}")
    if not os.environ.get("DISPLAY"):
        missing.append("an X display (run under xvfb-run)")
    return missing


def run_day(program, display, op, work, server):
    """Everything the operator does; returns what the checks need."""
    shots = display.screenshot
    out = {}
    singles_outline, pairs_outline = "singles_skaterinfo.txt", "pairs_skaterinfo.txt"
    op.main_window()
    shots("start")

    # 1. The championship folder and its two competitions.
    create_championship(op, shots)
    open_competition(op, 1)

    # 2. Singles: competitors, components, jury.
    enter_competitors(op, SINGLES, singles_outline, shots)
    set_components(op, SINGLES, singles_outline, shots)
    enter_jury(op, SINGLES, singles_outline, shots)

    # 3. The draws, with the program's fixed seed, and the printed skating orders.
    draw_order(op, SINGLES, singles_outline, "Short Programme", shots, "singles-draw-short")
    draw_order(op, SINGLES, singles_outline, "Long Programme", shots, "singles-draw-long")
    for part in ("Short", "Long"):
        op.open_node(SINGLES, singles_outline, "Reports", "Skating Order", part)
        pdf = os.path.join(work, f"singles-order-{part.lower()}.pdf")
        print_to_pdf(op, pdf)
        out[f"singles-order-{part.lower()}"] = order_from_pdf(pdf)
    shots("singles-order-printed")

    # 4. Every judge's marks at the keyboard, one typing error mended on the way.
    enter_marks(op, SINGLES, singles_outline, "Short Programme", out["singles-order-short"], SINGLES_SHORT,
                shots, correct_one=True)
    enter_marks(op, SINGLES, singles_outline, "Long Programme", out["singles-order-long"], SINGLES_LONG, shots)

    # 5. The result list: printed, copied, exported.
    op.open_node(SINGLES, singles_outline, "Reports", "Result", "Short and Long")
    shots("singles-result")
    out["result-pdf"] = os.path.join(work, "singles-result.pdf")
    print_to_pdf(op, out["result-pdf"])
    display.click(op.main_window(), *TOOL_COPY)
    rtf = wait_until(lambda: "text/rtf" in display.clipboard_targets() and display.clipboard("text/rtf"),
                     "the copied list on the clipboard")
    out["result-rtf"] = os.path.join(work, "singles-result.rtf")
    with open(out["result-rtf"], "wb") as f:
        f.write(rtf)
    op.menu("File", "Export...")
    display.wait_window(f"Export of {SINGLES} as XLS File")
    out["result-xls"] = os.path.join(work, "singles-result.xls")
    display.type(out["result-xls"])
    display.key("Return")
    wait_until(lambda: os.path.exists(out["result-xls"]), "the exported spreadsheet")

    # 6. Pairs, marked by a judging server through the remote controller; a scoreboard reads along.
    open_competition(op, 2)
    enter_couples(op, PAIRS, pairs_outline, shots)
    set_components(op, PAIRS, pairs_outline, shots)
    enter_jury(op, PAIRS, pairs_outline, shots)
    draw_order(op, PAIRS, pairs_outline, "Short Programme", shots, "pairs-draw-short")
    draw_order(op, PAIRS, pairs_outline, "Long Programme", shots, "pairs-draw-long")
    connect_remote_controller(op, PAIRS, server, shots)
    op.menu("Extra", "Enable Remote Data Interface")
    import scoreboard_client
    for part, plan in (("short", PAIRS_SHORT), ("long", PAIRS_LONG)):
        for number, (lady, _, man, _) in enumerate(COUPLES, 1):
            a, b = plan[number]
            server.send_marks(competition=PAIRS, part=part, competitor=f"{lady} / {man}",
                              marks=[(j + 1, a[j], b[j]) for j in range(3)])
            close_score_sheet(op, PAIRS)
    shots("pairs-marked-remotely")
    with scoreboard_client.ScoreboardClient(timeout=15) as scoreboard:
        out["scoreboard"] = scoreboard.results()

    # The backup of both competitions.
    op.menu("File", "Backup...")
    backup = display.wait_window("Backup Competition")
    display.click(backup, 292, 126)  # ">>": every competition
    shots("backup")
    display.click(backup, 448, 266)  # OK
    display.wait_window("Save Backup As ...")
    out["backup"] = os.path.join(work, "backup.zip")
    display.type(out["backup"])
    display.key("Return")
    display.wait_window("Information")
    shots("backup-done")
    display.key("Return")
    display.wait_window_gone("Backup Competition")

    # 7. The end of the day, with the judging server still connected.
    op.menu("File", "Exit")
    server.wait_closed()
    out["exit"] = program.wait_exit(60)
    return out


def verify(out, work, folder, program_output):
    import rolfile
    checks = Checks()
    names = names_by_number()
    nations = {i + 1: nation for i, (_, _, nation) in enumerate(IMPORTED)}
    nations[len(IMPORTED) + 1] = BY_HAND[1]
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
    leftovers = [f for f in os.listdir(folder)
                 if f.startswith(".") or f.endswith((".tmp", ".lock", "~")) or "tmp" in f.lower()]
    checks.equal("temporary or lock files left in the championship folder", leftovers, [])
    return checks


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--program", required=True, type=os.path.abspath, help="the scorvane binary")
    parser.add_argument("--shots", required=True, type=os.path.abspath, help="folder for the screenshots of each step")
    parser.add_argument("--keep", action="store_true", help="keep the temporary home")
    args = parser.parse_args()

    missing = missing_tools()
    if missing:
        print("SKIP: the championship day needs " + ", ".join(missing))
        return SKIP

    import judging_server

    shutil.rmtree(args.shots, ignore_errors=True)
    work = tempfile.mkdtemp(prefix="scorvane-day-")
    home = os.path.join(work, "home")
    os.makedirs(home)
    display = Display(args.shots)
    program = None
    started = time.monotonic()
    try:
        with judging_server.JudgingServer() as server:
            judging_server.write_remote_settings(os.path.join(home, ".config"), server.port)
            program = Program(args.program, home, seed=4711)
            op = Operator(display, os.path.join(HERE, "..", "golden"))
            try:
                out = run_day(program, display, op, work, server)
            except Exception:
                try:
                    display.screenshot("failure")
                except Exception:
                    pass
                print("judging server exchange:\n" + server.log_text())
                raise
        checks = verify(out, work, os.path.join(home, "Documents", FOLDER), program.output())
        print(f"championship day: {time.monotonic() - started:.0f} s, screenshots in {args.shots}")
        if checks.failures:
            print("The day went wrong:\n  " + "\n  ".join(checks.failures))
            print("program output (last lines):\n" + program.output()[-3000:])
            return 1
        return 0
    finally:
        if program is not None:
            program.kill()
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)
        else:
            print(f"kept {work}")


if __name__ == "__main__":
    sys.exit(main())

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
            shots(f"{competition}-{node}-marks".replace(" ", "-"))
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

"""What the operator does in the windows, at the keyboard and with the mouse. Places are relative
to the window they are in; the main window is 1024 x 720."""
import os
import time

from day_plan import (ASSISTANT, BY_HAND, CHAMPIONSHIP, COUPLES, DATE, FOLDER, IMPORTED, JUDGES, PAIRS, REFEREE,
                      SINGLES, VENUE)
from xdriver import DriverError, NavigationTree, wait_until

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
        # A freshly opened competition shows only its closed root; open() opens it with the others.
        node = self.tree(competition, outline).open(*path)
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


# The pairs competition: set up by hand, marked from the judging server.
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

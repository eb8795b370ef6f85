"""Drives a program on an X display the way an operator does: keystrokes, typed text and mouse
clicks through xdotool, the clipboard through xclip, and screenshots of the whole screen.

Nothing here knows the program's code: windows are found by their titles, widgets by where they
are on the screen, and every wait is bounded so that a stuck window fails the run instead of
hanging it.
"""
import os
import struct
import subprocess
import time
import zlib


class DriverError(AssertionError):
    pass


# The deadline of every wait for an event of the program (a window, a file, an answer). Each wait
# returns as soon as the event comes, so a long deadline costs nothing when the program is quick;
# it only has to outlast a machine that is busy with other work, so that a run fails for a fault.
EVENT_DEADLINE = 90.0


def _run(args, check=True, capture=True, timeout=20):
    result = subprocess.run(args, capture_output=capture, text=True, timeout=timeout)
    if check and result.returncode != 0:
        raise DriverError(f"{' '.join(args)} failed ({result.returncode}): {result.stderr.strip()}")
    return result.stdout if capture else ""


def wait_until(condition, what, timeout=EVENT_DEADLINE, interval=0.1):
    """Polls condition() until it returns something true; raises with `what` after timeout."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise DriverError(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(interval)


class Window:
    def __init__(self, wid, title):
        self.wid = wid
        self.title = title

    def geometry(self):
        out = _run(["xdotool", "getwindowgeometry", "--shell", str(self.wid)])
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def __repr__(self):
        return f"Window({self.wid}, {self.title!r})"


class Display:
    """One X display with the program on it."""

    def __init__(self, shots_dir, key_delay_ms=12):
        self.shots_dir = shots_dir
        self.key_delay_ms = key_delay_ms
        self.shot_count = 0
        os.makedirs(shots_dir, exist_ok=True)

    # Windows -----------------------------------------------------------------------------------

    def visible_windows(self):
        out = _run(["xdotool", "search", "--onlyvisible", "--name", "."], check=False)
        windows = []
        for line in out.split():
            name = _run(["xdotool", "getwindowname", line], check=False).strip()
            windows.append(Window(int(line), name))
        return windows

    def find_window(self, title, exact=True):
        for w in self.visible_windows():
            if (w.title == title) if exact else (title in w.title):
                return w
        return None

    def wait_window(self, title, exact=True, timeout=EVENT_DEADLINE):
        w = wait_until(lambda: self.find_window(title, exact), f"window {title!r}", timeout)
        self.focus(w)
        time.sleep(0.15)
        return w

    def wait_window_gone(self, title, exact=True, timeout=EVENT_DEADLINE):
        wait_until(lambda: self.find_window(title, exact) is None, f"window {title!r} to close", timeout)

    def move(self, window, x, y):
        """Drags a window aside, as an operator would with its title bar."""
        _run(["xdotool", "windowmove", "--sync", str(window.wid), str(x), str(y)], check=False)
        time.sleep(0.2)

    def focus(self, window):
        # Without a window manager the input focus is set directly.
        _run(["xdotool", "windowfocus", str(window.wid)], check=False)

    # Keyboard ----------------------------------------------------------------------------------

    def key(self, *keys, pause=0.12):
        for k in keys:
            _run(["xdotool", "key", "--delay", str(self.key_delay_ms), k])
            time.sleep(pause)

    def keys(self, sequence, pause=0.12):
        """Several keys in one go, e.g. keys('Down Down Return')."""
        _run(["xdotool", "key", "--delay", str(self.key_delay_ms)] + sequence.split())
        time.sleep(pause)

    def type(self, text, pause=0.12):
        # xdotool types through a temporary keymap, which loses characters outside the Latin-1
        # range on some servers: the scenario keeps to plain text.
        _run(["xdotool", "type", "--delay", str(self.key_delay_ms), "--", text], timeout=60)
        time.sleep(pause)

    # Mouse -------------------------------------------------------------------------------------

    def click(self, window, x, y, button=1, double=False):
        """Clicks at (x, y) inside `window`."""
        wx, wy, _, _ = window.geometry()
        _run(["xdotool", "mousemove", "--sync", str(wx + x), str(wy + y)])
        _run(["xdotool", "click", "--repeat", "2" if double else "1", str(button)])
        time.sleep(0.2)

    # Clipboard ---------------------------------------------------------------------------------

    def set_clipboard(self, text):
        # xclip stays alive as the selection's owner until someone else takes it.
        proc = subprocess.Popen(["xclip", "-selection", "clipboard", "-i"], stdin=subprocess.PIPE)
        proc.communicate(text.encode("utf-8"), timeout=10)

    def clipboard_targets(self):
        return _run(["xclip", "-selection", "clipboard", "-o", "-t", "TARGETS"], check=False).split()

    def clipboard(self, target):
        result = subprocess.run(["xclip", "-selection", "clipboard", "-o", "-t", target],
                                capture_output=True, timeout=10)
        if result.returncode != 0:
            raise DriverError(f"clipboard has no {target}: {result.stderr.decode(errors='replace')}")
        return result.stdout

    # Screenshots -------------------------------------------------------------------------------

    def screenshot(self, name):
        """Saves the whole screen as NN-name.png in the shots folder; returns the path."""
        from Xlib import X, display as xdisplay

        self.shot_count += 1
        path = os.path.join(self.shots_dir, f"{self.shot_count:02d}-{name.replace(' ', '-')}.png")
        d = xdisplay.Display()
        try:
            root = d.screen().root
            g = root.get_geometry()
            raw = root.get_image(0, 0, g.width, g.height, X.ZPixmap, 0xFFFFFFFF).data
        finally:
            d.close()
        write_png(path, g.width, g.height, raw)
        return path


def write_png(path, width, height, bgrx):
    """Writes 32-bit BGRX pixels (the server's ZPixmap at depth 24) as an RGB PNG."""
    rows = bytearray()
    stride = width * 4
    for y in range(height):
        line = bgrx[y * stride:(y + 1) * stride]
        rgb = bytearray(width * 3)
        rgb[0::3] = line[2::4]
        rgb[1::3] = line[1::4]
        rgb[2::3] = line[0::4]
        rows.append(0)
        rows += rgb

    def chunk(tag, body):
        return (struct.pack(">I", len(body)) + tag + body
                + struct.pack(">I", zlib.crc32(tag + body) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                + chunk(b"IDAT", zlib.compress(bytes(rows), 6)) + chunk(b"IEND", b""))


class NavigationTree:
    """The main window's navigation tree, clicked with the mouse.

    The tree hands the keyboard focus on to the page of its node, so an operator moves through it
    with the mouse. The rows are laid out from the tree's known captions (one `caption (id)` line
    per node, indented two blanks per level) and the groups this object has opened; every click is
    checked on the screen by the selection band of the row it meant.
    """

    ROW_HEIGHT = 14
    FIRST_ROW_TOP = 88      # window-relative top of the root row when a tab is open
    INDENT = 19.5
    BRANCH_X = 9
    TEXT_X = 40

    def __init__(self, display, window, outline_path):
        self.d = display
        self.window = window
        self.nodes = []     # (depth, caption, id)
        with open(outline_path) as f:
            for line in f:
                if not line.strip():
                    continue
                depth = (len(line) - len(line.lstrip(" "))) // 2
                text = line.strip()
                caption, node_id = text.rsplit(" (", 1)
                self.nodes.append((depth, caption, int(node_id.rstrip(")"))))
        self.expanded = set()

    def _has_children(self, i):
        return i + 1 < len(self.nodes) and self.nodes[i + 1][0] > self.nodes[i][0]

    def visible(self):
        """Indexes into self.nodes of the rows on screen, top to bottom."""
        rows = []
        hidden_below = None
        for i, (depth, _, _) in enumerate(self.nodes):
            if hidden_below is not None and depth > hidden_below:
                continue
            hidden_below = None
            rows.append(i)
            if self._has_children(i) and i not in self.expanded:
                hidden_below = depth
        return rows

    def _find(self, path):
        """The node index of a caption path such as ('Reports', 'Result', 'Short')."""
        start, depth = 0, 1
        found = 0
        for caption in path:
            for i in range(start, len(self.nodes)):
                d, c, _ = self.nodes[i]
                if d < depth and i > start:
                    raise DriverError(f"no node {caption!r} on the path {path}")
                if d == depth and c == caption:
                    found = i
                    break
            else:
                raise DriverError(f"no node {caption!r} on the path {path}")
            start, depth = found + 1, depth + 1
        return found

    def _row_y(self, index):
        return self.FIRST_ROW_TOP + self.visible().index(index) * self.ROW_HEIGHT + self.ROW_HEIGHT // 2

    def _toggle(self, index):
        depth = self.nodes[index][0]
        self.d.click(self.window, int(self.BRANCH_X + self.INDENT * depth), self._row_y(index))
        self.expanded ^= {index}
        time.sleep(0.3)  # the rows below move only after the tree has laid itself out again

    def open(self, *path):
        """Opens the groups on the path, closes the others and clicks the node; returns its id."""
        target = self._find(path)
        ancestors = set()
        depth = self.nodes[target][0]
        for j in range(target, -1, -1):
            if self.nodes[j][0] < depth:
                ancestors.add(j)
                depth = self.nodes[j][0]
        # Close from the bottom up so that the rows above keep their places.
        for j in sorted(self.expanded - ancestors, reverse=True):
            if j in self.visible():
                self._toggle(j)
            else:
                self.expanded.discard(j)
        for j in sorted(ancestors - self.expanded):
            self._toggle(j)
        y = self._row_y(target)
        x = self.TEXT_X + int(self.INDENT * self.nodes[target][0])
        # A busy program may swallow a click while it lays out the rows: look, and click again.
        for _ in range(3):
            self.d.click(self.window, x, y)
            if self._selected(y):
                return self.nodes[target][2]
            time.sleep(0.5)
        raise DriverError(f"the tree row of {path} is not selected after three clicks (y={y})")

    def _selected(self, y):
        from Xlib import X, display as xdisplay

        wx, wy, _, _ = self.window.geometry()
        d = xdisplay.Display()
        try:
            raw = d.screen().root.get_image(wx + 2, wy + y, 1, 1, X.ZPixmap, 0xFFFFFFFF).data
        finally:
            d.close()
        blue, red = raw[0], raw[2]
        return blue > 150 and red < 120  # the selection band's blue

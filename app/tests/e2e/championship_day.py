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

from day_checks import order_from_pdf, verify  # noqa: E402
from day_plan import (COUPLES, FOLDER, PAIRS, PAIRS_LONG, PAIRS_SHORT, SINGLES, SINGLES_LONG,  # noqa: E402
                      SINGLES_SHORT)
from day_steps import (TOOL_COPY, Operator, close_score_sheet, connect_remote_controller,  # noqa: E402
                       create_championship, draw_order, enter_competitors, enter_couples, enter_jury,
                       enter_marks, open_competition, print_to_pdf, set_components)
from xdriver import EVENT_DEADLINE, Display, DriverError, wait_until  # noqa: E402

SKIP = 77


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

    def state(self, display):
        """What a stuck run needs to be understood: whether the program still runs, the windows it
        shows and the last of what it printed."""
        code = self.proc.poll()
        running = "still running" if code is None else f"ended with exit status {code}"
        try:
            windows = ", ".join(repr(w.title) for w in display.visible_windows()) or "none"
        except Exception as error:  # the display itself may be what went wrong
            windows = f"not listed ({error})"
        return (f"scorvane {running}; visible windows: {windows}\n"
                f"program output (last lines):\n{self.output()[-3000:]}")

    def output(self):
        self.log.flush()
        with open(self.log.name, errors="replace") as f:
            return f.read()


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
    with scoreboard_client.ScoreboardClient(timeout=EVENT_DEADLINE) as scoreboard:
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
    out["exit"] = program.wait_exit(EVENT_DEADLINE)
    return out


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
        with judging_server.JudgingServer(timeout=EVENT_DEADLINE) as server:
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
                print(program.state(display))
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

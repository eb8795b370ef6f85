"""Checks the end-to-end test's network peers without a display, against the program's own remote
controller and data-interface server run by their test harnesses:

    remote_peers_check.py REMOTE_HARNESS DATA_SERVER_HARNESS

The data server's harness writes a sample competition (six singles skaters, five judges, short
programme) and serves it to the scoreboard client. Made into the pairs competition of the
end-to-end test, it gets the marks of two couples from the judging server through the remote
controller's harness; fresh runs of the data server, which load the competition file anew, show
the scoreboard client those marks.
"""

import os
import re
import selectors
import signal
import socket
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from judging_server import (JudgingServer, JudgingServerError, free_skating_events,  # noqa: E402
                            write_event_map)
from scoreboard_client import ScoreboardClient, http_get, http_json  # noqa: E402

REMOTE_HARNESS, DATA_SERVER_HARNESS = sys.argv[1:3] if len(sys.argv) >= 3 else ("", "")
COMPETITION = "Free Skating Ladies"
FILE = "DATA001B.ROL"
PARTNERS = ["Ben Brandt", "Paul Martin", "Marco Rossi", "Pablo Moreno", "Tim Keller", "Nils Lind"]
# Skater 1 skates last (position 6); with these marks the couple wins the short programme.
SKATER, POSITION, COUPLE = 1, 6, "Anna Brandt / Ben Brandt"
SHORT_MARKS = [(1, 60, 61), (2, 61, 62), (3, 62, 63)]
LONG_MARKS = [(2, 55, 56), (1, 54, 57), (3, 53, 55)]


def crc16(data):
    # The competition file guards each block with CRC-16 (reflected polynomial 0xA001, start 0).
    crc = 0
    for byte in data:
        crc ^= byte
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc


def make_pairs(path, partners):
    """Turns the sample into the pairs competition of the end-to-end test (kind 1, method 0, three
    judges, short and long programme, the long skated in the short's order), writing the blocks as
    the program does: fields at their offsets, little-endian, each block ending in its CRC."""
    with open(path, "r+b") as file:
        data = bytearray(file.read())

        def u16(offset):
            return int.from_bytes(data[offset:offset + 2], "little")

        def u32(offset):
            return int.from_bytes(data[offset:offset + 4], "little")

        def seal(start, size):
            data[start + size - 2:start + size] = crc16(data[start:start + size - 2]).to_bytes(2, "little")

        toc = u32(244)  # the table of contents, found through the base header
        header = u32(toc + 20)  # the extended header: jury, kind, method, parts
        data[header + 0:header + 2] = (3).to_bytes(2, "little")  # judges
        data[header + 522] = 1  # pairs
        data[header + 523] = 0  # calculation method 0
        long_part = header + 525 + 2 * 48
        data[long_part] = 1
        data[long_part + 4:long_part + 6] = bytes([1, 1])  # weight 1/1
        seal(header, 1024)
        short_order, long_order = u32(toc + 324 + 16), u32(toc + 324 + 32)  # order blocks 1, 2
        data[long_order + 6:long_order + 102] = data[short_order + 6:short_order + 102]
        seal(long_order, 104)
        area, used, size = u32(toc + 28), u16(toc + 38), u16(toc + 40)  # competitor records
        for i in range(used):
            record = area + i * size
            partner = record + 2 + 52  # the second member's name, 40 bytes
            data[partner:partner + 40] = partners[i].encode("ascii").ljust(40, b"\0")
            data[record + 270 + 2] = 1  # part flags from 270: skates the long programme
            seal(record, size)
        file.seek(0)
        file.write(data)


class DataServer:
    """data_server_harness on ports chosen by the system, stopped as an operator stops it."""

    def __init__(self, folder, *options):
        self.process = subprocess.Popen(
            [DATA_SERVER_HARNESS, "--folder", folder, "--competition", FILE, "--tcp-port", "0",
             "--http-port", "0", "--part", "2", "--result", "2", *options],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        # The harness prints its ports once it serves; it has nothing else to do before that.
        first = self._first_line()
        ports = re.fullmatch(r"tcp (\d+) http (\d+)\n", first)
        if ports is None:
            self.process.kill()
            raise AssertionError("data_server_harness: %r %s" % (first, self.process.stderr.read()))
        self.tcp_port, self.http_port = int(ports.group(1)), int(ports.group(2))

    def _first_line(self):
        # A bounded readline: the harness serves within a second or has failed.
        with selectors.DefaultSelector() as selector:
            selector.register(self.process.stdout, selectors.EVENT_READ)
            if not selector.select(timeout=10):
                self.process.kill()
                raise AssertionError("data_server_harness printed no ports within 10 s")
        return self.process.stdout.readline()

    def stop(self):
        """Ends the harness as SIGTERM does; fails unless it ends cleanly."""
        self.process.send_signal(signal.SIGTERM)
        try:
            _, errors = self.process.communicate(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.communicate()
            raise AssertionError("data_server_harness did not stop within 10 s")
        if self.process.returncode != 0:
            raise AssertionError("data_server_harness ended with %d: %s"
                                 % (self.process.returncode, errors))


class RemotePeers(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)
        self.path = self.folder.name

    def run_remote_harness(self, server):
        # The protocol log goes to a file: a full pipe would stop the harness in mid-answer.
        self.harness_log = os.path.join(self.path, "remote_harness.log")
        with open(self.harness_log, "w") as log:
            process = subprocess.Popen(
                [REMOTE_HARNESS, "--folder", self.path, "--competition", FILE, "--host", "127.0.0.1",
                 "--port", str(server.port)],
                stdout=log, stderr=subprocess.STDOUT)
        self.addCleanup(lambda: process.poll() is None and (process.kill(), process.wait()))
        return process

    def wait_harness(self, process):
        """The harness ends once the judging server has closed the connection."""
        process.wait(timeout=10)
        with open(self.harness_log, encoding="cp1252", errors="replace") as log:
            output = log.read()
        self.assertEqual(process.returncode, 0, output)
        return output

    def test_the_scoreboard_reads_what_the_data_interface_serves(self):
        served = DataServer(self.path, "--write-sample")
        try:
            with ScoreboardClient(port=served.tcp_port) as board:
                order = board.skating_order("2")
                results = {row.skater: row for row in board.results("2")}
                # The harness announces the first skater of the order and his result.
                pushed = board.wait_push("IRS")
                called = board.wait_push("SKA")
            self.assertEqual(http_json("/wrg/judges", port=served.http_port), {"message": "judges"})
            self.assertEqual(http_get("/wrg/orders", port=served.http_port)[2], "{}")
        finally:
            served.stop()
        self.assertEqual([(row.position, row.skater) for row in order],
                         [(1, 6), (2, 5), (3, 4), (4, 3), (5, 2), (6, 1)])
        self.assertEqual((order[4].name, order[4].nation), ("Chlo\u00e9 Martin", "FRA"))
        # Sums as stored: Chloe's B marks 5.7 5.8 5.8 5.9 5.8.
        self.assertEqual((results[2].place, results[2].b_sum, results[2].judge_places),
                         (1, 29000, [1, 1, 1, 1, 1]))
        self.assertEqual(len(results), 6)
        self.assertEqual((called.skater, called.position, called.event_id), (6, 1, "E03S2"))
        self.assertEqual(pushed, results[6]._replace(kind="IRS", event_id="E03S2"))

    def test_marks_of_the_judging_server_reach_the_competition_file(self):
        DataServer(self.path, "--write-sample").stop()
        make_pairs(os.path.join(self.path, FILE), PARTNERS)
        with JudgingServer(timeout=10) as server:
            harness = self.run_remote_harness(server)
            server.wait_connected()
            # Named in full for the short programme, by the first name alone for the long.
            short_place = server.send_marks(COMPETITION, "short", COUPLE, SHORT_MARKS)
            long_place = server.send_marks(COMPETITION, "long", "Mia Keller", LONG_MARKS)
            server.close()
            output = self.wait_harness(harness)
        self.assertEqual(short_place, 1, server.log_text())
        self.assertIn("[1] SEND: ACCEPT_B,1,%d,1\n" % POSITION, output)
        self.assertIn("[1] SEND: ACCEPT_B,2,2,%d\n" % long_place, output)

        # A fresh data server loads the file the remote controller saved.
        short = self.served_results("--part", "2", "--result", "2", "--skater", str(SKATER))
        mine = short[SKATER]
        self.assertEqual(mine.name, COUPLE)
        self.assertEqual((mine.place, mine.a_sum, mine.b_sum, mine.judge_places),
                         (1, 100 * sum(a for _, a, _ in SHORT_MARKS),
                          100 * sum(b for _, _, b in SHORT_MARKS), [1, 1, 1]))
        self.assertEqual(self.individual, mine._replace(kind="IRS", event_id="E03S2"))
        # The others keep the sums the sample stored; their marks of judges 1-3 place them.
        self.assertEqual((short[2].b_sum, short[2].place), (29000, 2))

        long = self.served_results("--part", "3", "--result", "3", "--skater", "5")
        self.assertEqual((long[5].a_sum, long[5].b_sum),
                         (100 * sum(a for _, a, _ in LONG_MARKS), 100 * sum(b for _, _, b in LONG_MARKS)))
        combined = self.served_results("--part", "3", "--result", "5", "--skater", "5")
        self.assertEqual(combined[5].place, long_place)

        # The event map that the program wrote is the one the peers' own writer makes.
        made = os.path.join(self.path, "made")
        os.mkdir(made)
        write_event_map(made, free_skating_events(COMPETITION, FILE, 6, 3))
        with open(os.path.join(self.path, "remctrl.xml"), "rb") as program, \
                open(os.path.join(made, "remctrl.xml"), "rb") as ours:
            self.assertEqual(ours.read(), program.read())

    def served_results(self, *options):
        """{skater: ResultRecord} of the result a fresh data server serves; keeps its pushed IRS."""
        served = DataServer(self.path, *options)
        try:
            with ScoreboardClient(port=served.tcp_port) as board:
                rows = {row.skater: row for row in board.results("1")}
                self.individual = board.wait_push("IRS")
        finally:
            served.stop()
        return rows

    def test_a_refusal_names_the_exchange(self):
        DataServer(self.path, "--write-sample").stop()
        with JudgingServer(timeout=10) as server:
            harness = self.run_remote_harness(server)
            server.wait_connected()
            # Four marks for five judges: the program refuses to store them.
            with self.assertRaisesRegex(JudgingServerError, r"REJECT_A,1,6,0(.|\n)*-> AMARKS,1,6,1,"):
                server.send_marks(COMPETITION, "short", "Anna Brandt",
                                  [(1, 50, 50), (2, 50, 50), (3, 50, 50), (4, 50, 50)])
            with self.assertRaisesRegex(JudgingServerError, "No long event of competition"):
                server.find_event(COMPETITION, "long")
            server.close()
            self.wait_harness(harness)

    def test_a_silent_program_times_out(self):
        with JudgingServer(timeout=0.3) as server:
            with self.assertRaisesRegex(JudgingServerError, "No remote controller connected"):
                server.wait_connected()
            # A peer that connects and never answers.
            with socket.create_connection(("127.0.0.1", server.port)):
                with self.assertRaisesRegex(JudgingServerError,
                                            r"No answer for the identification(.|\n)*-> WHO\?"):
                    server.wait_connected()


if __name__ == "__main__":
    if not (os.access(REMOTE_HARNESS, os.X_OK) and os.access(DATA_SERVER_HARNESS, os.X_OK)):
        sys.exit("usage: remote_peers_check.py REMOTE_HARNESS DATA_SERVER_HARNESS")
    unittest.main(argv=sys.argv[:1])

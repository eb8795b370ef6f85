"""A scoreboard client of the program's data interface, for the end-to-end tests.

The program serves scoreboard records over TCP (port 9875; frames of the byte 0x02, a text, the byte
0x03; fields separated by "|") and small JSON answers over HTTP (port 9876). A client asks for the
skating order ("STL") or the result ("RES") of a segment; the program pushes the current skater
("SKA") and a skater's individual result ("IRS") on its own whenever the line has been quiet for
half a second.

    with ScoreboardClient() as board:
        order = board.skating_order()           # [OrderRecord]
        results = board.results()               # [ResultRecord]
        latest = board.wait_push("IRS")         # ResultRecord of the skater just marked
    http_json("/wrg/judges")                    # {"message": "judges"}

Points and sums are in thousandths (5.500 is 5500), the tenths value in tenths, as the competition
file holds them. Every wait is bounded; a time-out raises ScoreboardError with the frames received.
"""

import collections
import http.client
import json
import socket
import time

STX = b"\x02"
ETX = b"\x03"

OrderRecord = collections.namedtuple("OrderRecord", "skater name nation position")
SkaterRecord = collections.namedtuple("SkaterRecord", "event_id skater name nation position")
# kind is "RES" (a row of the result list) or "IRS" (the individual result; only it has an event id).
ResultRecord = collections.namedtuple(
    "ResultRecord",
    "kind event_id skater name nation place points a_sum b_sum tenths judge_places")


class ScoreboardError(Exception):
    pass


def _thousandths(text):
    whole, _, fraction = text.partition(".")
    return int(whole) * 1000 + int(fraction.ljust(3, "0")[:3])


def _tenths(text):
    whole, _, fraction = text.partition(".")
    return int(whole) * 10 + int(fraction or "0")


def _scores(kind, event_id, fields):
    """fields: skater, name, nation, place, points, A sum, B sum, tenths value, judges' places."""
    return ResultRecord(kind, event_id, int(fields[0]), fields[1], fields[2], int(fields[3]),
                        _thousandths(fields[4]), _thousandths(fields[5]), _thousandths(fields[6]),
                        _tenths(fields[7]), [int(place) for place in fields[8:] if place != ""])


def parse_record(text):
    """One record frame's text as a record; None for a text that is no record."""
    fields = text.split("|")
    kind = fields[0]
    if kind == "STL" and len(fields) == 5:
        return OrderRecord(int(fields[1]), fields[2], fields[3], int(fields[4]))
    if kind == "SKA" and len(fields) == 6:
        return SkaterRecord(fields[1], int(fields[2]), fields[3], fields[4], int(fields[5]))
    if kind == "RES" and len(fields) >= 9:
        return _scores(kind, "", fields[1:])
    if kind == "IRS" and len(fields) >= 10:
        return _scores(kind, fields[1], fields[2:])
    return None


class ScoreboardClient:
    def __init__(self, host="127.0.0.1", port=9875, timeout=5.0):
        """Connects, retrying until `timeout` while the program's server is not up yet."""
        self.timeout = timeout
        self.frames = []  # every frame received, in order, for failure messages
        self.pushed = []  # records the program sent unasked (SKA, IRS), oldest first
        self._buffer = b""
        deadline = time.monotonic() + timeout
        while True:
            try:
                self._socket = socket.create_connection((host, port), timeout=timeout)
                break
            except OSError as error:
                if time.monotonic() >= deadline:
                    raise ScoreboardError("Can't connect to the data interface at %s:%d: %s"
                                          % (host, port, error))
                time.sleep(0.1)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        self._socket.close()

    def _fail(self, text):
        raise ScoreboardError("%s\nFrames received:\n%s" % (text, "\n".join(self.frames[-40:])))

    def send(self, text):
        self._socket.sendall(STX + text.encode("cp1252") + ETX)

    def read_frame(self, waiting_for, timeout=None):
        """The text of the next frame (Windows-1252 bytes, as the program stores its texts)."""
        deadline = time.monotonic() + (timeout or self.timeout)
        while True:
            start = self._buffer.find(STX)
            end = self._buffer.find(ETX, start + 1) if start >= 0 else -1
            if end >= 0:
                text = self._buffer[start + 1:end].decode("cp1252", errors="replace")
                self._buffer = self._buffer[end + 1:]
                self.frames.append(text)
                return text
            remaining = deadline - time.monotonic()
            if remaining <= 0:
                self._fail("Nothing more from the data interface while waiting for %s" % waiting_for)
            self._socket.settimeout(remaining)
            try:
                data = self._socket.recv(65536)
            except socket.timeout:
                continue
            if not data:
                self._fail("The data interface closed the connection while waiting for %s"
                           % waiting_for)
            self._buffer += data

    def _keep_push(self, text):
        record = parse_record(text)
        if isinstance(record, SkaterRecord) or (record is not None and record.kind == "IRS"):
            self.pushed.append(record)
            return True
        return False

    def ask(self, command, segment):
        """Sends "command?|segment" and returns the records between the echo "command|segment" and
        the closing "command"; notifications that arrive before the echo go to `pushed`."""
        self.send("%s?|%s" % (command, segment))
        echo = "%s|%s" % (command, segment)
        while True:
            text = self.read_frame("the answer to " + command)
            if text == echo:
                break
            if text == "Invalid Command or Segment":
                self._fail("The data interface refused %s?|%s" % (command, segment))
            if not self._keep_push(text):
                self._fail("Unexpected frame %r before the answer to %s" % (text, command))
        records = []
        while True:
            text = self.read_frame("the end of the answer to " + command)
            if text == command:
                return records
            record = parse_record(text)
            if record is None:
                self._fail("Unexpected frame %r in the answer to %s" % (text, command))
            records.append(record)

    def skating_order(self, segment="1"):
        """[OrderRecord] of the part whose order a judging server asked for last; the segment is
        only echoed by the program."""
        return self.ask("STL", segment)

    def results(self, segment="1"):
        """[ResultRecord] of the part whose result was computed last."""
        return self.ask("RES", segment)

    def wait_push(self, kind, timeout=None, skater=None):
        """The next pushed record of `kind` ("SKA" or "IRS"; for `skater` when given), taken from
        `pushed` first, else waited for (the program sends one per quiet half second)."""
        def wanted(record):
            record_kind = "SKA" if isinstance(record, SkaterRecord) else record.kind
            return record_kind == kind and (skater is None or record.skater == skater)

        deadline = time.monotonic() + (timeout or self.timeout)
        while True:
            for record in self.pushed:
                if wanted(record):
                    self.pushed.remove(record)
                    return record
            text = self.read_frame("a pushed %s record" % kind, max(deadline - time.monotonic(), 0.001))
            if not self._keep_push(text):
                self._fail("Unexpected frame %r while waiting for %s" % (text, kind))


def http_get(path, host="127.0.0.1", port=9876, timeout=5.0):
    """(status, content type, body) of a GET of the program's HTTP server."""
    connection = http.client.HTTPConnection(host, port, timeout=timeout)
    try:
        connection.request("GET", path)
        response = connection.getresponse()
        return response.status, response.getheader("Content-Type"), response.read().decode("utf-8")
    finally:
        connection.close()


def http_json(path, host="127.0.0.1", port=9876, timeout=5.0):
    status, _, body = http_get(path, host, port, timeout)
    if status != 200:
        raise ScoreboardError("GET %s answered %d: %s" % (path, status, body))
    return json.loads(body)

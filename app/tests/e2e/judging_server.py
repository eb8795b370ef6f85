"""A fake remote judging server for the end-to-end tests.

The program's remote controller is the TCP client: it connects to a judging server, answers "WHO?"
with its identification and then answers one request line after the other. This server listens on
the loopback, lets the program connect and, as a judging panel does, looks up the events, calls a
skater up and has the program store his marks.

    server = JudgingServer()                    # 127.0.0.1, port chosen by the system
    write_remote_settings(config_home, server.port)
    ... the operator connects controller 1 ...
    server.wait_connected()
    place = server.send_marks(competition="Pairs Cup", part="short", competitor="Ann / Bob",
                              marks=[(1, 52, 55), (2, 50, 54), (3, 51, 53)])
    server.wait_closed()                        # the program went away (File > Exit)
    server.close()

Marks are given in tenths of a point (55 is 5.5), one (judge, A mark, B mark) per judge. Every wait
is bounded; a time-out or a refusal raises JudgingServerError with the last lines exchanged.
"""

import configparser
import os
import socket
import time

CR = b"\r"
LF = b"\n"
# With "Escape Special Symbols ; and ," ticked the program sends these bytes in place of ',' and ';'
# inside texts, so that the commas between fields stay unambiguous.
ESCAPED_COMMA = "\x10"
ESCAPED_SEMICOLON = "\x11"
PART_TYPE_SUFFIX = {"short": "_SHORT", "long": "_LONG"}


class JudgingServerError(Exception):
    pass


def _decode(raw):
    # Texts arrive in UTF-8 while "Transfer utf8 encoded" is ticked, else in Windows-1252.
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError:
        text = raw.decode("cp1252", errors="replace")
    return text.replace(ESCAPED_COMMA, ",").replace(ESCAPED_SEMICOLON, ";")


def _fields(line):
    return [_decode(field) for field in line.split(b",")]


def mark_text(tenths):
    # "5.5" for 55: a mark without a point would be read as whole points.
    return "%d.%d" % (tenths // 10, tenths % 10)


class JudgingServer:
    def __init__(self, host="127.0.0.1", port=0, timeout=10.0):
        self.timeout = timeout
        self.log = []
        self._listener = socket.create_server((host, port))
        self._connection = None
        self._buffer = b""
        self._closed = False

    @property
    def port(self):
        return self._listener.getsockname()[1]

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        for sock in (self._connection, self._listener):
            if sock is not None:
                sock.close()
        self._connection = None

    def log_text(self, last=40):
        return "\n".join(self.log[-last:])

    def _fail(self, text):
        raise JudgingServerError("%s\nLast lines (-> sent, <- received):\n%s" % (text, self.log_text()))

    # ---- Lines ----------------------------------------------------------------------------------

    def wait_connected(self, timeout=None):
        """Accepts the program's connection and runs the identification exchange."""
        self._listener.settimeout(timeout or self.timeout)
        try:
            self._connection, peer = self._listener.accept()
        except socket.timeout:
            self._fail("No remote controller connected to port %d within %.0f s"
                       % (self.port, timeout or self.timeout))
        self.log.append("== connection from %s:%d" % peer)
        self.send("WHO?")
        answer = self.read_line("the identification")
        if answer != b"ID-SCVN":
            self._fail("The program answered WHO? with %r instead of ID-SCVN" % answer)

    def send(self, line):
        if self._connection is None:
            self._fail("Not connected; can't send %s" % line)
        self.log.append("-> " + line)
        self._connection.sendall(line.encode("utf-8") + b"\r\n")

    def _receive(self, deadline, waiting_for):
        remaining = deadline - time.monotonic()
        if remaining <= 0:
            self._fail("No answer for %s within %.0f s" % (waiting_for, self.timeout))
        self._connection.settimeout(remaining)
        try:
            data = self._connection.recv(65536)
        except socket.timeout:
            self._fail("No answer for %s within %.0f s" % (waiting_for, self.timeout))
        except OSError as error:
            self._fail("The connection broke while waiting for %s: %s" % (waiting_for, error))
        if not data:
            self._closed = True
            self.log.append("== connection closed by the program")
        return data

    def read_line(self, waiting_for, timeout=None):
        """One line of the program: up to CR, without a leading LF (the rest of its CR LF)."""
        deadline = time.monotonic() + (timeout or self.timeout)
        while True:
            if self._buffer.startswith(LF):
                self._buffer = self._buffer[1:]
            end = self._buffer.find(CR)
            if end >= 0:
                line, self._buffer = self._buffer[:end], self._buffer[end + 1:]
                self.log.append("<- " + line.decode("utf-8", errors="replace"))
                return line
            if self._closed:
                self._fail("The program closed the connection while %s was awaited" % waiting_for)
            self._buffer += self._receive(deadline, waiting_for)

    def request(self, line, last):
        """Sends a request and returns the reply lines up to the one for which last(line) holds.

        A reply beginning with ERROR or REJECT is a refusal and raises."""
        self.send(line)
        replies = []
        while True:
            reply = self.read_line("the answer to " + line)
            if reply.startswith(b"ERROR") or reply.startswith(b"REJECT"):
                self._fail("The program refused %s: %s" % (line, reply.decode("utf-8", "replace")))
            replies.append(reply)
            if last(reply):
                return replies

    def wait_closed(self, timeout=None):
        """Waits until the program closes the connection; what it still sends is logged."""
        deadline = time.monotonic() + (timeout or self.timeout)
        while not self._closed:
            self._buffer += self._receive(deadline, "the program to close the connection")
        self.close()

    # ---- What a judging panel asks ---------------------------------------------------------------

    def events(self):
        """[(event number, text)] of every event the program offers."""
        replies = self.request("EVENTS_REQ", lambda reply: reply == b"EVENTS_END")
        events = []
        for reply in replies:
            if reply.startswith(b"EVENTS_ITEM,"):
                fields = _fields(reply)
                events.append((int(fields[1]), ",".join(fields[2:])))
        return events

    def event(self, number):
        """The event's name, numbers and type code (the type code is empty unless the event belongs
        to the competition the controller was connected with)."""
        reply = self.request("EVENT,%d" % number, lambda reply: True)[0]
        fields = _fields(reply)
        if fields[0] != "EVENT" or len(fields) < 10:
            self._fail("Unexpected answer to EVENT: %r" % reply)
        # The name is the second field; a name with unescaped commas spreads over several.
        name = ",".join(fields[2:len(fields) - 7])
        numbers = [int(f) for f in fields[-7:-3]]
        return {"number": number, "name": name, "skaters": numbers[0], "items": numbers[1],
                "marks": numbers[2], "judges": numbers[3], "mark_input": fields[-3] == "Y",
                "results": fields[-2] == "Y", "type": fields[-1]}

    def find_event(self, competition, part):
        """The number of the event of `part` ("short" or "long") of the competition whose name the
        event's name begins with (None: any competition)."""
        suffix = PART_TYPE_SUFFIX[part]
        seen = []
        for number, _ in self.events():
            event = self.event(number)
            seen.append("%d %s %s" % (number, event["name"], event["type"] or "(not connected)"))
            if event["type"].endswith(suffix) and (
                    competition is None or event["name"].startswith(competition)):
                return number
        self._fail("No %s event of competition %r among: %s" % (part, competition, "; ".join(seen)))

    def order(self, event):
        """[(position, name, nation)] of the event's skating order."""
        replies = self.request("ORDER,%d" % event, lambda reply: reply.startswith(b"ORDER_END"))
        order = []
        for reply in replies:
            if reply.startswith(b"ORDER_ITEM,"):
                fields = _fields(reply)
                order.append((int(fields[2]), ",".join(fields[3:-1]), fields[-1]))
        return order

    def position_of(self, event, competitor):
        """The position in the event's skating order of the competitor named as the order shows him
        ("Name / Partner" for couples; the first name alone also matches)."""
        order = self.order(event)
        for position, name, _ in order:
            plain = name.strip()
            # Skaters called back are framed by "+++".
            if plain.startswith("+++ ") and plain.endswith(" +++"):
                plain = plain[4:-4]
            if competitor in (plain, plain.split(" / ")[0]):
                return position
        self._fail("No %r in the skating order of event %d: %s" % (competitor, event, order))

    def call_skater(self, event, position):
        """Calls the skater at `position` up, as a panel does before judging him; the program then
        announces him to the scoreboard. Returns (name, nation)."""
        fields = _fields(self.request("SKATER,%d,%d" % (event, position), lambda reply: True)[0])
        return ",".join(fields[3:-3]), fields[-3]

    def store_marks(self, event, position, a_marks, b_marks):
        """Sends the A marks, then the B marks of one skater (tenths, judges in order); the program
        stores and saves them. Returns the skater's place that the program answers."""
        marks = ",".join(mark_text(m) for m in a_marks)
        self.request("AMARKS,%d,%d,1,%s" % (event, position, marks),
                     lambda reply: reply.startswith(b"ACCEPT_A"))
        marks = ",".join(mark_text(m) for m in b_marks)
        reply = self.request("BMARKS,%d,%d,%s" % (event, position, marks),
                             lambda reply: reply.startswith(b"ACCEPT_B"))[0]
        return int(_fields(reply)[3])

    def send_marks(self, competition, part, competitor, marks, position=None):
        """Has the program store one skater's marks of the short or long programme.

        competition: the competition's name (None: the one the controller was connected with);
        competitor: his name as the skating order shows it, or position= his place in that order;
        marks: [(judge, A mark, B mark)] in tenths, one per judge 1..n. Returns his place."""
        event = self.find_event(competition, part)
        judges = sorted(marks)
        if [judge for judge, _, _ in judges] != list(range(1, len(judges) + 1)):
            raise ValueError("marks must hold judges 1..n once each: %r" % (marks,))
        if position is None:
            position = self.position_of(event, competitor)
        self.call_skater(event, position)
        return self.store_marks(event, position, [a for _, a, _ in judges], [b for _, _, b in judges])


# ---- Files the program reads ----------------------------------------------------------------------

def write_remote_settings(config_home, port, host="127.0.0.1"):
    """Puts host and port of controller 1 into the program's settings file, so the operator need
    not type them (config_home is $XDG_CONFIG_HOME, by default $HOME/.config). Other settings in
    the file are kept."""
    folder = os.path.join(config_home, "Brovik")
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "Scorvane.conf")
    settings = configparser.ConfigParser(interpolation=None)
    settings.optionxform = str  # the program's value names are case-sensitive
    settings.read(path, encoding="utf-8")
    if not settings.has_section("RemoteController"):
        settings.add_section("RemoteController")
    values = settings["RemoteController"]
    values["IpAddr"] = host
    values["PortNumber"] = str(port)
    # Both options ticked: the names arrive in UTF-8 with their commas escaped.
    values["EncodingUtf8"] = "1"
    values["ExcapeSpecialSymbols"] = "1"
    with open(path, "w", encoding="utf-8") as out:
        settings.write(out, space_around_delimiters=False)
    return path


def free_skating_events(competition, data_file, skaters, judges, english=False, short=True,
                        long=True):
    """The events of a singles or pairs competition without figures, as the program maps them:
    one for the short and one for the long programme."""
    label, short_item, long_item = (("Freeskating", "Short Programme", "Long Programme") if english
                                    else ("Kürlaufen", "Kurzkür", "Kür"))
    events = []
    for present, item, index_event, index_result in ((short, short_item, 2, 2),
                                                      (long, long_item, 3, 5 if short else 3)):
        if present:
            events.append({"display-name": "%s %s" % (competition, label),
                           "competition-name": competition, "competition-data-file": data_file,
                           "number-of-skaters": skaters, "name-first-item": item,
                           "number-of-items": 1, "number-of-marks": 2, "number-of-judges": judges,
                           "support-mark-input-and-order": False, "support-result": False,
                           "index-event": index_event, "index-result": index_result})
    return events


def write_event_map(folder, events):
    """Writes remctrl.xml into the championship folder. The program writes the same file itself
    the first time "Remote Controller..." is chosen in a folder without one, from the competition
    files then present; write it only to replace a map made before the competition existed."""
    def text(value):
        if isinstance(value, bool):
            return "true" if value else "false"
        return (str(value).replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
                .replace('"', "&quot;"))

    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<events>"]
    for event in events:
        lines.append("  <entity>")
        lines += ["    <%s>%s</%s>" % (name, text(value), name) for name, value in event.items()]
        lines.append("  </entity>")
    lines.append("</events>")
    path = os.path.join(folder, "remctrl.xml")
    with open(path, "wb") as out:
        out.write(("\r\n".join(lines) + "\r\n").encode("utf-8"))
    return path

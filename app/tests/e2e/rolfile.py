"""Reads a competition file (DATAnnnB.ROL) on its own, without the program's code.

    comp = read_competition(path)

The file is a set of blocks that a table of contents places; every block carries a CRC-16/ARC.
Integers are little-endian. Texts are Windows-1252 (code page 850 in files of version 1), zero
padded. Anything the reader does not recognise (unknown version, sizes, counts, a bad checksum)
raises ValueError with the reason: a test must not compare against a guess.
"""

import codecs
import struct
from dataclasses import dataclass, field
from typing import Dict, List, Optional, Tuple

MAX_COMPETITORS = 96
MAX_JUDGES = 9

# Result types as the program numbers them.
COMPULSORY, SHORT, LONG, COMPULSORY_SHORT, SHORT_LONG, COMBINED = 1, 2, 3, 4, 5, 6

# Mark line indexes of a competitor.
SHORT_A, SHORT_B, LONG_A, LONG_B = 4, 5, 6, 7

# Version of the file by its first two bytes.
_VERSIONS = {b"\0\0": 0, b"CD": 1, b"DE": 2, b"EF": 3, b"FG": 4}
# Competitor record size by version.
_RECORD_SIZE = {0: 688, 1: 688, 2: 688, 3: 3072, 4: 3072}


def _undefined_as_latin1(error):
    # Windows keeps the five bytes Windows-1252 leaves undefined as the control characters of the
    # same value; Python refuses them.
    bad = error.object[error.start:error.end]
    return "".join(chr(b) for b in bad), error.end


codecs.register_error("rolfile-cp1252", _undefined_as_latin1)


def crc16(data: bytes) -> int:
    """CRC-16/ARC: reflected polynomial 0xA001, initial value 0."""
    value = 0
    for byte in data:
        value ^= byte
        for _ in range(8):
            value = (value >> 1) ^ 0xA001 if value & 1 else value >> 1
    return value


@dataclass
class Official:
    name: str
    nation: str


@dataclass
class MarkLine:
    valid: bool
    marks: List[int]  # judges 1..9, tenths (judge j at index j-1)
    sum: int  # tenths, as the program stored it


@dataclass
class SumLine:
    valid: bool
    judge_sums: List[int]  # judges 1..9: the judge's marks in tenths, added, times 100
    total: int  # the stored total of the line


@dataclass
class Competitor:
    number: int  # 1-based; the skating orders and results name competitors by it
    names: List[str]  # five members; unused ones are ""
    nations: List[str]
    club: str
    parts: Tuple[bool, bool, bool]  # skates compulsory, short, long
    called_back: Tuple[bool, bool, bool]
    status_codes: List[int]  # result types 1..6; non-zero: not ranked in that result
    top_team: int
    mark_lines: List[MarkLine]  # 0..3 compulsory 1..4, 4/5 short A/B, 6/7 long A/B
    sum_lines: List[SumLine]  # result types 1..6 at index 0..5
    skater_info: str  # only files of version 3 and 4 keep it

    def marks(self, line: int, judges: int) -> Optional[List[int]]:
        """The marks of judges 1..judges in a mark line, or None when not entered."""
        ml = self.mark_lines[line]
        return ml.marks[:judges] if ml.valid else None


@dataclass
class ResultEntry:
    skater: int  # competitor number
    place: int  # 0 for an entry appended without a place
    code: int  # decision code of the last tie step, or the status code of an appended entry
    values: List[int]  # ten columns: 0 majority score, 1 separate majority, 2 long B total,
    # 3 short B total, 4 total victories, 5/6 points div/mod 1000, 9 rule marks


@dataclass
class Result:
    result_type: int
    sorted: bool
    ranked: List[ResultEntry]  # in the stored order (place order when sorted)
    appended: List[ResultEntry]  # competitors not ranked, with their status code
    victories: Dict[Tuple[int, int], int]  # (i, j) -> judge-points of i against j


@dataclass
class Competition:
    path: str
    version: int  # 0..4
    type_word: str  # "", "CD", "DE", "EF" or "FG"
    championship: str
    venue: str
    date: str
    name: str
    competition_id: int
    kind: int  # 0 singles, 1 pairs, 2 dance till 2015, 3 quartets, 4 precision, 5 show, 6..8 dance
    method: int  # calculation method (rule set) 0..10
    carried_byte: int
    parts: Tuple[bool, bool, bool]  # compulsory, short, long
    compulsory_count: int
    additional_compulsory_items: int
    weights: List[Tuple[int, int]]  # (numerator, denominator) of compulsory, short, long
    compulsory_ids: List[int]
    foot_letters: str
    options: bytes
    reserved: bytes
    referee: Official
    assistant: Official
    judges: List[Official]  # judges 1..judge_count
    calculator: Optional[Official]  # kept in the ninth place when fewer than nine judges
    orders: List[List[int]]  # per part 0..2: competitor numbers by position, trailing gaps cut
    competitors: List[Competitor]  # competitors 1..count
    results: Dict[int, Result] = field(default_factory=dict)  # stored result blocks by type

    @property
    def judge_count(self) -> int:
        return len(self.judges)

    def competitor(self, number: int) -> Competitor:
        return self.competitors[number - 1]


def _u8(data, offset):
    return data[offset]


def _u16(data, offset):
    return struct.unpack_from("<H", data, offset)[0]


def _i16(data, offset):
    return struct.unpack_from("<h", data, offset)[0]


def _u32(data, offset):
    return struct.unpack_from("<I", data, offset)[0]


def _i32(data, offset):
    return struct.unpack_from("<i", data, offset)[0]


class _File:
    def __init__(self, path: str, data: bytes):
        self.path = path
        self.data = data

    def fail(self, why: str):
        raise ValueError(f"{self.path}: {why}")

    def block(self, start: int, size: int, what: str, check: bool = True) -> bytes:
        """A fixed-size block whose last two bytes hold the CRC of the rest."""
        if start <= 0 and what != "base header" or start + size > len(self.data):
            self.fail(f"{what} at {start} ({size} bytes) lies outside the file of {len(self.data)} bytes")
        raw = self.data[start:start + size]
        if check and crc16(raw) != 0:
            self.fail(f"checksum error in the {what}")
        return raw

    def text(self, raw: bytes, version: int) -> str:
        raw = raw.split(b"\0", 1)[0]
        return raw.decode("cp850" if version == 1 else "cp1252", errors="rolfile-cp1252")


def read_competition(path: str) -> Competition:
    with open(path, "rb") as f:
        data = f.read()
    f = _File(path, data)
    if len(data) < 256:
        f.fail("too short for a competition file")

    base = f.block(0, 256, "base header")
    version = _VERSIONS.get(base[0:2])
    if version is None:
        f.fail(f"unknown file version {base[0:2]!r}")
    text = lambda raw: f.text(raw, version)  # noqa: E731

    toc_start, toc_size = _u32(base, 244), _u16(base, 248)
    if toc_size != 768 or _u16(base, 242) != 256:
        f.fail("table of contents or base header of an unknown size")
    toc = f.block(toc_start, 768, "table of contents")
    ext_start, ext_size = _u32(toc, 20), _u32(toc, 24)
    if ext_size != 1024:
        f.fail(f"extended header of {ext_size} bytes")
    ext = f.block(ext_start, 1024, "extended header")

    def official(offset):
        return Official(text(ext[offset:offset + 32]), text(ext[offset + 32:offset + 40]))

    judge_count = _u16(ext, 0)
    if judge_count > MAX_JUDGES:
        f.fail(f"{judge_count} judges")

    def part_info(p):
        return ext[525 + 48 * p:573 + 48 * p]

    parts = tuple(part_info(p)[0] != 0 for p in range(3))
    competitor_count = _u8(ext, 717)

    orders = []
    for p in range(3):
        start, size = _u32(toc, 324 + 16 * p), _u32(toc, 328 + 16 * p)
        if size != 104:
            f.fail(f"order block {p} of {size} bytes")
        order = list(f.block(start, 104, f"order block {p}")[6:102])
        while order and order[-1] == 0:
            order.pop()
        orders.append(order)

    area_start, rec_max, rec_used, rec_size = _u32(toc, 28), _u16(toc, 36), _u16(toc, 38), _u16(toc, 40)
    if rec_used > MAX_COMPETITORS or competitor_count > MAX_COMPETITORS:
        f.fail(f"{max(rec_used, competitor_count)} competitors")
    if rec_used > rec_max:
        f.fail(f"{rec_used} competitor records in {rec_max} slots")
    if competitor_count > rec_used:
        f.fail(f"{competitor_count} competitors but {rec_used} records")
    if rec_used and rec_size != _RECORD_SIZE[version]:
        f.fail(f"competitor records of {rec_size} bytes in a file of version {version}")
    competitors = []
    for i in range(competitor_count):
        raw = f.block(area_start + i * rec_size, rec_size, f"competitor record {i}")
        competitors.append(_competitor(f, raw, i, version, text))

    comp = Competition(
        path=path, version=version, type_word=base[0:2].strip(b"\0").decode("ascii"),
        championship=text(base[2:82]), venue=text(base[82:122]), date=text(base[122:162]),
        name=text(base[162:202]), competition_id=base[252],
        kind=ext[522], method=ext[523], carried_byte=ext[524], parts=parts,
        compulsory_count=part_info(0)[2], additional_compulsory_items=part_info(0)[3],
        weights=[(part_info(p)[4], part_info(p)[5]) for p in range(3)],
        compulsory_ids=[ext[782 + 4 * i] for i in range(4)],
        foot_letters="".join(chr(ext[783 + 4 * i]) for i in range(4)).rstrip("\0"),
        options=bytes(ext[798:814]), reserved=bytes(ext[718:738]),
        referee=official(362), assistant=official(402),
        judges=[official(2 + 40 * j) for j in range(judge_count)],
        calculator=official(442) if judge_count < MAX_JUDGES else None,
        orders=orders, competitors=competitors)

    for n in range(1, 9):
        start, size, number = _u32(toc, 68 + 16 * (n - 1)), _u32(toc, 72 + 16 * (n - 1)), _u16(toc, 76 + 16 * (n - 1))
        if start:
            if number != n:
                f.fail(f"result entry {n} names result type {number}")
            comp.results[n] = _result(f, toc, n, start, size)
    return comp


def _competitor(f: _File, raw: bytes, index: int, version: int, text) -> Competitor:
    if _u16(raw, 0) != index:
        f.fail(f"competitor record {index} carries number {_u16(raw, 0)}")
    if version >= 3:
        members = [(2 + 52 * m, 40) for m in range(5)]
        club, flags, called, status, marks_at, mark_step, sums_at, top = 262, 270, 274, 279, 303, 186, 2163, 3066
    else:
        members = [(2 + 40 * m, 32) for m in range(5)]
        club, flags, called, status, marks_at, mark_step, sums_at, top = 202, 210, 214, 218, 226, 12, 322, 682
    mark_lines = []
    for k in range(8):
        at = marks_at + mark_step * k
        mark_lines.append(MarkLine(raw[at] != 0, list(struct.unpack_from("<9b", raw, at + 1)), _i16(raw, at + 10)))
    sum_lines = []
    for s in range(6):
        at = sums_at + 45 * s
        values = list(struct.unpack_from("<10i", raw, at + 1))
        sum_lines.append(SumLine(raw[at] != 0, values[:9], _i32(raw, at + 41)))
    info = ""
    if version >= 3:
        info = raw[2523:2523 + 543].split(b"\0", 1)[0].decode("utf-8", errors="strict")
    return Competitor(
        number=index + 1,
        names=[text(raw[at:at + width]) for at, width in members],
        nations=[text(raw[at + width:at + width + 8]) for at, width in members],
        club=text(raw[club:club + 8]),
        parts=tuple(raw[flags + p] != 0 for p in range(3)),
        called_back=tuple(raw[called + p] != 0 for p in range(3)),
        status_codes=list(struct.unpack_from("<6b", raw, status)),
        top_team=raw[top], mark_lines=mark_lines, sum_lines=sum_lines, skater_info=info)


def _result(f: _File, toc: bytes, n: int, start: int, size: int) -> Result:
    data = f.data
    if start + 32 > len(data):
        f.fail(f"result block {n} lies outside the file")
    lines = _u16(data, start + 4)
    if _u16(data, start) != size or size != lines * 38 + 34 or _u16(data, start + 2) != n \
            or _u16(data, start + 8) != 38 or _u16(data, start + 10) != lines or start + size > len(data):
        f.fail(f"result block {n} does not match its table of contents")
    # One CRC over header and lines, stored behind them.
    if crc16(data[start:start + size - 2]) != _u16(data, start + size - 2):
        f.fail(f"checksum error in result block {n}")
    ranked_count, appended_count = _i16(data, start + 16), _i16(data, start + 18)
    if not 0 <= ranked_count + appended_count <= min(lines, MAX_COMPETITORS) or appended_count < 0:
        f.fail(f"result block {n} holds {ranked_count} + {appended_count} entries")
    entries = []
    for i in range(ranked_count + appended_count):
        at = start + 32 + 38 * i
        skater, code, place = struct.unpack_from("<3h", data, at)
        entries.append(ResultEntry(skater, place, code, list(struct.unpack_from("<10h", data, at + 6))))
    return Result(n, data[start + 14] != 0, entries[:ranked_count], entries[ranked_count:],
                  _victories(f, toc, n))


def _victories(f: _File, toc: bytes, n: int) -> Dict[Tuple[int, int], int]:
    data = f.data
    start, size = _u32(toc, 196 + 16 * (n - 1)), _u32(toc, 200 + 16 * (n - 1))
    if not start:
        return {}
    count = _u16(data, start + 4)
    width = count + 2
    if size != count * width + 18 or _u16(data, start) != size or _u16(data, start + 8) != width \
            or start + size > len(data):
        f.fail(f"table of victories {n} does not match its table of contents")
    if crc16(data[start:start + size - 2]) != _u16(data, start + size - 2):
        f.fail(f"checksum error in table of victories {n}")
    table = {}
    for i in range(min(count, MAX_COMPETITORS)):
        at = start + 16 + width * i
        if _i16(data, at) != i:
            f.fail(f"table of victories {n}: line {i} is numbered {_i16(data, at)}")
        for j in range(min(count, MAX_COMPETITORS)):
            if data[at + 2 + j]:
                table[(i + 1, j + 1)] = data[at + 2 + j]
    return table

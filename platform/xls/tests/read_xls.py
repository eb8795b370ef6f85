#!/usr/bin/python3
"""Reads an XLS file back with readers someone else wrote and prints what they see, one item a line,
fields separated by tabs, UTF-8 (tab, line feed, carriage return and backslash in texts escaped):

  stream  <path>  <size>                 each stream of the compound file (olefile)
  difat   <sectors>                      DIFAT sectors the header announces (olefile)
  sheet   <name>  <rows>  <columns>      each sheet (xlrd)
  cell    <sheet> <row> <column> text|number <value>    each non-empty cell (xlrd)
  dims    <sheet> <first row> <rows end> <first column> <columns end>   the sheet's DIMENSIONS record
  sst     <records>                      SST record plus its CONTINUE records
  extsst  ok|bad <entries>               whether every EXTSST entry points at its string
  record  too-long <type> <offset>       a record longer than BIFF8 allows
  warning <text>                         what xlrd complained of while reading

olefile refuses any defect of the compound file, not only fatal ones.

Usage: read_xls.py FILE.xls OUTPUT.txt
"""
import io
import struct
import sys

import olefile
import xlrd
from xlrd.book import unpack_SST_table


def escape(text):
    return (text.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n").replace("\r", "\\r"))


def records(stream):
    """(type, offset of the record, data) for every record of the stream up to its padding."""
    pos = 0
    while pos + 4 <= len(stream):
        rtype, size = struct.unpack_from("<HH", stream, pos)
        if rtype == 0 and size == 0:
            break
        yield rtype, pos, stream[pos + 4:pos + 4 + size]
        pos += 4 + size


def biff_lines(stream):
    lines = []
    sst_data = []
    sst_records, sheet, in_sst = 0, -1, False
    starts, extsst = set(), None
    for rtype, offset, data in records(stream):
        if len(data) > 8224:
            lines.append("record\ttoo-long\t0x%04X\t%d" % (rtype, offset))
        if rtype == 0x0809 and struct.unpack_from("<H", data, 2)[0] == 0x0010:
            sheet += 1
        if rtype == 0x00FC or (in_sst and rtype == 0x003C):
            in_sst = True
            sst_records += 1
            starts.add(offset)
            sst_data.append(data)
        else:
            in_sst = False
        if rtype == 0x00FF:
            extsst = data
        if rtype == 0x0200:
            r0, r1, c0, c1 = struct.unpack_from("<IIHH", data)
            lines.append("dims\t%d\t%d\t%d\t%d\t%d" % (sheet, r0, r1, c0, c1))
    lines.append("sst\t%d" % sst_records)
    if extsst is not None:
        shared = unpack_SST_table(sst_data, struct.unpack_from("<I", sst_data[0], 4)[0])[0]
        per_bucket = struct.unpack_from("<H", extsst)[0]
        entries = (len(extsst) - 2) // 8
        good = per_bucket >= 8 and entries == (len(shared) + per_bucket - 1) // per_bucket
        for k in range(entries):
            pos, in_record = struct.unpack_from("<IH", extsst, 2 + 8 * k)
            units = len(shared[k * per_bucket].encode("utf-16-le")) // 2
            good = good and (pos - in_record) in starts and struct.unpack_from("<H", stream, pos)[0] == units
        lines.append("extsst\t%s\t%d" % ("ok" if good else "bad", entries))
    return lines


def main():
    path, output = sys.argv[1], sys.argv[2]
    lines = []
    ole = olefile.OleFileIO(path, raise_defects=olefile.DEFECT_INCORRECT)
    for entry in ole.listdir(streams=True, storages=False):
        name = "/".join(entry)
        lines.append("stream\t%s\t%d" % (name, ole.get_size(name)))
    lines.append("difat\t%d" % ole.num_difat_sectors)
    stream = ole.openstream("Workbook").read()
    ole.close()

    log = io.StringIO()
    book = xlrd.open_workbook(path, logfile=log)
    lines += ["warning\t" + escape(line) for line in log.getvalue().splitlines() if line.strip()]
    for sheet in book.sheets():
        lines.append("sheet\t%s\t%d\t%d" % (escape(sheet.name), sheet.nrows, sheet.ncols))
    for index, sheet in enumerate(book.sheets()):
        for row in range(sheet.nrows):
            for col in range(sheet.ncols):
                cell = sheet.cell(row, col)
                if cell.ctype == xlrd.XL_CELL_TEXT:
                    lines.append("cell\t%d\t%d\t%d\ttext\t%s" % (index, row, col, escape(cell.value)))
                elif cell.ctype == xlrd.XL_CELL_NUMBER:
                    value = cell.value
                    shown = str(int(value)) if float(value).is_integer() else repr(value)
                    lines.append("cell\t%d\t%d\t%d\tnumber\t%s" % (index, row, col, shown))
                elif cell.ctype != xlrd.XL_CELL_EMPTY:
                    lines.append("cell\t%d\t%d\t%d\ttype%d\t%r" % (index, row, col, cell.ctype, cell.value))
    lines += biff_lines(stream)

    with open(output, "w", encoding="utf-8", newline="\n") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Reads HTML files that rich-text readers wrote and prints, per file:
   file<TAB>path
   table / row / cell<TAB>text      (the tables: a cell's lines joined by '|', blanks collapsed,
                                     empty lines left out)
   text<TAB>stream                  (all text of the body in order, '|' at every line or cell end)
Usage: read_tables.py <report.txt> <file.html>..."""
import html.parser
import re
import sys

BREAK = "\x01"


def tidy(text):
    parts = [" ".join(part.split()) for part in text.split(BREAK)]
    return "|".join(part for part in parts if part)


class Tables(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.lines = []
        self.depth = 0
        self.cell = None
        self.stream = []

    def handle_starttag(self, tag, attrs):
        if tag == "table":
            self.depth += 1
            self.lines.append("table")
        elif tag == "tr" and self.depth:
            self.lines.append("row")
        elif tag in ("td", "th") and self.depth:
            self.cell = []
        elif tag in ("br", "p"):
            self.stream.append(BREAK)
            if self.cell is not None:
                self.cell.append(BREAK)

    def handle_endtag(self, tag):
        if tag in ("td", "th", "tr", "p"):
            self.stream.append(BREAK)
        if tag == "table" and self.depth:
            self.depth -= 1
        elif tag in ("td", "th") and self.cell is not None:
            self.lines.append("cell\t" + tidy("".join(self.cell)))
            self.cell = None

    def handle_data(self, data):
        if self.lasttag in ("style", "title", "script"):
            return
        self.stream.append(data)
        if self.cell is not None:
            self.cell.append(data)


def main():
    with open(sys.argv[1], "w", encoding="utf-8") as report:
        for path in sys.argv[2:]:
            with open(path, encoding="utf-8", errors="replace") as source:
                parser = Tables()
                parser.feed(source.read())
                parser.close()
            report.write("file\t" + path + "\n")
            for line in parser.lines:
                report.write(line + "\n")
            report.write("text\t" + tidy("".join(parser.stream)) + "\n")


if __name__ == "__main__":
    main()

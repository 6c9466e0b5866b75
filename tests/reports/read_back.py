#!/usr/bin/python3
"""Reads report files back with the strict parsers their users' tools use
and compares the list items with the scan's lines.

usage: read_back.py ITEMS.hex REPORT...

ITEMS.hex holds one line per list item, "CATEGORY HEX": the category
number (0 .NET, 1 VC++, 2 ODBC, 3 legacy) and the item's UTF-8 bytes in
hex. Each REPORT is a .json, .xml, .csv or .htm file of those lists.
Prints one line per file and fault; exits 1 on any fault.

JSON: json (UTF-8, no byte-order mark allowed). XML: xmllint --noout, then
ElementTree. CSV: csv with strict quoting, in Windows-1252 or UTF-8 after a
byte-order mark. HTML: html5lib in strict mode (any parse error fails).
"""
import csv
import io
import json
import subprocess
import sys
import xml.etree.ElementTree as ET

import html5lib

FALLBACKS = ["No .NET Framework detected", "No VC++ Redistributable detected",
             "No ODBC Driver detected", "No Legacy item detected"]
JSON_LISTS = ["net_frameworks", "vc_redist", "odbc", "legacy"]
CSV_TYPES = [".NET Frameworks", "VC++ Redistributables", "ODBC Drivers", "Legacy Software"]
HTML_ELEMENTS = {"html", "head", "meta", "title", "link", "style", "body", "div", "h1", "h2", "span", "p",
                 "strong", "pre", "table", "tbody", "tr", "th", "td"}


def xml_allows(c):
    o = ord(c)
    if o < 0x20:
        return c in "\t\n\r"
    return not (0xD800 <= o <= 0xDFFF) and o not in (0xFFFE, 0xFFFF)


def html_allows(c):
    o = ord(c)
    if o < 0x20:
        return c in "\t\n\x0c\r"
    if 0x7F <= o <= 0x9F or 0xD800 <= o <= 0xDFFF or 0xFDD0 <= o <= 0xFDEF:
        return False
    return (o & 0xFFFE) != 0xFFFE


def html_text(item):
    # What a page shows of an item: forbidden characters dropped, line
    # breaks normalised to LF by the parser.
    text = "".join(c for c in item if html_allows(c))
    return text.replace("\r\n", "\n").replace("\r", "\n")


def csv_cell(item):
    return "'" + item if item[:1] in ("=", "+", "-", "@", "\t", "\r") else item


def shown(lists, k):
    return lists[k] if lists[k] else [FALLBACKS[k]]


def check_json(path, lists):
    raw = open(path, "rb").read()
    doc = json.loads(raw.decode("utf-8"))  # a BOM is refused here
    got = [doc[name] for name in JSON_LISTS]
    want = [shown(lists, k) for k in range(4)]
    assert got == want, "lists differ"
    for key in ("report", "sys_info", "hw_info", "os_info", "summary"):
        assert isinstance(doc[key], dict), key
    assert doc["summary"]["total_items"] == sum(len(x) for x in lists), "total"


def check_xml(path, lists):
    lint = subprocess.run(["xmllint", "--noout", path], capture_output=True, text=True)
    assert lint.returncode == 0, "xmllint: " + lint.stderr.strip()[:300]
    root = ET.parse(path).getroot()
    got = [[item.text or "" for item in root.find(name).findall("item")] for name in JSON_LISTS]
    want = [["".join(c for c in i if xml_allows(c)) for i in shown(lists, k)] for k in range(4)]
    assert got == want, "lists differ"


def check_csv(path, lists):
    raw = open(path, "rb").read()
    text = raw[3:].decode("utf-8") if raw.startswith(b"\xef\xbb\xbf") else raw.decode("cp1252")
    rows = list(csv.reader(io.StringIO(text, newline=""), strict=True))
    assert rows[0] == ["Type", "Key", "Value"], "header"
    start = rows.index(["Lists", "Type", "Item"])
    got = [[], [], [], []]
    for row in rows[start + 1:]:
        assert len(row) == 3 and row[1] == "", "list row %r" % row[:2]
        got[CSV_TYPES.index(row[0])].append(row[2])
    want = [[csv_cell(i) for i in shown(lists, k)] for k in range(4)]
    assert got == want, "lists differ"
    assert all(len(r) == 3 for r in rows), "a row without three cells"


def check_htm(path, lists):
    raw = open(path, "rb").read()
    assert not raw.startswith(b"\xef\xbb\xbf"), "byte-order mark"
    parser = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False)
    doc = parser.parse(raw.decode("utf-8"))
    names = {e.tag for e in doc.iter()}
    assert names <= HTML_ELEMENTS, "elements from text: %s" % sorted(names - HTML_ELEMENTS)
    got = [[]]
    tables = doc.findall(".//table")
    got = []
    for table in tables:
        cells = [row.findall("td") for row in table.iter("tr")]
        got.append(["".join(tds[1].itertext()) for tds in cells if tds])
    want = [[html_text(i) for i in lists[k]] for k in range(4) if lists[k]]
    assert got == want, "table items differ"


CHECKS = {".json": check_json, ".xml": check_xml, ".csv": check_csv, ".htm": check_htm}


def main():
    lists = [[], [], [], []]
    for line in open(sys.argv[1], encoding="ascii"):
        k, _, hexed = line.strip().partition(" ")
        lists[int(k)].append(bytes.fromhex(hexed).decode("utf-8"))
    failed = 0
    for path in sys.argv[2:]:
        ext = path[path.rfind("."):]
        try:
            CHECKS[ext](path, lists)
            print("ok   " + path)
        except Exception as e:  # any parser error or mismatch is a fault of the file
            failed += 1
            print("FAIL %s: %s: %s" % (path, type(e).__name__, str(e)[:300]))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

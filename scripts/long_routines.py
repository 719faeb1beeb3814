#!/usr/bin/env python3
"""Lists the routines of the engine's sources that are longer than a limit, longest first.

Usage: python3 scripts/long_routines.py [LIMIT [FOLDER...]]
LIMIT is in lines (default 200); the folders default to the engine's and the build tools'. A
routine is a function or member function defined in a .cpp file: its length runs from the line
that opens its body to the line that closes it. Comments, string and character literals are
passed over when braces are counted. Generated sources (in the build folder) are not read.
"""
import os
import re
import sys

ENGINE_FOLDERS = ["host", "base", "tablewidget", "graphdoc", "io", "services", "worksheet", "numeric",
                  "columns", "session", "command", "graph", "doe", "dde", "files", "data", "stats", "app",
                  "tools"]
KEYWORDS = re.compile(r"^(if|for|while|switch|else|do|return|namespace|class|struct|enum|union|case|catch)\b")
HEADER = re.compile(r"^(?:[\w:<>,*&~\s]+?\s)?([\w:~]+)\s*\([^;]*\)\s*(?:const\s*)?(?:noexcept\s*)?"
                    r"(?:override\s*)?(?:->\s*[\w:<>]+\s*)?(?::[^;]*)?\{\s*$")


class Scanner:
    """The code of each line without comments and literals, across lines."""

    def __init__(self):
        self.in_block_comment = False
        self.raw_end = None

    def code(self, line):
        if self.raw_end is not None:
            at = line.find(self.raw_end)
            if at < 0:
                return ""
            line = line[at + len(self.raw_end):]
            self.raw_end = None
        out = []
        i, n = 0, len(line)
        while i < n:
            if self.in_block_comment:
                at = line.find("*/", i)
                if at < 0:
                    return "".join(out)
                self.in_block_comment = False
                i = at + 2
                continue
            if line.startswith("//", i):
                break
            if line.startswith("/*", i):
                self.in_block_comment = True
                i += 2
                continue
            c = line[i]
            if c == "R" and line.startswith('R"', i):
                raw = re.match(r'R"([^(]*)\(', line[i:])
                if raw:
                    end = ")" + raw.group(1) + '"'
                    at = line.find(end, i)
                    if at < 0:
                        self.raw_end = end
                        return "".join(out)
                    i = at + len(end)
                    continue
            if c in "\"'":
                i += 1
                while i < n and line[i] != c:
                    i += 2 if line[i] == "\\" else 1
                i += 1
                continue
            out.append(c)
            i += 1
        return "".join(out)


def routines(path):
    """(length, first line, name) of each routine defined in the file."""
    with open(path, encoding="latin-1") as f:
        lines = f.read().split("\n")
    scanner = Scanner()
    depth = 0
    start = name = None
    start_depth = 0
    pending = ""  # the lines of a declaration that spans several
    for number, line in enumerate(lines, 1):
        code = scanner.code(line)
        depth += code.count("{") - code.count("}")
        text = code.strip()
        if start is None:
            if text.endswith("{") and ")" in text and "(" not in text.split(")")[0]:
                text = (pending + " " + text).strip()
            if text.endswith((";", "}", "{")) or text == "" or text.startswith("#"):
                pending = ""
            else:
                pending = (pending + " " + text).strip()
            header = HEADER.match(text)
            if header and not KEYWORDS.match(text) and "=" not in text.split("(")[0]:
                start, name = number, header.group(1)
                start_depth = depth - text.count("{") + text.count("}")
        elif depth <= start_depth:
            yield number - start + 1, start, name
            start = None


def main():
    limit = int(sys.argv[1]) if len(sys.argv) > 1 else 200
    folders = sys.argv[2:] or ENGINE_FOLDERS
    found = []
    for folder in folders:
        for root, _, files in os.walk(folder):
            for file in files:
                if file.endswith(".cpp"):
                    path = os.path.join(root, file)
                    found.extend((length, path, first, name) for length, first, name in routines(path)
                                 if length > limit)
    for length, path, first, name in sorted(found, reverse=True):
        print(f"{length:5d} {path}:{first} {name}")


if __name__ == "__main__":
    main()

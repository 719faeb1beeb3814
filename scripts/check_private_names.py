#!/usr/bin/env python3
"""Finds private names that two sources of one batch group define.

The build compiles the sources of a folder in batches: one translation unit that includes several
sources (cmake/KsxHelpers.cmake, ksx_batches). A name private to a source (a function, variable,
type or enumerator of an unnamed namespace, a `static` function or variable at namespace scope, a
`const` or `constexpr` variable at namespace scope, a file-scope macro) then meets the private
names of the others: the same name twice is a redefinition or, worse, a call that finds the other
source's helper. Which sources of a folder share a batch shifts whenever a source is added, so
every two sources that the folder's batches are formed from must keep their private names apart.

Usage: check_private_names.py UNITS-FILE
Each line of UNITS-FILE is a batched target: its name, the checkout folder its batches are formed
under, its batch size and its batched sources (paths relative to the checkout, separated by ";"),
the four fields separated by tabs (the build writes the file; cmake/KsxHelpers.cmake). Exit status
1 and one line per name that two sources of one group define (an alias or a macro defined again
with the same text is allowed); 0 and one line when there is none.

The sources are read as text, not compiled: a name made by a macro, a declaration the scanner
cannot follow and a name brought in by `using` (which clashes with a neighbour's helper through
lookup) are not seen (cmake/README.md).
"""
import os
import re
import sys

IDENT = re.compile(r"[A-Za-z_]\w*")
TOKEN = re.compile(r"[A-Za-z_]\w*|\d[\w.']*|::|->|\[\[|\]\]|[^\s\w]")
MACRO_CALL = re.compile(r"^[A-Z][A-Z0-9_]*$")
SPECIFIERS = {"static", "const", "constexpr", "inline", "extern", "thread_local", "volatile", "mutable",
              "constinit", "consteval", "typename", "unsigned", "signed", "struct", "class", "enum", "union"}


MASKED = re.compile(r"""
    (?P<pp>^[ \t]*\#(?:[^\n\\]|\\.|\\\n)*)
  | (?P<lc>//[^\n]*)
  | (?P<bc>/\*.*?\*/)
  | (?P<raw>(?:u8|u|U|L)?R"(?P<d>[^(\s"]{0,16})\(.*?\)(?P=d)")
  | (?P<str>(?:u8|u|U|L)?"(?:[^"\\\n]|\\.)*")
  | (?P<chr>'(?:[^'\\\n]|\\.)*')
""", re.M | re.S | re.X)
DEFINE = re.compile(r"#\s*define\s+([A-Za-z_]\w*)(.*)", re.S)
UNDEF = re.compile(r"#\s*undef\s+([A-Za-z_]\w*)")


def strip(text):
    """The code without comments, literals and preprocessor lines; the macros it defines (and does
    not undefine) apart, each with its definition."""
    macros = {}

    def masked(m):
        if m.group("pp") is not None:
            line = m.group("pp").strip()
            d = DEFINE.match(line)
            if d:
                macros[d.group(1)] = " ".join(d.group(2).replace("\\\n", " ").split())
            u = UNDEF.match(line)
            if u:
                macros.pop(u.group(1), None)
            return " "
        if m.group("str") is not None or m.group("raw") is not None:
            return ' "" '
        if m.group("chr") is not None:
            return " 0 "
        return " "

    return MASKED.sub(masked, text), macros


def skip_group(tokens, i, open_, close):
    """The index after the group that opens at tokens[i]."""
    depth = 0
    while i < len(tokens):
        if tokens[i] == open_:
            depth += 1
        elif tokens[i] == close:
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    return i


def skip_angles(tokens, i):
    """The index after the template argument list that opens at tokens[i] ("<")."""
    depth = 0
    while i < len(tokens):
        t = tokens[i]
        if t == "<":
            depth += 1
        elif t == ">":
            depth -= 1
            if depth == 0:
                return i + 1
        elif t in "({[":
            i = skip_group(tokens, i, t, {"(": ")", "{": "}", "[": "]"}[t])
            continue
        elif t in ";}":
            return i
        i += 1
    return i


class Scanner:
    """The private names of one source, as "namespace::name" keys."""

    def __init__(self, tokens):
        self.t = tokens
        self.names = {}
        self.ok = True

    def add(self, scope, name, meaning=None):
        """Notes a private name; `meaning` is the text of an alias, which may be declared again
        with the same meaning (None: a definition, which may not)."""
        if name and IDENT.fullmatch(name) and not name.startswith("operator"):
            self.names.setdefault("::".join(scope + [name]), meaning)

    def run(self):
        self.block(0, len(self.t), [], False)
        return self.names

    def block(self, i, end, scope, private):
        """Declarations at namespace scope from tokens[i] to tokens[end]."""
        t = self.t
        while i < end:
            tok = t[i]
            if tok == ";":
                i += 1
            elif tok == "}":
                self.ok = False
                return
            elif tok == "namespace":
                i = self.namespace(i, end, scope, private)
            elif tok == "extern" and i + 1 < end and t[i + 1] == '""' and i + 2 < end and t[i + 2] == "{":
                close = skip_group(t, i + 2, "{", "}")
                self.block(i + 3, close - 1, scope, private)
                i = close
            elif tok == "template":
                i = skip_angles(t, i + 1) if i + 1 < end and t[i + 1] == "<" else i + 1
            elif tok in ("using", "typedef"):
                i = self.alias(i, end, scope, private)
            elif tok == "static_assert":
                i = self.to_semicolon(i, end)
            else:
                i = self.declaration(i, end, scope, private)

    def namespace(self, i, end, scope, private):
        t = self.t
        j = i + 1
        names = []
        while j < end and t[j] not in ("{", "=", ";"):
            if IDENT.fullmatch(t[j]) and t[j] != "inline":
                names.append(t[j])
            j += 1
        if j >= end or t[j] != "{":
            if j < end and t[j] == "=" and private and names:
                self.add(scope, names[0], " ".join(t[j + 1:self.to_semicolon(j, end) - 1]))
            return self.to_semicolon(j, end)
        close = skip_group(t, j, "{", "}")
        if names:
            self.block(j + 1, close - 1, scope + names, private)
        else:
            self.block(j + 1, close - 1, scope, True)
        return close

    def alias(self, i, end, scope, private):
        t = self.t
        j = self.to_semicolon(i, end)
        if not private:
            return j
        if t[i] == "using":
            if i + 2 < end and IDENT.fullmatch(t[i + 1]) and t[i + 2] == "=":
                self.add(scope, t[i + 1], " ".join(t[i + 3:j - 1]))
        else:
            meaning = " ".join(t[i + 1:j - 1])
            words = [w for w in t[i + 1:j - 1] if IDENT.fullmatch(w)]
            if "(" in t[i + 1:j - 1]:
                k = t.index("(", i + 1)
                if k + 2 < j and t[k + 1] == "*" and IDENT.fullmatch(t[k + 2]):
                    self.add(scope, t[k + 2], meaning)
            elif words:
                self.add(scope, words[-1], meaning.rsplit(" ", 1)[0])
        return j

    def to_semicolon(self, i, end):
        t = self.t
        while i < end and t[i] != ";":
            if t[i] in "({[":
                i = skip_group(t, i, t[i], {"(": ")", "{": "}", "[": "]"}[t[i]])
                continue
            i += 1
        return i + 1

    def declaration(self, i, end, scope, private):
        """One declaration of a function, variable, class or enumeration; the index after it."""
        t = self.t
        if MACRO_CALL.fullmatch(t[i]) and i + 1 < end and t[i + 1] == "(":
            # A macro's call (a test, a registration): its arguments and any body after them.
            j = skip_group(t, i + 1, "(", ")")
            return skip_group(t, j, "{", "}") if j < end and t[j] == "{" else j
        words = []
        while i < end:
            tok = t[i]
            if tok == "[[":
                i = t.index("]]", i) + 1 if "]]" in t[i:end] else end
                continue
            if tok in ("__attribute__", "alignas", "decltype") and i + 1 < end and t[i + 1] == "(":
                i = skip_group(t, i + 1, "(", ")")
                words.append(tok)
                continue
            if tok == "<" and words and IDENT.fullmatch(words[-1]):
                i = skip_angles(t, i)
                words.append("<>")
                continue
            if tok in ("struct", "class", "union", "enum") and not (words and words[-1] == "enum"):
                kind_at = i
                j = i + 1
                if tok == "enum" and j < end and t[j] in ("class", "struct"):
                    j += 1
                name = None
                while j < end and t[j] not in ("{", ";", ":", "(", "=") and not (
                        IDENT.fullmatch(t[j]) and j + 1 < end and t[j + 1] == "::"):
                    if t[j] == "[[":
                        j = t.index("]]", j) + 1
                        continue
                    if IDENT.fullmatch(t[j]) and t[j] not in ("final", "alignas"):
                        name = t[j]
                    j += 1
                if j < end and t[j] == ":" and tok == "enum":
                    while j < end and t[j] not in ("{", ";"):
                        j += 1
                elif j < end and t[j] == ":":
                    while j < end and t[j] not in ("{", ";"):
                        if t[j] == "<":
                            j = skip_angles(t, j)
                            continue
                        j += 1
                if j < end and t[j] == "{":
                    if private and name:
                        self.add(scope, name)
                    close = skip_group(t, j, "{", "}")
                    if tok == "enum" and t[kind_at + 1] not in ("class", "struct") and private:
                        self.enumerators(j + 1, close - 1, scope)
                    # Variables may follow the body: `struct {...} table[] = ...;`.
                    k = close
                    while k < end and t[k] not in (";",):
                        if private and IDENT.fullmatch(t[k]) and (t[k - 1] in ("}", ",", "*", "&")):
                            self.add(scope, t[k])
                        if t[k] in "({[":
                            k = skip_group(t, k, t[k], {"(": ")", "{": "}", "[": "]"}[t[k]])
                            continue
                        k += 1
                    return k + 1
                if j < end and t[j] == ";" and words == [] and tok != "enum":
                    return j + 1  # a declaration of the type only
                # `struct X` used as a type in a declaration: go on with the declarator.
                words.extend(t[i:j])
                i = j
                continue
            if tok in ("=", "(", "{", ";", "[", ","):
                return self.declarator(i, end, words, scope, private)
            words.append(tok)
            i += 1
        return i

    def enumerators(self, i, end, scope):
        t = self.t
        expect = True
        while i < end:
            tok = t[i]
            if expect and IDENT.fullmatch(tok):
                self.add(scope, tok)
                expect = False
            elif tok == ",":
                expect = True
            elif tok in "({[":
                i = skip_group(t, i, tok, {"(": ")", "{": "}", "[": "]"}[tok])
                continue
            i += 1

    def declarator(self, i, end, words, scope, private):
        """`words` lead to tokens[i], which ends the first declarator's name."""
        t = self.t
        tok = t[i]
        name = None
        function = False
        if tok == "(" and i + 1 < end and t[i + 1] in ("*", "&") and i + 2 < end and IDENT.fullmatch(t[i + 2]):
            name = t[i + 2]  # a pointer to a function
        elif words and IDENT.fullmatch(words[-1]) and not (len(words) > 1 and words[-2] == "::"):
            name = words[-1]
            function = tok == "("
        qualified = len(words) > 1 and words[-2] == "::"
        local = private or "static" in words
        if not local and not function and not qualified and "extern" not in words and "inline" not in words:
            # A const object at namespace scope has internal linkage (a pointer to const does not).
            if "constexpr" in words or ("const" in words and not ("*" in words or "&" in words)) or (
                    len(words) > 2 and words[-2] == "const" and words[-3] in ("*", "&")):
                local = True
        if name and local and not qualified and name not in SPECIFIERS and words[:1] != ["friend"]:
            self.add(scope, name)
        # The rest of the declaration: a function's body, or initializers up to the semicolon.
        if function:
            j = skip_group(t, i, "(", ")")
            while j < end and t[j] not in ("{", ";", "="):
                if t[j] in "([":
                    j = skip_group(t, j, t[j], {"(": ")", "[": "]"}[t[j]])
                    continue
                if t[j] == "<":
                    j = skip_angles(t, j)
                    continue
                j += 1
            if j < end and t[j] == "{":
                return skip_group(t, j, "{", "}")
            return self.to_semicolon(j, end)
        j = i
        while j < end and t[j] != ";":
            if t[j] in "({[":
                j = skip_group(t, j, t[j], {"(": ")", "{": "}", "[": "]"}[t[j]])
                continue
            if t[j] == "," and local and j + 1 < end:
                # Further declarators: `int a = 1, b = 2;`.
                k = j + 1
                while k < end and t[k] in ("*", "&"):
                    k += 1
                if k + 1 < end and IDENT.fullmatch(t[k]) and t[k + 1] in ("=", ";", ",", "[", "{"):
                    self.add(scope, t[k])
            j += 1
        return j + 1


def private_names(path):
    """The private names of a source, each with its meaning (None for a definition), and whether
    the scanner could follow all of its braces."""
    with open(path, encoding="utf-8", errors="replace") as f:
        code, macros = strip(f.read())
    scanner = Scanner(TOKEN.findall(code))
    names = scanner.run()
    for name, body in macros.items():
        names["#" + name] = "#" + body
    return names, scanner.ok


def batch_groups(sources, root, size):
    """The sources that batches of `size` can join, as cmake/KsxHelpers.cmake (ksx_batches) forms
    them: a source's folder, or the nearest folder above it with at least half a batch of sources
    (counting the folders that joined it), at the latest `root`. Which sources of a group share one
    batch shifts whenever one is added, so any two of a group may meet."""
    least = max(1, (size + 1) // 2)
    count, members, order = {}, {}, []
    for rel in sorted(sources):
        folder = os.path.dirname(rel)
        if folder not in count:
            count[folder] = 0
            members[folder] = []
            order.append(folder)
        count[folder] += 1
        members[folder].append(rel)
    kept = []
    for depth in range(8, 0, -1):
        for folder in list(order):
            if folder.count("/") != depth:
                continue
            if folder == root or count[folder] >= least:
                kept.append(folder)
                continue
            parent = os.path.dirname(folder)
            if parent not in count:
                count[parent] = 0
                members[parent] = []
                order.append(parent)
            count[parent] += count[folder]
            members[parent].extend(members[folder])
    if root in count and root not in kept:
        kept.append(root)
    return [members[folder] for folder in sorted(kept)]


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().split("\n\n")[1], file=sys.stderr)
        return 2
    checkout = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    clashes = []
    unreadable = []
    read = {}
    with open(argv[1], encoding="utf-8") as units:
        for line in units:
            fields = line.rstrip("\n").split("\t")
            if len(fields) < 4 or not fields[0]:
                continue
            target, root, size, listed = fields[0], fields[1], int(fields[2]), fields[3]
            for group in batch_groups([s for s in listed.split(";") if s], root, size):
                owners = {}
                for rel in group:
                    if rel not in read:
                        path = rel if os.path.isabs(rel) else os.path.join(checkout, rel)
                        read[rel] = private_names(path)
                        if not read[rel][1]:
                            unreadable.append(rel)
                    for name, meaning in read[rel][0].items():
                        owners.setdefault(name, []).append((rel, meaning))
                for name, found in sorted(owners.items()):
                    meanings = {meaning for _, meaning in found}
                    if len(found) > 1 and (None in meanings or len(meanings) > 1):
                        shown = name[1:] + " (a macro)" if name.startswith("#") else name
                        clashes.append("%s: %s is private to each of %s" %
                                       (target, shown, ", ".join(rel for rel, _ in found)))
    for rel in unreadable:
        print("%s: its braces could not be followed; its names are not all checked" % rel)
    for clash in clashes:
        print(clash)
    if clashes:
        print("%d private name(s) defined by two sources that one batch can join" % len(clashes))
        return 1
    print("No private name defined by two sources that one batch can join (%d sources)" % len(read))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

#!/usr/bin/env python3
"""Finds file-local names that two source files of one unity target share.

A unity build compiles the sources of a target in batches, each batch one
translation unit. Two files of a target that both define a helper in an
anonymous namespace, a `static` function, a namespace-scope constant, a type
or an enumerator of the same name build file by file, but fail the day a new
file moves them into one batch. Any two files of a target may meet, so the
names are compared per target, not per batch.

  unity_names.py BUILD_DIR     the unity targets of a configured build: the
                               sources their generated unity files include
  unity_names.py --files F...  the given files, taken as one target

Prints each clash (the name and the files that define it) and exits 1 when
there is one. Names are found by a light scan of the C++ text (comments,
strings and preprocessor lines skipped), not by a compiler: it reads the
declarations at namespace scope and skips every class and function body.
"""

import functools
import os
import pathlib
import re
import sys
from collections import defaultdict

_TOKEN = re.compile(
    r"""
    (?P<space>\s+)
  | (?P<comment>//[^\n]*|/\*.*?\*/)
  | (?P<directive>^[ \t]*\#(?:\\\n|[^\n])*)
  | (?P<raw>(?:u8|u|U|L)?R"(?P<delim>[^(\s]*)\(.*?\)(?P=delim)")
  | (?P<string>(?:u8|u|U|L)?"(?:\\.|[^"\\\n])*")
  | (?P<char>(?:u8|u|U|L)?'(?:\\.|[^'\\\n])*')
  | (?P<word>[A-Za-z_]\w*)
  | (?P<number>\.?\d(?:[eEpP][+-]|[\w.'])*)
  | (?P<punct>::|->|\.\.\.|[^\s])
    """,
    re.S | re.M | re.X,
)
_SKIPPED = {"space", "comment", "directive"}
_CLOSING = {"(": ")", "[": "]", "{": "}"}
_TYPE_KEYS = {"class", "struct", "union", "enum"}
_NOT_NAMES = {
    "const", "constexpr", "constinit", "static", "inline", "volatile", "unsigned", "signed", "int", "char",
    "bool", "void", "long", "short", "float", "double", "auto", "typename", "operator", "noexcept", "override",
    "final", "mutable", "thread_local",
}
# Qt macros that define a name: the argument that holds it, and whether the
# name is file-local outside an anonymous namespace too.
_DEFINING_MACROS = {
    "Q_GLOBAL_STATIC": (1, True),
    "Q_GLOBAL_STATIC_WITH_ARGS": (1, True),
    "Q_LOGGING_CATEGORY": (0, False),
    "Q_STATIC_LOGGING_CATEGORY": (0, True),
}


class Group:
    """A bracketed run of tokens: (...), [...] or {...}."""

    def __init__(self, opening, tokens):
        self.opening = opening
        self.tokens = tokens


def _tokens(text):
    result = []
    for match in _TOKEN.finditer(text):
        kind = match.lastgroup
        if kind in _SKIPPED or kind == "delim":
            continue
        value = match.group(kind)
        if kind in ("raw", "string", "char"):
            value = '""'
        result.append(value)
    return result


def _group(tokens, start):
    """The group opening at tokens[start] and the index after its end."""
    depth = 0
    for i in range(start, len(tokens)):
        t = tokens[i]
        if t in _CLOSING:
            depth += 1
        elif t in (")", "]", "}"):
            depth -= 1
            if depth == 0:
                return Group(tokens[start], tokens[start + 1 : i]), i + 1
    return Group(tokens[start], tokens[start + 1 :]), len(tokens)


def _is_word(t):
    return isinstance(t, str) and (t[0].isalpha() or t[0] == "_")


def _is_macro(t):
    """An upper-case word followed by arguments: a macro such as TEST_F."""
    return _is_word(t) and len(t) > 1 and t.upper() == t


def _without_template_head(stmt):
    """The statement without leading `template <...>` and attributes."""
    while stmt:
        if stmt[0] == "template" and len(stmt) > 1 and stmt[1] == "<":
            depth = 0
            for i in range(1, len(stmt)):
                if stmt[i] == "<":
                    depth += 1
                elif stmt[i] == ">":
                    depth -= 1
                    if depth == 0:
                        stmt = stmt[i + 1 :]
                        break
            else:
                return []
        elif isinstance(stmt[0], Group) and stmt[0].opening == "[":
            stmt = stmt[1:]
        else:
            return stmt
    return stmt


def _name_before(stmt, end):
    """The declared name just before stmt[end]: None for a qualified name."""
    i = end - 1
    if i >= 1 and stmt[i - 1] == "operator":
        return None   # a conversion operator
    if i < 0 or not _is_word(stmt[i]) or stmt[i] in _NOT_NAMES:
        # operator==, operator() and the like
        for k in range(end - 1, -1, -1):
            if stmt[k] == "operator":
                if k > 0 and stmt[k - 1] == "::":
                    return None
                return "operator" + "".join(t for t in stmt[k + 1 : end] if isinstance(t, str))
        return None
    if i > 0 and stmt[i - 1] in ("::", "~"):
        return None
    return stmt[i]


def _later_declarators(body, start):
    """The names of the declarators after the first one (int a = 1, b = 2)."""
    names = []
    angles = 0
    for i in range(start, len(body)):
        t = body[i]
        if t == "<":
            angles += 1
        elif t == ">":
            angles -= 1
        elif t == "," and angles == 0:
            words = [w for w in body[i + 1 : i + 4] if _is_word(w) and w not in _NOT_NAMES]
            if words:
                names.append(words[0])
    return names


def _first_top(stmt, wanted):
    for i, t in enumerate(stmt):
        if isinstance(t, Group):
            if t.opening in wanted:
                return i
        elif t in wanted:
            return i
    return None


class _Scanner:
    def __init__(self):
        self.names = []   # (qualified name, what an alias names or None)

    def scan(self, tokens):
        self._scope(tokens, [], False)
        return self.names

    def _add(self, path, name, alias_of=None):
        """Records a name; an alias records what it names, as two aliases of
        one thing may stand side by side."""
        if name:
            self.names.append(("::".join(path + [name]), alias_of))

    def _scope(self, tokens, path, anonymous):
        stmt = []
        i = 0
        while i < len(tokens):
            t = tokens[i]
            if t == ";":
                self._declaration(stmt, path, anonymous)
                stmt = []
                i += 1
            elif t in ("(", "["):
                group, i = _group(tokens, i)
                stmt.append(group)
                if (len(stmt) == 2 and _is_macro(stmt[0]) and group.opening == "("
                        and (i >= len(tokens) or tokens[i] not in (";", "{", "(", ":"))):
                    # A macro invoked without a semicolon (Q_DECLARE_METATYPE(T)).
                    self._macro(stmt, path, anonymous)
                    stmt = []
            elif t == "{":
                group, i = _group(tokens, i)
                stmt = self._brace(stmt, group, path, anonymous)
            elif t == "}":
                i += 1   # unbalanced text (an #if with two openings): go on
            else:
                stmt.append(t)
                i += 1
        self._declaration(stmt, path, anonymous)

    def _brace(self, stmt, group, path, anonymous):
        """Handles a {...} at statement level; returns the statement left."""
        head = [t for t in stmt if t != "inline"]
        if head and head[0] == "namespace":
            words = [t for t in head[1:] if _is_word(t)]
            if words:
                self._scope(group.tokens, path + words, anonymous)
            else:
                self._scope(group.tokens, path, True)
            return []
        if head and head[0] == "extern" and len(head) == 2:
            self._scope(group.tokens, path, anonymous)   # extern "C" { ... }
            return []
        body = _without_template_head(stmt)
        if _first_top(body, {"="}) is not None:
            return stmt + [group]   # an initializer
        paren = _first_top(body, {"("})
        key = next((k for k, t in enumerate(body) if t in _TYPE_KEYS), None)
        if key is not None and (paren is None or key < paren) and "typedef" not in body[:key]:
            self._type(body, key, group, path)
            return stmt + ["__defined__"]
        if paren is not None:
            colon = _first_top(body[paren:], {":"})
            last = body[-1] if body else None
            if colon is not None and (_is_word(last) or last == ">"):
                return stmt + [group]   # a member initializer in braces
            self._function(body, paren, path, anonymous)
            return []
        return stmt + [group]   # a variable initialised in braces

    def _local(self, specifiers, anonymous):
        return anonymous or "static" in specifiers

    def _type(self, body, key, group, path):
        rest = body[key + 1 :]
        scoped = bool(rest) and rest[0] in ("class", "struct")
        if body[key] == "enum" and scoped:
            rest = rest[1:]
        rest = [t for t in rest if not (isinstance(t, Group) and t.opening == "[")]
        name = rest[0] if rest and _is_word(rest[0]) and rest[0] not in _NOT_NAMES else None
        if name and len(rest) > 1 and rest[1] == "::":
            return   # a nested class defined out of its class
        # Types have no linkage: a type defined in a source file meets its
        # namesake in the same batch wherever it is declared.
        self._add(path, name)
        if body[key] == "enum" and not scoped:
            # The enumerators of an unscoped enum belong to its namespace.
            expect = True
            for t in group.tokens:
                if expect and _is_word(t):
                    self._add(path, t)
                expect = t == ","

    def _function(self, body, paren, path, anonymous):
        name = _name_before(body, paren)
        if name is None or _is_macro(name):
            return
        specifiers = body[:paren]
        if self._local(specifiers, anonymous):
            self._add(path, name)

    def _macro(self, stmt, path, anonymous):
        rule = _DEFINING_MACROS.get(stmt[0])
        if rule is None:
            return
        argument, local = rule
        args = [[]]
        for t in stmt[1].tokens:
            if t == ",":
                args.append([])
            else:
                args[-1].append(t)
        if argument < len(args) and args[argument] and (local or anonymous):
            self._add(path, args[argument][-1] if _is_word(args[argument][-1]) else None)

    def _declaration(self, stmt, path, anonymous):
        if not stmt or "__defined__" in stmt:
            if "__defined__" in stmt:
                self._trailing_variable(stmt, path, anonymous)
            return
        if _is_word(stmt[0]) and stmt[0] in _DEFINING_MACROS and len(stmt) == 2 and isinstance(stmt[1], Group):
            self._macro(stmt, path, anonymous)
            return
        body = _without_template_head(stmt)
        if not body or body[0] in ("static_assert", "friend", "extern", "namespace", "asm"):
            if body and body[0] == "namespace" and "=" in body:
                self._add(path, body[1], _text(body[body.index("=") + 1 :]))
            return
        if body[0] == "using":
            if len(body) > 2 and body[2] == "=" and _is_word(body[1]):
                self._add(path, body[1], _text(body[3:]))
            return
        if body[0] == "typedef":
            self._typedef(body, path)
            return
        key = next((k for k, t in enumerate(body) if t in _TYPE_KEYS), None)
        if key is not None and len(body) <= key + 3 and _first_top(body, {"(", "="}) is None:
            return   # class Foo; (a declaration, not a definition)
        end = _first_top(body, {"=", "(", "[", "{", ":", ","})
        if end is None:
            end = len(body)
        if isinstance(body[end - 1] if end else None, Group):
            return
        if end < len(body) and isinstance(body[end], Group) and body[end].opening == "(":
            inner = body[end].tokens
            if inner and inner[0] in ("*", "&"):
                words = [t for t in inner if _is_word(t)]
                if words:   # a pointer to a function
                    self._variable(body[:end], words[-1], path, anonymous)
                return
            # A function declared, or a variable initialised in parentheses.
            name = _name_before(body, end)
            if name and _is_macro(name):
                return
            if name and self._local(body[:end], anonymous):
                self._add(path, name)
            elif name and self._constant(body[:end]) and not self._is_function_declaration(body, end):
                self._add(path, name)
            return
        name = _name_before(body, end)
        if name:
            self._variable(body[:end - 1], name, path, anonymous)
            for more in _later_declarators(body, end):
                self._variable(body[:end - 1], more, path, anonymous)

    @staticmethod
    def _is_function_declaration(body, end):
        return end + 1 < len(body) and body[end + 1] in ("const", "noexcept", "->")

    @staticmethod
    def _constant(specifiers):
        # A namespace-scope const or constexpr variable that is neither extern
        # nor inline has internal linkage; so has one of a const pointer.
        if "extern" in specifiers or "inline" in specifiers:
            return False
        if "constexpr" in specifiers:
            return True
        if specifiers and specifiers[-1] == "const":
            return True
        return "const" in specifiers and "*" not in specifiers and "&" not in specifiers

    def _variable(self, specifiers, name, path, anonymous):
        if self._local(specifiers, anonymous) or self._constant(specifiers):
            self._add(path, name)

    def _trailing_variable(self, stmt, path, anonymous):
        at = stmt.index("__defined__")
        words = [t for t in stmt[at + 1 :] if _is_word(t)]
        if words and self._local(stmt[:at], anonymous):
            self._add(path, words[0])

    def _typedef(self, body, path):
        # Like an alias, a typedef may be repeated for the same type.
        for t in body:
            if isinstance(t, Group) and t.opening == "(" and t.tokens and t.tokens[0] == "*":
                words = [w for w in t.tokens if _is_word(w)]
                if words:
                    self._add(path, words[-1], _text(body))
                    return
        words = [t for t in body if _is_word(t)]
        if words:
            self._add(path, words[-1], _text(body))


def _text(tokens):
    return " ".join(_text(t.tokens) if isinstance(t, Group) else t for t in tokens)


def file_local_names(text):
    """{name: what it aliases, or None} for the file-local names a C++ source
    defines, qualified by their named namespaces."""
    return dict(_Scanner().scan(_tokens(text)))


@functools.lru_cache(maxsize=None)
def _names_of_file(path):
    # Files shared by several targets are read once.
    return file_local_names(pathlib.Path(path).read_text(encoding="utf-8", errors="replace"))


def clashes(files):
    """{name: [files]} for every name that more than one of `files` defines
    (aliases of one and the same thing excepted)."""
    return _clashes_of({str(path): _names_of_file(str(path)) for path in files})


def clashes_in(texts):
    """clashes() of sources given as {file: text}."""
    return _clashes_of({path: file_local_names(text) for path, text in texts.items()})


def _clashes_of(names_by_file):
    owners = defaultdict(dict)
    for path, names in names_by_file.items():
        for name, alias_of in names.items():
            owners[name][path] = alias_of
    return {
        name: sorted(by_file)
        for name, by_file in owners.items()
        if len(by_file) > 1 and (None in by_file.values() or len(set(by_file.values())) > 1)
    }


_INCLUDE = re.compile(r'^#include\s+"([^"]+)"', re.M)


def _unity_files(build_dir):
    """CMakeFiles/<target>.dir/Unity/unity_* of every build folder, without
    walking the objects and outputs around them."""
    for root, folders, _ in os.walk(build_dir):
        if os.path.basename(root) == "CMakeFiles":
            for folder in folders:
                unity = pathlib.Path(root, folder, "Unity")
                if folder.endswith(".dir") and unity.is_dir():
                    # (the objects compiled from them lie beside them)
                    yield from sorted(p for p in unity.glob("unity_*") if p.suffix in (".cxx", ".c"))
            folders.clear()
        else:
            folders[:] = [f for f in folders if not f.endswith("_autogen") and not f.startswith(".")]


def unity_targets(build_dir):
    """{target folder: [source files]} from the unity sources CMake wrote."""
    targets = defaultdict(list)
    for unity in _unity_files(build_dir):
        target = unity.parent.parent
        for source in _INCLUDE.findall(unity.read_text(encoding="utf-8", errors="replace")):
            # A target's folder outlives the target (or a file) that left the build.
            if source not in targets[target] and pathlib.Path(source).is_file():
                targets[target].append(source)
    return targets


def main(argv):
    if len(argv) >= 2 and argv[1] == "--files":
        targets = {"(given files)": argv[2:]}
    elif len(argv) == 2:
        targets = unity_targets(argv[1])
    else:
        print(__doc__, file=sys.stderr)
        return 2
    found = 0
    for target in sorted(targets, key=str):
        name = pathlib.Path(str(target)).name.removesuffix(".dir")
        for clash, paths in sorted(clashes(targets[target]).items()):
            found += 1
            print(f"{name}: '{clash}' is file-local in {len(paths)} files of one unity target:")
            for path in paths:
                print(f"    {path}")
    files = sum(len(v) for v in targets.values())
    print(f"{len(targets)} unity targets, {files} files, {found} clashing names")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

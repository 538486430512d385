#!/usr/bin/env python3
"""Checks that the manual page and the README describe the keys and options of the program.

The editor's keys are what the built program's `recpad --list-keys` prints of its command
table; the line input's are the keys its source handles. Each key table of doc/recpad.1 (KEYS: "The editor" and "Line input") must name
exactly those keys, and README.md must hold the same two tables with the same rows and words.

The answers of the record-length prompt besides a number are read from editor/startup.cpp's
listAnswers table. The manual's "Choosing the record length" must set each in bold, and
README.md's Answer | Meaning table must list exactly those and a number.

The options are read from the option table of app/options.cpp, which --help prints. The
manual's OPTIONS section must give each of them a tagged paragraph, and README.md's
Option | Meaning table must list them in the table's order with --help's own words.

The keys that cancel long work are read from Console::cancelKeyTyped: the section of the
manual and of the README on each long work that asks for a cancel must name each of them.

usage: keys_documented.py SOURCE_DIR RECPAD
"""

import re
import subprocess
import sys
from pathlib import Path

# The key-table members and scan-code names of the sources, and the keys they stand for.
KEY_NAMES = {
    "home": "Home", "end": "End", "left": "Left", "right": "Right", "up": "Up", "down": "Down",
    "pgUp": "PgUp", "pgDn": "PgDn", "ctrlPgUp": "Ctrl-PgUp", "ctrlPgDn": "Ctrl-PgDn",
    "ins": "Ins", "del": "Del", "shiftTab": "Shift-Tab", "ctrlLeft": "Ctrl-Left",
    "ctrlRight": "Ctrl-Right", "ctrlEnd": "Ctrl-End", "breakKey": "Ctrl-C",
    "backspace": "Backspace", "tab": "Tab", "enter": "Enter", "escape": "Esc",
}

problems = []


def problem(text):
    problems.append(text)


def key_name(member, where):
    if member not in KEY_NAMES:
        problem(f"{where}: no key name known for '{member}'; add it to KEY_NAMES")
        return member
    return KEY_NAMES[member]


def editor_keys(program):
    """The editor's bindings as `recpad --list-keys` prints the command table: a heading line
    for each group, then a line per binding, its keys ("Down, Ctrl-X", "Ctrl-K D") before two
    blanks and its help."""
    try:
        listed = subprocess.run([program, "--list-keys"], capture_output=True, text=True,
                                timeout=30, check=True).stdout
    except (OSError, subprocess.SubprocessError) as error:
        problem(f"{program} --list-keys: {error}")
        return set()
    keys = set()
    for line in listed.splitlines():
        if not line or line.endswith(":"):
            continue
        cell = re.split(r"\s{2,}", line, maxsplit=1)[0]
        keys.update(key.strip() for key in cell.split(","))
    if not keys:
        problem(f"{program} --list-keys: no binding listed")
    # Ctrl-K and Ctrl-Q are documented through their commands, one row each.
    keys -= {"Ctrl-K", "Ctrl-Q"}
    return keys


def line_input_keys(root):
    source = (root / "console/screen/line_input.cpp").read_text()
    keys = set()
    for member in re.findall(r"case (?:scan|control)::(\w+):", source):
        keys.add(key_name(member, "console/screen/line_input.cpp"))
    if "control::enter" in source:
        keys.add("Enter")
    return keys


# --- The keys that cancel long work ---------------------------------------------------------

# The editor's sources whose long work asks the console for a cancel, and the section of the
# manual (.SS) and of the README (##) that describes that work.
LONG_WORK = {"editor/search_progress.cpp": "Finding", "editor/block_commands.cpp": "The transfer"}


def cancel_keys(root):
    """The keys that Console::cancelKeyTyped takes for a cancel."""
    source = (root / "console/screen/keyboard.cpp").read_text()
    body = re.search(r"bool Console::cancelKeyTyped\(\) \{.*?\n\}\n", source, re.S)
    if not body:
        problem("console/screen/keyboard.cpp: Console::cancelKeyTyped not found")
        return set()
    return {key_name(m, "cancelKeyTyped") for m in re.findall(r"control::(\w+)", body.group(0))}


def manual_section(root, title):
    lines = (root / "doc/recpad.1").read_text().splitlines()
    inside, text = False, []
    for line in lines:
        if line.startswith((".SS", ".SH")):
            inside = line.split(None, 1)[1].strip() == title
        elif inside:
            text.append(line)
    return roff_text(text) if text else None


def readme_section(root, title):
    inside, text = False, []
    for line in (root / "README.md").read_text().splitlines():
        if line.startswith("#"):
            inside = line.lstrip("#").strip() == title
        elif inside:
            text.append(line)
    return markdown_text(" ".join(text)) if text else None


def check_cancels(root):
    keys = cancel_keys(root)
    if not keys:
        problem("console/screen/keyboard.cpp: cancelKeyTyped names no key")
    for source in sorted((root / "editor").glob("*.cpp")):
        name = f"editor/{source.name}"
        if "cancelKeyTyped()" in source.read_text() and name not in LONG_WORK:
            problem(f"{name}: asks for a cancel; add it and its section to LONG_WORK")
    for name, title in LONG_WORK.items():
        if "cancelKeyTyped()" not in (root / name).read_text():
            problem(f"{name}: asks for no cancel; take it out of LONG_WORK")
        for document, text in (("doc/recpad.1", manual_section(root, title)),
                               ("README.md", readme_section(root, title))):
            if text is None:
                problem(f"{document}: no section '{title}'")
                continue
            for key in sorted(keys):
                if not re.search(r"(?<![\w-])" + re.escape(key) + r"(?![\w-])", text):
                    problem(f"{document}, {title}: does not say that {key} cancels it")
    return sorted(keys)


# --- The options ------------------------------------------------------------------------------

OPTION_ROW = re.compile(r"\{'(\\0|.)',\s*\"([\w-]+)\",\s*(nullptr|\"[^\"]*\"),\s*\"([^\"]*)\"")


def program_options(root):
    """[(names as --help shows them, help text)] in the table's order."""
    source = (root / "app/options.cpp").read_text()
    rows = []
    for short, long, value, text in OPTION_ROW.findall(source):
        names = ("" if short == "\\0" else f"-{short}, ") + f"--{long}"
        if value != "nullptr":
            names += " " + value.strip('"')
        rows.append((names, text))
    if not rows:
        problem("app/options.cpp: no row of the option table found")
    return rows


def option_words(names):
    """The option words of a names cell: "-t, --transfer TARGET" gives {"-t", "--transfer"}."""
    return {word for word in re.split(r"[ ,]+", names) if word.startswith("-")}


def manual_options(root):
    """The option words of the tags of the OPTIONS section's tagged paragraphs."""
    lines = (root / "doc/recpad.1").read_text().splitlines()
    words, in_options, tag_next = set(), False, False
    for line in lines:
        if line.startswith(".SH"):
            in_options = line.split(None, 1)[1].strip() == "OPTIONS"
        elif in_options and line == ".TP":
            tag_next = True
        elif tag_next:
            words |= option_words(roff_text([line]))
            tag_next = False
    return words


def readme_table(root, heading):
    """The rows (first cell, second cell) of README.md's table whose heading cells are these."""
    rows, in_table = [], False
    for line in (root / "README.md").read_text().splitlines():
        # A cell may hold an escaped pipe (n-m\|FIELD): only the other pipes part cells.
        cells = [markdown_text(c) for c in re.split(r"(?<!\\)\|", line.strip().strip("|"))]
        if line.startswith("|") and cells == heading:
            in_table = True
        elif not line.startswith("|"):
            in_table = False
        elif in_table and not re.fullmatch(r"[-: |]+", line):
            rows.append((cells[0], cells[1]))
    return rows


def readme_options(root):
    return readme_table(root, ["Option", "Meaning"])


def check_options(root):
    program = program_options(root)
    words = set().union(*(option_words(names) for names, _ in program)) if program else set()
    manual = manual_options(root)
    for word in sorted(words - manual):
        problem(f"doc/recpad.1, OPTIONS: the program takes {word}, the manual does not list it")
    for word in sorted(manual - words):
        problem(f"doc/recpad.1, OPTIONS: lists {word}, which the program does not take")
    readme = readme_options(root)
    if not readme:
        problem("README.md: no Option | Meaning table")
    for index in range(max(len(program), len(readme))):
        want = program[index] if index < len(program) else ("(none)", "")
        have = readme[index] if index < len(readme) else ("(none)", "")
        if want != have:
            problem(f"README.md, options, row {index + 1} differs from --help:\n"
                    f"    --help: {want[0]} | {want[1]}\n    README: {have[0]} | {have[1]}")
    return len(program)


# --- The answers of the record-length prompt ---------------------------------------------------

def length_answers(root):
    source = (root / "editor/startup.cpp").read_text()
    match = re.search(r"\blistAnswers\[\]\s*=\s*\{(.*?)\n\};", source, re.S)
    if not match:
        problem("editor/startup.cpp: table listAnswers not found")
        return []
    answers = re.findall(r"\{'(.)',\s*\w+\}", match.group(1))
    if not answers:
        problem("editor/startup.cpp: no row of listAnswers found")
    return answers


def manual_section_bold(root, title):
    """The words set in bold (.B) in a .SS section of the manual."""
    words, inside = set(), False
    for line in (root / "doc/recpad.1").read_text().splitlines():
        if line.startswith(".SS") or line.startswith(".SH"):
            inside = line.split(None, 1)[1].strip() == title
        elif inside and re.match(r"\.B\s", line):
            words.add(roff_text([line]))
    return words


def check_length_answers(root):
    answers = length_answers(root)
    bold = manual_section_bold(root, "Choosing the record length")
    for answer in answers:
        if answer not in bold:
            problem(f"doc/recpad.1, Choosing the record length: the answer {answer} is not described")
    readme = [answer for answer, _ in readme_table(root, ["Answer", "Meaning"])]
    if not readme:
        problem("README.md: no Answer | Meaning table")
    documented = [row for row in readme if row != "a number"]
    if sorted(documented) != sorted(answers) or "a number" not in readme:
        problem(f"README.md, Answer | Meaning: lists {readme}, the prompt takes a number and "
                f"{answers}")
    return len(answers)


# --- The manual page -------------------------------------------------------------------------

def roff_text(lines):
    """Plain words of roff source lines: font requests and escapes removed."""
    words = []
    for line in lines:
        if line.startswith('.\\"'):
            continue
        request = re.match(r"\.(B|I|BR|RB|IR|RI|BI|IB)\s+(.*)", line)
        if request:
            # Alternating fonts join their arguments without blanks.
            parts = re.findall(r'"([^"]*)"|(\S+)', request.group(2))
            line = "".join(quoted or plain for quoted, plain in parts)
            if request.group(1) in ("B", "I"):
                line = " ".join(quoted or plain for quoted, plain in parts)
        elif line.startswith("."):
            continue
        line = re.sub(r"\\f[BIRP]", "", line)
        line = line.replace("\\-", "-").replace("\\&", "").replace("\\(mu", "×")
        line = line.replace("\\(pc", "·").replace("\\~", " ")
        words.append(line)
    return " ".join(" ".join(words).split())


def manual_tables(root):
    """{section title: [(key cell, action text)]} for the tables under KEYS."""
    lines = (root / "doc/recpad.1").read_text().splitlines()
    tables, section, in_keys, rows, cell, in_format = {}, None, False, None, None, False
    for line in lines:
        if line.startswith(".SH"):
            in_keys = line.split(None, 1)[1].strip() == "KEYS"
        elif in_keys and line.startswith(".SS"):
            section = line.split(None, 1)[1].strip()
        elif in_keys and line == ".TS":
            rows, in_format = [], True
        elif in_format:
            in_format = not line.endswith(".")  # options and column formats end with a dot
        elif in_keys and line == ".TE":
            tables[section] = rows[1:]  # the first row is the heading
            rows = None
        elif rows is not None and cell is not None:
            if line == "T}":
                rows.append((roff_text([cell[0]]), roff_text(cell[1])))
                cell = None
            else:
                cell[1].append(line)
        elif rows is not None and "|" in line:
            key, action = line.split("|", 1)
            if action == "T{":
                cell = (key, [])
            else:
                rows.append((roff_text([key]), roff_text([action])))
    return tables


# --- The README ------------------------------------------------------------------------------

def markdown_text(cell):
    cell = re.sub(r"[*`]", "", cell).replace("\\|", "|")
    return " ".join(cell.split())


def readme_tables(root):
    """{heading: [(key cell, action text)]} for every two-column table headed Key | Action."""
    tables, heading, rows = {}, None, None
    for line in (root / "README.md").read_text().splitlines():
        if line.startswith("#"):
            heading = line.lstrip("#").strip()
        cells = [c.strip() for c in line.strip().strip("|").split("|")] if line.startswith("|") else None
        if cells and [markdown_text(c) for c in cells] == ["Key", "Action"]:
            rows = []
            tables[heading] = rows
        elif cells is None:
            rows = None
        elif rows is not None and not re.fullmatch(r"[-: |]+", line):
            rows.append((markdown_text(cells[0]), markdown_text(cells[1])))
    return tables


def keys_of(rows):
    return {key.strip() for cell, _ in rows for key in cell.split(",")}


def compare(name, program, manual_rows, readme_rows, readme_heading):
    documented = keys_of(manual_rows)
    for key in sorted(program - documented):
        problem(f"doc/recpad.1, {name}: the program binds {key}, the manual does not list it")
    for key in sorted(documented - program):
        problem(f"doc/recpad.1, {name}: lists {key}, which the program does not bind")
    if readme_rows is None:
        problem(f"README.md: no Key | Action table under a heading '{readme_heading}'")
        return
    for index in range(max(len(manual_rows), len(readme_rows))):
        manual = manual_rows[index] if index < len(manual_rows) else ("(none)", "")
        readme = readme_rows[index] if index < len(readme_rows) else ("(none)", "")
        if manual != readme:
            problem(f"README.md, {readme_heading}, row {index + 1} differs from the manual:\n"
                    f"    manual: {manual[0]} | {manual[1]}\n    README: {readme[0]} | {readme[1]}")


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[-1])
        return 2
    root, program = Path(sys.argv[1]), sys.argv[2]
    manual = manual_tables(root)
    readme = readme_tables(root)
    checks = [
        ("The editor", editor_keys(program), "Keys while editing"),
        ("Line input", line_input_keys(root), "Keys at a prompt"),
    ]
    for section, program, readme_heading in checks:
        if section not in manual:
            problem(f"doc/recpad.1: no key table under KEYS, .SS {section}")
            continue
        compare(section, program, manual[section], readme.get(readme_heading), readme_heading)
    option_count = check_options(root)
    cancels = check_cancels(root)
    answer_count = check_length_answers(root)
    if problems:
        print("\n".join("FAIL: " + p for p in problems))
        return 1
    counts = ", ".join(f"{len(manual[s])} rows for {s.lower()}" for s, _, _ in checks)
    print(f"ok: the manual and the README list every bound key, in the same words ({counts}),"
          f" every option ({option_count}), every answer of the length prompt ({answer_count})"
          f" and the keys that cancel long work ({' and '.join(cancels)} in {len(LONG_WORK)}"
          f" sections)")
    return 0


if __name__ == "__main__":
    sys.exit(main())

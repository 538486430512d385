#!/usr/bin/env python3
"""recpad --csv with a layout against csvkit's in2csv -f fixed -s LAYOUT.

The same records go to both: to recpad as fixed-length records in the code page, to in2csv as
UTF-8 text with a line feed after each record. Their outputs must be the same to the byte.
Exits 77 (skipped) when in2csv is not installed; tests/run installs csvkit.
"""
import os
import random
import shutil
import subprocess
import sys
import tempfile

RECPAD = sys.argv[1]

# Layouts counted from 0 and from 1, with a gap, in an order that is not the records'.
LAYOUTS = {
    "zero": "column,start,length\nID,0,4\nNAME,4,12\nCITY,20,8\nNOTE,28,12\n",
    "one": "column,start,length,comment\nID,1,4,\nNOTE,29,12,\nNAME,5,12,a gap follows\n",
}
LENGTH = 40


def text_records(alphabet, count, seed):
    rng = random.Random(seed)
    pieces = ["", " ", "  ", ",", '"', 'a "b"', "x,y", "  lead", "trail  "]
    records = []
    for _ in range(count):
        record = ""
        while len(record) < LENGTH:
            record += rng.choice(pieces) if rng.random() < 0.3 else rng.choice(alphabet)
        records.append(record[:LENGTH])
    return records


def run_case(work, name, records, codec, code_page, layout):
    data = os.path.join(work, name + ".dat")
    with open(data, "wb") as f:
        for r in records:
            f.write(r.encode(codec))
        f.write(b"\xfa" * LENGTH)  # a record marked deleted, left out by recpad
    lines = os.path.join(work, name + ".txt")
    with open(lines, "w", encoding="utf-8", newline="") as f:
        f.write("".join(r + "\n" for r in records))
    schema = os.path.join(work, name + ".csv")
    with open(schema, "w", encoding="utf-8") as f:
        f.write(LAYOUTS[layout])
    ours = subprocess.run(
        [RECPAD, "--csv", "-c", code_page, "-l", schema, data, str(LENGTH)],
        capture_output=True, check=False)
    theirs = subprocess.run(
        ["in2csv", "-f", "fixed", "-s", schema, "-e", "utf-8", lines],
        capture_output=True, check=False)
    if ours.returncode != 0 or theirs.returncode != 0:
        print(f"{name}: recpad {ours.returncode} {ours.stderr!r}, "
              f"in2csv {theirs.returncode} {theirs.stderr!r}")
        return False
    if ours.stdout != theirs.stdout:
        a, b = ours.stdout.splitlines(), theirs.stdout.splitlines()
        for i, (x, y) in enumerate(zip(a, b)):
            if x != y:
                print(f"{name}: row {i + 1} differs:\n recpad {x!r}\n in2csv {y!r}")
                break
        else:
            print(f"{name}: {len(a)} rows from recpad, {len(b)} from in2csv")
        return False
    print(f"{name}: {len(records)} records, {len(ours.stdout)} bytes alike")
    return True


def main():
    if shutil.which("in2csv") is None:
        print("in2csv not installed (Debian package csvkit): skipped")
        return 77
    ascii_text = [chr(c) for c in range(0x20, 0x7F)]
    latin = ascii_text + list("éèàçüöäßñÉÜ")
    cases = [
        ("ascii-437", text_records(ascii_text, 300, 1), "cp437", "437", "zero"),
        ("cp437-accents", text_records(latin, 300, 2), "cp437", "437", "one"),
        ("latin-1", text_records(latin, 300, 3), "latin-1", "8859-1", "zero"),
        ("ebcdic-037", text_records(latin, 300, 4), "cp037", "037", "one"),
        ("ebcdic-500", text_records(latin, 300, 5), "cp500", "500", "zero"),
    ]
    with tempfile.TemporaryDirectory() as work:
        results = [run_case(work, *case) for case in cases]
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main())

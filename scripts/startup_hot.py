#!/usr/bin/env python3
"""Writes the linker script that gathers the code a start-up runs (cmake/kt-startup-hot.ld).

    startup_hot.py MAP CALLGRIND PROGRAM OUT

MAP is the link map of PROGRAM linked without our linker scripts (all code in .text), CALLGRIND
a profile of it dumped at its first present with --dump-instr=yes. Every input section that
holds an instruction the profile saw goes into .text.kt_hot, in the order of the link.
"""
import bisect
import re
import sys


def input_sections(map_path):
    """(address, size, section, object) of the input sections of .text in a GNU ld map."""
    sections, pending, in_text = [], None, False
    for line in open(map_path, encoding="utf-8", errors="replace"):
        line = line.rstrip("\n")
        if line.startswith("."):
            in_text = line.split()[0] == ".text"
            continue
        if not in_text:
            continue
        m = re.match(r"^ (\.\S+)\s*$", line)
        if m:  # a long name: address, size and object on the next line
            pending = m.group(1)
            continue
        m = re.match(r"^ (\.\S+)?\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S.*)$", line)
        if m and (m.group(1) or pending):
            sections.append((int(m.group(2), 16), int(m.group(3), 16), m.group(1) or pending, m.group(4)))
        pending = None
    sections.sort()
    return sections


def executed(profile_path, program):
    """Addresses of the instructions of PROGRAM that the profile counts."""
    names, current, last, found = {}, None, 0, set()
    for line in open(profile_path, encoding="utf-8", errors="replace"):
        if line.startswith("ob="):
            m = re.match(r"ob=\((\d+)\)(.*)", line)
            if m.group(2).strip():
                names[m.group(1)] = m.group(2).strip()
            current = names.get(m.group(1))
            continue
        if line.startswith("cob="):
            m = re.match(r"cob=\((\d+)\)(.*)", line)
            if m and m.group(2).strip():
                names[m.group(1)] = m.group(2).strip()
            continue
        token = line.split(maxsplit=1)[0] if line.strip() else ""
        if token.startswith("0x"):
            last = int(token, 16)
        elif token.startswith("+"):
            last += int(token[1:] or "0", 16)
        elif token.startswith("-"):
            last -= int(token[1:] or "0", 16)
        elif token != "*":
            continue
        if current == program:
            found.add(last)
    return found


def pattern(section, obj):
    if section.startswith(".text."):  # one function: its name alone finds it
        return "*(%s)" % section
    m = re.match(r".*/([^/(]+\.a)\(([^)]+)\)$", obj)
    return "*%s:%s(%s)" % (m.group(1), m.group(2), section) if m else "*%s(%s)" % (obj.split("/")[-1], section)


def main():
    map_path, profile_path, program, out = sys.argv[1:5]
    sections = input_sections(map_path)
    starts = [s[0] for s in sections]
    hot = set()
    for address in executed(profile_path, program):
        i = bisect.bisect_right(starts, address) - 1
        if i >= 0 and address < sections[i][0] + sections[i][1]:
            hot.add(i)
    if not hot:
        sys.exit("startup_hot.py: the profile holds no code of %s" % program)
    patterns = []
    for i in sorted(hot):
        p = pattern(sections[i][2], sections[i][3])
        if p not in patterns:
            patterns.append(p)
    size = sum(sections[i][1] for i in hot)
    with open(out, "w", encoding="utf-8") as f:
        f.write("/* The code a start-up runs until its first frame, together before the rest of .text: the\n"
                "   kernel maps a program's pages in blocks of 64 KB around each one touched. Written by\n"
                "   scripts/startup-profile.sh from a profile of SwitchDemo (%d sections, %d KB);\n"
                "   kt_fast_startup links with it. */\n" % (len(patterns), size // 1024))
        f.write("SECTIONS\n{\n  .text.kt_hot :\n  {\n")
        for p in patterns:
            f.write("    %s\n" % p)
        f.write("  }\n}\nINSERT BEFORE .text;\n")
    print("%s: %d sections, %d KB" % (out, len(patterns), size // 1024))


if __name__ == "__main__":
    main()

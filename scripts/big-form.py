#!/usr/bin/env python3
"""Writes a large text form for measuring conversions: components with captions, string lists,
pictures in hex, collections and lists, about SIZE megabytes (default 60).

    scripts/big-form.py OUT.txt [SIZE_MB] [--kind mixed|string|wide|binary|nested]

`mixed` is many components of every kind of value; the others put most of the bytes in one
value of that kind, the worst case for a converter that copies a value while it converts it.
"""
import random
import sys


def mixed(out, size):
    rnd = random.Random(1)
    out.write("object Form1: TForm\n  Caption = 'Big'\n")
    n = 0
    while out.tell() < size:
        n += 1
        out.write(f"  object Panel{n}: TPanel\n    Left = {n % 800}\n    Top = {n % 600}\n")
        out.write(f"    Caption = 'Panel number {n} with a caption'#13#10'and a second line'\n")
        out.write(f"    Hint = 'Ti'#7875'u s'#7917' {n}'\n    Value = {rnd.random()}\n")
        out.write("    Lines.Strings = (\n" +
                  "".join(f"      'line {i} of the strings of panel {n}'\n" for i in range(8)) +
                  "      'last')\n")
        out.write("    Columns = <\n" + "".join(
            f"      item\n        Title.Caption = 'Column {i}'\n        Width = {64 + i}\n"
            f"      end" + ("\n" if i < 3 else "") for i in range(4)) + ">\n")
        data = bytes(rnd.getrandbits(8) for _ in range(256)).hex().upper()
        out.write("    Picture.Data = {\n" +
                  "".join(f"      {data[i:i + 64]}\n" for i in range(0, len(data), 64)) +
                  "    }\n")
        out.write(f"    object Label{n}: TLabel\n      Caption = 'Label {n}'\n    end\n  end\n")
    out.write("end\n")


def one_value(out, size, kind):
    out.write("object Form1: TForm\n  Value = ")
    if kind == "string":
        while out.tell() < size:
            out.write("'" + "abcdefghij" * 6 + "' +\n    ")
        out.write("'end'")
    elif kind == "wide":
        while out.tell() < size:
            out.write("'" + "abcdefghij" * 5 + "'#1234#1235 +\n    ")
        out.write("'end'")
    elif kind == "binary":
        out.write("{\n")
        while out.tell() < size:
            out.write("    " + "0123456789ABCDEF" * 4 + "\n")
        out.write("  }")
    elif kind == "nested":
        out.write("(\n")
        while out.tell() < size:
            out.write("    (1 2 3 'four' (5.5 six)) [a, b] 12345678\n")
        out.write("  )")
    out.write("\nend\n")


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    kind = "mixed"
    if "--kind" in sys.argv:
        kind = sys.argv[sys.argv.index("--kind") + 1]
        args.remove(kind)
    size = int(float(args[1] if len(args) > 1 else 60) * 1e6)
    with open(args[0], "w") as out:
        mixed(out, size) if kind == "mixed" else one_value(out, size, kind)


main()

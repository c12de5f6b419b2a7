#!/usr/bin/python3
"""kwin_screenshot.py OUT.png: KWin's active window, its client area at the device's pixels
(ScreenShot2's CaptureActiveWindow, without frame or cursor), as a PNG. Run by the system's
Python, which has the D-Bus bindings (python3-dbus); exit code 1 with one line when KWin gives
no picture (no window is active yet)."""
import os
import struct
import sys
import zlib

import dbus

# QImage's formats that KWin sends: 32 bits a pixel, 0xAARRGGBB in the machine's order.
FORMATS = {4, 5, 6}  # Format_RGB32, Format_ARGB32, Format_ARGB32_Premultiplied


def capture():
    shots = dbus.SessionBus().get_object("org.kde.KWin", "/org/kde/KWin/ScreenShot2")
    options = dbus.Dictionary({"native-resolution": True, "include-decoration": False,
                               "include-cursor": False}, signature="sv")
    read_end, write_end = os.pipe()
    try:
        result = shots.CaptureActiveWindow(options, dbus.types.UnixFd(write_end),
                                           dbus_interface="org.kde.KWin.ScreenShot2")
    finally:
        os.close(write_end)
    with os.fdopen(read_end, "rb") as f:
        data = f.read()
    return result, data


def png(width, height, rows):
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body)))
    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(b"".join(b"\0" + r for r in rows))) +
            chunk(b"IEND", b""))


def main():
    try:
        result, data = capture()
    except dbus.DBusException as e:
        print(f"no picture from KWin: {e.get_dbus_message()}", file=sys.stderr)
        return 1
    width, height = int(result["width"]), int(result["height"])
    stride, kind = int(result["stride"]), int(result["format"])
    if result.get("type") != "raw" or kind not in FORMATS or len(data) < stride * height:
        print(f"a picture of a kind not known here: {dict(result)}", file=sys.stderr)
        return 1
    rows = []
    for y in range(height):
        pixels = data[y * stride:y * stride + width * 4]
        rgb = bytearray(width * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = pixels[2::4], pixels[1::4], pixels[0::4]
        rows.append(bytes(rgb))
    with open(sys.argv[1], "wb") as f:
        f.write(png(width, height, rows))
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Waits for the first drawing into a window on an X display and prints when.

usage: firstpaint.py DISPLAY PIDFILE

Prints "ready" once it listens, then, at the first drawing that is not the
whole screen (a window being painted; the program's windows have no
background the server would paint when they are mapped), one line
"<milliseconds since the epoch> <processor milliseconds>": the moment, and
the processor time (user + system) the process named in PIDFILE had used by
then. Uses the X DAMAGE extension through libX11 and libXdamage.
"""
import ctypes
import os
import struct
import sys
import time

x11 = ctypes.CDLL("libX11.so.6")
xdamage = ctypes.CDLL("libXdamage.so.1")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XDisplayWidth.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
xdamage.XDamageQueryExtension.argtypes = [
    ctypes.c_void_p, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
xdamage.XDamageCreate.restype = ctypes.c_ulong
xdamage.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]

REPORT_RAW_RECTANGLES = 0
# XDamageNotifyEvent on x86-64: type, serial, send_event, display, drawable,
# damage, level, more, timestamp, then the area (x, y, width, height).
AREA_OFFSET = 64


def processor_ms(pidfile):
    try:
        with open(pidfile) as f:
            pid = f.read().strip()
        with open("/proc/%s/stat" % pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        ticks = int(fields[11]) + int(fields[12])  # utime, stime
        return ticks * 1000 // os.sysconf("SC_CLK_TCK")
    except (OSError, ValueError, IndexError):
        return 0


def main():
    display, pidfile = sys.argv[1], sys.argv[2]
    dpy = x11.XOpenDisplay(display.encode())
    if not dpy:
        sys.exit("cannot open display " + display)
    event_base = ctypes.c_int()
    error_base = ctypes.c_int()
    if not xdamage.XDamageQueryExtension(dpy, ctypes.byref(event_base), ctypes.byref(error_base)):
        sys.exit("no DAMAGE extension")
    width, height = x11.XDisplayWidth(dpy, 0), x11.XDisplayHeight(dpy, 0)
    xdamage.XDamageCreate(dpy, x11.XDefaultRootWindow(dpy), REPORT_RAW_RECTANGLES)
    x11.XFlush(dpy)
    print("ready", flush=True)
    event = (ctypes.c_long * 24)()
    while True:
        x11.XNextEvent(dpy, event)
        if ctypes.c_int.from_buffer(event, 0).value != event_base.value:
            continue
        _, _, w, h = struct.unpack_from("hhHH", bytes(event), AREA_OFFSET)
        if w >= width and h >= height:
            continue  # the root's own background
        print("%d %d" % (time.time_ns() // 1000000, processor_ms(pidfile)), flush=True)
        return


if __name__ == "__main__":
    main()

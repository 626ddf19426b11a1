"""Screenshots of a window on the virtual display: read from the XWD file Xvfb keeps with -fbdir, saved as PNG."""
import mmap
import os
import struct
import zlib

from content import note_shown_content


def layout(data):
    """Where the XWD file's pixels start and how to read them: (start, width, height, bytes per line, r g b offsets)."""
    fields = struct.unpack(">25I", data[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    bits_per_pixel, bytes_per_line, ncolors = fields[11], fields[12], fields[19]
    if bits_per_pixel != 32:
        raise ValueError(f"unexpected {bits_per_pixel} bits per pixel")
    rgb = (2, 1, 0) if fields[7] == 0 else (1, 2, 3)  # least significant byte first: B G R X
    return header_size + ncolors * 12, width, height, bytes_per_line, rgb


_mapped = {}  # the screen file last read, by path, inode and size: its mapping


def screen_file(fbdir):
    """The display's screen file, mapped once and kept while it is the one read: a mapping made anew for every
    picture faulted in each page the picture read, most of a picture's time on a busy machine."""
    path = os.path.join(fbdir, "Xvfb_screen0")
    info = os.stat(path)
    key = (path, info.st_ino, info.st_size)
    if key not in _mapped:
        for old in _mapped.values():
            old.close()
        _mapped.clear()
        with open(path, "rb") as f:
            _mapped[key] = mmap.mmap(f.fileno(), 0, access=mmap.ACCESS_READ)
    return _mapped[key]


def sampled(fbdir, x, y, width, height, scale):
    """A width x height picture shown scaled at (x, y) on the screen, one pixel from the middle of each square: quick
    enough to follow a fade frame by frame."""
    data = screen_file(fbdir)
    start, _, _, bytes_per_line, offsets = layout(data)
    step = scale * 4
    rows = []
    for py in range(height):
        begin = start + (y + py * scale + scale // 2) * bytes_per_line + (x + scale // 2) * 4
        line = data[begin:begin + width * step]
        rows.append(list(zip(*(line[o::step] for o in offsets))))
    return rows


def window(fbdir, x, y, w, h):
    """The rectangle of the screen a window covers, as rows of (r, g, b); only the rectangle is read, so a picture
    is quick to take on a busy machine."""
    return sampled(fbdir, x, y, w, h, 1)


def save_png(path, rows):
    def chunk(kind, payload):
        return struct.pack(">I", len(payload)) + kind + payload + struct.pack(">I", zlib.crc32(kind + payload))

    height, width = len(rows), len(rows[0])
    raw = b"".join(b"\0" + bytes(c for pixel in row for c in pixel) for row in rows)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)
    note_shown_content(path)


def colours(rows, box=(0, 0, 160, 144)):
    x0, y0, w, h = box
    return [rows[y][x] for y in range(y0, y0 + h) for x in range(x0, x0 + w)]


def flat(rows):
    return len(set(colours(rows))) == 1


def lit(rgb):
    """A pixel clearly not black."""
    return max(rgb) > 40


def white(rgb):
    return min(rgb) > 200

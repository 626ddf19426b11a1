"""Small test images written into a program folder's content folder, in the client's image format and names, and
images of the built content read back, glyphs of the standard font among them."""
import filecmp
import os
import re

HEADER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "norvane", "file_formats",
                      "cipher_constants.h")


def path_shift():
    with open(HEADER, encoding="utf-8") as f:
        return int(re.search(r"NVL_PATH_SHIFT = (\d+)", f.read()).group(1))


def shifted(path, shift):
    out = []
    for c in path:
        if "a" <= c <= "z":
            c = chr(ord("a") + (ord(c) - ord("a") + shift) % 26)
        elif "A" <= c <= "Z":
            c = chr(ord("A") + (ord(c) - ord("A") + shift) % 26)
        out.append(c)
    return "".join(out)


def write_image(folder, path, width, height, pixel):
    """An image of at most 255 x 255 whose pixel(x, y) gives the colour slot plus one (0 transparent)."""
    stem = shifted(path, path_shift())
    stem = stem[:stem.rfind(".")] if "." in os.path.basename(stem) else stem
    file = os.path.join(folder, "base", stem + ".qif")
    os.makedirs(os.path.dirname(file), exist_ok=True)
    with open(file, "wb") as f:
        f.write(bytes([width, height]) + bytes(pixel(x, y) for y in range(height) for x in range(width)))


def framed_box(x, y):
    """A 24 x 24 box style: a white outer ring, a silver ring, a dark inside."""
    ring = min(x, y, 23 - x, 23 - y)
    return 4 if ring == 0 else (3 if ring == 1 else 1)


def write_critical_screen_content(folder):
    """The partner logo, its background, the style-2 box and the standard font, each plainly recognisable."""
    write_image(folder, "pixels.bmp", 1, 1, lambda x, y: 1)
    # The logotype: framed blocks, the initial letter in its own colours.
    write_image(folder, "animation/k_for_kesto_screen/logotype.bmp", 72, 16,
                lambda x, y: 2 if x in (0, 9, 10, 71) or y in (0, 15) else 1)
    write_image(folder, "dialog/dialog_special.bmp", 24, 24, framed_box)
    # The font: every cell but the blank's holds a solid 6 x 7 glyph.
    def glyph(x, y):
        column, row = x // 8, y // 16
        if column > 30 or row * 31 + column == ord(" "):
            return 0
        return 4 if 1 <= x % 8 <= 6 and 1 <= y % 16 <= 7 else 0
    write_image(folder, "font/standard.bmp", 248, 144, glyph)


def manifest_files(folder):
    """The file lines of a content folder's manifest, each split into its columns: "file", the logical path, the path
    on disk under base/, the kind, and what follows."""
    with open(os.path.join(folder, "base", "manifest.tsv"), encoding="latin-1") as f:
        rows = [line.rstrip("\n").split("\t") for line in f]
    return [cols for cols in rows if len(cols) > 3 and cols[0] == "file"]


def read_image(folder, logical):
    """An image of a content folder by its logical path, found through the folder's manifest: (width, height,
    pixel bytes row by row, each a colour slot plus one, any other value transparent)."""
    disk = next(cols[2] for cols in manifest_files(folder) if cols[1] == logical)
    with open(os.path.join(folder, "base", disk), "rb") as f:
        data = f.read()
    width, height = data[0], data[1]
    if len(data) < 2 + width * height:
        raise ValueError(f"{logical} holds fewer pixels than its size says")
    return width, height, data[2:2 + width * height]


STANDARD_CELL, STANDARD_GLYPH, STANDARD_PER_ROW = (8, 16), (8, 9), 31
CHAT_CELL, CHAT_GLYPH, CHAT_PER_ROW = (6, 12), (6, 7), 32


def font_line(folder, sheet, cell, glyph, per_row, text, slot):
    """Where a line of a font sheet, drawn from its top left corner, puts colour slot `slot`: the set of (x, y). The
    sheet holds the codes in order, `per_row` cells a row, each glyph in the top left of its cell; the glyphs sit one
    glyph width apart."""
    width, _, pixels = read_image(folder, sheet)
    covered = set()
    for i, code in enumerate(text.encode("latin-1")):
        cell_x = code % per_row * cell[0]
        cell_y = code // per_row * cell[1]
        for y in range(glyph[1]):
            for x in range(glyph[0]):
                if pixels[(cell_y + y) * width + cell_x + x] == slot + 1:
                    covered.add((i * glyph[0] + x, y))
    return covered


def standard_line(folder, text, slot):
    """A line of the standard font: 31 cells of 8 x 16 pixels a row, each glyph in the top 8 x 9 pixels of its cell."""
    return font_line(folder, "font/standard.bmp", STANDARD_CELL, STANDARD_GLYPH, STANDARD_PER_ROW, text, slot)


def chat_line(folder, text, slot):
    """A line of the chat log's font: 32 cells of 6 x 12 pixels a row, each glyph in the top 6 x 7 pixels of its
    cell."""
    return font_line(folder, "font/chat.bmp", CHAT_CELL, CHAT_GLYPH, CHAT_PER_ROW, text, slot)


# The program folders running now, each with the build folder it was copied from. A picture is taken over the content
# the build makes only while no running folder's base/ differs from its build's.
RUNNING = {}


def changed_content(folder, build):
    """The files of a program folder's base/ that differ from, or are missing in, or are added to the build's base/."""
    changed = []
    ours, theirs = os.path.join(folder, "base"), os.path.join(build, "base")
    for root, dirs, files in os.walk(theirs):
        for name in files:
            mine = os.path.join(ours, os.path.relpath(os.path.join(root, name), theirs))
            if not os.path.isfile(mine) or not filecmp.cmp(mine, os.path.join(root, name), shallow=False):
                changed.append(os.path.relpath(mine, folder))
    for root, dirs, files in os.walk(ours):
        for name in files:
            if not os.path.exists(os.path.join(theirs, os.path.relpath(os.path.join(root, name), ours))):
                changed.append(os.path.relpath(os.path.join(root, name), folder))
    return sorted(changed)


def note_shown_content(picture):
    """Beside a saved picture, <picture>.content: the changed content files of every program folder running when it
    was taken, one a line; empty when all ran over the build's own content (scripts/docs_pictures reads it)."""
    changed = [f for folder, build in RUNNING.items() if os.path.isdir(folder)
               for f in changed_content(folder, build)]
    with open(picture + ".content", "w") as f:
        f.write("".join(line + "\n" for line in changed))

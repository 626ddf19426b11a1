"""The start-up show's scenes told apart on the picture, by what only each of them shows."""
from screenshot import flat

SCENES = ["splash", "logo", "outer space", "city", "title scene"]
# The title's colour ids 11628 (upper sky) and 63958 (light band) as the full-range chart shows them.
UPPER_SKY, LIGHT_BAND = (42, 65, 183), (234, 248, 248)
BLACK = (0, 0, 0)


def nonblack(rows, y0, y1):
    return sum(p != BLACK for row in rows[y0:y1] for p in row)


def scene_of(rows):
    """Which scene the picture belongs to, by what only that scene shows; None between scenes (the black first
    frames of the logo, the white screen, a picture mid-change)."""
    if rows[60][4] == UPPER_SKY and rows[140][4] == LIGHT_BAND:
        return "title scene"
    if flat(rows):
        return None
    top = rows[0][0]
    if top[2] > 200 and top[0] > 80:  # the city's light blue sky
        return "city"
    if top != BLACK:
        return None
    if rows[140][100] != BLACK and rows[130][100] != BLACK:  # the planet, which only outer space shows
        return "outer space"
    if nonblack(rows, 56, 72) and not nonblack(rows, 0, 56) and not nonblack(rows, 72, 144):
        return "splash"  # the label's letter and name alone on black
    return "logo"

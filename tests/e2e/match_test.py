"""Under a virtual X display, against the test server's world scenario with --match 2: two seconds after the first
passage report the server starts a match of two rounds against a hedgehog. The transition closes the world, the
loading screen holds and the match plays: a screenshot during "A WILD ONE!" shows the hedgehog's portrait at (56, 24)
over the animated background above the speech box: rows 0 to 95 beside the portrait vary, and half a second later
they differ there while the portrait stands (30 frames later, counted from the fault log the trace file rewrites each
frame). Once the speech is read, the match menu asks for the player's choice: a
screenshot shows the options list at (80, 112, 80, 32) with FIGHT and PASS beside the ally box of KIM. Down and X on
PASS send one 03 0A 03 00 01 01 01 00; in round two X on FIGHT, on TACKLE and on the target send one
03 0A 04 00 01 00 01 00. Each round ends with the hero struck: after "A WILD ONE!" the doll that stands for the
player's team shows in its colours at (52, 44), in front of the portrait. The speeches follow one another up to
"YOU WON!", read letter for letter on the box's upper line; X, held from the last choice, types "YOU WON!" at a letter
a frame, where the first typed a letter every four sixtieths of a second: the hurried speech takes at most two of the
program's own frames a letter. (Unhurried typing follows the clock's pulses, so on a loaded machine, whose frames come
slower than the pulses, it too types a letter a frame: only the hurried rate is the same under any load.) The events still waiting behind a speech lock X out of
closing it, so each speech stays its time. A key then ends the match, which tells the server twice (03 0A 02 00). The server orders the level again: the world shows, the
passage is reported again and an arrow key moves the player. SIGTERM then ends the program with 0, clean under the
sanitizers. The variant with --match-special 1 plays the challenge's prelude first and reaches "YOU WON!" as well.

The program is reached as the walking test reaches the world: a remembered hash, then X, X on the title screen."""
import os
import sys
import time

import pace
from client import Server, free_ports, on_display, run_cases, wait_for
from content import standard_line
from frames import FrameCount
from liveness import ends_cleanly
from remembered_login_test import HASH
from screenshot import lit, sampled, save_png, white
from world_walk_test import REMEMBERED, entered_world

PIXEL_SIZE = 3
SHOT = "match_wild_one.png"
MENU_SHOT = "match_menu.png"
PASS_SENT = bytes([3, 0x0A, 3, 0, 1, 1, 1, 0])
TACKLE_SENT = bytes([3, 0x0A, 4, 0, 1, 0, 1, 0])
PORTRAIT = (56, 24, 56, 56)
DOLL = (52, 44)
CONCLUDED = bytes([3, 0x0A, 2, 0])
ARROWS = ("Down", "Up", "Left", "Right")
# The first speech and the last of the scenario's events, read with the choices between them.
SPEECHES = ("A WILD ONE!", "YOU WON!")
# The box's upper line: the standard font's 8 x 9 glyphs from (8, 112), in the font's colour slot 3. The frame
# covers what a line holds beyond x = 152.
UPPER_LINE, LINE_END, LINE_HEIGHT, INK_SLOT, LETTER_WIDTH = (8, 112), 152, 9, 3, 8
SHOWN_WIDTH = LINE_END - UPPER_LINE[0]
# The program's frames within which each speech of SPEECHES is typed: the transition and the held loading screen before
# the first, the choices and the second round before the last; about twice what they take.
SPEECH_FRAMES = 2400


def inside(x, y, box):
    return box[0] <= x < box[0] + box[2] and box[1] <= y < box[1] + box[3]


def beside_portrait(rows):
    return [rows[y][x] for y in range(96) for x in range(160) if not inside(x, y, PORTRAIT)]


def match_scene(rows):
    """The match's first picture: the portrait lit, the background lit and of many colours beside it above row 96,
    the speech box below: its white top and bottom lines, a dark line under the top one, a dark inside that only the
    text lights."""
    portrait = sum(lit(rows[y][x]) for y in range(24, 80) for x in range(56, 112))
    background = beside_portrait(rows)
    varying = len(set(background)) >= 4 and sum(lit(p) for p in background) > len(background) // 4
    frame = all(white(rows[y][x]) for y in (96, 143) for x in range(8, 152))
    frame = frame and not any(lit(rows[97][x]) for x in range(8, 152))
    inside_lit = sum(lit(rows[y][x]) for y in range(102, 138) for x in range(8, 152))
    return portrait > 56 * 56 // 4 and varying and frame and inside_lit < 36 * 144 // 4


def background_moves(before, after):
    """Later, the background beside the portrait has changed while the portrait stands."""
    moved = sum(a != b for a, b in zip(beside_portrait(before), beside_portrait(after)))
    steady = sum(before[y][x] == after[y][x] for y in range(24, 80) for x in range(56, 112))
    return moved > 160 * 96 // 10 and steady > 56 * 56 // 4


def doll_shown(rows):
    """The coloured doll's plate where the portrait does not cover it: a strip left of the portrait and a band below
    it, lit in colours the background beside them does not show (the background alone before the doll, black under
    the blank doll)."""
    x, y = DOLL
    background = {rows[by][bx] for by in range(96) for bx in range(120, 160)}
    strip = [rows[y + dy][x + dx] for dy in range(2, 45) for dx in range(1, 4)]
    band = [rows[y + dy][x + dx] for dy in range(41, 47) for dx in range(2, 54)]
    return all(sum(lit(p) and p not in background for p in area) > len(area) * 4 // 5 for area in (strip, band))


def typed(rows):
    """Lit pixels on the speech box's first line of text."""
    return sum(lit(rows[y][x]) for y in range(106, 124) for x in range(12, 148))


def concluded(server_run):
    return sent(server_run, CONCLUDED)


def sent(server_run, message):
    return sum(p.count(message) for p in server_run.client_packets())


def menu_shown(rows):
    """The options list of two stands at (80, 112, 80, 32) and the ally box at x 0 to 63, both with white text, over
    the background where the speech box would be: its white top line is gone."""
    speech_frame = all(white(rows[96][x]) for x in range(8, 152))
    listed = sum(white(rows[y][x]) for y in range(114, 142) for x in range(84, 156))
    ally_box = sum(white(rows[y][x]) for y in range(100, 142) for x in range(4, 60))
    return not speech_frame and listed > 30 and ally_box > 30


def tap(x, window, key):
    x.xdotool("windowfocus", "--sync", window)
    x.xdotool("key", "--delay", "150", key)
    pace.pause(0.3)


def choose(x, window, server_run, client, origin, shot):
    """Round one: PASS. Round two: FIGHT, TACKLE and the one target. Each choice goes once."""
    def shown():
        return menu_shown(sampled(x.fbdir, origin[0], origin[1], 160, 144, PIXEL_SIZE))
    assert x.press_until(window, "x", shown, seconds=40), client.output()[-2000:]
    if shot:
        pace.pause(0.3)
        save_png(MENU_SHOT, sampled(x.fbdir, origin[0], origin[1], 160 * PIXEL_SIZE, 144 * PIXEL_SIZE, 1))
    tap(x, window, "Down")
    tap(x, window, "x")
    assert wait_for(lambda: sent(server_run, PASS_SENT) == 1, 5), server_run.output()
    assert x.press_until(window, "x", shown, seconds=40), client.output()[-2000:]
    for _ in range(3):
        tap(x, window, "x")
    assert wait_for(lambda: sent(server_run, TACKLE_SENT) == 1, 5), server_run.output()
    assert sent(server_run, PASS_SENT) == 1, server_run.output()


def upper_line(rows):
    """The lit pixels of the speech box's upper line, as (x, y) from the line's top left."""
    x0, y0 = UPPER_LINE
    return {(x - x0, y - y0) for y in range(y0, y0 + LINE_HEIGHT) for x in range(x0, LINE_END) if lit(rows[y][x])}


class Speeches:
    """The speeches of SPEECHES as the box types them, one after another: when each showed its first letters and its
    whole line, as now() tells it (the program's frame count, where the frames a letter are asked for)."""

    def __init__(self, folder, now=time.monotonic):
        self.now = now
        self.inks = [{p for p in standard_line(folder, text, INK_SLOT) if p[0] < SHOWN_WIDTH} for text in SPEECHES]
        self.began, self.typed = [], []
        self.rows, self.line = [], set()

    def follow(self, rows):
        """Takes a picture; whether the speech being waited for is typed in full."""
        self.rows, self.line, now = rows, upper_line(rows), self.now()
        ink = self.inks[len(self.typed)]
        # Another speech on the line: what began to look like the one waited for was not it.
        if len(self.began) > len(self.typed) and not self.line <= ink:
            self.began.pop()
        if len(self.began) == len(self.typed) and self.line and self.line <= ink:
            self.began.append(now)
        if len(self.began) > len(self.typed) and self.line == ink:
            self.typed.append(now)
            return True
        return False

    def frames_a_letter(self, i):
        """From the first letter shown to the last one seen, the frames a letter took."""
        shown = min(len(SPEECHES[i]), SHOWN_WIDTH // LETTER_WIDTH)
        return (self.typed[i] - self.began[i]) / (shown - 1)


def after_the_match(x, client, server_run, found, origin, log, walk):
    """Any key at the wait that ends the match tells the server twice; the level again: the world shows, the passage
    is reported again, an arrow moves the player; SIGTERM ends the program cleanly."""
    assert x.press_until(found, "x", lambda: concluded(server_run) >= 1, seconds=60), \
        server_run.output() + client.output()[-2000:]
    assert wait_for(lambda: "match concluded 2" in server_run.output(), 10), server_run.output()
    assert concluded(server_run) == 2, server_run.output()
    assert wait_for(lambda: len(log.passage_reports()) >= 2, 20), f"{log.passage_reports()} {server_run.output()}"
    assert walk.settled_at(walk.at(), 10)
    rows = sampled(x.fbdir, origin[0], origin[1], 160, 144, PIXEL_SIZE)
    assert sum(lit(p) for row in rows for p in row) > 160 * 144 // 2, "the world is not drawn"
    start = walk.at()
    moved = False
    for key in ARROWS:
        x.xdotool("keydown", "--window", found, key)
        moved = wait_for(lambda: walk.at() != start, 1.5, step=0.01)
        x.xdotool("keyup", "--window", found, key)
        if moved:
            break
    assert moved, f"no arrow moved the player from {start}"
    ends_cleanly(client, server_run)


def play_match(binary, special, shot):
    content = os.path.dirname(os.path.abspath(binary))
    tcp, udp = free_ports()
    server_run = Server("world", tcp, udp, seconds=100,
                        extra=("--content", content, "--hash", HASH, "--match", "2", "--match-special", str(special)))
    settings = {"pixel_size": PIXEL_SIZE, "enable_hashed_credentials": 1, "generate_trace_file": 1}
    with on_display(binary, server_run, screens=True, credentials=REMEMBERED, settings=settings) as (x, client):
        found, origin, log, walk = entered_world(x, client, server_run)
        assert wait_for(lambda: "match sending" in server_run.output(), 20), server_run.output()

        # The transition and the held loading screen pass; the first speech types over the portrait. Sampled, the
        # picture is read quickly enough to see each speech's first letters and its whole line.
        frames = FrameCount(client.folder)
        speeches = Speeches(client.folder, frames.count)
        first, dolls = {}, []

        def next_typed():
            rows = sampled(x.fbdir, origin[0], origin[1], 160, 144, PIXEL_SIZE)
            if not first and match_scene(rows) and typed(rows) > 0:
                first["rows"], first["at"] = rows, frames.count()
            elif first and "later" not in first and frames.count() - first["at"] >= 30:
                first["later"] = rows  # half a second into the match, at 60 frames a second
            if first and doll_shown(rows):
                dolls.append(len(speeches.typed))
            return bool(first) and speeches.follow(rows)

        for i, text in enumerate(SPEECHES):
            begun = frames.count()
            while not next_typed():
                assert frames.short_of(begun + SPEECH_FRAMES), \
                    f"{text!r} not typed after {SPEECHES[:i]}: {len(speeches.line)} pixels lit on the line"
                time.sleep(0.02)
            if i == 0:
                assert match_scene(speeches.rows) and typed(speeches.rows) > typed(first["rows"]), \
                    "the first speech does not type on"
                if shot:
                    save_png(SHOT, sampled(x.fbdir, origin[0], origin[1], 160 * PIXEL_SIZE, 144 * PIXEL_SIZE, 1))
                choose(x, found, server_run, client, origin, shot)
                # X held from the last choice up to "YOU WON!".
                x.xdotool("windowfocus", "--sync", found)
                x.xdotool("keydown", "--window", found, "x")
        x.xdotool("keyup", "--window", found, "x")
        assert "later" in first and background_moves(first["rows"], first["later"]), "the background stands still"
        # The doll first showed when the hedgehog struck the hero, after "A WILD ONE!" and before "YOU WON!".
        assert dolls and dolls[0] == 1, f"the doll showed while waiting for speeches {sorted(set(dolls))}"
        hurried, alone = speeches.frames_a_letter(1), speeches.frames_a_letter(0)
        assert hurried <= 2, f"X did not hurry the speech: {hurried:.2f} frames a letter, {alone:.2f} without X"
        frames.close()

        after_the_match(x, client, server_run, found, origin, log, walk)


def test_a_match_from_the_server_plays_and_the_world_comes_back(binary):
    play_match(binary, 0, shot=True)


def test_a_challenge_match_plays_to_its_end(binary):
    play_match(binary, 1, shot=False)


if __name__ == "__main__":
    run_cases([test_a_match_from_the_server_plays_and_the_world_comes_back, test_a_challenge_match_plays_to_its_end],
              sys.argv[1])

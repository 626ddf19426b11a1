"""Under a virtual X display, against the test server's world scenario with a shopkeeper right of the start who answers
each talk with a speech (8,1) of the next of some texts (--neighbours --talk-text): a tap of Right turns the player to
him and X starts the talk. Whatever control bytes the text carries, a page break first among them (the box then opens
on an empty page with its mark), X presses turn its pages and close it, and a further X starts the next talk, which
only a player free again can do. The texts are the ones a page break first once held the player with, and their
controls."""
import sys

import pace
from client import run_cases, wait_for
from screenshot import save_png
from shop_talk_test import in_the_world, received, sent, tap
from world_walk_test import picture

import wire  # noqa: E402  (the test server's modules, on the path client.py sets)

SHOT = "talk_text.png"
# As --talk-text reads them: a page break (byte 2) first, alone, doubled; then a page break elsewhere, another
# control byte, and the empty text. A text of a keyword's bytes alone ("\\x02\\x01", the snapshot's (2,1)) is no
# text: the speech is refused as cut before it, and Z ends the talk the server then never answered.
TEXTS = ("\\x02HELLO", "\\x02", "\\x02\\x02HELLO", "HELLO", "HELLO\\x02", "HELLO\\x14", "\\x14HELLO", "")
TALK_SECONDS = 30  # of X presses for one talk to end and the next to start


def talks_in_turn(x, found, origin, log, walk, server_run, client):
    tap(x, found, "Right")
    assert x.press_until(found, "x", lambda: sent(log, 2, 14)), f"no talk at {walk.at()}: {server_run.output()}"
    assert wait_for(lambda: received(log, wire.keyword(8, 1)), 10), server_run.output()
    for talk, text in enumerate(TEXTS, start=1):
        if talk == 1:
            pace.pause(1.5)  # the first text's empty page, with its mark, for the picture
            save_png(SHOT, picture(x.fbdir, origin)[1])
        # The talk on this text ends and X talks again.
        assert x.press_until(found, "x", lambda: len(sent(log, 2, 14)) > talk, seconds=TALK_SECONDS), \
            f"the talk answered with {text} still holds the player: {server_run.output()[-600:]}"


def test_every_talk_text_frees_the_player(binary):
    options = ("--neighbours",) + tuple(a for text in TEXTS for a in ("--talk-text", text))
    in_the_world(binary, options, talks_in_turn)


if __name__ == "__main__":
    run_cases([test_every_talk_text_frees_the_player], sys.argv[1])

"""scripts/check_layers on the small tree in layers_fixture/: low may not include high, except where
the tree's table allows it, and no include circle may pass two units."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, "..", "..", "scripts", "check_layers")
FIXTURE = os.path.join(HERE, "layers_fixture")

UPWARD = "low/upward.h:2: high/top.h goes up from low to high"
CIRCLE = "an include circle of 3 units, more than the 2 allowed: low/ring_a low/ring_b low/ring_c"


def check(root):
    done = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True, check=False)
    return done.returncode, done.stdout.splitlines()


class CheckLayersTest(unittest.TestCase):
    def test_the_fixture_fails_on_its_upward_include_and_its_circle_alone(self):
        status, lines = check(FIXTURE)
        self.assertEqual(status, 1)
        self.assertEqual(lines, [UPWARD, CIRCLE])

    def test_each_fault_fails_alone_and_the_allowed_includes_pass(self):
        # (files to write into a copy of the fixture, expected status, expected lines)
        cases = [
            ({"low/upward.h": "#pragma once\n", "low/ring_c.h": "#pragma once\n"}, 0, []),
            ({"low/ring_c.h": "#pragma once\n"}, 1, [UPWARD]),
            ({"low/upward.h": "#pragma once\n"}, 1, [CIRCLE]),
            ({"low/upward.h": "#pragma once\n", "low/ring_c.h": "#pragma once\n",
              "low/excused.h": '#pragma once\n#include "high/top.h"\n#include "high/other.h"\n',
              "high/other.h": "#pragma once\n"},
             1, ["low/excused.h:3: high/other.h goes up from low to high"]),
            ({"low/upward.h": "#pragma once\n", "low/ring_c.h": "#pragma once\n", "stray/loose.h": "#pragma once\n"},
             1, ["stray/loose.h: in no layer of scripts/layers.txt"]),
        ]
        for files, status, lines in cases:
            with self.subTest(files=sorted(files)), tempfile.TemporaryDirectory() as root:
                tree = os.path.join(root, "tree")
                shutil.copytree(FIXTURE, tree)
                for name, text in files.items():
                    os.makedirs(os.path.dirname(os.path.join(tree, name)), exist_ok=True)
                    with open(os.path.join(tree, name), "w", encoding="utf-8") as out:
                        out.write(text)
                got_status, got_lines = check(tree)
                self.assertEqual(got_status, status, got_lines)
                self.assertEqual([l for l in got_lines if not l.startswith(("note:", "layers:"))], lines)


if __name__ == "__main__":
    unittest.main()

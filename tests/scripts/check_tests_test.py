"""scripts/check_tests on small trees of test files: everything after a test file's includes sits inside its
namespace, with no anonymous namespace inside and no macro left defined; other files of tests/ are not its business."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, "..", "..", "scripts", "check_tests")
WHY = "(in a batch of sixteen the files after it would see it)"

GOOD = """// What the file tests.
#include "game/thing.h"

#include <gtest/gtest.h>

namespace GLIMMERKIN_TEST_FILE {

// A helper of its own, a brace in a comment } and in text.
int tile_at(int x) { return x + '}'; }
const char* words = R"(} namespace { )";

TEST(Thing, Works) { EXPECT_EQ(tile_at(1), 126); }

}  // namespace GLIMMERKIN_TEST_FILE
"""


def check(root):
    done = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True, check=False)
    return done.returncode, done.stdout.splitlines()


class CheckTestsTest(unittest.TestCase):
    def test_each_declaration_outside_the_namespace_fails_with_one_line(self):
        # (the text of tests/game/thing_test.cpp, the line the check prints; None where it passes)
        cases = [
            (GOOD, None),
            (GOOD.replace('#include "game/thing.h"\n', '#include "game/thing.h"\n#define TWICE(x) 2 * x\n').replace(
                "}  // namespace GLIMMERKIN_TEST_FILE\n", "}  // namespace GLIMMERKIN_TEST_FILE\n#undef TWICE\n"),
             None),
            (GOOD.replace("namespace GLIMMERKIN_TEST_FILE {\n\n", "int tile_at(int);\n\nnamespace GLIMMERKIN_TEST_FILE {\n\n"),
             f"tests/game/thing_test.cpp:6: declared outside namespace GLIMMERKIN_TEST_FILE, which holds everything "
             f"after the includes {WHY}"),
            (GOOD + "\nTEST(Thing, Later) {}\n",
             f"tests/game/thing_test.cpp:16: declared after namespace GLIMMERKIN_TEST_FILE ends {WHY}"),
            (GOOD.replace("namespace GLIMMERKIN_TEST_FILE {", "namespace {").replace(
                "}  // namespace GLIMMERKIN_TEST_FILE", "}  // namespace"),
             f"tests/game/thing_test.cpp:6: declared outside namespace GLIMMERKIN_TEST_FILE, which holds everything "
             f"after the includes {WHY}"),
            (GOOD.replace("// A helper", "namespace {\nint spare;\n}  // namespace\n\n// A helper"),
             "tests/game/thing_test.cpp:8: an anonymous namespace: the file's own namespace keeps its names to itself"),
            (GOOD.replace("// A helper", '#include "game/other.h"\n\n// A helper'),
             "tests/game/thing_test.cpp:8: an #include after namespace GLIMMERKIN_TEST_FILE opens: includes come "
             "first"),
            (GOOD.replace('#include "game/thing.h"\n', '#include "game/thing.h"\n#define TWICE(x) 2 * x\n'),
             f"tests/game/thing_test.cpp:3: TWICE is defined and not undefined before the file's end {WHY}"),
            ('#include "game/thing.h"\n', f"tests/game/thing_test.cpp: no namespace GLIMMERKIN_TEST_FILE after the "
                                          f"includes {WHY}"),
        ]
        for text, said in cases:
            with self.subTest(said=said):
                root = tempfile.mkdtemp(prefix="glimmerkin-check-tests-")
                self.addCleanup(shutil.rmtree, root, True)
                os.makedirs(os.path.join(root, "tests", "game"))
                with open(os.path.join(root, "tests", "game", "thing_test.cpp"), "w", encoding="utf-8") as f:
                    f.write(text)
                # A kit's unit defines what its header declares, at file level: not a test file.
                with open(os.path.join(root, "tests", "game", "thing_kit.cpp"), "w", encoding="utf-8") as f:
                    f.write('#include "tests/game/thing_kit.h"\n\nint kit_value() { return 1; }\n')
                status, lines = check(root)
                if said is None:
                    self.assertEqual((status, lines),
                                     (0, ["tests: each of the 1 test files declares everything inside its namespace"]))
                else:
                    self.assertEqual((status, lines), (1, [said]))

    def test_the_repository_s_test_files_pass(self):
        status, lines = check(os.path.join(HERE, "..", ".."))
        self.assertEqual(status, 0, lines)


if __name__ == "__main__":
    unittest.main()

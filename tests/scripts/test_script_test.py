"""scripts/test in a copy of the repository whose every step is a stand-in that notes its call: --help prints the
usage and ends at once, and an argument the run does not take is refused, both before the first step."""
import os
import shutil
import subprocess
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
NOTED = '#!/bin/sh\necho "$(basename "$0") $*" >> "$(dirname "$0")/../calls.log"\n'


class TestScriptTest(unittest.TestCase):
    def test_help_prints_the_usage_and_anything_else_is_refused_before_the_first_step(self):
        tree = tempfile.mkdtemp(prefix="glimmerkin-test-")
        self.addCleanup(shutil.rmtree, tree, True)
        os.makedirs(os.path.join(tree, "scripts"))
        os.makedirs(os.path.join(tree, "bin"))
        shutil.copy(os.path.join(ROOT, "scripts", "test"), os.path.join(tree, "scripts", "test"))
        for step in ("scripts/setup", "scripts/check_layers", "scripts/check_tests", "bin/cmake", "bin/ctest"):
            with open(os.path.join(tree, step), "w", encoding="utf-8") as f:
                f.write(NOTED)
            os.chmod(os.path.join(tree, step), 0o755)
        env = dict(os.environ, PATH=os.path.join(tree, "bin") + os.pathsep + os.environ["PATH"])
        # (arguments, status, the line after the usage)
        cases = [(["--help"], 0, None), (["-h"], 0, None), (["--helpp"], 2, "test: it takes no arguments, not --helpp"),
                 (["--help", "now"], 2, "test: it takes no arguments, not --help now")]
        for args, status, refusal in cases:
            with self.subTest(args=args):
                done = subprocess.run([os.path.join(tree, "scripts", "test"), *args], capture_output=True, text=True,
                                      env=env, timeout=20, check=False)
                lines = done.stdout.splitlines()
                self.assertEqual(done.returncode, status, done.stdout + done.stderr)
                self.assertTrue(lines and lines[0].startswith("Checks the include lines"), lines)
                self.assertIn("  scripts/test --help     prints this and nothing else", lines)
                self.assertEqual(lines[-1] if refusal else None, refusal)
                self.assertFalse(os.path.exists(os.path.join(tree, "calls.log")), "a step ran")


if __name__ == "__main__":
    unittest.main()

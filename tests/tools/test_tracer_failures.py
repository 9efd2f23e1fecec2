"""The sanitized stage's one rerun: which failed tests of a ctest JUnit report failed only by
LeakSanitizer's tracer dying after the test had passed."""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "tools",
                      "lib", "tracer_failures.py")

PASSED = "[  PASSED  ] 1 test.\n"
TRACER = ("Tracer caught signal 11: addr=0x0 pc=0x0 sp=0x0\n"
          "==1==LeakSanitizer has encountered a fatal error.\n")
LEAK = "==1==ERROR: LeakSanitizer: detected memory leaks\n"
FAILED = "[  FAILED  ] 1 test, listed below:\n"

# A name, the report's cases as (name, status, output), what the script prints and its status.
CASES = [
    ("every test passed", [("A.Passes", "run", PASSED)], "", 0),
    ("the tracer died after a test passed", [("A.Passes", "run", PASSED),
                                             ("B.Tracer", "fail", PASSED + TRACER)],
     "B.Tracer\n", 0),
    ("a leak is no tracer fault", [("B.Leaks", "fail", PASSED + LEAK)], "", 1),
    ("a failed test is no tracer fault, whatever follows",
     [("B.Fails", "fail", FAILED + TRACER)], "", 1),
    ("one real failure among tracer faults fails the lot",
     [("B.Tracer", "fail", PASSED + TRACER), ("C.Fails", "fail", FAILED)], "B.Tracer\n", 1),
]


def report(cases):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<testsuite>"]
    for name, status, output in cases:
        lines.append('<testcase name="%s" status="%s"><system-out><![CDATA[%s]]></system-out>'
                     "</testcase>" % (name, status, output))
    return "\n".join(lines + ["</testsuite>"])


class TracerFailuresTest(unittest.TestCase):
    def test_only_the_tracer_dying_after_a_pass_is_named_for_a_rerun(self):
        for name, cases, printed, status in CASES:
            with self.subTest(name), tempfile.NamedTemporaryFile("w", suffix=".xml") as xml:
                xml.write(report(cases))
                xml.flush()
                result = subprocess.run([sys.executable, SCRIPT, xml.name],
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
                self.assertEqual((result.stdout, result.returncode), (printed, status),
                                 result.stderr)


if __name__ == "__main__":
    unittest.main()

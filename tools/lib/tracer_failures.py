"""Reads ctest's JUnit report of the sanitized unit tests and prints, one a line, the name of
each failed test whose only fault is LeakSanitizer's tracer: the test passed, and the tracer
thread that stops the process's threads for the leak check died of a signal after it. Any other
failure is named on the standard error stream and makes the exit status 1."""

import sys
import xml.etree.ElementTree as ElementTree

TRACER_FAULT = "Tracer caught signal"
PASSED = "[  PASSED  ] 1 test"


def main(report):
    only_the_tracer, other = [], []
    for case in ElementTree.parse(report).getroot().iter("testcase"):
        if case.get("status") != "fail":
            continue
        output = "".join(case.findtext(part) or "" for part in ("system-out", "system-err"))
        if TRACER_FAULT in output and PASSED in output:
            only_the_tracer.append(case.get("name"))
        else:
            other.append(case.get("name"))
    for name in other:
        sys.stderr.write("failed: %s\n" % name)
    for name in only_the_tracer:
        print(name)
    return 1 if other else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))

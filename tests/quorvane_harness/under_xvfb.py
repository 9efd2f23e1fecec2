"""Runs one command under a private Xvfb, the harness's own (displays.XServer), and ends with
the command's status: `python3 -m quorvane_harness.under_xvfb ctest --preset dev`. The test
command's stages start their X servers this way, so that every server of the tests is started,
awaited and stopped in one place."""

import os
import subprocess
import sys

from quorvane_harness.displays import XServer


def main(command):
    server = XServer().start()
    try:
        sys.stderr.write("==> Xvfb ready on %s\n" % server.name)
        return subprocess.run(command, env=dict(os.environ, **server.environment())).returncode
    finally:
        server.stop()


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit("usage: python3 -m quorvane_harness.under_xvfb COMMAND [ARGUMENT...]")
    sys.exit(main(sys.argv[1:]))

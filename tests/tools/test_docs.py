"""The docs' tables of presets and stages against what they describe: a preset or a stage that
the build or the test command gains or loses must gain or lose its row too."""

import json
import os
import re
import subprocess
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir)


def read(*path):
    with open(os.path.join(ROOT, *path)) as opened:
        return opened.read()


def table_names(text, header):
    """The first column's `names` of the Markdown table under the header row that starts so."""
    lines = text.splitlines()
    start = next(index for index, line in enumerate(lines) if line.startswith(header))
    names = []
    for line in lines[start + 2:]:
        if not line.startswith("|"):
            break
        names.append(re.match(r"\| `([^`]+)` \|", line).group(1))
    return names


def presets(kind):
    return [preset["name"] for preset in json.loads(read("CMakePresets.json"))[kind]
            if not preset.get("hidden")]


def stages():
    """The whole command's stages, as tools/test.sh lists them."""
    listed = subprocess.run(["bash", "-c", "eval \"$(grep '^STAGES=' tools/test.sh)\" && "
                             "printf '%s\\n' \"${STAGES[@]}\""], cwd=ROOT, check=True,
                            stdout=subprocess.PIPE, text=True).stdout
    return listed.split()


class DocsTablesTest(unittest.TestCase):
    def test_each_table_names_exactly_what_it_describes(self):
        developing, testing = read("docs", "DEVELOPING.md"), read("docs", "TESTING.md")
        rows = [
            ("configure presets", table_names(developing, "| configure preset |"),
             presets("configurePresets")),
            ("test presets", table_names(testing, "| test preset |"), presets("testPresets")),
            ("stages", table_names(testing, "| stage |"), stages()),
        ]
        for name, documented, real in rows:
            with self.subTest(table=name):
                self.assertEqual(documented, real)


if __name__ == "__main__":
    unittest.main()

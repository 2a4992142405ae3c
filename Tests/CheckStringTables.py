"""Checks that every text in the code that holds an escape such as \\U201C has an entry in a string table.

Without one the user would see the escape. What is missing is printed as lines to add to the table.
"""
import re
import sys
from pathlib import Path

LITERAL = r'"((?:\\.|[^"\\\n])*)"'
ESCAPE = re.compile(r"\\\\U([0-9A-Fa-f]{4})")
TOKENS = re.compile(rf"""//[^\n]*|'(?:\\.|[^'\\\n])'|((?:{LITERAL}\s*)+)""")
FOLDERS = ["Platform", "Engine", "Application", "WorkflowServiceRunner", "Hosts", "Bundles", "Resources"]


def files(root, *patterns):
    return sorted(path for folder in FOLDERS for pattern in patterns for path in (root / folder).rglob(pattern))


def main(root):
    keys = {key for path in files(root, "*.strings") for key in re.findall(rf"^{LITERAL}\s*=", path.read_text(), re.M)}
    texts = {
        "".join(re.findall(LITERAL, match[1]))
        for path in files(root, "*.h", "*.cpp")
        for match in TOKENS.finditer(path.read_text())
        if match[1]
    }
    missing = sorted(text for text in texts - keys if ESCAPE.search(text))
    for key in missing:
        print(f'"{key}" = "{ESCAPE.sub(lambda escape: chr(int(escape[1], 16)), key)}";')
    return 1 if missing else 0


sys.exit(main(Path(__file__).resolve().parent.parent))

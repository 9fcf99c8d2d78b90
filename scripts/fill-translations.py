#!/usr/bin/env python3
"""Fills unfinished entries of a .ts file from a dictionary.

  scripts/fill-translations.py translations/X_ru.ts words.py

words.py defines TR = {"source": "перевод", ("Context", "source"): "перевод", ...};
a (context, source) key wins over a plain source key.
"""
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ET

scope = {}
exec(open(sys.argv[2], encoding="utf-8").read(), scope)
TR = scope["TR"]
path = sys.argv[1]
tree = ET.parse(path)
filled = 0
for ctx in tree.getroot().iter("context"):
    name = ctx.findtext("name")
    for msg in ctx.iter("message"):
        src = msg.findtext("source")
        tr = msg.find("translation")
        key = (name, src) if (name, src) in TR else src
        if key in TR and (tr.get("type") == "unfinished" or not tr.text):
            tr.text = TR[key]
            tr.attrib.pop("type", None)
            filled += 1
tree.write(path, encoding="utf-8", xml_declaration=True)
# Back into Qt's own layout, so that lupdate and this script do not fight.
lconvert = shutil.which("lconvert") or "/usr/lib/qt5/bin/lconvert"
subprocess.run([lconvert, "-locations", "none", "-i", path, "-o", path], check=True)
print(filled, "filled")

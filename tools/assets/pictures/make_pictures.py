#!/usr/bin/env python3
"""Writes every picture of the app into assets/, copies the fonts, and writes the
pictures catalogue fragment and the list of Twemoji used.

Run from anywhere: python3 tools/assets/pictures/make_pictures.py
Needs the Twemoji package in tools/assets/node_modules and the Quicksand font
(fonts-quicksand); make_all.sh installs both.
"""

import json
import os
import shutil
import sys

sys.dont_write_bytecode = True  # keep generated caches out of the source tree
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import camera_pics  # noqa: E402
import common  # noqa: E402
import common_pics  # noqa: E402
import drawing_pics  # noqa: E402
import games_pics  # noqa: E402
import grownup_pics  # noqa: E402
import music_pics  # noqa: E402
import pet_pics  # noqa: E402
import phone_pics  # noqa: E402
import shell_pics  # noqa: E402
import svgkit  # noqa: E402

# Folders this script owns inside assets/; emptied first so that renamed
# pictures leave nothing behind.
OWNED = ["pictures", "emoji", "fonts"]
FONT_FILES = ["Quicksand-Regular.ttf", "Quicksand-Medium.ttf", "Quicksand-Bold.ttf"]
# The labels' last resort, should the app's own font not open (Debian fonts-dejavu-core).
LAST_RESORT_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"


def copy_fonts():
    for name in FONT_FILES:
        src = os.path.join(svgkit.FONT_DIR, name)
        common.out("fonts/" + name, open(src, "rb").read())
    licence = "/usr/share/doc/fonts-quicksand/copyright"
    common.out("fonts/OFL.txt", open(licence, encoding="utf-8").read())
    common.out("fonts/" + os.path.basename(LAST_RESORT_FONT), open(LAST_RESORT_FONT, "rb").read())
    licence = "/usr/share/doc/fonts-dejavu-core/copyright"
    common.out("fonts/DejaVu-LICENSE.txt", open(licence, encoding="utf-8").read())


def main():
    if not os.path.isdir(svgkit.TWEMOJI_DIR):
        sys.exit("Twemoji is missing: run npm install in tools/assets")
    for sub in OWNED:
        shutil.rmtree(os.path.join(common.ASSETS, sub), ignore_errors=True)
    with tempfile.TemporaryDirectory() as tmp:
        common_pics.make()
        shell_pics.make()
        shell_pics.widgets()
        shell_pics.titles(tmp)
    grownup_pics.make()
    phone_pics.make()
    camera_pics.make()
    music_pics.make()
    pet_pics.make()
    drawing_pics.make()
    games_pics.make()
    copy_fonts()

    fragment = {"assets": dict(sorted(common.keyed.items())), "labels": common.labels, "texts": {}}
    frag_path = os.path.join(common.TOOLS, "catalogue.d", "pictures.json")
    os.makedirs(os.path.dirname(frag_path), exist_ok=True)
    with open(frag_path, "w", encoding="utf-8") as fh:
        json.dump(fragment, fh, indent=2, ensure_ascii=False)
        fh.write("\n")
    # The Twemoji credit list for LICENSES.md.
    used = {code: sorted(notes) for code, notes in sorted(svgkit.USED_EMOJI.items())}
    with open(os.path.join(common.TOOLS, "pictures", "twemoji_used.json"), "w", encoding="utf-8") as fh:
        json.dump(used, fh, indent=2)
        fh.write("\n")
    print("pictures: %d files, %d Twemoji used" % (len(common.written), len(used)))


if __name__ == "__main__":
    main()

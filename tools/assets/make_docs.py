#!/usr/bin/env python3
"""Writes assets/README.md (from README.template.md) and assets/LICENSES.md from the generators'
own data, so the lists there always match the files."""

import json
import os
import sys

sys.dont_write_bytecode = True  # keep generated caches out of the source tree

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(os.path.dirname(os.path.dirname(HERE)), "assets")
sys.path.insert(0, os.path.join(HERE, "pictures"))

import drawing_pics  # noqa: E402
import music_pics  # noqa: E402
import pet_pics  # noqa: E402
import phone_pics  # noqa: E402


def load(path):
    with open(path, encoding="utf-8") as fh:
        return json.load(fh)


def table(header, rows):
    out = ["| " + " | ".join(header) + " |", "|" + "---|" * len(header)]
    out += ["| " + " | ".join(str(c) for c in row) + " |" for row in rows]
    return "\n".join(out)


def emoji_char(code):
    return "".join(chr(int(part, 16)) for part in code.split("-"))


def keys_section():
    src = load(os.path.join(HERE, "text", "translations.json"))
    parts = []
    for group in src["groups"]:
        parts.append("**%s**\n" % group["screen"])
        rows = [("`%s`" % key, texts["en"].replace("|", "\\|")) for key, texts in group["keys"].items()]
        parts.append(table(("Key", "English"), rows))
        parts.append("")
    return "\n".join(parts).rstrip()


def labels_section():
    frag_dir = os.path.join(HERE, "catalogue.d")
    rows = []
    for name in sorted(os.listdir(frag_dir)):
        if not name.endswith(".json"):
            continue
        for label, entries in load(os.path.join(frag_dir, name)).get("labels", {}).items():
            first = entries[0] if entries else ""
            rows.append(("`%s`" % label, len(entries), "`%s`" % first, name))
    rows.sort()
    return table(("Label", "Entries", "First entry", "Fragment"), rows)


def games_section():
    games = load(os.path.join(ASSETS, "games.json"))["games"]
    rows = []
    for g in games:
        ids = ", ".join(i["id"] for i in g["items"])
        rows.append((g["id"], g["order"], g["iconIndex"], "`%s<code>`" % g["voicePrefix"], g["voiceMatch"], ids))
    return table(("Game", "Board", "Icon index", "Voice label", "Voice match", "Items in button order"), rows)


def main():
    with open(os.path.join(HERE, "README.template.md"), encoding="utf-8") as fh:
        text = fh.read()
    friends = table(
        ("Number", "Name", "Animal", "Twemoji"),
        [(i, name, animal, "%s U+%s" % (emoji_char(code), code.upper())) for i, (name, code, _, animal) in enumerate(phone_pics.FRIENDS)],
    )
    emoji = table(
        ("Number", "File", "Emoji"),
        [(i, "`emoji/%s.svg`" % name, "%s U+%s" % (emoji_char(code), code.upper())) for i, (name, code) in enumerate(phone_pics.MESSAGE_EMOJI)],
    )
    notes = ", ".join("%d %s" % (i, name) for i, (name, _) in enumerate(music_pics.NOTES))
    labels = load(os.path.join(HERE, "catalogue.d", "pictures.json"))["labels"]
    kinds = ["hat"] * 3 + ["ribbon"] * 2 + ["toy"] * 7 + ["sunglasses"] * 2 + ["food"]
    pet_items = table(("Number", "Kind", "Picture"), [(i, kinds[i], "`%s`" % p) for i, p in enumerate(labels["PetItems"])])
    colours = table(
        ("Index", "Colour", "RGBA (0 to 1)"),
        [(i, name, ", ".join("%g" % v for v in rgba)) for i, (name, rgba) in enumerate(drawing_pics.PEN_COLOURS)],
    )
    anchors = {k: "(%d, %d)" % v for k, v in pet_pics.ANCHORS.items()}
    for placeholder, value in (
        ("{{FRIENDS}}", friends), ("{{EMOJI}}", emoji), ("{{NOTES}}", notes), ("{{PET_ITEMS}}", pet_items),
        ("{{COLOURS}}", colours), ("{{HAT}}", anchors["hat"]), ("{{GLASSES}}", anchors["sunglasses"]),
        ("{{RIBBON}}", anchors["ribbon"]), ("{{TOY}}", anchors["toy"]), ("{{GAMES}}", games_section()), ("{{KEYS}}", keys_section()),
        ("{{LABELS}}", labels_section()),
    ):
        text = text.replace(placeholder, value)
    if "{{" in text:
        sys.exit("README.template.md has an unknown placeholder")
    with open(os.path.join(ASSETS, "README.md"), "w", encoding="utf-8") as fh:
        fh.write(text)
    write_licences()
    print("docs: README.md and LICENSES.md written")


def write_licences():
    used = load(os.path.join(HERE, "pictures", "twemoji_used.json"))
    rows = [("U+%s" % code.upper(), emoji_char(code), ", ".join(notes)) for code, notes in used.items()]
    text = """# Licences and credits

## Twemoji

Emoji graphics from Twemoji, copyright 2020 Twitter, Inc and other contributors, and the jdecked
Twemoji project, licensed under CC-BY 4.0 (https://creativecommons.org/licenses/by/4.0/). Taken
from the npm package `@twemoji/svg` 15.0.0 (its packaging code is MIT, copyright 2023 Samuel
Kopp).

Changes: the files in `emoji/` are the original SVGs with a `width` and `height` added; the
blue ribbon (`pictures/pet/items/ribbon_blue.svg`) is the ribbon recoloured blue; the pictures
marked "embedded" below place the emoji art inside our own pictures (app icons, friend
portraits and cards, fruit and vegetable pictures, photo frames, splash).

%s

## Quicksand font

`fonts/Quicksand-*.ttf`: Quicksand, copyright 2011 The Quicksand Project Authors, licensed under
the SIL Open Font License 1.1; the full licence is `fonts/OFL.txt` (Debian package
`fonts-quicksand`). The title PNGs in `pictures/titles/` and the words and digits drawn in our
SVG pictures are rendered with it.

## DejaVu Sans font

`fonts/DejaVuSans-Bold.ttf`: DejaVu Sans Bold 2.37, copyright 2003 Bitstream, Inc. (Bitstream
Vera), DejaVu changes in the public domain; the Bitstream Vera licence is
`fonts/DejaVu-LICENSE.txt` (Debian package `fonts-dejavu-core`). Labels are drawn with it only
when Quicksand cannot be opened.

## Our own pictures and texts

Everything else under `pictures/`, the translation tables, `games.json` and
`drawing_colors.json` is made by this project's generators in `tools/assets/` and belongs to the
project.

## Audio

Voices, music and sound effects, with their sources and licences: see [AUDIO.md](AUDIO.md).
""" % table(("Code point", "Emoji", "Used as"), rows)
    with open(os.path.join(ASSETS, "LICENSES.md"), "w", encoding="utf-8") as fh:
        fh.write(text)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the translation tables assets/text/<code>/Translations/Translation.json and the
texts catalogue fragment from translations.json beside this script."""

import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = os.path.dirname(HERE)
ASSETS = os.path.join(os.path.dirname(os.path.dirname(TOOLS)), "assets")
KEY = re.compile(r"^(?:[A-Za-z][A-Za-z0-9]*|[1-9])$")


def load():
    with open(os.path.join(HERE, "translations.json"), encoding="utf-8") as fh:
        return json.load(fh)


def main():
    src = load()
    langs = src["languages"]
    tables = {code: {} for code in langs}
    problems = []
    for group in src["groups"]:
        for key, texts in group["keys"].items():
            if not KEY.match(key):
                problems.append("key %r is not a plain identifier" % key)
            if any(key in t for t in tables.values()):
                problems.append("key %r is defined twice" % key)
            for code in langs:
                value = texts.get(code, "")
                if not value.strip():
                    problems.append("key %r has no %s text" % (key, code))
                tables[code][key] = value
            extra = set(texts) - set(langs)
            if extra:
                problems.append("key %r has texts for unknown languages %s" % (key, sorted(extra)))
    if problems:
        sys.exit("translations.json: " + "; ".join(problems))
    texts = {}
    for code in langs:
        rel = "text/%s/Translations/Translation.json" % code
        full = os.path.join(ASSETS, rel)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as fh:
            json.dump(tables[code], fh, indent=2, ensure_ascii=False)
            fh.write("\n")
        texts["%s/Translations/Translation" % code] = rel
    frag = os.path.join(TOOLS, "catalogue.d", "texts.json")
    os.makedirs(os.path.dirname(frag), exist_ok=True)
    with open(frag, "w", encoding="utf-8") as fh:
        json.dump({"assets": {}, "labels": {}, "texts": texts}, fh, indent=2)
        fh.write("\n")
    print("texts: %d keys in %d languages" % (len(tables[langs[0]]), len(langs)))


if __name__ == "__main__":
    main()

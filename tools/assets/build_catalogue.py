#!/usr/bin/env python3
"""Merges the catalogue fragments tools/assets/catalogue.d/*.json into assets/catalogue.json.

Each fragment has the three sections "assets", "labels" and "texts". A key, label or text
path defined by two fragments (or twice in one) stops the merge with an error naming both.
Entries whose file is missing are reported; the content checker fails on them.
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(os.path.dirname(os.path.dirname(HERE)), "assets")
SECTIONS = ("assets", "labels", "texts")


class DuplicateKey(Exception):
    pass


def _no_duplicate_pairs(pairs):
    seen = {}
    for key, value in pairs:
        if key in seen:
            raise DuplicateKey(key)
        seen[key] = value
    return seen


def load_fragment(path):
    with open(path, encoding="utf-8") as fh:
        try:
            data = json.load(fh, object_pairs_hook=_no_duplicate_pairs)
        except DuplicateKey as e:
            raise SystemExit("%s: %r is defined twice in this fragment" % (path, str(e)))
        except json.JSONDecodeError as e:
            raise SystemExit("%s: not valid JSON: %s" % (path, e))
    if not isinstance(data, dict):
        raise SystemExit("%s: a fragment must be a JSON object" % path)
    unknown = set(data) - set(SECTIONS)
    if unknown:
        raise SystemExit("%s: unknown sections %s" % (path, sorted(unknown)))
    for section in SECTIONS:
        if not isinstance(data.get(section, {}), dict):
            raise SystemExit("%s: section %r must be an object" % (path, section))
    return data


def merge(fragment_dir):
    merged = {section: {} for section in SECTIONS}
    owner = {section: {} for section in SECTIONS}
    errors = []
    names = sorted(n for n in os.listdir(fragment_dir) if n.endswith(".json"))
    for name in names:
        data = load_fragment(os.path.join(fragment_dir, name))
        for section in SECTIONS:
            for key, value in data.get(section, {}).items():
                if key in merged[section]:
                    errors.append('%s "%s" is defined in both %s and %s' % (section, key, owner[section][key], name))
                    continue
                if section == "labels":
                    if not isinstance(value, list) or not all(isinstance(v, str) for v in value):
                        errors.append('label "%s" in %s must be a list of strings' % (key, name))
                        continue
                elif not isinstance(value, str):
                    errors.append('%s "%s" in %s must map to a path' % (section, key, name))
                    continue
                merged[section][key] = value
                owner[section][key] = name
    if errors:
        raise SystemExit("catalogue merge failed:\n  " + "\n  ".join(errors))
    return merged, names


def missing_files(catalogue):
    missing = []
    for key, rel in catalogue["assets"].items():
        if not os.path.isfile(os.path.join(ASSETS, rel)):
            missing.append("asset %s -> %s" % (key, rel))
    for key, rel in catalogue["texts"].items():
        if not os.path.isfile(os.path.join(ASSETS, rel)):
            missing.append("text %s -> %s" % (key, rel))
    for name, entries in catalogue["labels"].items():
        for entry in entries:
            rel = catalogue["assets"].get(entry, entry)
            if not os.path.isfile(os.path.join(ASSETS, rel)):
                missing.append("label %s -> %s" % (name, entry))
    return missing


def main():
    fragment_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "catalogue.d")
    target = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ASSETS, "catalogue.json")
    catalogue, names = merge(fragment_dir)
    for section in ("assets", "texts"):
        catalogue[section] = dict(sorted(catalogue[section].items()))
    catalogue["labels"] = dict(sorted(catalogue["labels"].items()))
    with open(target, "w", encoding="utf-8") as fh:
        json.dump(catalogue, fh, indent=2, ensure_ascii=False)
        fh.write("\n")
    print(
        "catalogue: %d keys, %d labels, %d texts from %s"
        % (len(catalogue["assets"]), len(catalogue["labels"]), len(catalogue["texts"]), ", ".join(names))
    )
    for line in missing_files(catalogue):
        print("catalogue: missing file for " + line, file=sys.stderr)


if __name__ == "__main__":
    main()

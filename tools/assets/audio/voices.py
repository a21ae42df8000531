"""Spoken clips: the learning games' item names and the request to fetch a grown-up."""

import json
import os
from concurrent.futures import ThreadPoolExecutor

import common
import words

# A little slower and higher than espeak-ng's defaults (175 words a minute,
# pitch 50) with a female variant: clearer and friendlier for small children.
SPEED = 140
# espeak-ng's French says a lone word in about a third of the time the other
# voices take ("A" lasts 0.19 s), so single French words are spoken slower.
WORD_SPEED = {"en": 140, "fr": 90, "de": 140, "es": 140}
PITCH = 62
VARIANT = "+f4"
QUALITY = 1

GAME_FOLDERS = {"numbers": "numbers", "alphabet": "alphabet", "colors": "colors",
                "fruits": "fruits"}
LABEL_PREFIX = {"numbers": "Numbers_", "alphabet": "Alphabets_", "colors": "Colors_",
                "fruits": "FruitsVeggies_"}


def board_ids():
    """Item ids per game, in the boards' order, from assets/games.json when present."""
    ids = {"numbers": list(words.NUMBER_IDS), "alphabet": list(words.LETTER_IDS),
           "colors": list(words.DEFAULT_COLOR_IDS), "fruits": list(words.DEFAULT_FRUIT_IDS)}
    path = common.ASSETS / "games.json"
    if path.exists():
        for game in json.loads(path.read_text()).get("games", []):
            if game.get("id") in ids and game.get("items"):
                ids[game["id"]] = [str(item["id"]) for item in game["items"]]
    return ids


def text_for(game, lang, item):
    table = {"numbers": dict(zip(words.NUMBER_IDS, words.NUMBERS[lang])),
             "alphabet": words.LETTERS[lang], "colors": words.COLORS[lang],
             "fruits": words.FRUITS[lang]}[game]
    if item not in table:
        raise SystemExit("voices: no %s word for %s item '%s'" % (lang, game, item))
    return table[item]


def speak(lang, text, out_ogg, speed, workdir):
    base = os.path.join(workdir, out_ogg.relative_to(common.ASSETS).as_posix().replace("/", "_"))
    raw, wav = base + ".espeak.wav", base + ".wav"
    common.run(["espeak-ng", "-v", words.VOICE[lang] + VARIANT, "-s", speed, "-p", PITCH,
                "-w", raw, text])
    # Resample, level and cut the silence espeak-ng leaves around the word; then
    # a little air on both sides so the clip does not start or stop abruptly.
    trimmed = base + ".trimmed.wav"
    common.trim_speech(raw, trimmed, "rate", "-v", common.RATE, "highpass", "70", "norm", "-2")
    common.sox(trimmed, wav, "pad", "0.03", "0.08")
    common.encode_ogg(wav, out_ogg, QUALITY)
    for f in (raw, trimmed, wav):
        os.remove(f)


def make(manifest, workdir):
    """Writes assets/voices/ and returns the catalogue part for the voices."""
    ids = board_ids()
    jobs, labels, assets = [], {}, {}
    for lang in words.LANGUAGES:
        for game, items in ids.items():
            rels = []
            for item in items:
                rel = "voices/%s/%s/%s.ogg" % (lang, GAME_FOLDERS[game], item)
                jobs.append((lang, text_for(game, lang, item), common.ASSETS / rel,
                             WORD_SPEED[lang]))
                rels.append(rel)
            labels[LABEL_PREFIX[game] + lang] = rels
        rel = "voices/%s/CallAGrownUp.ogg" % lang
        jobs.append((lang, words.GROWN_UP[lang], common.ASSETS / rel, SPEED))
        assets["Assets/Games/Languages/%s/VoiceOvers/CallAGrownUp.mp3" % lang] = rel
        manifest.add("voices", rel, "grown-up area: spoken request to fetch a grown-up (%s): \"%s\""
                     % (lang, words.GROWN_UP[lang]))
    for lang in words.LANGUAGES:
        for game, items in ids.items():
            manifest.add("voices", "voices/%s/%s/*.ogg" % (lang, GAME_FOLDERS[game]),
                         "learning game %s, %s: one clip per item, named by item id (%s)"
                         % (game, lang, ", ".join(items)), count=len(items))
    with ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        for f in [pool.submit(speak, *job, workdir=workdir) for job in jobs]:
            f.result()
    return {"assets": assets, "labels": labels}

"""Makes all of the app's audio, its catalogue fragment and assets/AUDIO.md, then checks them.

Run through tools/assets/make_audio.sh, which installs the tools first.
"""

import json
import shutil
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

import check
import common
import loudness
import music
import sfx
import voices
import words

OUTPUTS = ["voices", "music", "sounds"]
CATALOGUE = common.ROOT / "tools" / "assets" / "catalogue.d" / "audio.json"
BUDGET = 10 * 1024 * 1024


def write_catalogue(part):
    CATALOGUE.parent.mkdir(parents=True, exist_ok=True)
    doc = {"assets": part["assets"], "labels": part["labels"], "texts": {}}
    CATALOGUE.write_text(json.dumps(doc, indent=2, ensure_ascii=False) + "\n")


def loop_files(manifest):
    return sorted(e["path"] for e in manifest.entries if e["loop"])


def run_checks(manifest, continuation, levels):
    problems, rows = [], []
    for e in sorted(manifest.entries, key=lambda e: e["path"]):
        if "*" in e["path"]:
            continue
        i = check.info(common.ASSETS / e["path"])
        if i["rate"] != common.RATE:
            problems.append("%s: %d Hz" % (e["path"], i["rate"]))
        e["seconds"] = i["seconds"]
        e["channels"] = i["channels"]
        e["bytes"] = (common.ASSETS / e["path"]).stat().st_size
    for rel in loop_files(manifest):
        j = check.joint(common.ASSETS / rel)
        cont = continuation.get(rel)
        rows.append((rel, j, cont))
        if not j["ok"]:
            problems.append("%s: loop joint step %.2f, click %.2f" % (rel, j["step"], j["click"]))
        if cont is not None and cont > 0.01:
            problems.append("%s: repetitions differ by %.4f of the peak" % (rel, cont))
    for lang in words.LANGUAGES:
        for f in sorted((common.ASSETS / "voices" / lang).rglob("*.ogg")):
            i = check.info(f)
            if i["rate"] != common.RATE or i["channels"] != 1:
                problems.append("%s: %d Hz, %d channels" % (f, i["rate"], i["channels"]))
            if not 0.2 <= i["seconds"] <= 4.0:
                problems.append("%s: %.2f s" % (f, i["seconds"]))
    for e in manifest.entries:
        p = e["path"]
        if p == "music/opening.ogg" and not 3.0 <= e["seconds"] <= 5.0:
            problems.append("opening clip is %.2f s" % e["seconds"])
        if p.startswith("sounds/chatter/") and not 2.0 <= e["seconds"] <= 4.0:
            problems.append("%s is %.2f s" % (p, e["seconds"]))
        if p.startswith("music/") and e["loop"] and not 20.0 <= e["seconds"] <= 40.0:
            problems.append("%s is %.2f s" % (p, e["seconds"]))
    clips = sorted(f for d in OUTPUTS for f in (common.ASSETS / d).rglob("*.ogg"))
    with ThreadPoolExecutor(max_workers=4) as pool:
        for f, (m, problem) in zip(clips, pool.map(check.level, clips)):
            rel = f.relative_to(common.ASSETS).as_posix()
            levels[rel] = m
            if problem:
                problems.append("%s: %s" % (rel, problem))
    total = check.folder_bytes(*(common.ASSETS / d for d in OUTPUTS))
    if total > BUDGET:
        problems.append("audio is %d bytes, over the budget of %d" % (total, BUDGET))
    return problems, rows, total


def kib(n):
    return "%.1f KiB" % (n / 1024)


def write_doc(manifest, rows, total, ids, levels):
    by_group = {}
    for e in manifest.entries:
        by_group.setdefault(e["group"], []).append(e)
    sizes = {d: check.folder_bytes(common.ASSETS / d) for d in OUTPUTS}
    counts = {d: len(list((common.ASSETS / d).rglob("*.ogg"))) for d in OUTPUTS}
    L = []
    w = L.append
    w("# Audio")
    w("")
    w("Every file here is made by `tools/assets/make_audio.sh` (sources in `tools/assets/audio/`);")
    w("do not edit them by hand, change the generator and run it again. The run is deterministic:")
    w("the same tools give the same bytes. This page is written by the same run.")
    w("")
    w("All files are Ogg Vorbis at 44.1 kHz. Voices and sound effects are mono, music is stereo.")
    w("")
    w("## Groups, sources and licences")
    w("")
    w("| Folder | Files | Size | What | Made with |")
    w("|---|---|---|---|---|")
    w("| `voices/<code>/` | %d | %s | spoken item names of the learning games and the request to "
      "fetch a grown-up, in en, fr, de, es | espeak-ng 1.51 (voices `en-us`, `fr-fr`, `de`, `es`, "
      "variant `%s`, pitch %d, %d words a minute; single French words %d, because espeak-ng "
      "says them very fast), trimmed and normalised with sox, oggenc -q %d |"
      % (counts["voices"], kib(sizes["voices"]), voices.VARIANT, voices.PITCH, voices.SPEED,
         voices.WORD_SPEED["fr"], voices.QUALITY))
    w("| `music/` | %d | %s | the opening jingle and the scene loops | our MIDI files "
      "(`tools/assets/audio/tunes.py`, traditional public-domain melodies and our own), rendered by "
      "fluidsynth with the FluidR3 GM soundfont, reverb by sox, oggenc -q %d |"
      % (counts["music"], kib(sizes["music"]), music.QUALITY))
    w("| `sounds/` | %d | %s | clicks, phone, messages, gate, camera, pet, drawing, composer, "
      "chatter | synthesised in Python, or our notes on the FluidR3 GM soundfont, or espeak-ng "
      "gibberish; oggenc -q %d |" % (counts["sounds"], kib(sizes["sounds"]), sfx.Q_SFX))
    w("")
    w("Total: %s (budget 10 MiB)." % kib(total))
    w("")
    w("Licences: the files are our own output. The melodies are traditional and in the public "
      "domain (Beethoven's Ode to Joy included) or our own. The FluidR3 GM soundfont is MIT "
      "licensed; the espeak-ng voice data is GPL-3, and the audio generated with it is our "
      "output, not a copy of the program.")
    w("")
    w("## Which file is for what")
    w("")
    w("Paths are relative to `assets/`. \"Loop\" marks clips made to be played with looping on.")
    for group, title in (("music", "Music"), ("sounds", "Sound effects")):
        w("")
        w("### " + title)
        w("")
        w("| File | Loop | Length | Size | For | Source |")
        w("|---|---|---|---|---|---|")
        for e in sorted(by_group.get(group, []), key=lambda e: e["path"]):
            w("| `%s` | %s | %.2f s | %s | %s | %s |" % (
                e["path"], "yes" if e["loop"] else "no", e["seconds"], kib(e["bytes"]),
                e["what"].replace("|", "/"), e["source"]))
    w("")
    w("Not made on purpose: the music composer has no background music (`bgmAudioClip` stays "
      "unset), and the colours game has none either. Every palette note kind uses the same "
      "`sounds/music/pick.ogg` and `sounds/music/drop.ogg`.")
    w("")
    w("### Voices")
    w("")
    w("- `voices/<code>/CallAGrownUp.ogg`: the spoken request to fetch a grown-up. The catalogue "
      "maps the key `Assets/Games/Languages/<code>/VoiceOvers/CallAGrownUp.mp3` to it.")
    w("- `voices/<code>/<game>/<item>.ogg`, game folders `numbers`, `alphabet`, `colors`, "
      "`fruits`: one clip per answer button, the file stem being the item id of "
      "`assets/games.json` (which is the button's object name, and the clip's name).")
    w("- The catalogue labels (`tools/assets/catalogue.d/audio.json`) list them per language: "
      "`Numbers_<code>`, `Alphabets_<code>` (in button order, A to Z), `Colors_<code>`, "
      "`FruitsVeggies_<code>`.")
    w("")
    w("What each clip says:")
    w("")
    w("| Game | Id | en | fr | de | es |")
    w("|---|---|---|---|---|---|")
    for game, items in ids.items():
        for item in items:
            cells = [voices.text_for(game, lang, item) for lang in words.LANGUAGES]
            cells = ["`%s` (phonemes)" % c if c.startswith("[[") else c for c in cells]
            w("| %s | %s | %s |" % (game, item, " | ".join(c.replace("|", "/") for c in cells)))
    w("| grown-up | CallAGrownUp | %s |" % " | ".join(words.GROWN_UP[l] for l in words.LANGUAGES))
    w("")
    w("Words respelled because espeak-ng said them wrongly (found with `espeak-ng -x`, which "
      "prints the phonemes it will speak):")
    w("")
    w("| Language | Clip | Plain text | Respelled as | Why |")
    w("|---|---|---|---|---|")
    for lang, clip, plain, fixed, why in words.FIXES:
        w("| %s | %s | %s | `%s` | %s |" % (lang, clip, plain, fixed, why))
    w("")
    w("The bare letters were checked the same way in every language: English gives the letter "
      "names (A \"ay\", Z \"zee\"), French gives a, i grec for Y, double vé for W, German gives "
      "Jott, Vau, Ypsilon, Zett, Spanish gives jota, uve, uve doble, zeta.")
    w("")
    w("## Loop joints")
    w("")
    w("Rendered loops (music and the soundfont ring tones) are rendered as three identical "
      "repetitions and the middle one is cut out sample-exactly, so its start holds the "
      "ringing-out of the repetition before it. Loop lengths are whole multiples of 0.64 s "
      "(28224 samples: fluidsynth's 64-sample blocks and its millisecond clock both line up), "
      "which makes the repetitions sample-identical at the joint; *repeat* below is the largest "
      "difference, over the 50 ms after the joint, between the cut's start and what follows "
      "the cut's end in the render, relative to the peak (0 = playing the loop again is exactly "
      "how the render goes on). Synthesised "
      "loops join in silence or are cut with an equal-power cross-fade from the material that "
      "follows the cut.")
    w("")
    w("Every finished OGG is then decoded and wrapped end to start: *step* is the jump across "
      "the joint against the largest jump between neighbouring samples within 50 ms of it; "
      "*click* is the high-frequency energy across the joint against the loudest 128-sample "
      "window within 50 ms. A seamless pure tone scores about 1 on both; a tone cut 1.3 ms "
      "short scores 4.6 and 15. The limits are %.1f and %.1f." % (check.STEP_LIMIT,
                                                                   check.CLICK_LIMIT))
    w("")
    w("| Loop | Repeat | Step | Click | Result |")
    w("|---|---|---|---|---|")
    for rel, j, cont in rows:
        w("| `%s` | %s | %s | %s | %s |" % (
            rel, "-" if cont is None else "%.1e" % cont,
            "-" if j["silent"] else "%.3f" % j["step"],
            "-" if j["silent"] else "%.3f" % j["click"],
            "joins in silence" if j["silent"] else ("ok" if j["ok"] else "FAILS")))
    w("")
    w("## Loudness")
    w("")
    w("Every clip is levelled at the end of its generator and checked again after encoding: "
      "integrated loudness after ITU-R BS.1770 (K-weighting, 400 ms blocks, gates at -70 LUFS "
      "and 10 LU below; a clip shorter than a block is measured whole), voices and sound effects "
      "at %.0f LUFS, music heard at %.0f LUFS (the files at %.1f LUFS, as the music controller "
      "plays them at volume 0.4, %.1f dB), within %.0f LU, and a true peak (4x oversampled) of "
      "at most %.0f dBTP. A clip whose peak would pass the ceiling gets less gain and stays below "
      "its target; the check accepts that only when its peak is within %.1f dB of the ceiling."
      % (loudness.VOICE_LUFS, loudness.MUSIC_HEARD_LUFS, loudness.MUSIC_LUFS,
         loudness.MUSIC_PLAYBACK_DB, loudness.TOLERANCE_LU, loudness.CEILING_DBTP,
         loudness.PEAK_BOUND_DB))
    w("")
    w("| Folder | Clips | Quietest | Loudest | Highest peak |")
    w("|---|---|---|---|---|")
    for d in OUTPUTS:
        part = {r: m for r, m in levels.items() if r.startswith(d + "/")}
        if not part:
            continue
        lo = min(part, key=lambda r: part[r]["lufs"])
        hi = max(part, key=lambda r: part[r]["lufs"])
        pk = max(part, key=lambda r: part[r]["dbtp"])
        w("| `%s/` | %d | `%s` %.1f LUFS | `%s` %.1f LUFS | `%s` %.1f dBTP |" % (
            d, len(part), lo, part[lo]["lufs"], hi, part[hi]["lufs"], pk, part[pk]["dbtp"]))
    held = sorted(r for r, m in levels.items()
                  if m["lufs"] < loudness.target_for(r) - loudness.TOLERANCE_LU)
    w("")
    w("Held below their target by their peak: %s." % (
        ", ".join("`%s` (%.1f LUFS)" % (r, levels[r]["lufs"]) for r in held) if held else "none"))
    w("")
    w("## Remaking")
    w("")
    w("`bash tools/assets/make_audio.sh` installs what it lacks (espeak-ng, sox, libsox-fmt-all, "
      "fluidsynth, fluid-soundfont-gm, vorbis-tools) with apt-get, deletes `assets/voices`, "
      "`assets/music` and `assets/sounds`, makes everything again, writes "
      "`tools/assets/catalogue.d/audio.json` and this page, and stops with an error if a check "
      "fails.")
    (common.ASSETS / "AUDIO.md").write_text("\n".join(L) + "\n")


def main():
    for d in OUTPUTS:
        shutil.rmtree(common.ASSETS / d, ignore_errors=True)
    manifest = common.Manifest()
    with tempfile.TemporaryDirectory(prefix="bw-audio-") as work:
        with ThreadPoolExecutor(max_workers=3) as pool:
            v = pool.submit(voices.make, manifest, work)
            m = pool.submit(music.make, manifest, work)
            s = pool.submit(sfx.make, manifest, work)
            catalogue = v.result()
            continuation = dict(m.result())
            continuation.update(s.result())
    write_catalogue(catalogue)
    levels = {}
    problems, rows, total = run_checks(manifest, continuation, levels)
    write_doc(manifest, rows, total, voices.board_ids(), levels)
    for rel, j, cont in rows:
        print("loop %-34s repeat %-8s step %-6s click %-6s %s" % (
            rel, "-" if cont is None else "%.1e" % cont, "%.3f" % j["step"], "%.3f" % j["click"],
            "silent joint" if j["silent"] else ("ok" if j["ok"] else "FAILS")))
    print("audio total %s" % kib(total))
    if problems:
        for p in problems:
            print("problem: " + p, file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()

"""Renders the tunes of tunes.py into assets/music/."""

import os
from concurrent.futures import ThreadPoolExecutor

import common
import render
import tunes

QUALITY = 2


def make_loop(t, manifest, workdir):
    loop_beats = t["bars"] * t["bar_beats"]
    data, ch, err = render.render_loop(t["name"], t["parts"], t["tempo"], loop_beats, workdir,
                                       t["time_sig"])
    rel = "music/%s.ogg" % t["name"]
    render.write_clip(data, ch, common.ASSETS / rel, QUALITY, workdir, effects=("norm", "-1.5"))
    seconds = loop_beats * t["tempo"] / 1e6
    manifest.add("music", rel, "%s; %s, %d bars, %.1f s loop" % (t["purpose"], t["title"],
                 t["bars"], seconds), True, t["source"] + "; FluidR3 GM soundfont")
    return rel, err


def make_jingle(j, manifest, workdir):
    data, ch = render.render_once(j["name"], j["parts"], j["tempo"], j["end_beats"], workdir)
    seconds = j["end_beats"] * j["tempo"] / 1e6
    rel = "music/%s.ogg" % j["name"]
    render.write_clip(data, ch, common.ASSETS / rel, QUALITY, workdir, effects=(
        "silence", "1", "0.0005", "-60d", "trim", "0", "%.3f" % seconds,
        "fade", "t", "0", "%.3f" % seconds, "0.5", "norm", "-1.5"))
    manifest.add("music", rel, "%s; %.1f s" % (j["purpose"], seconds), False,
                 j["source"] + "; FluidR3 GM soundfont")


def make(manifest, workdir):
    """Returns {relpath: continuation error} for the loops."""
    errors = {}
    with ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        futures = [pool.submit(make_loop, f(), manifest, workdir) for f in tunes.LOOPS]
        jingle = pool.submit(make_jingle, tunes.jingle(), manifest, workdir)
        for fut in futures:
            rel, err = fut.result()
            errors[rel] = err
        jingle.result()
    return errors

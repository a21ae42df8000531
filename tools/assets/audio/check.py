"""Checks of the finished OGG files: loop joints, formats, lengths, loudness and the size budget.

A loop joint is judged on the decoded OGG, wrapped end to start:
- step: the jump from the last sample to the first, against the largest jump
  between neighbouring samples in the 50 ms on either side;
- click: the high-frequency energy (second difference, RMS over 128 samples)
  across the joint, against the loudest such window in those 50 ms.
A click shows as a ratio well above 1 (limits below). A joint inside silence
passes as such.
"""

import math
from pathlib import Path

import common
import loudness

SIDE = int(0.05 * common.RATE)
WIN = 128
SILENT = 1e-4
STEP_LIMIT = 1.2
CLICK_LIMIT = 1.3


def _channel(data, channels, c):
    return data[c::channels]


def joint(path):
    data, channels = common.read_samples(path)
    worst = {"step": 0.0, "click": 0.0, "silent": True}
    for c in range(channels):
        x = _channel(data, channels, c)
        ring = list(x[-SIDE:]) + list(x[:SIDE])  # the joint sits at index SIDE
        steps = [abs(ring[i] - ring[i - 1]) for i in range(1, len(ring))]
        at = steps[SIDE - 1]
        others = max(steps[:SIDE - 1] + steps[SIDE:])
        d2 = [ring[i + 1] - 2 * ring[i] + ring[i - 1] for i in range(1, len(ring) - 1)]

        def rms(a, b):
            seg = d2[max(0, a):b]
            return math.sqrt(sum(v * v for v in seg) / max(1, len(seg)))

        centre = rms(SIDE - 1 - WIN // 2, SIDE - 1 + WIN // 2)
        around = [rms(s, s + WIN) for s in range(0, len(d2) - WIN, WIN // 2)
                  if abs(s + WIN // 2 - (SIDE - 1)) >= WIN]
        loudest = max(around)
        if max(abs(v) for v in ring[SIDE - WIN:SIDE + WIN]) > SILENT:
            worst["silent"] = False
        worst["step"] = max(worst["step"], at / others if others > 0 else 0.0)
        worst["click"] = max(worst["click"], centre / loudest if loudest > 0 else 0.0)
    # A seamless pure tone scores about 1 on both; cutting one 1.3 ms off it scores 4.6 and 15.
    worst["ok"] = worst["silent"] or (worst["step"] <= STEP_LIMIT and worst["click"] <= CLICK_LIMIT)
    return worst


def info(path):
    out = common.run(["soxi", str(path)]).decode()
    fields = {}
    for line in out.splitlines():
        if ":" in line:
            k, v = line.split(":", 1)
            fields[k.strip()] = v.strip()
    samples = int(fields["Duration"].split("=")[1].split()[0])
    return {"rate": int(fields["Sample Rate"]), "channels": int(fields["Channels"]),
            "seconds": samples / int(fields["Sample Rate"]), "samples": samples}


def folder_bytes(*folders):
    return sum(f.stat().st_size for d in folders for f in Path(d).rglob("*") if f.is_file())


def level(path):
    """(measurement, problem or None) of a finished clip against the loudness plan."""
    rel = Path(path).relative_to(common.ASSETS).as_posix()
    m = loudness.measure(path)
    return m, loudness.verdict(rel, m)

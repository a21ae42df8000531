"""Turns text into SVG path data with the glyph outlines of a TrueType font.

The app's SVG loader draws no <text>, so every picture that shows letters or
digits carries them as outlines. Only what Quicksand needs is read: cmap
(formats 4 and 12), hmtx, loca and glyf with simple and composite glyphs.
"""

import struct


class Font:
    def __init__(self, path):
        with open(path, "rb") as f:
            self.data = f.read()
        self.tables = {}
        count = struct.unpack_from(">H", self.data, 4)[0]
        for i in range(count):
            tag, _, offset, length = struct.unpack_from(">4sIII", self.data, 12 + 16 * i)
            self.tables[tag.decode("latin-1")] = (offset, length)
        head = self.tables["head"][0]
        self.units_per_em = struct.unpack_from(">H", self.data, head + 18)[0]
        self.loca_long = struct.unpack_from(">h", self.data, head + 50)[0] == 1
        self.num_glyphs = struct.unpack_from(">H", self.data, self.tables["maxp"][0] + 4)[0]
        hhea = self.tables["hhea"][0]
        self.ascent, self.descent = struct.unpack_from(">hh", self.data, hhea + 4)
        self.num_hmetrics = struct.unpack_from(">H", self.data, hhea + 34)[0]
        self._read_loca()
        self.cmap = self._read_cmap()
        self._cache = {}

    def _read_loca(self):
        offset = self.tables["loca"][0]
        n = self.num_glyphs + 1
        if self.loca_long:
            self.loca = list(struct.unpack_from(">%dI" % n, self.data, offset))
        else:
            self.loca = [v * 2 for v in struct.unpack_from(">%dH" % n, self.data, offset)]

    def _read_cmap(self):
        base = self.tables["cmap"][0]
        count = struct.unpack_from(">H", self.data, base + 2)[0]
        best = None
        for i in range(count):
            pid, eid, off = struct.unpack_from(">HHI", self.data, base + 4 + 8 * i)
            fmt = struct.unpack_from(">H", self.data, base + off)[0]
            if pid in (0, 3) and fmt in (4, 12):
                if best is None or fmt == 12:
                    best = (fmt, base + off)
        if best is None:
            raise ValueError("font has no Unicode cmap")
        fmt, sub = best
        mapping = {}
        if fmt == 4:
            segs = struct.unpack_from(">H", self.data, sub + 6)[0] // 2
            ends = struct.unpack_from(">%dH" % segs, self.data, sub + 14)
            starts = struct.unpack_from(">%dH" % segs, self.data, sub + 16 + 2 * segs)
            deltas = struct.unpack_from(">%dh" % segs, self.data, sub + 16 + 4 * segs)
            ro_base = sub + 16 + 6 * segs
            ranges = struct.unpack_from(">%dH" % segs, self.data, ro_base)
            for s in range(segs):
                for c in range(starts[s], ends[s] + 1):
                    if c == 0xFFFF:
                        continue
                    if ranges[s] == 0:
                        g = (c + deltas[s]) & 0xFFFF
                    else:
                        addr = ro_base + 2 * s + ranges[s] + 2 * (c - starts[s])
                        g = struct.unpack_from(">H", self.data, addr)[0]
                        if g:
                            g = (g + deltas[s]) & 0xFFFF
                    if g:
                        mapping[c] = g
        else:
            groups = struct.unpack_from(">I", self.data, sub + 12)[0]
            for i in range(groups):
                start, end, glyph = struct.unpack_from(">III", self.data, sub + 16 + 12 * i)
                for c in range(start, end + 1):
                    mapping[c] = glyph + c - start
        return mapping

    def advance(self, glyph):
        hmtx = self.tables["hmtx"][0]
        index = min(glyph, self.num_hmetrics - 1)
        return struct.unpack_from(">H", self.data, hmtx + 4 * index)[0]

    def glyph_contours(self, glyph):
        """Contours of one glyph as lists of (x, y, on_curve) in font units."""
        if glyph in self._cache:
            return self._cache[glyph]
        start, end = self.loca[glyph], self.loca[glyph + 1]
        contours = []
        if end > start:
            base = self.tables["glyf"][0] + start
            n = struct.unpack_from(">h", self.data, base)[0]
            if n >= 0:
                contours = self._simple(base, n)
            else:
                contours = self._composite(base)
        self._cache[glyph] = contours
        return contours

    def _simple(self, base, n):
        d = self.data
        ends = struct.unpack_from(">%dH" % n, d, base + 10)
        points = ends[-1] + 1 if n else 0
        ins_len = struct.unpack_from(">H", d, base + 10 + 2 * n)[0]
        p = base + 12 + 2 * n + ins_len
        flags = []
        while len(flags) < points:
            f = d[p]
            p += 1
            flags.append(f)
            if f & 8:
                repeat = d[p]
                p += 1
                flags.extend([f] * repeat)
        xs = []
        x = 0
        for f in flags:
            if f & 2:
                dx = d[p]
                p += 1
                x += dx if f & 16 else -dx
            elif not f & 16:
                x += struct.unpack_from(">h", d, p)[0]
                p += 2
            xs.append(x)
        ys = []
        y = 0
        for f in flags:
            if f & 4:
                dy = d[p]
                p += 1
                y += dy if f & 32 else -dy
            elif not f & 32:
                y += struct.unpack_from(">h", d, p)[0]
                p += 2
            ys.append(y)
        contours = []
        first = 0
        for e in ends:
            contours.append([(xs[i], ys[i], bool(flags[i] & 1)) for i in range(first, e + 1)])
            first = e + 1
        return contours

    def _composite(self, base):
        d = self.data
        p = base + 10
        contours = []
        while True:
            flags, glyph = struct.unpack_from(">HH", d, p)
            p += 4
            if flags & 1:
                dx, dy = struct.unpack_from(">hh", d, p)
                p += 4
            else:
                dx, dy = struct.unpack_from(">bb", d, p)
                p += 2
            a, b, c, e = 1.0, 0.0, 0.0, 1.0
            if flags & 8:
                a = e = struct.unpack_from(">h", d, p)[0] / 16384.0
                p += 2
            elif flags & 0x40:
                a, e = (v / 16384.0 for v in struct.unpack_from(">hh", d, p))
                p += 4
            elif flags & 0x80:
                a, b, c, e = (v / 16384.0 for v in struct.unpack_from(">hhhh", d, p))
                p += 8
            for contour in self.glyph_contours(glyph):
                contours.append(
                    [(a * x + c * y + dx, b * x + e * y + dy, on) for x, y, on in contour]
                )
            if not flags & 0x20:
                break
        return contours

    def glyph_for(self, char):
        return self.cmap.get(ord(char), 0)

    def text_width(self, text, size, spacing=0.0):
        scale = size / self.units_per_em
        total = sum(self.advance(self.glyph_for(ch)) for ch in text) * scale
        return total + spacing * max(0, len(text) - 1)

    def text_path(self, text, size, x, y, anchor="middle", spacing=0.0):
        """Path data of `text` with its baseline at y; anchor is start, middle or end."""
        scale = size / self.units_per_em
        width = self.text_width(text, size, spacing)
        pen = x - {"start": 0.0, "middle": width / 2, "end": width}[anchor]
        parts = []
        for ch in text:
            glyph = self.glyph_for(ch)
            for contour in self.glyph_contours(glyph):
                parts.append(_contour_path(contour, pen, y, scale))
            pen += self.advance(glyph) * scale + spacing
        return "".join(parts)

    def cap_height(self, size):
        """Height of a capital H, for centring words vertically."""
        ys = [p[1] for c in self.glyph_contours(self.glyph_for("H")) for p in c]
        return (max(ys) if ys else self.ascent) * size / self.units_per_em


def _fmt(v):
    s = "%.1f" % v
    return s[:-2] if s.endswith(".0") else s


def _contour_path(contour, ox, oy, scale):
    pts = [(ox + px * scale, oy - py * scale, on) for px, py, on in contour]
    if not pts:
        return ""
    # Start on an on-curve point; if there is none, start between two off-curve ones.
    start = next((i for i, p in enumerate(pts) if p[2]), None)
    if start is None:
        a, b = pts[0], pts[1 % len(pts)]
        pts = [((a[0] + b[0]) / 2, (a[1] + b[1]) / 2, True)] + pts[1:] + pts[:1]
        start = 0
    pts = pts[start:] + pts[:start]
    out = ["M%s %s" % (_fmt(pts[0][0]), _fmt(pts[0][1]))]
    i = 1
    n = len(pts)
    while i <= n:
        p = pts[i % n]
        if p[2]:
            out.append("L%s %s" % (_fmt(p[0]), _fmt(p[1])))
            i += 1
            continue
        nxt = pts[(i + 1) % n]
        if nxt[2]:
            end = nxt
            i += 2
        else:
            end = ((p[0] + nxt[0]) / 2, (p[1] + nxt[1]) / 2, True)
            i += 1
        out.append("Q%s %s %s %s" % (_fmt(p[0]), _fmt(p[1]), _fmt(end[0]), _fmt(end[1])))
    out.append("Z")
    return "".join(out)

"""Reads 8-bit PNG files (what Chromium's screenshots and the game's captures are) into rows of
RGB(A) pixels, without any imaging library."""

import struct
import zlib


class PngImage:
    def __init__(self, data):
        if data[:8] != b"\x89PNG\r\n\x1a\n":
            raise ValueError("not a PNG file")
        at, idat, header = 8, b"", None
        while at < len(data):
            length, kind = struct.unpack(">I4s", data[at:at + 8])
            body = data[at + 8:at + 8 + length]
            at += 12 + length
            if kind == b"IHDR":
                header = struct.unpack(">IIBBBBB", body)
            elif kind == b"IDAT":
                idat += body
            elif kind == b"IEND":
                break
        if header is None:
            raise ValueError("PNG without a header")
        self.width, self.height, depth, colour, _, _, interlace = header
        channels = {2: 3, 6: 4}.get(colour)
        if depth != 8 or channels is None or interlace:
            raise ValueError("only 8-bit RGB/RGBA, not interlaced (colour type %d)" % colour)
        self.channels = channels
        self._rows = self._unfilter(zlib.decompress(idat), channels)

    def _unfilter(self, raw, bpp):
        stride = self.width * bpp
        rows, prev, at = [], bytearray(stride), 0
        for _ in range(self.height):
            kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
            at += 1 + stride
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                up = prev[i]
                if kind == 1:
                    line[i] = (line[i] + left) & 255
                elif kind == 2:
                    line[i] = (line[i] + up) & 255
                elif kind == 3:
                    line[i] = (line[i] + ((left + up) >> 1)) & 255
                elif kind == 4:
                    corner = prev[i - bpp] if i >= bpp else 0
                    p = left + up - corner
                    pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                    pred = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                    line[i] = (line[i] + pred) & 255
            rows.append(line)
            prev = line
        return rows

    @classmethod
    def load(cls, path):
        with open(path, "rb") as f:
            return cls(f.read())

    def pixel(self, x, y):
        row, i = self._rows[y], x * self.channels
        return tuple(row[i:i + 3])

    def scaled_pixel(self, x, y, design_width=480, design_height=800):
        """The pixel at a point of the 480 x 800 design, whatever the picture's size."""
        return self.pixel(min(self.width - 1, int(x * self.width / design_width)),
                          min(self.height - 1, int(y * self.height / design_height)))

    def distinct_colours(self, step=4):
        return len({self.pixel(x, y) for y in range(0, self.height, step)
                    for x in range(0, self.width, step)})

    def mean_difference(self, other, step=2, region=(0, 0, 480, 800)):
        """Mean absolute channel difference over a grid of the design (or a region of it,
        left, top, right, bottom), 0..255; pictures of other sizes are compared point for point
        in design units."""
        left, top, right, bottom = region
        total, count = 0, 0
        for y in range(top, bottom, step):
            for x in range(left, right, step):
                a, b = self.scaled_pixel(x, y), other.scaled_pixel(x, y)
                total += sum(abs(p - q) for p, q in zip(a, b))
                count += 3
        return total / count

#!/usr/bin/python3
"""Packs the Windows icon from the icons in this folder, at build time.

  /usr/bin/python3 assets/make_ico.py OUT.ico   (needs Debian's python3-pil)

Windows picks the image of each size it shows: 16 to 48 pixels in title bars,
the taskbar and Explorer's lists at 100 to 300 % scaling, 64 and 256 in the
large views. The sizes that assets/ holds as PNG files are taken as they are;
the others are drawn from make_assets.py's drawing at their own size, so that
no image is a blurred copy of another. Each image is 32-bit with alpha; the
256-pixel one is PNG-compressed, as Windows expects of that size, the others
are BMP images, which every version of Windows reads.
"""
import io
import os
import struct
import sys

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # nothing written into the source folder
import make_assets  # noqa: E402 (the drawing, for the sizes without a file)

SIZES = (16, 20, 24, 32, 40, 48, 64, 256)


def image(size):
    path = os.path.join(HERE, f"icon-{size}.png")
    img = Image.open(path) if os.path.exists(path) else make_assets.icon(size)
    return img.convert("RGBA")


def bmp(img):
    """A 32-bit BMP icon image: BITMAPINFOHEADER of twice the height, bottom-up
    BGRA rows, then the AND mask (all 0: the alpha channel decides)."""
    w, h = img.size
    mask_row = ((w + 31) // 32) * 4
    header = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, 32, 0, 4 * w * h + mask_row * h, 0, 0, 0, 0)
    pixels = bytearray()
    for y in reversed(range(h)):
        for x in range(w):
            r, g, b, a = img.getpixel((x, y))
            pixels += bytes((b, g, r, a))
    return header + bytes(pixels) + b"\0" * (mask_row * h)


def png(img):
    out = io.BytesIO()
    img.save(out, format="PNG", optimize=True)
    return out.getvalue()


def ico(images):
    entries, blobs = [], []
    offset = 6 + 16 * len(images)
    for img in images:
        w, h = img.size
        blob = png(img) if w >= 256 else bmp(img)
        # A width or height of 256 is written as 0.
        entries.append(struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32, len(blob), offset))
        blobs.append(blob)
        offset += len(blob)
    return struct.pack("<HHH", 0, 1, len(images)) + b"".join(entries) + b"".join(blobs)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_ico.py OUT.ico")
    data = ico([image(size) for size in SIZES])
    with open(sys.argv[1], "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()

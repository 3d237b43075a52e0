#!/usr/bin/python3
"""Draws Quilora's banner and application icon from scratch.

Run from anywhere: /usr/bin/python3 assets/make_assets.py (needs Debian's
python3-pil and fonts-dejavu-core). Writes, beside this script:
  banner.jpg (826 x 65) and banner@2x.jpg (1652 x 130): the TORMEL VOVOV word
      mark centred on white;
  icon-16.png, icon-32.png, icon-64.png, icon-192.png, icon-256.png,
      icon-512.png (24-bit RGB; the larger ones serve screens at twice the
      density and the page's installed app), icon-maskable-512.png (the
      drawing inside a launcher's mask) and quilora.svg, all of the same
      drawing. make_ico.py packs the Windows icon from them at build
      time.
"""
import os

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

NAVY = (29, 59, 110)
SUN = (255, 196, 37)
CELL = (74, 144, 217)
GRID = (235, 243, 252)
ORANGE = (240, 140, 30)

SUPERSAMPLE = 8


def banner(scale):
    """The word mark on white, drawn large and reduced for smooth edges."""
    w, h = 826 * scale, 65 * scale
    s = SUPERSAMPLE // 2
    img = Image.new("RGB", (w * s, h * s), "white")
    d = ImageDraw.Draw(img)
    font = ImageFont.truetype(BOLD, int(34 * scale * s))
    text = "TORMEL VOVOV"
    left, top, right, bottom = d.textbbox((0, 0), text, font=font)
    sun_r = int(15 * scale * s)
    gap = int(14 * scale * s)
    total = 2 * sun_r + gap + (right - left)
    x0 = (w * s - total) // 2
    cy = h * s // 2
    # A small sun ahead of the name, then the name, then an orange rule.
    d.ellipse((x0, cy - sun_r, x0 + 2 * sun_r, cy + sun_r), fill=SUN)
    tx = x0 + 2 * sun_r + gap - left
    ty = cy - (top + bottom) // 2
    d.text((tx, ty), text, font=font, fill=NAVY)
    rule_y = ty + bottom + int(5 * scale * s)
    d.rectangle((tx + left, rule_y, tx + right, rule_y + int(3 * scale * s)), fill=ORANGE)
    return img.resize((w, h), Image.LANCZOS)


def icon_shapes(size):
    """The icon as (kind, box, colour) in a size x size square."""
    u = size / 16.0
    shapes = [("rect", (0, 0, size, size), NAVY),
              ("ellipse", (8.5 * u, 1.5 * u, 14.5 * u, 7.5 * u), SUN),
              ("rect", (1.5 * u, 8 * u, 12.5 * u, 14.5 * u), CELL)]
    # Grid lines dividing the panel into cells.
    for x in (5.0, 8.8):
        shapes.append(("rect", (x * u, 8 * u, x * u + 0.75 * u, 14.5 * u), GRID))
    shapes.append(("rect", (1.5 * u, 10.9 * u, 12.5 * u, 11.65 * u), GRID))
    return shapes


def icon(size, safe=1.0):
    """The icon; with safe below 1, drawn that much smaller on its own
    background, so that a launcher's round or rounded mask cuts nothing."""
    big = size * SUPERSAMPLE
    inner = round(big * safe)
    offset = (big - inner) // 2
    img = Image.new("RGB", (big, big), NAVY)
    d = ImageDraw.Draw(img)
    for kind, box, colour in icon_shapes(inner):
        box = tuple(v + offset for v in box)
        if kind == "rect":
            d.rectangle(box, fill=colour)
        else:
            d.ellipse(box, fill=colour)
    return img.resize((size, size), Image.LANCZOS)


def svg():
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 16 16">']
    for kind, (x0, y0, x1, y1), (r, g, b) in icon_shapes(16):
        fill = f"#{r:02x}{g:02x}{b:02x}"
        if kind == "rect":
            parts.append(f'<rect x="{x0:g}" y="{y0:g}" width="{x1 - x0:g}" height="{y1 - y0:g}" fill="{fill}"/>')
        else:
            parts.append(f'<circle cx="{(x0 + x1) / 2:g}" cy="{(y0 + y1) / 2:g}" r="{(x1 - x0) / 2:g}" fill="{fill}"/>')
    parts.append("</svg>\n")
    return "\n".join(parts)


def main():
    # Fixed quality and no metadata, so that the files come out the same each run.
    banner(1).save(os.path.join(HERE, "banner.jpg"), quality=92, optimize=True)
    banner(2).save(os.path.join(HERE, "banner@2x.jpg"), quality=92, optimize=True)
    for name, size in (("icon-16.png", 16), ("icon-32.png", 32), ("icon-64.png", 64),
                       ("icon-192.png", 192), ("icon-256.png", 256), ("icon-512.png", 512)):
        icon(size).save(os.path.join(HERE, name), optimize=True)
    # A maskable icon keeps its drawing inside the central circle of 80 %.
    icon(512, safe=0.7).save(os.path.join(HERE, "icon-maskable-512.png"), optimize=True)
    with open(os.path.join(HERE, "quilora.svg"), "w") as f:
        f.write(svg())


if __name__ == "__main__":
    main()

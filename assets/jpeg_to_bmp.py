#!/usr/bin/python3
"""Decodes a JPEG into a 24-bit BMP, at build time:

  /usr/bin/python3 assets/jpeg_to_bmp.py IN.jpg OUT.bmp   (needs python3-pil)

The Windows program carries its banner decoded, so that it draws it at start
with GDI alone instead of starting COM and the Windows Imaging Component to
decode it; libjpeg decodes it here as it does for Wine's and Qt's readers.
"""
import sys

from PIL import Image

if len(sys.argv) != 3:
    sys.exit("usage: jpeg_to_bmp.py IN.jpg OUT.bmp")
Image.open(sys.argv[1]).convert("RGB").save(sys.argv[2], format="BMP")

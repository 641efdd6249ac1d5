#!/usr/bin/python3
"""Writes a photo-like JPEG for the benchmarks: a smooth fractal colour field scaled to the
size asked for, with a camera's grain on it, at quality 92 and 300 pixels to the inch.
  make_photo.py <fractal.png> <width> <height> <out.jpg>
Made with PIL (img2pdf's own library): ImageMagick's resource policy refuses 100 megapixels."""
import sys
from PIL import Image, ImageChops

Image.MAX_IMAGE_PIXELS = None
source, width, height, target = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
photo = Image.open(source).convert("RGB").resize((width, height), Image.BICUBIC)
grain = Image.effect_noise((width, height), 24).convert("RGB")
photo = ImageChops.add(photo, grain, scale=1.0, offset=-128)
photo.save(target, quality=92, dpi=(300, 300))

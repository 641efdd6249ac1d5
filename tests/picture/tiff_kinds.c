/*
 * Writes a TIFF of a requested kind through libtiff, filled with a computed pattern. FormatOf
 * turns the kind into tag values and a layout, and WriteTiffKind sets the tags, then writes the
 * picture in strips or tiles. FillRow supplies the rows, scaling the 0 to 1 values of Sample to
 * the depth of the format. Sizes are asked of libtiff after the tags are set, because they depend
 * on them.
 */
#include "tiff_kinds.h"

#include <stdlib.h>
#include <string.h>
#include <tiffio.h>

/* The uint16_t fields go into the TIFF tags as they are; the two int flags choose the layout. */
typedef struct Format {
    uint16_t photometric, samples, bits, compression, planar, format;
    int single; /* one strip for the whole picture, else 16 rows a strip */
    int tiled;  /* tiles of 32 x 32 */
} Format;

/* Starts from uncompressed 8-bit gray in strips of 16 rows, and each case changes just what
   differs. A kind without a case would be written as that default. */
static Format FormatOf(TiffKind kind) {
    Format f = {PHOTOMETRIC_MINISBLACK, 1, 8, COMPRESSION_NONE, PLANARCONFIG_CONTIG,
                SAMPLEFORMAT_UINT,      0, 0};
    switch (kind) {
    case TiffMinIsBlack8:
        break;
    case TiffMinIsBlack16:
        f.bits = 16;
        break;
    case TiffMinIsWhite1:
        f.photometric = PHOTOMETRIC_MINISWHITE;
        f.bits = 1;
        break;
    case TiffPalette1:
    case TiffPalette4:
    case TiffPalette8:
        f.photometric = PHOTOMETRIC_PALETTE;
        f.bits = kind == TiffPalette1 ? 1 : kind == TiffPalette4 ? 4 : 8;
        break;
    case TiffRgb8:
    case TiffRgb16:
        f.photometric = PHOTOMETRIC_RGB;
        f.samples = 3;
        f.bits = kind == TiffRgb8 ? 8 : 16;
        break;
    case TiffGrayAlpha8:
        f.samples = 2;
        break;
    case TiffLogLuv:
        f.photometric = PHOTOMETRIC_LOGLUV;
        f.samples = 3;
        /* The nominal depth. The rows handed to libtiff are floats, as WriteTiffKind selects with
           SGILOGDATAFMT_FLOAT. */
        f.bits = 16;
        f.compression = COMPRESSION_SGILOG;
        break;
    case TiffGrayFloat32:
        f.bits = 32;
        f.format = SAMPLEFORMAT_IEEEFP;
        break;
    case TiffGrayUint32:
        f.bits = 32;
        break;
    case TiffFax3:
    /* The CCITT fax codecs take bilevel data, hence one bit a sample. */
    case TiffFax4:
        f.photometric = PHOTOMETRIC_MINISWHITE;
        f.bits = 1;
        f.compression = kind == TiffFax3 ? COMPRESSION_CCITTFAX3 : COMPRESSION_CCITTFAX4;
        break;
    case TiffLzwSingleStrip:
        f.photometric = PHOTOMETRIC_RGB;
        f.samples = 3;
        f.compression = COMPRESSION_LZW;
        f.single = 1;
        break;
    case TiffDeflate:
        f.photometric = PHOTOMETRIC_RGB;
        f.samples = 3;
        f.compression = COMPRESSION_ADOBE_DEFLATE;
        break;
    case TiffPackBits:
        f.compression = COMPRESSION_PACKBITS;
        break;
    case TiffJpegTiles:
    case TiffJpegYCbCrStrips:
        f.photometric = PHOTOMETRIC_YCBCR;
        f.samples = 3;
        f.compression = COMPRESSION_JPEG;
        f.tiled = kind == TiffJpegTiles;
        break;
    case TiffPlanarRgb:
        f.photometric = PHOTOMETRIC_RGB;
        f.samples = 3;
        f.planar = PLANARCONFIG_SEPARATE;
        break;
    case TiffCmyk:
        f.photometric = PHOTOMETRIC_SEPARATED;
        f.samples = 4;
        break;
    }
    return f;
}

/* Sample s of pixel (x, y), a smooth pattern at the kind's depth. */
static double Sample(uint32_t x, uint32_t y, uint32_t s, uint32_t width, uint32_t height) {
    /* Runs from 0 at the left edge to 1 at the right; the divisor of 1 for a one-pixel width
       avoids 0/0. */
    const double u = (double)x / (width > 1 ? width - 1 : 1);
    const double v = (double)y / (height > 1 ? height - 1 : 1);
    /* Each formula stays within 0 to 1, which FillRow relies on when it scales to the full range
       of a sample. At the bottom right corner the four give 1, 1, 1 and 0. */
    switch (s % 4) {
    case 0:
        return u;
    case 1:
        return v;
    case 2:
        return (u + v) / 2;
    default:
        return 1 - u * v;
    }
}

/* The bytes of one row of samples (one plane of them when planar is set), packed. */
static void FillRow(uint8_t* out, const Format* f, uint32_t y, int plane, uint32_t width,
                    uint32_t height) {
    /* With separate planes a row holds one sample a pixel and plane says which; otherwise the
       samples of a pixel lie side by side. */
    const uint32_t perPixel = f->planar == PLANARCONFIG_SEPARATE ? 1u : f->samples;
    uint32_t x, s;
    for (x = 0; x < width; ++x)
        for (s = 0; s < perPixel; ++s) {
            const uint32_t sample = f->planar == PLANARCONFIG_SEPARATE ? (uint32_t)plane : s;
            const double value = Sample(x, y, sample, width, height);
            const size_t i = (size_t)x * perPixel + s;
            /* The float kinds are tested before the depths: LogLuv declares 16 bits and the gray
               float kind 32, so either would otherwise be written as integers. LogLuv values are
               kept between 0.05 and 0.95. */
            if (f->photometric == PHOTOMETRIC_LOGLUV) {
                ((float*)out)[i] = (float)(value * 0.9 + 0.05);
            } else if (f->format == SAMPLEFORMAT_IEEEFP) {
                ((float*)out)[i] = (float)value;
            } else if (f->bits == 32) {
                ((uint32_t*)out)[i] = (uint32_t)(value * 4294967295.0);
            } else if (f->bits == 16) {
                ((uint16_t*)out)[i] = (uint16_t)(value * 65535.0);
            } else if (f->bits == 8) {
                out[i] = (uint8_t)(value * 255.0);
            } else {
                /* Depths below 8 are packed from the high bit down. At 4 bits, value 0.5 becomes
                   level 8 of 15, and sample 3 starts at bit 12, the low half of byte 1, with a
                   shift of 0. */
                const unsigned levels = (1u << f->bits) - 1u;
                const unsigned level = (unsigned)(value * levels + 0.5);
                const size_t bit = i * f->bits;
                /* Bits are only ever added, so the caller must clear the row first. */
                out[bit / 8] |= (uint8_t)(level << (8u - f->bits - bit % 8));
            }
        }
}

/* Returns 0 on success and 1 when opening, allocating or writing fails. */
int WriteTiffKind(const char* path, TiffKind kind, uint32_t width, uint32_t height) {
    const Format f = FormatOf(kind);
    TIFF* tif = TIFFOpen(path, "w");
    uint16_t* map = NULL;
    uint8_t* buffer = NULL;
    tmsize_t size;
    uint32_t y, x0, y0, row;
    int plane, planes = f.planar == PLANARCONFIG_SEPARATE ? f.samples : 1, ok = 1;
    if (!tif)
        return 1;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, f.samples);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, f.bits);
    TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, f.format);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, f.photometric);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, f.planar);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, f.compression);
    /* Gray needs one sample, so the second has to be declared as an extra one, here alpha that is
       not multiplied into the gray. */
    if (f.samples == 2) {
        const uint16_t extra = EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &extra);
    }
    /* This and the JPEG colour mode are settings of the codec, not tags in the file; libtiff knows
       them only once the compression is set. */
    if (f.photometric == PHOTOMETRIC_LOGLUV)
        TIFFSetField(tif, TIFFTAG_SGILOGDATAFMT, SGILOGDATAFMT_FLOAT);
    /* It also makes libtiff count tile and row sizes in full RGB pixels instead of subsampled
       YCbCr. */
    if (f.compression == COMPRESSION_JPEG)
        TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
    if (f.photometric == PHOTOMETRIC_PALETTE) {
        const uint32_t entries = 1u << f.bits;
        uint32_t i;
        /* One block holds the red, green and blue tables one after another, each of entries
           values. */
        map = (uint16_t*)calloc(3u * entries, sizeof *map);
        if (!map) {
            TIFFClose(tif);
            return 1;
        }
        for (i = 0; i < entries; ++i) {
            /* Red rises evenly over the 16-bit range and green falls. With 16 entries, entry 1 has
               red 4369 and green 61166. The product fits 32 bits even at entry 255. */
            map[i] = (uint16_t)(i * 65535u / (entries - 1u));
            map[entries + i] = (uint16_t)(65535u - map[i]);
            map[2u * entries + i] = (uint16_t)(i % 2u ? 65535u : 0u);
        }
        TIFFSetField(tif, TIFFTAG_COLORMAP, map, map + entries, map + 2u * entries);
    }
    if (f.tiled) {
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, 32);
        TIFFSetField(tif, TIFFTAG_TILELENGTH, 32);
    } else {
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, f.single ? height : 16u);
    }
    /* JPEG in YCbCr is written from RGB rows: the library converts them. */
    if (f.compression == COMPRESSION_JPEG) {
        Format rgb = f;
        rgb.photometric = PHOTOMETRIC_RGB;
        if (f.tiled) {
            const tmsize_t rowBytes = (tmsize_t)width * 3;
            /* A tile spans 32 rows, so the whole picture is made first and the tiles are cut out
               of it. */
            uint8_t* rows = (uint8_t*)calloc((size_t)height, (size_t)rowBytes);
            size = TIFFTileSize(tif);
            buffer = (uint8_t*)malloc((size_t)size);
            /* If either allocation failed, the loops below are skipped and the function reports
               failure; freeing a null pointer is harmless. */
            ok = rows && buffer;
            for (y = 0; ok && y < height; ++y)
                FillRow(rows + (size_t)y * rowBytes, &rgb, y, 0, width, height);
            for (y0 = 0; ok && y0 < height; y0 += 32)
                for (x0 = 0; ok && x0 < width; x0 += 32) {
                    memset(buffer, 0, (size_t)size);
                    /* Copies the part of the tile inside the picture and leaves the rest zero. At
                       width 70 the tile at x0 = 64 gets 6 pixels, 18 bytes, a row. */
                    for (row = 0; row < 32 && y0 + row < height; ++row)
                        memcpy(buffer + (size_t)row * 32 * 3,
                               rows + (size_t)(y0 + row) * rowBytes + (size_t)x0 * 3,
                               (size_t)(x0 + 32 <= width ? 32 : width - x0) * 3);
                    ok = TIFFWriteTile(tif, buffer, x0, y0, 0, 0) >= 0;
                }
            free(rows);
        } else {
            buffer = (uint8_t*)calloc((size_t)width, 3);
            for (y = 0; ok && buffer && y < height; ++y) {
                FillRow(buffer, &rgb, y, 0, width, height);
                ok = TIFFWriteScanline(tif, buffer, y, 0) == 1;
            }
            ok = ok && buffer;
        }
    } else {
        /* Covers one row of one plane when the planes are separate, else the row with all its
           samples. */
        size = TIFFScanlineSize(tif);
        buffer = (uint8_t*)malloc((size_t)size);
        /* A plane is written from top to bottom before the next begins, as each has strips of its
           own. */
        for (plane = 0; ok && buffer && plane < planes; ++plane)
            for (y = 0; ok && y < height; ++y) {
                /* FillRow ORs samples of less than 8 bits into place, so bits of the previous row
                   would otherwise remain. */
                memset(buffer, 0, (size_t)size);
                FillRow(buffer, &f, y, plane, width, height);
                ok = TIFFWriteScanline(tif, buffer, y, (uint16_t)plane) == 1;
            }
        ok = ok && buffer;
    }
    free(buffer);
    free(map);
    /* Closing writes out the data still buffered and the directory with the tags, so the file is
       complete only after this. */
    TIFFClose(tif);
    return ok ? 0 : 1;
}

/* iftiff.spi: TIFF pictures through libtiff (the first image of the file). */
#define _GNU_SOURCE /* sched_getaffinity: the processors the process may run on */
#include "dib.h"
#include "plugin_entry.h"

#include <pthread.h>
#include <sched.h>
#include <stdarg.h>
#include <stdatomic.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <tiffio.h>

const char* const PluginItems[] = {
    "00IN",
    "TIFF import plug-in for Quorrel (libtiff)",
    "*.tif;*.tiff",
    "TIFF pictures",
};
const int32_t PluginItemCount = (int32_t)(sizeof PluginItems / sizeof PluginItems[0]);

/* libtiff's messages go nowhere: a damaged file is reported by the result alone. Answering 1
 * keeps libtiff's process-wide handlers out of it. */
static int Silent(TIFF* tif, void* userData, const char* module, const char* format, va_list args) {
    (void)tif;
    (void)userData;
    (void)module;
    (void)format;
    (void)args;
    return 1;
}

/* mode is libtiff's: "r" lets it map the whole file into memory, "rm" reads what it needs. */
static TIFF* OpenSilently(const char* path, const char* mode) {
    TIFF* tif;
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options)
        return NULL;
    TIFFOpenOptionsSetErrorHandlerExtR(options, Silent, NULL);
    TIFFOpenOptionsSetWarningHandlerExtR(options, Silent, NULL);
    tif = TIFFOpenExt(path, mode, options);
    TIFFOpenOptionsFree(options);
    return tif;
}

/* Rows at a time through libtiff's RGBA interface, which understands every photometric kind
 * and bit depth it supports and delivers premultiplied 8-bit samples. A band starts where a
 * strip or a row of tiles starts and ends where one ends. */
#define BAND_ROWS 64u

/* How the stored rows and columns lie in the picture, from the orientation tag. */
typedef struct Layout {
    int turned;          /* stored rows are the picture's columns (orientations 5 to 8) */
    int rowsReversed;    /* stored row 0 is the picture's bottom or right edge */
    int columnsReversed; /* stored column 0 is the picture's right or bottom edge */
} Layout;

static Layout LayoutOf(uint16_t orientation) {
    Layout layout = {0, 0, 0};
    switch (orientation) {
    case ORIENTATION_TOPRIGHT:
        layout.columnsReversed = 1;
        break;
    case ORIENTATION_BOTRIGHT:
        layout.rowsReversed = 1;
        layout.columnsReversed = 1;
        break;
    case ORIENTATION_BOTLEFT:
        layout.rowsReversed = 1;
        break;
    case ORIENTATION_LEFTTOP:
        layout.turned = 1;
        break;
    case ORIENTATION_RIGHTTOP:
        layout.turned = 1;
        layout.rowsReversed = 1;
        break;
    case ORIENTATION_RIGHTBOT:
        layout.turned = 1;
        layout.rowsReversed = 1;
        layout.columnsReversed = 1;
        break;
    case ORIENTATION_LEFTBOT:
        layout.turned = 1;
        layout.columnsReversed = 1;
        break;
    default:
        break;
    }
    return layout;
}

/* Copies count packed pixels, each step pixels after the one before, as RGBA bytes. */
static void Gather(uint8_t* out, const uint32_t* pixel, ptrdiff_t step, uint32_t count) {
    uint32_t i;
    for (i = 0; i < count; ++i, pixel += step, out += 4) {
        out[0] = (uint8_t)TIFFGetR(*pixel);
        out[1] = (uint8_t)TIFFGetG(*pixel);
        out[2] = (uint8_t)TIFFGetB(*pixel);
        out[3] = (uint8_t)TIFFGetA(*pixel);
    }
}

/* Stores count stored rows of raster (storedWidth pixels each), from stored row first of
 * storedHeight on, where the layout puts them in the picture. line has room for the longer of
 * a stored row and a band's height. */
static void PutBand(Dib* dib, const uint32_t* raster, uint8_t* line, uint32_t storedWidth,
                    uint32_t storedHeight, uint32_t first, uint32_t count, Layout layout) {
    uint32_t r, c;
    if (!layout.turned) {
        for (r = 0; r < count; ++r) {
            const uint32_t* row = raster + (size_t)r * storedWidth;
            const uint32_t y = layout.rowsReversed ? storedHeight - 1u - (first + r) : first + r;
            if (layout.columnsReversed)
                Gather(line, row + storedWidth - 1u, -1, storedWidth);
            else
                Gather(line, row, 1, storedWidth);
            DibPutRgbaRow(dib, y, line, 1);
        }
        return;
    }
    /* Each stored column of the band is a piece of one picture row. */
    for (c = 0; c < storedWidth; ++c) {
        const uint32_t y = layout.columnsReversed ? storedWidth - 1u - c : c;
        if (layout.rowsReversed) {
            Gather(line, raster + (size_t)(count - 1u) * storedWidth + c, -(ptrdiff_t)storedWidth,
                   count);
            DibPutRgbaPixels(dib, y, storedHeight - first - count, 1, line, count, 1);
        } else {
            Gather(line, raster + c, (ptrdiff_t)storedWidth, count);
            DibPutRgbaPixels(dib, y, first, 1, line, count, 1);
        }
    }
}

/* The bitmap's colour space: the file's ICC profile (tag 34675) for grey and RGB pictures.
 * libtiff's RGBA interface turns CMYK and other kinds into RGB without a profile, so a profile
 * of theirs does not describe the bitmap and is left out. */
static int SetColour(TIFF* tif, Dib* dib) {
    uint32_t size = 0;
    void* icc = NULL;
    uint16_t photometric = PHOTOMETRIC_RGB;
    TIFFGetFieldDefaulted(tif, TIFFTAG_PHOTOMETRIC, &photometric);
    if (photometric != PHOTOMETRIC_RGB && photometric != PHOTOMETRIC_MINISBLACK &&
        photometric != PHOTOMETRIC_MINISWHITE && photometric != PHOTOMETRIC_PALETTE &&
        photometric != PHOTOMETRIC_YCBCR)
        return DecodeOk;
    if (!TIFFGetField(tif, TIFFTAG_ICCPROFILE, &size, &icc) || !icc || size == 0)
        return DecodeOk;
    return DibSetProfile(dib, icc, size);
}

/* The rows a band holds: whole strips (or rows of tiles) of the file, at least BAND_ROWS of
 * them where the strips are shorter. Decoders start a strip at its beginning, and libtiff's
 * old-style JPEG decoder goes wrong on a strip read in parts, so a strip is read in parts only
 * when one strip's pixels would need more than BAND_MAX_BYTES: then in bands of BAND_ROWS
 * rounded up to whole sampling blocks of the colour samples. */
#define BAND_MAX_BYTES (256u << 20)

static uint32_t BandRows(TIFF* tif, uint32_t width, uint32_t height) {
    uint32_t unit = 0, band;
    uint16_t subH = 1, subV = 1;
    if (TIFFIsTiled(tif))
        TIFFGetField(tif, TIFFTAG_TILELENGTH, &unit);
    else
        TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &unit);
    if (unit == 0 || unit > height)
        unit = height;
    if ((uint64_t)width * 4u * unit > BAND_MAX_BYTES) {
        TIFFGetFieldDefaulted(tif, TIFFTAG_YCBCRSUBSAMPLING, &subH, &subV);
        unit = subV > 1 ? subV : 1;
    }
    band = unit >= BAND_ROWS ? unit : (BAND_ROWS + unit - 1u) / unit * unit;
    return band < height ? band : height;
}

/* The picture being read, shared by its readers. The rows are cut into units (bands, or the
 * file's strips when they are copied as stored); each reader takes the next unit not yet taken
 * and writes its rows of the bitmap, which no other reader writes. */
typedef struct Picture {
    Dib* dib;
    uint32_t width, height;
    uint16_t orientation;
    Layout layout;
    int stored;        /* 8-bit RGB strips copied into the bitmap as they are stored */
    uint32_t unitRows; /* rows of a unit; the last one may have fewer */
    uint32_t units;
    atomic_uint next;  /* the next unit to take */
    atomic_int result; /* DecodeOk until a reader fails */
} Picture;

/* Records a reader's failure; the first one is the picture's result. */
static void Fail(Picture* picture, int result) {
    int ok = DecodeOk;
    atomic_compare_exchange_strong(&picture->result, &ok, result);
}

/* The next unit to read, or picture->units when there is none left or a reader failed. */
static uint32_t TakeUnit(Picture* picture) {
    const uint32_t unit = atomic_fetch_add(&picture->next, 1u);
    if (unit >= picture->units || atomic_load(&picture->result) != DecodeOk)
        return picture->units;
    return unit;
}

/* Bands through libtiff's RGBA interface. */
static void ReadRgbaBands(Picture* picture, TIFF* tif) {
    const uint32_t width = picture->width, height = picture->height, band = picture->unitRows;
    uint32_t* raster = (uint32_t*)MallocArray((size_t)width * 4u, band);
    uint8_t* line = (uint8_t*)MallocArray(width > band ? width : band, 4u);
    char message[1024];
    TIFFRGBAImage image;
    uint32_t unit;
    if (!raster || !line) {
        Fail(picture, DecodeNoMemory);
    } else if (!TIFFRGBAImageBegin(&image, tif, 1, message)) {
        Fail(picture, DecodeBadData);
    } else {
        /* Bands are read in the file's own order, unturned; they are placed here. */
        image.req_orientation = picture->orientation;
        while ((unit = TakeUnit(picture)) < picture->units) {
            const uint32_t y = unit * band;
            const uint32_t count = height - y < band ? height - y : band;
            image.row_offset = (int)y;
            image.col_offset = 0;
            if (!TIFFRGBAImageGet(&image, raster, width, count)) {
                Fail(picture, DecodeBadData);
                break;
            }
            PutBand(picture->dib, raster, line, width, height, y, count, picture->layout);
        }
        TIFFRGBAImageEnd(&image);
    }
    free(raster);
    free(line);
}

/* Strips of 8-bit RGB samples, copied into the bitmap's rows as they are stored: the same
 * pixels as the RGBA interface gives, without its conversions. A strip is decoded a row at a
 * time from its start, so a reader holds one row beside libtiff's own strip buffer. */
static void ReadStoredStrips(Picture* picture, TIFF* tif) {
    const uint32_t width = picture->width, height = picture->height, rows = picture->unitRows;
    uint8_t* row = (uint8_t*)MallocArray(width, 3u);
    uint32_t unit, r;
    if (!row) {
        Fail(picture, DecodeNoMemory);
        return;
    }
    while ((unit = TakeUnit(picture)) < picture->units) {
        const uint32_t first = unit * rows;
        const uint32_t count = height - first < rows ? height - first : rows;
        for (r = 0; r < count; ++r) {
            const uint32_t y = picture->layout.rowsReversed ? height - 1u - (first + r) : first + r;
            if (TIFFReadScanline(tif, row, first + r, 0) != 1) {
                Fail(picture, DecodeBadData);
                free(row);
                return;
            }
            DibPutRgbRow(picture->dib, y, row, picture->layout.columnsReversed);
        }
    }
    free(row);
}

static void ReadUnits(Picture* picture, TIFF* tif) {
    if (picture->stored)
        ReadStoredStrips(picture, tif);
    else
        ReadRgbaBands(picture, tif);
}

/* True when the strips hold 8-bit RGB samples side by side that decode to those samples
 * alone (no JPEG colour conversion, no extra samples). */
static int StoredRgbStrips(TIFF* tif) {
    uint16_t photometric = 0, bits = 0, samples = 0, planar = 0, format = 0, compression = 0;
    if (TIFFIsTiled(tif))
        return 0;
    TIFFGetFieldDefaulted(tif, TIFFTAG_PHOTOMETRIC, &photometric);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &format);
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    return photometric == PHOTOMETRIC_RGB && bits == 8 && samples == 3 &&
           planar == PLANARCONFIG_CONTIG && format == SAMPLEFORMAT_UINT &&
           compression != COMPRESSION_OJPEG && compression != COMPRESSION_JPEG;
}

/* The processors this process may run on. */
static uint32_t Processors(void) {
    cpu_set_t set;
    int count;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return 1;
    count = CPU_COUNT(&set);
    return count > 0 ? (uint32_t)count : 1u;
}

/* At most this many readers, each with its own libtiff handle on the file. */
#define MAX_READERS 8u

/* How many readers share the picture. Units decode independently of each other except in
 * old-style JPEG files, whose decoder carries its state from one strip to the next, and a
 * turned picture's bands write pieces of every row; those are read by one reader. Together
 * the readers' bands stay within BAND_MAX_BYTES. */
static uint32_t ReaderCount(TIFF* tif, const Picture* picture) {
    uint16_t compression = 0;
    uint32_t readers = Processors();
    /* A reader holds one unit's pixels: RGBA for a band, the stored samples for a strip. */
    const uint64_t unitBytes =
        (uint64_t)picture->width * (picture->stored ? 3u : 4u) * picture->unitRows;
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    if (compression == COMPRESSION_OJPEG || picture->layout.turned)
        return 1;
    if (readers > MAX_READERS)
        readers = MAX_READERS;
    if (readers > picture->units)
        readers = picture->units;
    if (readers > BAND_MAX_BYTES / unitBytes)
        readers = (uint32_t)(BAND_MAX_BYTES / unitBytes);
    return readers > 0 ? readers : 1u;
}

typedef struct Reader {
    Picture* picture;
    TIFF* tif;
    pthread_t thread;
} Reader;

/* A reader's handle is closed as soon as no unit is left for it, so its buffers are given
 * back while the others still read the last units. */
static void* RunReader(void* argument) {
    Reader* reader = (Reader*)argument;
    ReadUnits(reader->picture, reader->tif);
    TIFFClose(reader->tif);
    return NULL;
}

/* Reads the picture's units with tif on this thread and, beside it, with up to extra more
 * handles on the same file, each on a thread of its own. A handle or a thread that cannot be
 * had leaves its share to the others. Strips copied as stored are read into their buffers
 * without mapping the file: a mapped file's pages would stay in the process beside the whole
 * bitmap. */
static void ReadPicture(Picture* picture, TIFF* tif, const char* path, uint32_t extra) {
    const char* mode = picture->stored ? "rm" : "r";
    Reader readers[MAX_READERS];
    uint32_t started = 0, i;
    TIFF* own = picture->stored ? OpenSilently(path, mode) : NULL;
    if (own)
        tif = own;
    for (i = 0; i < extra && i < MAX_READERS; ++i) {
        Reader* reader = &readers[started];
        reader->picture = picture;
        reader->tif = OpenSilently(path, mode);
        if (!reader->tif)
            break;
        if (pthread_create(&reader->thread, NULL, RunReader, reader) != 0) {
            TIFFClose(reader->tif);
            break;
        }
        ++started;
    }
    ReadUnits(picture, tif);
    if (own)
        TIFFClose(own);
    for (i = 0; i < started; ++i)
        pthread_join(readers[i].thread, NULL);
}

static int Decode(TIFF* tif, const char* path, Dib* dib) {
    uint32_t width = 0, height = 0;
    char message[1024];
    Picture picture;
    int result;

    if (!TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width) ||
        !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height))
        return DecodeBadData;
    if (!TIFFRGBAImageOK(tif, message))
        return DecodeUnsupported;
    memset(&picture, 0, sizeof picture);
    picture.dib = dib;
    picture.width = width;
    picture.height = height;
    picture.orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &picture.orientation);
    picture.layout = LayoutOf(picture.orientation);
    result = picture.layout.turned ? DibCreate(dib, height, width) : DibCreate(dib, width, height);
    if (result == DecodeOk)
        result = SetColour(tif, dib);
    if (result != DecodeOk)
        return result;
    picture.stored = !picture.layout.turned && StoredRgbStrips(tif);
    if (picture.stored) {
        picture.unitRows = 0;
        TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &picture.unitRows);
        if (picture.unitRows == 0 || picture.unitRows > height)
            picture.unitRows = height;
        /* A strip too large to hold beside the bitmap goes the banded way. */
        if ((uint64_t)width * 3u * picture.unitRows > BAND_MAX_BYTES)
            picture.stored = 0;
    }
    if (!picture.stored)
        picture.unitRows = BandRows(tif, width, height);
    picture.units = (uint32_t)((height + (uint64_t)picture.unitRows - 1u) / picture.unitRows);
    atomic_init(&picture.next, 0u);
    atomic_init(&picture.result, DecodeOk);
    ReadPicture(&picture, tif, path, ReaderCount(tif, &picture) - 1u);
    return atomic_load(&picture.result);
}

/* True when the file can be opened for reading. libtiff answers a missing file and a file that
 * is no TIFF alike, so the first is told apart here. */
static int Readable(const char* path) {
    FILE* file = fopen(path, "rb");
    if (!file)
        return 0;
    fclose(file);
    return 1;
}

int DecodePictureFile(const char* path, Dib* dib) {
    int result;
    TIFF* tif;
    if (!Readable(path))
        return DecodeCannotRead;
    tif = OpenSilently(path, "r");
    if (!tif)
        return DecodeBadData;
    result = Decode(tif, path, dib);
    TIFFClose(tif);
    return result;
}

/*
 * The import plug-in interface of Quorrel, and the two exports of the bridge library Rendlet.
 *
 * An import plug-in is a shared library (file name *.spi) exporting, with C linkage and
 * undecorated names, GetPluginInfo and GetPicture as declared below. Integers are 32-bit
 * signed; handles and pointers have the platform's native width. Texts are zero-terminated
 * and in the system code set (the locale's). The two blocks that GetPicture hands back are
 * malloc blocks; the program frees them with free(). docs/plugins.md describes the interface
 * for plug-in authors.
 *
 * The header is plain C and serves C and C++ sources alike. On 32-bit Windows, where stdcall
 * names are decorated, a module-definition file keeps the exported names undecorated.
 */
#ifndef QUORREL_BRIDGE_PLUGIN_API_H
#define QUORREL_BRIDGE_PLUGIN_API_H

#include <stdint.h>

/* The calling convention of every function of the interface: the system's standard
 * convention (stdcall) on a 32-bit Windows build, the platform's only one everywhere else. */
#if defined(_WIN32) && !defined(_WIN64)
#define QUORREL_PLUGIN_CALL __stdcall
#else
#define QUORREL_PLUGIN_CALL
#endif

/* Marks a function as an export of its shared library; everything else stays hidden when the
 * library is built with hidden visibility. */
#if defined(_WIN32)
#define QUORREL_PLUGIN_EXPORT __declspec(dllexport)
#else
#define QUORREL_PLUGIN_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Information item 0 is the interface version, four characters; the third is this letter
 * for an import plug-in, one that decodes pictures. */
#define QUORREL_PLUGIN_IMPORT_KIND 'I'

/* GetPicture's flag: the picture is a file on disk named by buf, and len is the offset in
 * that file at which the picture data begins. It is the only value the program passes. */
#define QUORREL_PLUGIN_INPUT_FILE 0

/* A progress report during decoding; non-zero asks the plug-in to stop. The program never
 * passes one (the pointer is always null). */
typedef int32_t(QUORREL_PLUGIN_CALL* PluginProgressProc)(int32_t done, int32_t total,
                                                         intptr_t data);

/* Writes information item infono into buf (at most buflen bytes with the terminating NUL) and
 * returns the number of bytes written before the NUL; 0 when there is no such item. */
typedef int32_t(QUORREL_PLUGIN_CALL* PluginGetPluginInfoProc)(int32_t infono, char* buf,
                                                              int32_t buflen);

/* Decodes a picture. On success (result 0) *pHBInfo receives a malloc block holding a
 * BitmapInfoHeader or BitmapV5Header (followed by its colour table, if any, and by the ICC
 * profile that a version 5 header points to) and *pHBm a malloc block holding the pixel rows
 * as that header describes them. Any other result is a failure. */
typedef int32_t(QUORREL_PLUGIN_CALL* PluginGetPictureProc)(const char* buf, int32_t len,
                                                           int32_t flag, void** pHBInfo,
                                                           void** pHBm, PluginProgressProc progress,
                                                           intptr_t data);

/* The exports of Rendlet: the same two calls with the plug-in's module handle in front. */
typedef int32_t(QUORREL_PLUGIN_CALL* RendletGetPluginInfoProc)(void* module, int32_t infono,
                                                               char* buf, int32_t buflen);
typedef int32_t(QUORREL_PLUGIN_CALL* RendletGetPictureProc)(void* module, const char* buf,
                                                            int32_t len, void** pHBInfo,
                                                            void** pHBm);

/* What Rendlet answers when the plug-in lacks the export (or the module handle is null). */
#define RENDLET_EXPORT_MISSING 9

/* The 40-byte header of a device-independent bitmap, at the start of GetPicture's first
 * block. Rows are bottom-up when biHeight is positive, each padded to a multiple of 4 bytes;
 * with 24 bits a pixel is blue, green, red. */
typedef struct BitmapInfoHeader {
    uint32_t biSize; /* 40 */
    int32_t biWidth;
    int32_t biHeight;
    uint16_t biPlanes;   /* 1 */
    uint16_t biBitCount; /* 1, 4, 8, 24 or 32 */
    uint32_t biCompression;
    uint32_t biSizeImage;
    int32_t biXPelsPerMeter;
    int32_t biYPelsPerMeter;
    uint32_t biClrUsed;
    uint32_t biClrImportant;
} BitmapInfoHeader;

#define QUORREL_BI_RGB 0u
#define QUORREL_BI_BITFIELDS 3u

/* A point of the CIE XYZ space in 2.30 fixed point, and the three of a colour space's
 * primaries. */
typedef struct CieXyz {
    int32_t ciexyzX, ciexyzY, ciexyzZ;
} CieXyz;
typedef struct CieXyzTriple {
    CieXyz ciexyzRed, ciexyzGreen, ciexyzBlue;
} CieXyzTriple;

/* The longer headers of a device-independent bitmap: the 40-byte header's fields, then the
 * bit-field masks and the bitmap's colour space. The 108-byte version 4 header ends after
 * bV5GammaBlue; the 124-byte version 5 header can carry an ICC profile of its own. */
typedef struct BitmapV5Header {
    uint32_t bV5Size; /* 108 (version 4) or 124 (version 5) */
    int32_t bV5Width;
    int32_t bV5Height;
    uint16_t bV5Planes;
    uint16_t bV5BitCount;
    uint32_t bV5Compression;
    uint32_t bV5SizeImage;
    int32_t bV5XPelsPerMeter;
    int32_t bV5YPelsPerMeter;
    uint32_t bV5ClrUsed;
    uint32_t bV5ClrImportant;
    uint32_t bV5RedMask; /* used with QUORREL_BI_BITFIELDS only */
    uint32_t bV5GreenMask;
    uint32_t bV5BlueMask;
    uint32_t bV5AlphaMask;
    uint32_t bV5CSType; /* one of the QUORREL_LCS_ and QUORREL_PROFILE_ values below */
    CieXyzTriple bV5Endpoints;
    uint32_t bV5GammaRed;
    uint32_t bV5GammaGreen;
    uint32_t bV5GammaBlue;
    /* version 5 only */
    uint32_t bV5Intent;
    uint32_t bV5ProfileData; /* PROFILE_EMBEDDED: where the ICC profile starts, in bytes from
                                the start of the header (in the same block) */
    uint32_t bV5ProfileSize; /* its size in bytes */
    uint32_t bV5Reserved;
} BitmapV5Header;

#define QUORREL_BITMAP_V4_HEADER_SIZE 108u
#define QUORREL_BITMAP_V5_HEADER_SIZE 124u

/* bV5CSType: the pixels are sRGB (as with a 40-byte header), or described by the ICC profile
 * that bV5ProfileData and bV5ProfileSize locate. The four characters are stored as a
 * little-endian number ("sRGB" reads 0x73524742). */
#define QUORREL_LCS_SRGB 0x73524742u
#define QUORREL_LCS_WINDOWS_COLOR_SPACE 0x57696E20u
#define QUORREL_PROFILE_EMBEDDED 0x4D424544u
#define QUORREL_PROFILE_LINKED 0x4C494E4Bu
/* bV5Intent: the rendering intent for photographs (perceptual). */
#define QUORREL_LCS_GM_IMAGES 4u

#ifdef __cplusplus
static_assert(sizeof(BitmapInfoHeader) == 40, "the bitmap header is 40 bytes");
static_assert(sizeof(BitmapV5Header) == 124, "the version 5 bitmap header is 124 bytes");
#else
_Static_assert(sizeof(BitmapInfoHeader) == 40, "the bitmap header is 40 bytes");
_Static_assert(sizeof(BitmapV5Header) == 124, "the version 5 bitmap header is 124 bytes");
#endif

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* QUORREL_BRIDGE_PLUGIN_API_H */

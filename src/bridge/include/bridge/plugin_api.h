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
 * BitmapInfoHeader (followed by its colour table, if any) and *pHBm a malloc block holding
 * the pixel rows as that header describes them. Any other result is a failure. */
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

#ifdef __cplusplus
static_assert(sizeof(BitmapInfoHeader) == 40, "the bitmap header is 40 bytes");
#else
_Static_assert(sizeof(BitmapInfoHeader) == 40, "the bitmap header is 40 bytes");
#endif

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* QUORREL_BRIDGE_PLUGIN_API_H */

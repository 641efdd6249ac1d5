#pragma once

#include "bridge/plugin_api.h"
#include "platform/pictures/colour_profile.h"
#include "platform/pictures/picture.h"

#include <QImage>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

// Device-independent bitmaps as import plug-ins hand them back, made into picture objects.
namespace quorrel {

// The BITMAPINFO working record: the 40-byte header and room for 256 colour entries. It is
// zero-filled and receives a copy of the plug-in's first block, at most its size.
struct BitmapInfoRecord {
    static constexpr std::size_t Size = 1064;
    alignas(4) std::array<std::uint8_t, Size> bytes{};
    // How many bytes of the record came from the plug-in's block (the rest is zero).
    std::size_t copied = 0;

    // Zero-fills the record and copies min(blockSize, Size) bytes of the block into it.
    void CopyFrom(const void* block, std::size_t blockSize);
    BitmapInfoHeader header() const;
};

// The most of a plug-in's first block that the program reads: the working record, and beyond
// it the ICC profile that a version 5 header may point to, of up to 16 MiB. A profile that
// reaches further is ignored like any other that lies outside its block.
inline constexpr std::size_t MaxDibInfoBlockBytes = BitmapInfoRecord::Size + (16u << 20);

// What a header says about its pixel rows, once it has been found to fit its two blocks.
struct DibLayout {
    std::int32_t width = 0;
    std::int32_t height = 0; // rows, always positive
    bool topDown = false;    // a negative biHeight: the first row is the top one
    std::uint16_t bitCount = 0;
    std::size_t stride = 0; // bytes per row, a multiple of 4
    // 16 and 32 bits: the red, green and blue masks (5-5-5 and 8-8-8 when not given).
    std::array<std::uint32_t, 3> masks{};
    // 1, 4 and 8 bits: where the colour table starts in the record, and how many of its
    // entries the pixels can use.
    std::size_t tableAt = 0;
    std::size_t colours = 0;

    // The bytes the pixel rows take.
    std::size_t rowBytes() const { return stride * static_cast<std::size_t>(height); }
};

// Checks a header against what came with it: infoSize bytes of the record from the plug-in's
// first block, bitsSize bytes in its second. Accepted are 1, 4, 8, 16, 24 and 32 bits a
// pixel, uncompressed (BI_RGB) or, for 16 and 32 bits, with bit fields (BI_BITFIELDS), rows
// bottom-up or top-down. A header whose sizes, depth, colour count or compression do not fit
// gives nothing.
std::optional<DibLayout> CheckDibHeader(const BitmapInfoRecord& info, std::size_t bitsSize);

// CheckDibHeader, and a picture that fits the memory the program allows one picture
// (PictureMemoryLimit): the bitmaps DibToPicture makes a picture of.
std::optional<DibLayout> CheckDibPicture(const BitmapInfoRecord& info, std::size_t bitsSize);

// The colour space that a bitmap's header declares. header: the header's first byte, followed
// by blockSize - 1 more bytes of its block (its colour table and, for an embedded profile, the
// profile). A 40-byte header, and a longer one that says sRGB, the system's colour space or
// calibrated RGB, mean sRGB. A version 5 header with PROFILE_EMBEDDED names the profile at
// bV5ProfileData bytes from the header's start, bV5ProfileSize bytes long: it is the bitmap's
// when it lies after the header and wholly inside the block and reads as a profile. Anything
// else (a profile outside the block, a damaged one, a linked file) is ignored: sRGB, with the
// reason given. (FitToPixels then says whether the profile fits the pixels.)
PictureColour DibColour(const std::uint8_t* header, std::size_t blockSize);

// Room that bands of rows are copied into, kept by one thread from one band to the next.
class RowRoom {
  public:
    // Room for at least size bytes; what it holds is undefined.
    std::uint8_t* Get(std::size_t size);
    // Where the room lies (null before the first Get).
    const std::uint8_t* Data() const { return m_bytes.get(); }

  private:
    std::unique_ptr<std::uint8_t[]> m_bytes;
    std::size_t m_size = 0;
};

// The pixel rows of a bitmap as DibToPicture reads them: a band of whole rows at a time, in the
// order they are stored, from several threads at once, every band once; behind the reading,
// each band is given back: once it has been copied into the reader's room, or where it was
// read in place, once it has been made into the picture's rows.
class DibRows {
  public:
    DibRows() = default;
    DibRows(const DibRows&) = delete;
    DibRows& operator=(const DibRows&) = delete;
    virtual ~DibRows() = default;
    // How many bytes of rows there are.
    virtual std::size_t size() const = 0;
    // The length bytes from offset on (inside size()): where they lie, or copied into room;
    // null when they cannot be had.
    virtual const std::uint8_t* Read(std::size_t offset, std::size_t length, RowRoom& room) = 0;
    // The length bytes from offset on have been read and are not read again; where they can
    // go back to the system, they do.
    virtual void Release(std::size_t offset, std::size_t length) = 0;
    // How many threads read at once: 0 for as many as there are workers.
    virtual unsigned Readers() const { return 0; }
};

// A bitmap's rows where they lie in this process's memory; nothing of them is given back.
class DibRowsInMemory final : public DibRows {
  public:
    DibRowsInMemory(const void* bits, std::size_t size)
        : m_bits(static_cast<const std::uint8_t*>(bits)), m_size(bits ? size : 0) {}
    std::size_t size() const override { return m_size; }
    const std::uint8_t* Read(std::size_t offset, std::size_t, RowRoom&) override {
        return m_bits + offset;
    }
    void Release(std::size_t, std::size_t) override {}

  private:
    const std::uint8_t* m_bits;
    std::size_t m_size;
};

// The pixels a picture made from a bitmap holds: the screen's depth (32 bits a pixel), which
// the window draws, or 8-bit RGB (3 bytes a pixel, Format_RGB888), which is all a print needs
// and takes a quarter less memory.
enum class PictureDepth { Screen, Rgb24 };

// A picture of the given depth from a plug-in's bitmap: rows holds its pixel rows, info is the
// working record. The rows are converted in bands on every core, each band given back to its
// source behind the conversion, so that the bitmap and the picture do not both exist in full.
// Null when the header does not fit the blocks, the bitmap cannot be made or a band of rows
// cannot be read.
std::shared_ptr<Picture> DibToPicture(DibRows& rows, const BitmapInfoRecord& info,
                                      PictureDepth depth = PictureDepth::Screen);

// DibToPicture of bitsSize bytes of pixel rows at bits in this process's memory.
std::shared_ptr<Picture> DibToPicture(const void* bits, std::size_t bitsSize,
                                      const BitmapInfoRecord& info,
                                      PictureDepth depth = PictureDepth::Screen);

// Wraps a bitmap into a picture object, which then owns it. A null bitmap gives no picture.
// The palette is always 0 on this path; it is part of the call for its callers' sake.
using PaletteHandle = std::uintptr_t;
std::shared_ptr<Picture> BitmapToPicture(QImage bitmap, PaletteHandle palette = 0);

} // namespace quorrel

#include "platform/pictures/dib.h"

#include "platform/pictures/picture_file.h"
#include "platform/system/parallel.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstring>
#include <limits>
#include <utility>

namespace quorrel {
namespace {

constexpr std::uint32_t BiRgb = QUORREL_BI_RGB;
constexpr std::uint32_t BiBitfields = QUORREL_BI_BITFIELDS;
constexpr std::size_t HeaderSize = sizeof(BitmapInfoHeader);
// Where a version 4 or 5 header keeps its colour space, and a version 5 header its profile.
constexpr std::size_t CsTypeAt = offsetof(BitmapV5Header, bV5CSType);
constexpr std::size_t ProfileDataAt = offsetof(BitmapV5Header, bV5ProfileData);
constexpr std::size_t ProfileSizeAt = offsetof(BitmapV5Header, bV5ProfileSize);

std::uint32_t Le32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// One colour channel out of a pixel by its mask, widened to 8 bits.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint32_t max = 0;

    explicit Channel(std::uint32_t m) : mask(m) {
        if (mask) {
            shift = std::countr_zero(mask);
            max = mask >> shift;
        }
    }
    std::uint32_t operator()(std::uint32_t pixel) const {
        if (!max)
            return 0;
        const std::uint64_t value = (pixel & mask) >> shift;
        return static_cast<std::uint32_t>((value * 255u + max / 2) / max);
    }
};

// Rows converted at a time by one thread: at most 64, and no more than make about 256 KiB of
// the picture's rows, so that the rows read and not yet given back stay few.
constexpr std::int32_t DibBandRows = 64;
constexpr qsizetype DibBandBytes = qsizetype{256} << 10;

// One row of the bitmap, pixel by pixel: put(x, red, green, blue).
template <typename Put>
void ConvertRow(const std::uint8_t* in, const DibLayout& l, const std::array<QRgb, 256>& table,
                const Channel& red, const Channel& green, const Channel& blue, Put put) {
    const auto entry = [&put](std::int32_t x, QRgb c) { put(x, qRed(c), qGreen(c), qBlue(c)); };
    switch (l.bitCount) {
    case 1:
        for (std::int32_t x = 0; x < l.width; ++x)
            entry(x, table[(in[x / 8] >> (7 - x % 8)) & 1]);
        break;
    case 4:
        for (std::int32_t x = 0; x < l.width; ++x)
            entry(x, table[(in[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F]);
        break;
    case 8:
        for (std::int32_t x = 0; x < l.width; ++x)
            entry(x, table[in[x]]);
        break;
    case 24:
        for (std::int32_t x = 0; x < l.width; ++x, in += 3)
            put(x, in[2], in[1], in[0]);
        break;
    case 16:
        for (std::int32_t x = 0; x < l.width; ++x, in += 2) {
            const std::uint32_t p = std::uint32_t(in[0]) | std::uint32_t(in[1]) << 8;
            put(x, red(p), green(p), blue(p));
        }
        break;
    case 32:
        for (std::int32_t x = 0; x < l.width; ++x, in += 4) {
            const std::uint32_t p = Le32(in);
            put(x, red(p), green(p), blue(p));
        }
        break;
    default: // CheckDibHeader admits no other depth
        break;
    }
}

// One row of the bitmap as the picture's pixels of the given depth.
void ConvertRow(const std::uint8_t* in, uchar* out, PictureDepth depth, const DibLayout& l,
                const std::array<QRgb, 256>& table, const Channel& red, const Channel& green,
                const Channel& blue) {
    if (depth == PictureDepth::Rgb24) {
        ConvertRow(in, l, table, red, green, blue,
                   [out](std::int32_t x, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
                       uchar* pixel = out + std::ptrdiff_t(x) * 3;
                       pixel[0] = uchar(r);
                       pixel[1] = uchar(g);
                       pixel[2] = uchar(b);
                   });
        return;
    }
    auto* screen = reinterpret_cast<QRgb*>(out);
    ConvertRow(in, l, table, red, green, blue,
               [screen](std::int32_t x, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
                   screen[x] = qRgb(int(r), int(g), int(b));
               });
}

} // namespace

void BitmapInfoRecord::CopyFrom(const void* block, std::size_t blockSize) {
    bytes.fill(0);
    copied = std::min(blockSize, Size);
    if (block && copied)
        std::memcpy(bytes.data(), block, copied);
    else
        copied = 0;
}

BitmapInfoHeader BitmapInfoRecord::header() const {
    BitmapInfoHeader h;
    std::memcpy(&h, bytes.data(), sizeof h);
    return h;
}

std::optional<DibLayout> CheckDibHeader(const BitmapInfoRecord& info, std::size_t bitsSize) {
    if (info.copied < HeaderSize)
        return std::nullopt;
    const BitmapInfoHeader h = info.header();
    if (h.biSize < HeaderSize || h.biSize > info.copied)
        return std::nullopt;
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == std::numeric_limits<std::int32_t>::min())
        return std::nullopt;

    DibLayout layout;
    layout.width = h.biWidth;
    layout.topDown = h.biHeight < 0;
    layout.height = layout.topDown ? -h.biHeight : h.biHeight;
    layout.bitCount = h.biBitCount;
    switch (h.biBitCount) {
    case 1:
    case 4:
    case 8:
    case 24:
        if (h.biCompression != BiRgb)
            return std::nullopt;
        break;
    case 16:
    case 32:
        if (h.biCompression != BiRgb && h.biCompression != BiBitfields)
            return std::nullopt;
        break;
    default:
        return std::nullopt;
    }

    // After the header: the three masks of BI_BITFIELDS, then the colour table.
    std::size_t tableAt = h.biSize;
    if (h.biCompression == BiBitfields) {
        // A longer header holds the masks itself; the 40-byte one has them behind it.
        if (h.biSize == HeaderSize) {
            if (info.copied - tableAt < 12)
                return std::nullopt;
            tableAt += 12;
        }
        const std::uint8_t* masks = info.bytes.data() + HeaderSize;
        layout.masks = {Le32(masks), Le32(masks + 4), Le32(masks + 8)};
    } else if (h.biBitCount == 16) {
        layout.masks = {0x7C00, 0x03E0, 0x001F};
    } else if (h.biBitCount == 32) {
        layout.masks = {0x00FF0000, 0x0000FF00, 0x000000FF};
    }
    const std::uint64_t indexed = h.biBitCount <= 8 ? std::uint64_t{1} << h.biBitCount : 0;
    const std::uint64_t entries = h.biClrUsed ? h.biClrUsed : indexed;
    if (entries > (info.copied - tableAt) / 4)
        return std::nullopt; // the colour table reaches past what came with the header
    layout.tableAt = tableAt;
    layout.colours = static_cast<std::size_t>(std::min(entries, indexed));

    const std::uint64_t stride = (std::uint64_t(layout.width) * h.biBitCount + 31) / 32 * 4;
    if (stride > std::numeric_limits<std::size_t>::max() ||
        std::uint64_t(layout.height) > bitsSize / stride)
        return std::nullopt; // the rows reach past the bits block
    layout.stride = static_cast<std::size_t>(stride);
    return layout;
}

std::optional<DibLayout> CheckDibPicture(const BitmapInfoRecord& info, std::size_t bitsSize) {
    std::optional<DibLayout> layout = CheckDibHeader(info, bitsSize);
    if (layout && std::int64_t(layout->width) * layout->height * 4 > PictureMemoryLimit())
        return std::nullopt;
    return layout;
}

PictureColour DibColour(const std::uint8_t* header, std::size_t blockSize) {
    PictureColour colour;
    if (!header || blockSize < CsTypeAt + 4)
        return colour; // a 40-byte header (or less): sRGB
    const std::uint32_t size = Le32(header);
    if (size < CsTypeAt + 4 || size > blockSize)
        return colour; // no colour space in the header
    const std::uint32_t csType = Le32(header + CsTypeAt);
    if (csType == QUORREL_PROFILE_LINKED) {
        colour.ignored = QStringLiteral("a profile in a file of its own");
        return colour;
    }
    if (csType != QUORREL_PROFILE_EMBEDDED)
        return colour; // sRGB, the system's colour space, or calibrated RGB: taken as sRGB
    if (size < QUORREL_BITMAP_V5_HEADER_SIZE) {
        colour.ignored = QStringLiteral("an embedded profile in a header without its place");
        return colour;
    }
    const std::uint64_t at = Le32(header + ProfileDataAt);
    const std::uint64_t length = Le32(header + ProfileSizeAt);
    if (at < size || length == 0 || at > blockSize || length > blockSize - at) {
        colour.ignored = QStringLiteral("the embedded profile (%1 bytes at %2) lies outside the "
                                        "header's block of %3 bytes")
                             .arg(length)
                             .arg(at)
                             .arg(blockSize);
        return colour;
    }
    QString problem;
    ColourProfile profile = ColourProfile::FromIcc(
        QByteArrayView(header + at, static_cast<qsizetype>(length)), &problem);
    if (profile.isNull())
        colour.ignored = problem;
    else
        colour.profile = std::move(profile);
    return colour;
}

std::uint8_t* RowRoom::Get(std::size_t size) {
    if (size > m_size) {
        m_bytes = std::make_unique_for_overwrite<std::uint8_t[]>(size);
        m_size = size;
    }
    return m_bytes.get();
}

std::shared_ptr<Picture> DibToPicture(DibRows& rows, const BitmapInfoRecord& info,
                                      PictureDepth depth) {
    const std::optional<DibLayout> layout = CheckDibPicture(info, rows.size());
    if (!layout)
        return nullptr;
    const DibLayout& l = *layout;
    QImage bitmap(l.width, l.height,
                  depth == PictureDepth::Rgb24 ? QImage::Format_RGB888 : QImage::Format_RGB32);
    if (bitmap.isNull())
        return nullptr;

    // The colour table as opaque screen colours; an index past its end is black.
    std::array<QRgb, 256> table{};
    table.fill(qRgb(0, 0, 0));
    const std::uint8_t* entries = info.bytes.data() + l.tableAt;
    for (std::size_t i = 0; i < l.colours; ++i)
        table[i] = qRgb(entries[4 * i + 2], entries[4 * i + 1], entries[4 * i]);
    const Channel red(l.masks[0]), green(l.masks[1]), blue(l.masks[2]);

    uchar* const first = bitmap.bits();
    const qsizetype outStride = bitmap.bytesPerLine();
    // Bands of stored rows converted on every core, each row on its own needs nothing of
    // another; each band is given back as soon as it has been read.
    const std::int32_t bandRows =
        static_cast<std::int32_t>(std::clamp<qsizetype>(DibBandBytes / outStride, 1, DibBandRows));
    const int bands = static_cast<int>((std::int64_t(l.height) + bandRows - 1) / bandRows);
    std::atomic<bool> failed{false};
    RunParallelWithState<RowRoom>(
        bands,
        [&](int band, RowRoom& room) {
            if (failed)
                return;
            const std::int32_t top = band * bandRows;
            const std::int32_t end = std::min(l.height, top + bandRows);
            const std::size_t offset = std::size_t(top) * l.stride;
            const std::size_t length = std::size_t(end - top) * l.stride;
            const std::uint8_t* in = rows.Read(offset, length, room);
            if (!in) {
                failed = true;
                return;
            }
            // Rows copied into the room go back before they are converted, so that their source
            // gives their pages back while this thread works; rows read where they lie go after.
            const bool copied = in == room.Data();
            if (copied)
                rows.Release(offset, length);
            for (std::int32_t stored = top; stored < end; ++stored, in += l.stride) {
                const std::int32_t y = l.topDown ? stored : l.height - 1 - stored;
                ConvertRow(in, first + y * outStride, depth, l, table, red, green, blue);
            }
            if (!copied)
                rows.Release(offset, length);
        },
        rows.Readers());
    if (failed)
        return nullptr;
    return BitmapToPicture(std::move(bitmap), 0);
}

std::shared_ptr<Picture> DibToPicture(const void* bits, std::size_t bitsSize,
                                      const BitmapInfoRecord& info, PictureDepth depth) {
    if (!bits)
        return nullptr;
    DibRowsInMemory rows(bits, bitsSize);
    return DibToPicture(rows, info, depth);
}

std::shared_ptr<Picture> BitmapToPicture(QImage bitmap, PaletteHandle) {
    if (bitmap.isNull())
        return nullptr;
    return std::make_shared<Picture>(std::move(bitmap));
}

} // namespace quorrel

#include "platform/printing/pixel_stream.h"

#include "platform/pictures/picture.h"
#include "platform/system/parallel.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <isa-l/igzip_lib.h>
#include <memory>
#include <new>
#include <vector>
#include <zlib.h>

// Rows are filtered 16 bytes at a time with SSE2, which every x86-64 processor has.
#if defined(__SSE2__) && defined(__x86_64__)
#define QUORREL_ROWS_SSE2 1
#include <emmintrin.h>
#endif

namespace quorrel {
namespace {

// Filtered bytes that one band of rows aims at: large enough that a band's own start costs
// next to nothing in compression, small enough that every core gets bands of a photo and that
// the bands in the making and waiting to be written take little memory beside the picture.
constexpr qsizetype BandBytes = 256 * 1024;
// Bands made and not yet written, beyond one for each worker.
constexpr int SpareBands = 2;
// Rows scanned at a time when the form is chosen.
constexpr int ScanRows = 32;

// Filtered pixel rows are compressed by ISA-L's deflate at its first level, its fastest: its
// higher levels made a 24 MP photo's stream 1-2 per cent smaller for 4-7 per cent more time on
// the whole print. On flat areas zlib's run search does better (see DeflateRows). Indexes of a
// palette are not filtered, and dithered patterns are repeats that zlib's thorough search finds
// best.
constexpr std::uint32_t RowsLevel = 1;
constexpr std::uint32_t RowsLevelBuffer = ISAL_DEF_LVL1_DEFAULT;
constexpr int RunLevel = 1;
constexpr int IndexLevel = 6;

// PNG's filter types.
enum Filter : std::uint8_t { None = 0, Sub = 1, Up = 2 };

// A band of rows of the picture as 8-bit RGB, transparent parts on white paper.
QImage RgbRows(const QImage& picture, const QRect& band) {
    QImage part;
    if (picture.depth() >= 8) {
        // The rows in place, read through an image of their own.
        part = QImage(picture.constScanLine(band.top()) + band.left() * (picture.depth() / 8),
                      band.width(), band.height(), picture.bytesPerLine(), picture.format());
        part.setColorTable(picture.colorTable());
    } else {
        part = picture.copy(band);
    }
    if (!part.hasAlphaChannel())
        return part.convertToFormat(QImage::Format_RGB888);
    return OnWhitePaper(part, QImage::Format_RGB888);
}

QRgb PixelAt(const uchar* rgb) {
    return qRgb(rgb[0], rgb[1], rgb[2]);
}

// Up to 256 colours, each with its index, found again in a few steps.
class ColourTable {
  public:
    // False when the colour is new and the table is full.
    bool Add(QRgb colour) {
        if (colour == m_last && m_count > 0)
            return true;
        m_last = colour;
        std::size_t slot = SlotOf(colour);
        for (; m_used[slot]; slot = (slot + 1) % Slots)
            if (m_colours[slot] == colour)
                return true;
        if (m_count == 256)
            return false;
        m_used[slot] = true;
        m_colours[slot] = colour;
        m_index[slot] = std::uint8_t(m_count++);
        return true;
    }
    // The index of a colour that the table holds.
    std::uint8_t IndexOf(QRgb colour) const {
        std::size_t slot = SlotOf(colour);
        while (m_colours[slot] != colour)
            slot = (slot + 1) % Slots;
        return m_index[slot];
    }
    QList<QRgb> Colours() const {
        QList<QRgb> colours;
        for (std::size_t slot = 0; slot < Slots; ++slot)
            if (m_used[slot])
                colours.append(m_colours[slot]);
        return colours;
    }
    // A table that numbers the colours in their order.
    static ColourTable Numbering(const QList<QRgb>& colours) {
        ColourTable table;
        for (const QRgb colour : colours)
            table.Add(colour);
        return table;
    }

  private:
    static constexpr std::size_t Slots = 512;
    static std::size_t SlotOf(QRgb colour) {
        return (std::uint32_t(colour) * 2654435761u) >> 23; // 9 bits
    }
    std::array<QRgb, Slots> m_colours{};
    std::array<std::uint8_t, Slots> m_index{};
    std::array<bool, Slots> m_used{};
    int m_count = 0;
    QRgb m_last = 0;
};

int PaletteBits(qsizetype colours) {
    return colours <= 2 ? 1 : colours <= 4 ? 2 : colours <= 16 ? 4 : 8;
}

// The bytes of one row in the form: RGB triples, grey levels, or indexes packed from the
// high bits of each byte.
void FormRow(const uchar* rgb, int width, const PixelForm& form, const ColourTable& numbering,
             uchar* out) {
    switch (form.kind) {
    case PixelForm::Kind::Rgb:
        std::copy(rgb, rgb + qsizetype(width) * 3, out);
        return;
    case PixelForm::Kind::Grey:
        for (int x = 0; x < width; ++x)
            out[x] = rgb[3 * x + 1]; // green, which a grey pixel shares with red and blue
        return;
    case PixelForm::Kind::Indexed: {
        const int bits = form.bitsPerComponent;
        std::fill(out, out + (qsizetype(width) * bits + 7) / 8, uchar(0));
        for (int x = 0; x < width; ++x) {
            const int at = x * bits;
            out[at / 8] |= uchar(numbering.IndexOf(PixelAt(rgb + 3 * x)) << (8 - bits - at % 8));
        }
        return;
    }
    }
}

// out[i] = a[i] - b[i] for i in [0, n).
void Difference(const uchar* a, const uchar* b, qsizetype n, uchar* out) {
    qsizetype i = 0;
#ifdef QUORREL_ROWS_SSE2
    for (; i + 16 <= n; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_sub_epi8(x, y));
    }
#endif
    for (; i < n; ++i)
        out[i] = uchar(a[i] - b[i]);
}

// The sum of |a[i] - b[i]| over i in [0, n), each difference read as a signed byte.
std::uint64_t SignedSizes(const uchar* a, const uchar* b, qsizetype n) {
    std::uint64_t sum = 0;
    qsizetype i = 0;
#ifdef QUORREL_ROWS_SSE2
    const __m128i zero = _mm_setzero_si128();
    __m128i sums = zero;
    for (; i + 16 <= n; i += 16) {
        const __m128i d = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i)),
                                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i)));
        // |d| as an unsigned byte (128 for -128): (d ^ s) - s, s the sign of each byte.
        const __m128i sign = _mm_cmpgt_epi8(zero, d);
        sums = _mm_add_epi64(sums, _mm_sad_epu8(_mm_sub_epi8(_mm_xor_si128(d, sign), sign), zero));
    }
    sum = std::uint64_t(_mm_cvtsi128_si64(sums)) +
          std::uint64_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
#endif
    for (; i < n; ++i)
        sum += std::uint64_t(std::abs(int(std::int8_t(uchar(a[i] - b[i])))));
    return sum;
}

// The filter for a row, PNG's way: of Sub (the byte a pixel to the left) and Up (the byte
// above), the one whose bytes, read as signed numbers, come out least in size; Paeth made the
// photos measured here no smaller and costs more than all the rest of the work together.
// prior: the row above (zeros for the first row of the picture). out: the filter's type, then
// the row's bytes.
void FilterRow(const uchar* row, const uchar* prior, qsizetype n, int bpp, uchar* out) {
    const qsizetype start = std::min<qsizetype>(bpp, n);
    // Sub: the first pixel's bytes stand as they are (nothing lies to their left).
    std::uint64_t sub = 0;
    for (qsizetype i = 0; i < start; ++i)
        sub += std::uint64_t(std::abs(int(std::int8_t(row[i]))));
    sub += SignedSizes(row + start, row, n - start);
    const std::uint64_t up = SignedSizes(row, prior, n);
    if (up < sub) {
        out[0] = Up;
        Difference(row, prior, n, out + 1);
    } else {
        out[0] = Sub;
        std::copy(row, row + start, out + 1);
        Difference(row + start, row, n - start, out + 1 + start);
    }
}

// One band's part of the stream: its rows filtered and deflated on their own, ending on a
// byte boundary (the last band ends the stream's deflate data), with their Adler-32 sum.
struct Band {
    QByteArray deflated;
    uLong adler = 0;
    qsizetype length = 0;
    bool ok = false;
};

// What one thread fills for every band it makes, kept from one band to the next: the
// filtered rows, two rows in the image's form, and ISA-L's working room.
struct BandRoom {
    QByteArray input;
    std::vector<uchar> current, prior;
    std::unique_ptr<std::uint8_t[]> isalLevel;
};

// Room for a band's deflate data: stored blocks, which either library falls back to for
// bytes that do not shrink, add a few bytes for every 64 KiB.
qsizetype DeflateRoom(qsizetype size) {
    return size + size / 16 + 65536;
}

// A band's bytes as raw deflate data. A band other than the last ends with an empty stored
// block that brings it to a byte boundary without ending the data; the last one ends it.
bool IsalDeflate(QByteArray& input, bool last, BandRoom& room, QByteArray& deflated) {
    if (!room.isalLevel)
        room.isalLevel = std::make_unique_for_overwrite<std::uint8_t[]>(RowsLevelBuffer);
    isal_zstream z;
    isal_deflate_init(&z);
    z.level = RowsLevel;
    z.level_buf = room.isalLevel.get();
    z.level_buf_size = RowsLevelBuffer;
    z.gzip_flag = IGZIP_DEFLATE;
    z.flush = last ? NO_FLUSH : SYNC_FLUSH;
    z.end_of_stream = last ? 1 : 0;
    deflated.resize(DeflateRoom(input.size()));
    z.next_in = reinterpret_cast<std::uint8_t*>(input.data());
    z.avail_in = static_cast<std::uint32_t>(input.size());
    z.next_out = reinterpret_cast<std::uint8_t*>(deflated.data());
    z.avail_out = static_cast<std::uint32_t>(deflated.size());
    const bool ok = isal_deflate(&z) == COMP_OK && z.avail_in == 0 && z.avail_out > 0 &&
                    (!last || z.internal_state.state == ZSTATE_END);
    deflated.resize(deflated.size() - qsizetype(z.avail_out));
    return ok;
}

// The same by zlib at a level and with a strategy.
bool ZlibDeflate(QByteArray& input, bool last, int level, int strategy, QByteArray& deflated) {
    z_stream z{};
    if (deflateInit2(&z, level, Z_DEFLATED, -15, 8, strategy) != Z_OK)
        return false;
    deflated.resize(
        std::max(qsizetype(deflateBound(&z, uLong(input.size()))) + 16, DeflateRoom(input.size())));
    z.next_in = reinterpret_cast<Bytef*>(input.data());
    z.avail_in = static_cast<uInt>(input.size());
    z.next_out = reinterpret_cast<Bytef*>(deflated.data());
    z.avail_out = static_cast<uInt>(deflated.size());
    const int status = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
    const bool ok = last ? status == Z_STREAM_END : status == Z_OK && z.avail_in == 0;
    deflated.resize(deflated.size() - qsizetype(z.avail_out));
    deflateEnd(&z);
    return ok;
}

// A band of filtered rows. Where they shrink to less than an eighth (flat areas, which the
// filters turn into runs of zeros), zlib's run search, fast on runs, often makes them smaller
// still: the smaller of the two goes in.
bool DeflateRows(QByteArray& input, bool last, BandRoom& room, QByteArray& deflated) {
    if (!IsalDeflate(input, last, room, deflated))
        return false;
    if (deflated.size() * 8 >= input.size())
        return true;
    QByteArray runs;
    if (ZlibDeflate(input, last, RunLevel, Z_RLE, runs) && runs.size() < deflated.size())
        deflated = std::move(runs);
    return true;
}

// Makes the band of `rows` rows from `top` on into `band`, in the room of the thread.
void MakeBand(const QImage& picture, const QRect& area, const PixelForm& form,
              const ColourTable& numbering, int top, int rows, bool last, BandRoom& room,
              Band& band) {
    band.ok = false;
    const qsizetype rowBytes =
        (qsizetype(area.width()) * form.colours() * form.bitsPerComponent + 7) / 8;
    const int bpp = std::max(1, form.colours() * form.bitsPerComponent / 8);
    const bool filtered = form.kind != PixelForm::Kind::Indexed;
    // The band's rows with the one above it, which the filters look at: 8-bit RGB rows of the
    // picture are read where they lie.
    const int first = top > area.top() ? top - 1 : top;
    const QImage rgb =
        RgbRows(picture, QRect(area.left(), first, area.width(), top + rows - first));
    if (rgb.isNull())
        return;
    room.input.resize((rowBytes + 1) * rows);
    const auto size = static_cast<std::size_t>(rowBytes);
    room.current.resize(size);
    room.prior.assign(size, 0);
    // A row in the form: RGB rows as they are, others made in `to`.
    const auto formed = [&](int line, std::vector<uchar>& to) -> const uchar* {
        if (form.kind == PixelForm::Kind::Rgb)
            return rgb.constScanLine(line);
        FormRow(rgb.constScanLine(line), area.width(), form, numbering, to.data());
        return to.data();
    };
    const uchar* prior = first < top ? formed(0, room.prior) : room.prior.data();
    auto* out = reinterpret_cast<uchar*>(room.input.data());
    for (int y = 0; y < rows; ++y, out += rowBytes + 1) {
        const uchar* row = formed(top - first + y, room.current);
        if (filtered) {
            FilterRow(row, prior, rowBytes, bpp, out);
        } else {
            out[0] = None;
            std::copy(row, row + rowBytes, out + 1);
        }
        prior = row;
        // The row just formed is the next one's prior; its room takes the next row.
        if (row == room.current.data())
            std::swap(room.current, room.prior);
    }
    band.length = room.input.size();
    band.adler = isal_adler32(1, reinterpret_cast<const unsigned char*>(room.input.constData()),
                              static_cast<std::uint64_t>(room.input.size()));
    band.ok = filtered
                  ? DeflateRows(room.input, last, room, band.deflated)
                  : ZlibDeflate(room.input, last, IndexLevel, Z_DEFAULT_STRATEGY, band.deflated);
}

} // namespace

PixelForm ChoosePixelForm(const QImage& picture, const QRect& area) {
    PixelForm form;
    if (area.isEmpty())
        return form;
    const int bands = (area.height() + ScanRows - 1) / ScanRows;
    std::atomic<bool> colour{false}, many{false}, failed{false};
    std::vector<ColourTable> tables(static_cast<std::size_t>(bands));
    RunParallel(bands, [&](int b) {
        if ((colour && many) || failed)
            return; // the answer is known
        const int top = area.top() + b * ScanRows;
        const QImage rgb = [&]() -> QImage {
            try {
                return RgbRows(picture, QRect(area.left(), top, area.width(),
                                              std::min(ScanRows, area.bottom() + 1 - top)));
            } catch (const std::bad_alloc&) {
                return {}; // no memory for the band: a failure, as a null band is
            }
        }();
        if (rgb.isNull()) {
            failed = true;
            return;
        }
        ColourTable& table = tables[std::size_t(b)];
        for (int y = 0; y < rgb.height() && !(colour && many); ++y) {
            const uchar* p = rgb.constScanLine(y);
            for (int x = 0; x < rgb.width(); ++x, p += 3) {
                if (!colour && (p[0] != p[1] || p[1] != p[2]))
                    colour = true;
                if (!many && !table.Add(PixelAt(p)))
                    many = true;
            }
        }
    });
    if (failed)
        return form; // RGB, which the writer reports again when it cannot make the rows
    if (!many) {
        ColourTable all;
        for (const ColourTable& table : tables)
            for (const QRgb c : table.Colours())
                if (!all.Add(c))
                    many = true;
        if (!many) {
            QList<QRgb> palette = all.Colours();
            std::sort(palette.begin(), palette.end());
            // Few levels of grey take fewer bits as indexes; more stay grey.
            if (colour || palette.size() <= 16) {
                form.kind = PixelForm::Kind::Indexed;
                form.palette = palette;
                form.bitsPerComponent = PaletteBits(palette.size());
                return form;
            }
        }
    }
    if (!colour)
        form.kind = PixelForm::Kind::Grey;
    return form;
}

bool DeflatePixels(const QImage& picture, const QRect& area, const PixelForm& form,
                   const std::function<bool(QByteArrayView)>& sink) {
    if (area.isEmpty() || !QRect(picture.rect()).contains(area))
        return false;
    const ColourTable numbering = form.kind == PixelForm::Kind::Indexed
                                      ? ColourTable::Numbering(form.palette)
                                      : ColourTable();
    const qsizetype rowBytes =
        (qsizetype(area.width()) * form.colours() * form.bitsPerComponent + 7) / 8 + 1;
    const int bandRows =
        static_cast<int>(std::clamp<qsizetype>(BandBytes / rowBytes, 1, area.height()));
    const int bands = (area.height() + bandRows - 1) / bandRows;
    // The zlib header: deflate with a 32 KiB window, no dictionary.
    if (!sink(QByteArrayView("\x78\x01", 2)))
        return false;
    uLong adler = 1;
    // Bands are made on every core and written in order as soon as they are done; only a few
    // more than there are workers wait to be written at a time.
    const bool written = RunInOrder<BandRoom, Band>(
        bands, static_cast<int>(Workers()) + SpareBands,
        [&](int b, BandRoom& room, Band& band) {
            const int top = area.top() + b * bandRows;
            try {
                MakeBand(picture, area, form, numbering, top,
                         std::min(bandRows, area.bottom() + 1 - top), b == bands - 1, room, band);
            } catch (const std::bad_alloc&) {
                band.ok = false;
            }
        },
        [&](int, const Band& band) {
            if (!band.ok || !sink(band.deflated))
                return false;
            adler = adler32_combine(adler, band.adler, band.length);
            return true;
        });
    if (!written)
        return false;
    const char sum[4] = {char(adler >> 24), char(adler >> 16), char(adler >> 8), char(adler)};
    return sink(QByteArrayView(sum, 4));
}

} // namespace quorrel

#pragma once

#include <QByteArray>
#include <cstdint>

namespace quorrel::test {

// Little-endian fields of a record, read byte by byte.
inline std::uint16_t Raw16(const QByteArray& b, int offset) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[offset]) |
                                      static_cast<std::uint8_t>(b[offset + 1]) << 8);
}

inline std::uint32_t Raw32(const QByteArray& b, int offset) {
    return Raw16(b, offset) | static_cast<std::uint32_t>(Raw16(b, offset + 2)) << 16;
}

} // namespace quorrel::test

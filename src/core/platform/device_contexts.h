#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// Device contexts on printers, addressed by integer handles as the program keeps them.
namespace quorrel {

class DeviceContext;

// GetDeviceCaps indexes.
inline constexpr std::int32_t HORZSIZE = 4;
inline constexpr std::int32_t VERTSIZE = 6;
inline constexpr std::int32_t BITSPIXEL = 12;
inline constexpr std::int32_t RASTERCAPS = 38;

// RASTERCAPS bits.
inline constexpr std::int32_t RC_BITBLT = 0x1;
inline constexpr std::int32_t RC_DI_BITMAP = 0x80;
inline constexpr std::int32_t RC_DIBTODEV = 0x200;
inline constexpr std::int32_t RC_STRETCHBLT = 0x800;
inline constexpr std::int32_t RC_STRETCHDIB = 0x2000;

class DeviceContexts {
  public:
    virtual ~DeviceContexts() = default;
    // A device context on the named printer with the given settings record; 0 on failure.
    virtual std::intptr_t CreateDC(const QString& deviceName, const QByteArray& settings) = 0;
    // Applies a new settings record to an existing context; false for an unknown handle.
    virtual bool ResetDC(std::intptr_t dc, const QByteArray& settings) = 0;
    // Releases a context; false (and nothing done) for 0 or an unknown handle.
    virtual bool DeleteDC(std::intptr_t dc) = 0;
    // A device capability; 0 for an unknown handle or index.
    virtual std::int32_t GetDeviceCaps(std::intptr_t dc, std::int32_t index) const = 0;
    // The context behind a handle, for drawing on it; nullptr for an unknown handle.
    virtual DeviceContext* Find(std::intptr_t dc) = 0;
};

} // namespace quorrel

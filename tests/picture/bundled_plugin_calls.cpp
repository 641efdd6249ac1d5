/*
 * Runs a bundled plug-in's GetPicture by one of two routes and turns what comes back into an
 * image. Decode either asks a plug-in host made for the one call, or loads the module here and
 * goes through the bridge. Both routes fill the same Decoded, whose two blocks PictureOf then
 * reads.
 */
#include "bundled_plugin_calls.h"

#include "bridge/plugin_api.h"
#include "picture/plugin_calls.h"
#include "picture/plugin_host_process.h"

#include <gtest/gtest.h>

namespace quorrel::test {

RendletBinding& Rendlet() {
    return ProgramRendlet(QStringLiteral(QUORREL_BIN_DIR));
}

std::string CallsName(Calls calls) {
    return calls == Calls::InProcess ? "InProcess" : "Host";
}

QString BundledPlugin(const char* name) {
    return QStringLiteral(QUORREL_BIN_DIR "/plugins/") + QString::fromUtf8(name);
}

void Decode(const char* plugin, const QString& path, Decoded& out, Calls calls) {
    if (calls == Calls::Host) {
        HostPluginCalls host(QStringLiteral(QUORREL_BIN_DIR), nullptr);
        out.result = host.Load(BundledPlugin(plugin), PluginUse::Picture)
                         ->GetPicture(path, 0, out.info, out.bits);
        return;
    }
    LoadedPlugin loaded(plugin);
    ASSERT_NE(loaded.module(), nullptr) << LastLibraryError().toStdString();
    // The bridge sets both handles, whatever the result.
    void* info = reinterpret_cast<void*>(std::uintptr_t{1});
    // Starting from 1 instead of null makes a handle the bridge never wrote differ from one it set
    // to null.
    void* bits = reinterpret_cast<void*>(std::uintptr_t{1});
    out.result = Rendlet().GetPicture(loaded.module(), path, 0, &info, &bits);
    out.info = PluginBlock::Allocated(info);
    out.bits = PluginBlock::Allocated(bits);
}

QImage PictureOf(const Decoded& decoded) {
    if (decoded.result != 0 || !decoded.info || !decoded.bits ||
        decoded.info.size() < sizeof(BitmapInfoHeader))
        return {};
    const auto* header = static_cast<const BitmapInfoHeader*>(decoded.info.data());
    if (header->biBitCount != 24 || header->biWidth <= 0 || header->biHeight <= 0)
        return {};
    // Rows are padded to a multiple of 4 bytes: 13 pixels take 39 bytes and occupy 40.
    const std::size_t stride = (static_cast<std::size_t>(header->biWidth) * 3 + 3) / 4 * 4;
    // Checked before any pixel is read, since the header alone decides how far the loops go.
    if (decoded.bits.size() < stride * static_cast<std::size_t>(header->biHeight))
        return {};
    QImage image(header->biWidth, header->biHeight, QImage::Format_RGB32);
    const auto* bits = static_cast<const unsigned char*>(decoded.bits.data());
    for (int y = 0; y < image.height(); ++y) {
        // The last stored row is the top one, and a pixel's bytes run blue, green, red.
        const unsigned char* row = bits + (image.height() - 1 - y) * stride;
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]));
    }
    return image;
}

} // namespace quorrel::test

/*
 * Joins the native extensions and the catalogue's rows into one pattern list and sets it in a
 * filter string of label and pattern pairs separated by "|".
 */
#include "picture/picture_filter.h"

#include "common/error_numbers.h"
#include "picture/picture_decoder.h"
#include "picture/plugin_catalogue.h"
#include "platform/system/error.h"

namespace quorrel {

QString PictureFilter(const PluginCatalogue& catalogue) {
    if (!catalogue.built())
        throw Error(ErrorNumber::SubscriptOutOfRange);
    QString patterns;
    for (const char16_t* native : NativeExtensions) {
        // Only the first pattern goes without a separator: "*.bmp; *.dib".
        patterns += patterns.isEmpty() ? QStringLiteral("*.") : QStringLiteral("; *.");
        patterns += QStringView(native);
    }
    for (const PluginRow& row : catalogue.PluginTable)
        patterns += QStringLiteral("; *.") + row.extension;
    return QStringLiteral("全ての画像ファイル|") + patterns +
           QStringLiteral("|全てのファイル(*.*)|*.*");
}

} // namespace quorrel

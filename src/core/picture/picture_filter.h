#pragma once

#include <QString>

namespace quorrel {

class PluginCatalogue;

// The open dialog's filter: every picture file the program can decode (the five native
// extensions, then one pattern per catalogue row, first to last, rows not merged), then all
// files. A catalogue that was never built is Error(SubscriptOutOfRange).
QString PictureFilter(const PluginCatalogue& catalogue);

} // namespace quorrel

#include "picture/plugin_catalogue.h"

namespace quorrel {

// The scan of the plug-in folder arrives with the plug-in work; until then the catalogue is
// the single empty row.
void PluginCatalogue::BuildPluginTable(const QString&) {
    PluginTable.assign(1, PluginRow{});
    m_built = true;
}

} // namespace quorrel

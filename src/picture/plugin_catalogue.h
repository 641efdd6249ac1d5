#pragma once

#include <QString>
#include <vector>

namespace quorrel {

// One row of the plug-in catalogue: the plug-in's file name and one lower-case extension.
struct PluginRow {
    QString fileName;
    QString extension;
};

// PluginTable and its build from the *.spi files of the plug-in folder.
class PluginCatalogue {
public:
    // Empty until BuildPluginTable has run; a lookup before that is error 9.
    std::vector<PluginRow> PluginTable;
    bool built() const { return m_built; }

    void BuildPluginTable(const QString& pluginPath);

private:
    bool m_built = false;
};

} // namespace quorrel

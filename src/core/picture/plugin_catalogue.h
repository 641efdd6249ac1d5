#pragma once

#include <QString>
#include <vector>

namespace quorrel {

class PluginCalls;
class PluginSession;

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

    // Fills PluginTable from the import plug-ins in pluginPath, loading and asking each
    // through plugins (side by side when the calls allow it; the rows and the debug log's
    // entries still come in the folder's order). Starts from one empty row; a failure throws
    // Error and keeps the rows added so far.
    void BuildPluginTable(const QString& pluginPath, PluginCalls& plugins);

  private:
    bool m_built = false;
};

// The plug-in's file patterns (information items 2, 4, 6, ...), each followed by ";",
// lower-cased. An answer without a NUL in the buffer is error 5; item numbers beyond 16 bits
// are error 6.
QString GetPluginExtensions(PluginSession& plugin);

// The first four characters of information item 0, upper-cased.
QString GetPluginApiVersion(PluginSession& plugin);

} // namespace quorrel

#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace quorrel {
class PluginCatalogue;
class RendletBinding;
} // namespace quorrel

namespace quorrel::test {

// Builds the catalogue from the folder, its plug-ins called in this process.
void BuildInProcess(PluginCatalogue& catalogue, const QString& pluginPath, RendletBinding& rendlet);

// A temporary folder filled with copies of built test plug-ins and other files.
class PluginFolder {
  public:
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

    // Copies the scripted plug-in variant (built as <variant>.spi) in under the given name.
    void addScripted(const QString& variant, const QString& name) const;
    // Copies any file in under the given name.
    void addCopy(const QString& source, const QString& name) const;
    // Writes a file with the given bytes.
    void addFile(const QString& name, const QByteArray& bytes) const;

  private:
    QTemporaryDir m_dir;
};

// A 2 x 2 red bitmap in the described test plug-in's words.
inline constexpr const char* RedDescription =
    "0 40 16\n40 2 2 24 0 0\nafter-header\nbits 00 00 ff 00\n";

// Writes a file with the given bytes (a failure fails the test) and returns its path.
QString WriteFile(const QString& path, const QByteArray& bytes);

// Copies a folder with everything in it; false on any failure.
bool CopyFolder(const QString& from, const QString& to);

// Copies the built bridge library and plug-in host into a program folder; false on failure.
bool AddPluginParts(const QString& programFolder);

// True while the library at that path is loaded in this process.
bool IsLibraryLoaded(const QString& path);

} // namespace quorrel::test

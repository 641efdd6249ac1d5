/*
 * Answers registry queries from an ordered list of INI files, with a bundled plug-in folder as the
 * last resort. One step builds the list of sources from the environment and the program's folder,
 * another walks it and stops at the first hit, so the order in which files are appended is the
 * order of precedence.
 */
#include "platform/system/registry.h"

#include "platform/system/profile_reader.h"
#include "platform/system/text_codec.h"
#include "platform/system/xdg_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace quorrel {
namespace {

// The registry stand-in's record in an XDG configuration folder.
QString RecordIn(const QString& base) {
    // The file name is added without a separator, so the folder has to end in one.
    return ProgramFolderIn(base) + QStringLiteral("registry.ini");
}

bool SameKeyName(const QString& a, const char* b) {
    return a.compare(QLatin1StringView(b), Qt::CaseInsensitive) == 0;
}

} // namespace

RegistrySources RegistrySourcesFor(const QString& programFolder) {
    RegistrySources sources;
    // A variable that is set but empty counts as not set. The early return leaves the bundled
    // folder empty, which switches that fallback off.
    const QString overridden = qEnvironmentVariable("QUORREL_REGISTRY");
    if (!overridden.isEmpty()) {
        sources.files.append(overridden);
        return sources;
    }
    sources.files.append(RecordIn(ConfigHome()));
    for (const QString& folder : ConfigDirs())
        sources.files.append(RecordIn(folder));
    // Without this test an empty program folder would give "/plugins" at the root of the file
    // system.
    if (!programFolder.isEmpty())
        sources.bundledPluginFolder = QDir::cleanPath(programFolder + QStringLiteral("/plugins"));
    return sources;
}

std::optional<QByteArray> QueryRegistryValue(const RegistrySources& sources, std::uint32_t rootKey,
                                             const QString& subKey, const QString& valueName) {
    if (rootKey != HKEY_CURRENT_USER)
        return std::nullopt;
    for (const QString& file : sources.files) {
        // An empty value is still a match: "Path=" in the user's record hides the later files and
        // the bundled folder.
        if (std::optional<QByteArray> value = ReadProfileValue(subKey, valueName, file))
            return value;
    }
    // The folder's existence is tested at each lookup, not when the sources are built.
    if (!sources.bundledPluginFolder.isEmpty() && SameKeyName(subKey, SusiePluginKey) &&
        SameKeyName(valueName, SusiePluginValue) && QFileInfo(sources.bundledPluginFolder).isDir())
        return ToSystemText(sources.bundledPluginFolder);
    return std::nullopt;
}

std::optional<QByteArray> QueryRegistryValue(std::uint32_t rootKey, const QString& subKey,
                                             const QString& valueName) {
    return QueryRegistryValue(RegistrySourcesFor(QCoreApplication::applicationDirPath()), rootKey,
                              subKey, valueName);
}

} // namespace quorrel

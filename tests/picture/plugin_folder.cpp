/*
 * Puts plug-ins, other files and whole folders in place on disk for the picture tests, and builds
 * a catalogue from such a folder. Scripted plug-ins go through the general copy step, and raw
 * bytes through the free write function. Failures there are reported to GoogleTest, while the
 * folder and program-part copies return false and leave the verdict to the caller.
 */
#include "plugin_folder.h"

#include "picture/plugin_calls.h"
#include "picture/plugin_catalogue.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace quorrel::test {

void BuildInProcess(PluginCatalogue& catalogue, const QString& pluginPath,
                    RendletBinding& rendlet) {
    InProcessPluginCalls calls(rendlet);
    catalogue.BuildPluginTable(pluginPath, calls);
}

void PluginFolder::addScripted(const QString& variant, const QString& name) const {
    addCopy(QStringLiteral(SCRIPTED_PLUGIN_DIR "/") + variant + QStringLiteral(".spi"), name);
}

void PluginFolder::addCopy(const QString& source, const QString& name) const {
    // QFile::copy never overwrites, so a name already in the folder fails here. The assertion
    // leaves only this function; the calling test runs on.
    ASSERT_TRUE(QFile::copy(source, file(name))) << source.toStdString();
}

void PluginFolder::addFile(const QString& name, const QByteArray& bytes) const {
    WriteFile(file(name), bytes);
}

QString WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    EXPECT_EQ(f.write(bytes), bytes.size()) << path.toStdString();
    return path;
}

bool CopyFolder(const QString& from, const QString& to) {
    if (!QDir().mkpath(to))
        return false;
    // Without Hidden, dot files would be left out of the copy.
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        // With from "/a" and to "/t", the entry "/a/b/c.txt" goes to "/t/b/c.txt".
        const QString target = to + u'/' + QDir(from).relativeFilePath(info.filePath());
        if (info.isDir()) {
            if (!QDir().mkpath(target))
                return false;
        } else if (!QDir().mkpath(QFileInfo(target).path()) ||
                   !QFile::copy(info.filePath(), target)) {
            return false;
        }
    }
    return true;
}

bool IsLibraryLoaded(const QString& path) {
    // RTLD_NOLOAD yields a handle only if the library is already resident, so asking doesn't load
    // it.
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return false;
    // A successful dlopen adds a reference, which must be dropped or the library would stay
    // loaded.
    dlclose(handle);
    return true;
}

bool AddPluginParts(const QString& programFolder) {
    for (const char* name : {"Rendlet.so", "quorrel-plugin-host"})
        if (!QFile::copy(QStringLiteral(QUORREL_BIN_DIR "/") + QString::fromLatin1(name),
                         programFolder + u'/' + QString::fromLatin1(name)))
            return false;
    return true;
}

} // namespace quorrel::test

/*
 * Passes the program's plug-in calls on to the two exports of Rendlet.so. Either call runs Bind
 * first, which returns at once when both addresses are known and otherwise loads the library and
 * looks them up. Text crosses the bridge as bytes in the system code set, and the library's result
 * comes back untouched. ProgramRendlet shares one binding among all calls that name the same
 * folder.
 */
#include "picture/rendlet_binding.h"

#include "bridge/plugin_api.h"
#include "common/error_numbers.h"
#include "platform/system/error.h"
#include "platform/system/text_codec.h"

#include <QByteArray>
#include <QFileInfo>

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

namespace quorrel {
namespace {

const char* const LibraryFileName = "Rendlet.so";

template <typename Proc> Proc AsProc(void* address) {
    return reinterpret_cast<Proc>(address);
}

} // namespace

RendletBinding::RendletBinding(QString programFolder) : m_programFolder(std::move(programFolder)) {
    // An empty folder stays empty, since a lone slash would send the search to the root folder.
    if (!m_programFolder.isEmpty() && !m_programFolder.endsWith(u'/'))
        m_programFolder += u'/';
}

RendletBinding::~RendletBinding() {
    FreeLibraryHandle(m_library);
}

RendletLocation LocateRendlet(const QString& programFolder) {
    const QString besideProgram = programFolder + QString::fromLatin1(LibraryFileName);
    // The error is settled here, before loading: a file that exists but fails to load is a load
    // failure, while a failed search for the bare name means nothing was found.
    if (QFileInfo(besideProgram).isFile())
        return {besideProgram, ErrorNumber::LibraryLoadFailed};
    return {QString::fromLatin1(LibraryFileName), ErrorNumber::FileNotFound};
}

Error RendletBindingError(std::int32_t number, const QString& detail) {
    // Not found: the library's name says more than the loader's text about the last place
    // it looked.
    const QString shown =
        number == ErrorNumber::FileNotFound ? QString::fromLatin1(LibraryFileName) : detail;
    return Error(number, DescribeError(number) + u' ' + shown);
}

InfoBuffer InfoBuffer::For(const QString& text, std::int32_t buflen) {
    InfoBuffer buffer{ToSystemText(text), 0};
    buffer.textLength = buffer.bytes.size();
    // One byte beyond the larger of the two lengths: 5 bytes of text with buflen 256 give 257
    // bytes, 300 bytes of text give 301. A negative buflen counts as 0.
    buffer.bytes.resize(
        std::max<qsizetype>(buffer.textLength, std::max<std::int32_t>(buflen, 0)) + 1, '\0');
    return buffer;
}

QString InfoBuffer::text() const {
    return FromSystemText(bytes.left(textLength));
}

void RendletBinding::Bind() {
    // Both pointers are tested because a lookup that failed on the second export leaves the first
    // one set.
    if (m_getPluginInfo && m_getPicture)
        return;
    if (!m_library) {
        const RendletLocation location = LocateRendlet(m_programFolder);
        m_library = LoadLibraryFile(location.file);
        if (!m_library)
            throw RendletBindingError(location.unloadableError, LastLibraryError());
    }
    for (const auto& [name, slot] :
         {std::pair{"GetPluginInfo", &m_getPluginInfo}, std::pair{"GetPicture", &m_getPicture}}) {
        *slot = FindExport(m_library, name);
        // The library stays loaded when this throws, so the next call repeats just the lookups.
        if (!*slot)
            throw RendletBindingError(ErrorNumber::EntryPointNotFound, QString::fromLatin1(name));
    }
}

std::int32_t RendletBinding::GetPluginInfo(ModuleHandle module, std::int32_t infono, QString& buf,
                                           std::int32_t buflen) {
    Bind();
    const auto proc = AsProc<RendletGetPluginInfoProc>(m_getPluginInfo);
    InfoBuffer copy = InfoBuffer::For(buf, buflen);
    const std::int32_t result = proc(module, infono, copy.bytes.data(), buflen);
    buf = copy.text();
    return result;
}

std::int32_t RendletBinding::GetPicture(ModuleHandle module, const QString& path, std::int32_t len,
                                        void** info, void** bits) {
    Bind();
    const auto proc = AsProc<RendletGetPictureProc>(m_getPicture);
    // Held in a variable because the pointer passed on must stay valid until proc returns.
    const QByteArray systemPath = ToSystemText(path);
    return proc(module, systemPath.constData(), len, info, bits);
}

RendletBinding& ProgramRendlet(const QString& programFolder) {
    static std::map<QString, std::unique_ptr<RendletBinding>> bindings;
    std::unique_ptr<RendletBinding>& binding = bindings[programFolder];
    if (!binding)
        binding = std::make_unique<RendletBinding>(programFolder);
    return *binding;
}

} // namespace quorrel

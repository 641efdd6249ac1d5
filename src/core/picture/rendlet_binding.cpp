#include "picture/rendlet_binding.h"

#include "bridge/plugin_api.h"
#include "platform/error.h"
#include "platform/error_numbers.h"
#include "platform/text_codec.h"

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
    if (!m_programFolder.isEmpty() && !m_programFolder.endsWith(u'/'))
        m_programFolder += u'/';
}

RendletBinding::~RendletBinding() {
    FreeLibraryHandle(m_library);
}

void RendletBinding::Bind() {
    if (m_getPluginInfo && m_getPicture)
        return;
    if (!m_library) {
        const QString besideProgram = m_programFolder + QString::fromLatin1(LibraryFileName);
        if (QFileInfo(besideProgram).isFile()) {
            m_library = LoadLibraryFile(besideProgram);
            if (!m_library)
                throw Error(ErrorNumber::LibraryLoadFailed,
                            DescribeError(ErrorNumber::LibraryLoadFailed) + u' ' +
                                LastLibraryError());
        } else {
            // Not in the program's folder: the loader's usual search by name. Nothing loadable
            // there either counts as not found.
            m_library = LoadLibraryFile(QString::fromLatin1(LibraryFileName));
            if (!m_library)
                throw Error(ErrorNumber::FileNotFound, DescribeError(ErrorNumber::FileNotFound) +
                                                           u' ' +
                                                           QString::fromLatin1(LibraryFileName));
        }
    }
    for (const auto& [name, slot] :
         {std::pair{"GetPluginInfo", &m_getPluginInfo}, std::pair{"GetPicture", &m_getPicture}}) {
        *slot = FindExport(m_library, name);
        if (!*slot)
            throw Error(ErrorNumber::EntryPointNotFound,
                        DescribeError(ErrorNumber::EntryPointNotFound) + u' ' +
                            QString::fromLatin1(name));
    }
}

std::int32_t RendletBinding::GetPluginInfo(ModuleHandle module, std::int32_t infono, QString& buf,
                                           std::int32_t buflen) {
    Bind();
    const auto proc = AsProc<RendletGetPluginInfoProc>(m_getPluginInfo);
    QByteArray text = ToSystemText(buf);
    const qsizetype length = text.size();
    // The plug-in may write buflen bytes whatever the text's own length is; give it that room
    // and one NUL more, and read back the text's own length.
    text.resize(std::max<qsizetype>(length, std::max<std::int32_t>(buflen, 0)) + 1, '\0');
    const std::int32_t result = proc(module, infono, text.data(), buflen);
    text.truncate(length);
    buf = FromSystemText(text);
    return result;
}

std::int32_t RendletBinding::GetPicture(ModuleHandle module, const QString& path, std::int32_t len,
                                        void** info, void** bits) {
    Bind();
    const auto proc = AsProc<RendletGetPictureProc>(m_getPicture);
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

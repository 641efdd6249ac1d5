#pragma once

#include "platform/system/dynamic_library.h"
#include "platform/system/error.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace quorrel {

// The program's side of the bridge library Rendlet.so: both its exports, bound by name on the
// first call of either. The library is looked for in the program's folder first, then by the
// loader's usual search, and stays loaded as long as the binding lives (the program's binding
// lives until exit). A failure to bind throws Error: FileNotFound when no Rendlet.so is
// found, LibraryLoadFailed when the file cannot be loaded, EntryPointNotFound when it lacks
// either export; the next call tries again.
class RendletBinding {
  public:
    // programFolder: the folder of the executable, with or without a trailing "/".
    explicit RendletBinding(QString programFolder);
    ~RendletBinding();
    RendletBinding(const RendletBinding&) = delete;
    RendletBinding& operator=(const RendletBinding&) = delete;

    // Asks the plug-in for one information item. buf goes to the plug-in as a copy in the
    // system code set and comes back converted from it, as long as it went: the plug-in's
    // text, its NUL and whatever it left behind. The copy always has room for buflen bytes.
    std::int32_t GetPluginInfo(ModuleHandle module, std::int32_t infono, QString& buf,
                               std::int32_t buflen);

    // Decodes a picture file; info and bits receive the plug-in's two malloc blocks (the
    // caller frees them). The result is the plug-in's, unchanged.
    std::int32_t GetPicture(ModuleHandle module, const QString& path, std::int32_t len, void** info,
                            void** bits);

    // The loaded library, or null before the first successful call.
    ModuleHandle library() const { return m_library; }

  private:
    // Loads the library if need be and looks both exports up; throws on failure.
    void Bind();

    QString m_programFolder;
    ModuleHandle m_library = nullptr;
    void* m_getPluginInfo = nullptr;
    void* m_getPicture = nullptr;
};

// Where the bridge library of a program is looked for: in its folder when it is there (a file
// that cannot be loaded is then error 48), else by the loader's usual search for its name
// (nothing found is error 53).
struct RendletLocation {
    QString file;
    std::int32_t unloadableError;
};
// programFolder ends with "/" or is empty.
RendletLocation LocateRendlet(const QString& programFolder);

// The error of a failure to bind the bridge library: number 48, 53 or 453, with the loader's
// text, the library's name or the missing export's name after the description.
Error RendletBindingError(std::int32_t number, const QString& detail);

// The copy of an information buffer that a plug-in writes into: the text in the system code
// set with room for buflen bytes and a NUL more whatever its own length. What the plug-in
// leaves comes back as long as the text went.
struct InfoBuffer {
    QByteArray bytes;
    qsizetype textLength;

    static InfoBuffer For(const QString& text, std::int32_t buflen);
    QString text() const;
};

// The binding of the program in the given folder: made on the first call for that folder and
// kept until exit, so the library, once loaded, stays loaded. A program has one folder; tests
// that start several program copies in one process get one binding per copy.
RendletBinding& ProgramRendlet(const QString& programFolder);

} // namespace quorrel

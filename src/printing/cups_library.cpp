#include "cups_library.h"

#include "platform/system/dynamic_library.h"

#include <QByteArray>
#include <bit>

// The table holds libcups's reader of driver files too, marked as going away in a later CUPS.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace quorrel {
namespace {

// A call of libcups that fails: a null answer, no job, no connection, nothing counted.
template <typename Function> struct Failing;
template <typename Result, typename... Arguments> struct Failing<Result (*)(Arguments...)> {
    static Result Call(Arguments...) { return Result(); }
};

struct Library {
    CupsCalls calls{};
    QByteArray problem; // in the system's text, empty when loaded
};

const Library& Loaded();

// Without libcups, the last error is the scheduler's internal one, which callers report as
// unreachable, and its text is why the library is missing.
ipp_status_t NoLastError() {
    return IPP_STATUS_ERROR_INTERNAL;
}

const char* NoLastErrorString() {
    return Loaded().problem.constData();
}

CupsCalls FailingCalls() {
    CupsCalls calls{};
#define QUORREL_CUPS_FAILING(name) calls.name = &Failing<decltype(&::name)>::Call;
    QUORREL_CUPS_CALLS(QUORREL_CUPS_FAILING)
#undef QUORREL_CUPS_FAILING
    calls.cupsLastError = &NoLastError;
    calls.cupsLastErrorString = &NoLastErrorString;
    return calls;
}

// Binds one call; false when the library lacks it.
template <typename Function> bool Bind(ModuleHandle library, const char* name, Function& function) {
    void* address = FindExport(library, name);
    if (!address)
        return false;
    function = std::bit_cast<Function>(address);
    return true;
}

Library Load() {
    Library library;
    library.calls = FailingCalls();
    const ModuleHandle handle = LoadLibraryFile(QStringLiteral(QUORREL_CUPS_LIBRARY));
    if (!handle) {
        const QString text = LastLibraryError();
        library.problem = text.isEmpty() ? QByteArray(QUORREL_CUPS_LIBRARY) : text.toLocal8Bit();
        return library;
    }
    CupsCalls bound{};
#define QUORREL_CUPS_BIND(name)                                                                    \
    if (library.problem.isEmpty() && !Bind(handle, #name, bound.name))                             \
        library.problem = QUORREL_CUPS_LIBRARY ": " #name;
    QUORREL_CUPS_CALLS(QUORREL_CUPS_BIND)
#undef QUORREL_CUPS_BIND
    // A library that lacks a call is left loaded but unused: every call fails alike.
    if (library.problem.isEmpty())
        library.calls = bound;
    return library;
}

const Library& Loaded() {
    static const Library library = Load();
    return library;
}

} // namespace

const CupsCalls& Cups() {
    return Loaded().calls;
}

QString CupsLoadProblem() {
    return QString::fromLocal8Bit(Loaded().problem);
}

} // namespace quorrel

#pragma GCC diagnostic pop

#pragma once

#include <QString>
#include <cups/cups.h>

// libcups's reader of driver files is marked as going away in a later CUPS (see driver_file.cpp).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/ppd.h>

// The calls of libcups that the program makes, bound when it first speaks to the print
// scheduler rather than at every start: libcups and the libraries it brings with it (TLS,
// Kerberos, service discovery) are a quarter of the libraries the program would load, some 9 ms
// of every start of the window and of quorrel-print, which the built-in PDF printer never needs.
// Where libcups cannot be loaded, every call fails as it fails without a scheduler (no
// connection, no answer, no job), and cupsLastErrorString() says why.
namespace quorrel {

// Each call once: the list makes the table's members, the failing stand-ins and the binding.
#define QUORREL_CUPS_CALLS(X)                                                                      \
    X(cupsAddOption)                                                                               \
    X(cupsDoRequest)                                                                               \
    X(cupsEncryption)                                                                              \
    X(cupsFreeOptions)                                                                             \
    X(cupsGetFd)                                                                                   \
    X(cupsLastError)                                                                               \
    X(cupsLastErrorString)                                                                         \
    X(cupsPrintFile2)                                                                              \
    X(cupsServer)                                                                                  \
    X(cupsUser)                                                                                    \
    X(httpAssembleURI)                                                                             \
    X(httpClose)                                                                                   \
    X(httpConnect2)                                                                                \
    X(httpError)                                                                                   \
    X(httpSetTimeout)                                                                              \
    X(ippAddString)                                                                                \
    X(ippAddStrings)                                                                               \
    X(ippDelete)                                                                                   \
    X(ippFindAttribute)                                                                            \
    X(ippGetCount)                                                                                 \
    X(ippGetInteger)                                                                               \
    X(ippGetString)                                                                                \
    X(ippNewRequest)                                                                               \
    X(ippPort)                                                                                     \
    X(ppdClose)                                                                                    \
    X(ppdOpenFile)

struct CupsCalls {
// NOLINTNEXTLINE(bugprone-macro-parentheses): the argument names a member
#define QUORREL_CUPS_MEMBER(name) decltype(&::name) name;
    QUORREL_CUPS_CALLS(QUORREL_CUPS_MEMBER)
#undef QUORREL_CUPS_MEMBER
};

// The calls, bound on the first use from any thread: libcups's own, or the failing ones.
const CupsCalls& Cups();

// Why libcups could not be loaded; empty when it is loaded.
QString CupsLoadProblem();

} // namespace quorrel

#pragma GCC diagnostic pop

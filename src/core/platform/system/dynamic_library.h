#pragma once

#include <QString>

// Loading shared libraries and looking up their exports by name (dlopen/dlsym/dlclose).
namespace quorrel {

using ModuleHandle = void*;

// Loads a library by path; returns nullptr when it cannot be loaded (no error is thrown:
// callers pass the null handle on, and a lookup in it finds nothing). A file named with a
// folder is checked before the loader sees it, so a damaged file is refused, never a crash.
ModuleHandle LoadLibraryFile(const QString& path);

// The last loader failure's text, for diagnostics.
QString LastLibraryError();

// Looks an export up by name. A null handle finds nothing (never dlsym(NULL, ...), which on
// Linux would search the caller's own exports).
void* FindExport(ModuleHandle module, const char* name);

// Unloads a library; a null handle is ignored.
void FreeLibraryHandle(ModuleHandle module);

} // namespace quorrel

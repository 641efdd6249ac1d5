#pragma once

// A check of a shared library's file before it goes to the dynamic loader. The loader maps each
// segment that the program headers name straight from the file; when the file is shorter than
// the headers say (a plug-in cut by a failed copy or download), touching such a segment faults
// inside dlopen (SIGBUS) and takes the whole process down with no error to report. This check
// reads only the ELF header and the program headers, so it is cheap, and it uses nothing but
// the C++ library and <elf.h>, so that any program of ours that loads plug-ins can share it.
namespace quorrel {

enum class ElfFileCheck {
    Loadable,        // an ELF shared object of this program's kind, whole as far as it maps
    CannotOpen,      // missing or unreadable
    NotRegularFile,  // a folder, a device, a pipe...
    NotElf,          // no ELF identification at its start
    OtherClass,      // 32-bit for a 64-bit program or the other way round
    OtherByteOrder,  // big-endian for a little-endian program or the other way round
    OtherMachine,    // built for another processor
    NotSharedObject, // an executable, an object file, a core dump
    DamagedHeader,   // header fields no loader accepts
    Truncated,       // the program headers, or a segment they name, reach past the file's end
};

// Checks the file at path. Only ELF files can pass; the check never runs the file's code.
ElfFileCheck CheckElfSharedObject(const char* path);

// A short English text for the result, in the style of the loader's own messages.
const char* ElfFileCheckText(ElfFileCheck result);

} // namespace quorrel

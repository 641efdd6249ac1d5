/*
 * Judges from its headers whether a file is a shared object that fits the running program, without
 * loading it. The checks go from the file itself to the identification bytes, the ELF header and
 * the segment table, and the first one that fails gives the result. Each step relies on those
 * before it: class and byte order must match before the header can be read straight into this
 * program's own structures.
 */
#include "common/elf_check.h"

#include <elf.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace quorrel {
namespace {

// The ELF kind of this program: its class, byte order and processor.
#if UINTPTR_MAX > 0xffffffffu
using Ehdr = Elf64_Ehdr;
using Phdr = Elf64_Phdr;
constexpr unsigned char OwnClass = ELFCLASS64;
#else
using Ehdr = Elf32_Ehdr;
using Phdr = Elf32_Phdr;
constexpr unsigned char OwnClass = ELFCLASS32;
#endif

constexpr unsigned char OwnByteOrder =
    std::endian::native == std::endian::little ? ELFDATA2LSB : ELFDATA2MSB;

// EM_NONE where the processor is not one we know: the machine is then left to the loader.
constexpr std::uint16_t OwnMachine =
#if defined(__x86_64__)
    EM_X86_64;
#elif defined(__i386__)
    EM_386;
#elif defined(__aarch64__)
    EM_AARCH64;
#elif defined(__arm__)
    EM_ARM;
#elif defined(__riscv)
    EM_RISCV;
#elif defined(__powerpc64__)
    EM_PPC64;
#elif defined(__powerpc__)
    EM_PPC;
#elif defined(__s390__)
    EM_S390;
#elif defined(__mips__)
    EM_MIPS;
#elif defined(__loongarch__)
    EM_LOONGARCH;
#else
    EM_NONE;
#endif

// A short read sets the stream's fail state and gives false, while a read ending exactly at the
// last byte still succeeds.
bool ReadAt(std::ifstream& file, std::uint64_t offset, void* into, std::size_t size) {
    file.seekg(static_cast<std::streamoff>(offset));
    file.read(static_cast<char*>(into), static_cast<std::streamsize>(size));
    return file.good();
}

// True when [offset, offset + size) lies within a file of fileSize bytes, without overflow.
bool WithinFile(std::uint64_t offset, std::uint64_t size, std::uint64_t fileSize) {
    // With a file of 100 bytes, offset 90 and size 20, the second test is 20 <= 10 and fails. The
    // first test keeps the subtraction from wrapping below zero.
    return offset <= fileSize && size <= fileSize - offset;
}

} // namespace

ElfFileCheck CheckElfSharedObject(const char* path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    // The error_code overloads turn file system failures into results instead of exceptions.
    if (error || !std::filesystem::exists(status))
        return ElfFileCheck::CannotOpen;
    // Tested before opening, since opening a FIFO for reading can block until a writer appears.
    if (!std::filesystem::is_regular_file(status))
        return ElfFileCheck::NotRegularFile;
    const std::uint64_t fileSize = std::filesystem::file_size(path, error);
    if (error)
        return ElfFileCheck::CannotOpen;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return ElfFileCheck::CannotOpen;

    unsigned char ident[EI_NIDENT] = {};
    // A file too short for the identification bytes counts as NotElf, not as Truncated.
    if (fileSize < EI_NIDENT || !ReadAt(file, 0, ident, EI_NIDENT) ||
        std::memcmp(ident, ELFMAG, SELFMAG) != 0)
        return ElfFileCheck::NotElf;
    if (ident[EI_CLASS] != OwnClass)
        return ElfFileCheck::OtherClass;
    if (ident[EI_DATA] != OwnByteOrder)
        return ElfFileCheck::OtherByteOrder;
    if (ident[EI_VERSION] != EV_CURRENT)
        return ElfFileCheck::DamagedHeader;

    Ehdr header{};
    // Reads from offset 0 again because the header structure includes the identification bytes.
    if (fileSize < sizeof header || !ReadAt(file, 0, &header, sizeof header))
        return ElfFileCheck::Truncated;
    if (header.e_type != ET_DYN)
        return ElfFileCheck::NotSharedObject;
    if (OwnMachine != EM_NONE && header.e_machine != OwnMachine)
        return ElfFileCheck::OtherMachine;
    // The table is read directly into an array of Phdr, so the entry size in the file must equal
    // the structure's.
    if (header.e_phentsize != sizeof(Phdr) || header.e_phnum == 0)
        return ElfFileCheck::DamagedHeader;

    // Widened to 64 bits before multiplying; three 56-byte entries of a 64-bit file give 168
    // bytes.
    const std::uint64_t tableSize = std::uint64_t{header.e_phnum} * sizeof(Phdr);
    if (!WithinFile(header.e_phoff, tableSize, fileSize))
        return ElfFileCheck::Truncated;
    std::vector<Phdr> segments(header.e_phnum);
    // The range is known to lie within the file, so a failure here is reported as a reading
    // problem, not as Truncated.
    if (!ReadAt(file, header.e_phoff, segments.data(), tableSize))
        return ElfFileCheck::CannotOpen;
    // Finds a file cut off after intact headers: in 10000 bytes, a segment at offset 4096 with
    // 8192 bytes has only 5904 left. The size in the file counts, not the size in memory, which
    // may be larger.
    for (const Phdr& segment : segments)
        if (!WithinFile(segment.p_offset, segment.p_filesz, fileSize))
            return ElfFileCheck::Truncated;
    return ElfFileCheck::Loadable;
}

// Returns string literals, which the caller must not free.
const char* ElfFileCheckText(ElfFileCheck result) {
    switch (result) {
    case ElfFileCheck::Loadable:
        return "loadable ELF shared object";
    case ElfFileCheck::CannotOpen:
        return "cannot open the file";
    case ElfFileCheck::NotRegularFile:
        return "not a regular file";
    case ElfFileCheck::NotElf:
        return "invalid ELF header";
    case ElfFileCheck::OtherClass:
        return "wrong ELF class";
    case ElfFileCheck::OtherByteOrder:
        return "ELF file data encoding not native";
    case ElfFileCheck::OtherMachine:
        return "ELF file built for another processor";
    case ElfFileCheck::NotSharedObject:
        return "not an ELF shared object";
    case ElfFileCheck::DamagedHeader:
        return "damaged ELF header";
    case ElfFileCheck::Truncated:
        return "file too short: the ELF program headers reach past its end";
    }
    // Reached only by a value that matches no case above.
    return "unknown ELF check result";
}

} // namespace quorrel

#include "common/elf_check.h"
#include "support/case_name.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <elf.h>

#include <cstddef>
#include <cstring>
#include <functional>

using namespace quorrel;
using quorrel::test::CaseName;

namespace {

#if UINTPTR_MAX > 0xffffffffu
using Ehdr = Elf64_Ehdr;
using Phdr = Elf64_Phdr;
#else
using Ehdr = Elf32_Ehdr;
using Phdr = Elf32_Phdr;
#endif

// Gives an empty array when the plug-in cannot be read; the size assertion in the test then stops
// the case before any damage is applied.
QByteArray BundledPlugin() {
    QFile file(QStringLiteral(QUORREL_BIN_DIR "/plugins/iftiff.spi"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// T decides how many bytes are overwritten, so callers name the field's type instead of letting a
// literal be taken as int, which would spill into the next field. The bounds are not checked:
// offset plus the size of T must lie within the array.
template <typename T> void Put(QByteArray& bytes, std::size_t offset, T value) {
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// Copies the header out, which avoids any question of alignment. The array must hold at least a
// whole header.
Ehdr HeaderOf(const QByteArray& bytes) {
    Ehdr header{};
    std::memcpy(&header, bytes.constData(), sizeof header);
    return header;
}

// The offset of the program header that describes the first loaded segment.
std::size_t FirstLoadSegment(const QByteArray& bytes) {
    const Ehdr header = HeaderOf(bytes);
    for (std::size_t i = 0; i < header.e_phnum; ++i) {
        // The position is a file offset, so adding a field's offsetof to the result gives the
        // place to overwrite with Put.
        const std::size_t at = header.e_phoff + i * sizeof(Phdr);
        Phdr segment{};
        std::memcpy(&segment, bytes.constData() + at, sizeof segment);
        if (segment.p_type == PT_LOAD)
            return at;
    }
    // No loaded segment was found; 0 cannot be mistaken for a real entry, since the ELF header
    // itself lies there.
    return 0;
}

struct ElfCase {
    const char* name;
    std::function<void(QByteArray&)> damage; // applied to a copy of a real bundled plug-in
    ElfFileCheck expected;
};

void PrintTo(const ElfCase& c, std::ostream* os) {
    *os << c.name;
}

class ElfCheck : public ::testing::TestWithParam<ElfCase> {};

TEST_P(ElfCheck, TellsALoadableSharedObjectFromADamagedFile) {
    QByteArray bytes = BundledPlugin();
    // More than 12 KB are needed so that even the longest cut in the list really removes
    // something.
    ASSERT_GT(bytes.size(), 12 * 1024) << "the bundled plug-in is not where the test expects it";
    GetParam().damage(bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plugin.spi"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
    // Closing flushes the bytes to disk before the check opens the file by its path.
    file.close();
    EXPECT_EQ(CheckElfSharedObject(QFile::encodeName(path).constData()), GetParam().expected);
}

void Cut(QByteArray& bytes, qsizetype size) {
    bytes.truncate(size);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ElfCheck,
    ::testing::Values(
        ElfCase{"Whole", [](QByteArray&) {}, ElfFileCheck::Loadable},
        ElfCase{"CutAt1KB", [](QByteArray& b) { Cut(b, 1024); }, ElfFileCheck::Truncated},
        ElfCase{"CutAt4KB", [](QByteArray& b) { Cut(b, 4096); }, ElfFileCheck::Truncated},
        ElfCase{"CutAt12KB", [](QByteArray& b) { Cut(b, 12 * 1024); }, ElfFileCheck::Truncated},
        ElfCase{"CutInsideTheHeader", [](QByteArray& b) { Cut(b, sizeof(Ehdr) - 1); },
                ElfFileCheck::Truncated},
        ElfCase{"Empty", [](QByteArray& b) { Cut(b, 0); }, ElfFileCheck::NotElf},
        ElfCase{"Text", [](QByteArray& b) { b = "this is not a library\n"; }, ElfFileCheck::NotElf},
        ElfCase{"OtherClass",
                [](QByteArray& b) { b[EI_CLASS] = sizeof(void*) == 8 ? ELFCLASS32 : ELFCLASS64; },
                ElfFileCheck::OtherClass},
        ElfCase{"OtherByteOrder",
                [](QByteArray& b) { b[EI_DATA] = b[EI_DATA] == ELFDATA2LSB ? 2 : 1; },
                ElfFileCheck::OtherByteOrder},
        ElfCase{"OtherMachine",
                [](QByteArray& b) {
                    Put<Elf64_Half>(b, offsetof(Ehdr, e_machine),
                                    HeaderOf(b).e_machine == EM_SPARC ? EM_68K : EM_SPARC);
                },
                ElfFileCheck::OtherMachine},
        ElfCase{"Executable",
                [](QByteArray& b) { Put<Elf64_Half>(b, offsetof(Ehdr, e_type), ET_EXEC); },
                ElfFileCheck::NotSharedObject},
        ElfCase{"OtherProgramHeaderSize",
                [](QByteArray& b) { Put<Elf64_Half>(b, offsetof(Ehdr, e_phentsize), 32); },
                ElfFileCheck::DamagedHeader},
        ElfCase{"ProgramHeadersPastTheEnd",
                [](QByteArray& b) {
                    Put<decltype(Ehdr::e_phoff)>(b, offsetof(Ehdr, e_phoff), b.size() - 8);
                },
                ElfFileCheck::Truncated},
        ElfCase{"SegmentPastTheEnd",
                [](QByteArray& b) {
                    Put<decltype(Phdr::p_filesz)>(b, FirstLoadSegment(b) + offsetof(Phdr, p_filesz),
                                                  b.size() + 1);
                },
                ElfFileCheck::Truncated},
        ElfCase{"SegmentOffsetThatWrapsAround",
                [](QByteArray& b) {
                    Put<decltype(Phdr::p_offset)>(b, FirstLoadSegment(b) + offsetof(Phdr, p_offset),
                                                  ~decltype(Phdr::p_offset){0});
                },
                ElfFileCheck::Truncated}),
    CaseName());

// A directory exists but is no regular file, while the missing name cannot be opened at all; the
// two must get different answers.
TEST(ElfCheck, RefusesWhatIsNoFile) {
    QTemporaryDir dir;
    EXPECT_EQ(CheckElfSharedObject(QFile::encodeName(dir.path()).constData()),
              ElfFileCheck::NotRegularFile);
    EXPECT_EQ(CheckElfSharedObject(
                  QFile::encodeName(dir.filePath(QStringLiteral("missing.spi"))).constData()),
              ElfFileCheck::CannotOpen);
}

} // namespace

#include "fuzz_input_file.h"

#include <QFile>

#include <cstdlib>

namespace quorrel::fuzz {

void InputFile::write(const std::uint8_t* data, std::size_t size) const {
    QFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) !=
            static_cast<qint64>(size))
        std::abort(); // the fuzzer's own temporary folder must be writable
}

} // namespace quorrel::fuzz

#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace quorrel::fuzz {

// A file in a temporary folder of its own that holds the current input; the readers under test
// read files, as the program does.
class InputFile {
  public:
    explicit InputFile(const char* name) : m_path(m_dir.filePath(QString::fromLatin1(name))) {}
    const QString& path() const { return m_path; }
    // Replaces the file's contents with the input.
    void write(const std::uint8_t* data, std::size_t size) const;

  private:
    QTemporaryDir m_dir;
    QString m_path;
};

} // namespace quorrel::fuzz

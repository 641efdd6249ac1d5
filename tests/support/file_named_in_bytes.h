#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdio>
#include <utility>

namespace quorrel::test {

// A written file renamed to a path given in bytes, which need not be in the locale's code set,
// and removed again when the test ends: Qt cannot remove a file whose name it cannot decode, so
// the test's temporary folder would otherwise stay behind.
class FileNamedInBytes {
  public:
    FileNamedInBytes(const QString& written, QByteArray path)
        : m_path(std::move(path)),
          m_renamed(std::rename(QFile::encodeName(written).constData(), m_path.constData()) == 0) {}
    ~FileNamedInBytes() { std::remove(m_path.constData()); }
    FileNamedInBytes(const FileNamedInBytes&) = delete;
    FileNamedInBytes& operator=(const FileNamedInBytes&) = delete;

    bool renamed() const { return m_renamed; }
    const QByteArray& path() const { return m_path; }

  private:
    QByteArray m_path;
    bool m_renamed;
};

} // namespace quorrel::test

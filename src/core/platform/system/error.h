#pragma once

#include <QString>
#include <cstdint>
#include <exception>

namespace quorrel {

// A run-time failure: an error number and a description. Every failing operation throws one;
// each user-facing operation catches it around its whole body and reports it.
class Error : public std::exception {
  public:
    Error(std::int32_t number, QString description);
    // An error with the standard description of its number.
    explicit Error(std::int32_t number);

    std::int32_t number() const noexcept { return m_number; }
    const QString& description() const noexcept { return m_description; }
    const char* what() const noexcept override { return m_what.constData(); }

  private:
    std::int32_t m_number;
    QString m_description;
    QByteArray m_what;
};

// The standard description of an error number, in Japanese as the user sees it.
QString DescribeError(std::int32_t number);

// The error number for a failure of a file operation, from the system's error code (errno);
// 0 or an unknown code gives PathFileAccess.
std::int32_t FileErrorNumber(int systemError);

} // namespace quorrel

#pragma once

#include <QByteArray>
#include <optional>

namespace quorrel::test {

// Sets an environment variable for the lifetime of the object and then gives it back the value
// it had before. A variable that was not set before is removed again; one that was set is never
// left unset (the test mains point QUORREL_REGISTRY at a file that cannot exist, and later tests
// rely on that).
class ScopedEnvironment {
  public:
    ScopedEnvironment(const char* name, const QByteArray& value) : m_name(name) {
        if (qEnvironmentVariableIsSet(name))
            m_previous = qgetenv(name);
        qputenv(name, value);
    }
    ~ScopedEnvironment() {
        if (m_previous)
            qputenv(m_name, *m_previous);
        else
            qunsetenv(m_name);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  private:
    const char* m_name;
    std::optional<QByteArray> m_previous;
};

} // namespace quorrel::test

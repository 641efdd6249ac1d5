#include "picture/plugin_host_process.h"

#include "bridge/plugin_api.h"
#include "common/error_numbers.h"
#include "common/plugin_host_protocol.h"
#include "common/whole_transfer.h"
#include "picture/host_picture_rows.h"
#include "picture/rendlet_binding.h"
#include "platform/pictures/dib.h"
#include "platform/system/debug_log.h"
#include "platform/system/error.h"
#include "platform/system/text_codec.h"

#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>

extern char** environ;

namespace quorrel {
namespace {

using Clock = std::chrono::steady_clock;
using namespace host;

const char* const HostFileName = "quorrel-plugin-host";

// A descriptor closed when it goes out of scope.
class Fd {
  public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() { reset(); }
    Fd(Fd&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Fd& operator=(Fd&& other) noexcept {
        if (this != &other) {
            reset();
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }
    int get() const { return m_fd; }
    void reset() {
        if (m_fd >= 0)
            close(m_fd);
        m_fd = -1;
    }

  private:
    int m_fd;
};

// Moves a descriptor above the numbers the host expects its descriptors under, so that
// placing one of them never meets a descriptor already there.
Fd Raised(Fd fd) {
    return Fd(fcntl(fd.get(), F_DUPFD_CLOEXEC, PictureFd + 1));
}

// Writes everything; false when the host has gone. A write to a pipe whose reader died raises
// SIGPIPE, which must not end the program: it is held back during the write and dropped.
bool WriteAll(int fd, const void* data, std::size_t size) {
    sigset_t pipeSignal, previous;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    sigset_t pendingBefore;
    sigpending(&pendingBefore);
    const bool wasPending = sigismember(&pendingBefore, SIGPIPE) == 1;

    const bool written = host::TransferWhole(
        static_cast<const char*>(data), size,
        [fd](const char* p, std::size_t left, std::size_t) { return write(fd, p, left); });
    if (!written && !wasPending) {
        const timespec noWait{};
        sigtimedwait(&pipeSignal, nullptr, &noWait);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return written;
}

enum class ReadEnd { Done, Closed, HostEnded, TimedOut, Stopped };

// How often a read looks whether the host is still there.
constexpr std::chrono::milliseconds HostCheck{100};

// Whether the process has ended; it is left to be collected.
bool HasEnded(pid_t pid) {
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == pid;
}

// Reads exactly size bytes before the deadline while the host lives: a host that has ended
// ends the read, even when a process it started still holds the pipe open. keepWaiting (when
// set) is asked each time the host has been quiet for a while; false stops the read.
ReadEnd ReadAll(int fd, void* data, std::size_t size, Clock::time_point deadline, pid_t host,
                const std::function<bool()>& keepWaiting) {
    auto* p = static_cast<char*>(data);
    while (size > 0) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return ReadEnd::TimedOut;
        pollfd watch{fd, POLLIN, 0};
        const int ready =
            poll(&watch, 1, static_cast<int>(std::min<long long>(left.count(), HostCheck.count())));
        if (ready < 0 && errno != EINTR)
            return ReadEnd::Closed;
        if (ready == 0 && HasEnded(host))
            return ReadEnd::HostEnded;
        if (ready == 0 && keepWaiting && !keepWaiting())
            return ReadEnd::Stopped;
        if (ready <= 0)
            continue;
        const ssize_t n = read(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return ReadEnd::Closed;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return ReadEnd::Done;
}

// Reads size bytes of a file from offset on.
bool ReadAt(int fd, void* data, std::uint64_t size, std::uint64_t offset) {
    return host::TransferWhole(static_cast<char*>(data), static_cast<std::size_t>(size),
                               [fd, offset](char* p, std::size_t left, std::size_t done) {
                                   return pread(fd, p, left, static_cast<off_t>(offset + done));
                               });
}

// How a finished host ended, as the debug log says it.
QString DescribeEnd(int status) {
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        return QStringLiteral("シグナル %1 (%2) で異常終了しました。")
            .arg(signal)
            .arg(QString::fromLocal8Bit(strsignal(signal)));
    }
    if (WIFEXITED(status))
        return QStringLiteral("終了コード %1 で終了しました。").arg(WEXITSTATUS(status));
    return QStringLiteral("終了しました。");
}

// Ends a host and everything it started: the host leads a process group of its own, which
// whatever the plug-in starts joins. Called before the host is collected, while its number
// still names the group.
void EndGroup(pid_t pid) {
    kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
}

// Ends a host whose work is done. Its exit (unmapping a large picture and freeing the shared
// file's pages) takes a while, and nothing here waits for it: a thread of its own collects the
// ended process. Without a thread, the end is waited for here.
void EndInTheBackground(pid_t pid) {
    EndGroup(pid);
    const auto collect = [pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    };
    try {
        std::thread(collect).detach();
    } catch (const std::system_error&) {
        collect();
    }
}

// One plug-in in one host process.
class HostSession : public PluginSession {
  public:
    HostSession(const QString& hostFile, const RendletLocation& rendlet, const QString& pluginFile,
                const DebugLog* log, std::chrono::milliseconds limit, std::uint64_t addressSpace,
                std::function<bool()> keepWaiting, bool readHostMemory)
        : m_pluginName(QFileInfo(pluginFile).fileName()), m_log(log), m_limit(limit),
          m_keepWaiting(std::move(keepWaiting)), m_readHostMemory(readHostMemory) {
        Start(hostFile, rendlet, pluginFile, addressSpace);
        m_deadline = Clock::now() + limit;
    }

    ~HostSession() override {
        m_requests.reset();
        m_answers.reset();
        if (m_pid > 0)
            EndInTheBackground(m_pid);
    }

    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    std::int32_t GetPluginInfo(std::int32_t infono, QString& buf, std::int32_t buflen) override {
        if (m_failed)
            return RENDLET_EXPORT_MISSING;
        InfoBuffer copy = InfoBuffer::For(buf, buflen);
        AnswerHeader answer{};
        QByteArray data;
        const RequestHeader request{RequestKind::PluginInfo,
                                    infono,
                                    buflen,
                                    static_cast<std::uint32_t>(copy.bytes.size()),
                                    0,
                                    0};
        if (!Call("GetPluginInfo", request, copy.bytes, answer, data))
            return RENDLET_EXPORT_MISSING;
        if (data.size() != copy.bytes.size())
            return Fail("GetPluginInfo", QStringLiteral("不正な応答を返しました。"));
        copy.bytes = data;
        buf = copy.text();
        return answer.result;
    }

    std::int32_t GetPicture(const QString& path, std::int32_t len, PluginBlock& info,
                            PluginBlock& bits) override {
        std::size_t rowBytes = 0;
        const std::int32_t result = CallForPicture(path, len, info, rowBytes);
        if (rowBytes == 0)
            return result;
        AnswerHeader rows{};
        if (!AskForRows(PictureBitsInFile, rowBytes, rows)) {
            info.reset();
            return RENDLET_EXPORT_MISSING;
        }
        if (!Take(rows.bitsOffset, rows.bitsSize, m_sealed, bits)) {
            info.reset();
            return Fail("GetPicture", QStringLiteral("不正な応答を返しました。"));
        }
        return result;
    }

    // The rows are read where they lie in the host's memory, where this process may read it;
    // otherwise from the shared memory file, into which the host copies them.
    std::int32_t GetPictureRows(const QString& path, std::int32_t len, PluginBlock& info,
                                std::unique_ptr<DibRows>& rows) override {
        std::size_t rowBytes = 0;
        const std::int32_t result = CallForPicture(path, len, info, rowBytes);
        if (rowBytes == 0)
            return result;
        AnswerHeader answer{};
        const std::int32_t where = m_readHostMemory ? PictureBitsInPlace : PictureBitsInFile;
        if (!AskForRows(where, rowBytes, answer)) {
            info.reset();
            return RENDLET_EXPORT_MISSING;
        }
        if (answer.bitsAddress != 0) {
            auto inPlace = std::make_unique<HostMemoryRows>(m_pid, answer.bitsAddress, rowBytes,
                                                            m_requests.get());
            if (inPlace->Readable()) {
                rows = std::move(inPlace);
                return result;
            }
            // Not readable from here: the host copies them into the file after all.
            if (!AskForRows(PictureBitsInFile, rowBytes, answer)) {
                info.reset();
                return RENDLET_EXPORT_MISSING;
            }
        }
        if (answer.bitsAddress != 0 || !FileHolds(answer.bitsOffset, answer.bitsSize)) {
            info.reset();
            return Fail("GetPicture", QStringLiteral("不正な応答を返しました。"));
        }
        rows = std::make_unique<SharedFileRows>(m_picture.get(), answer.bitsOffset, rowBytes);
        return result;
    }

  private:
    // Makes the picture call and hands back its header block in info, as much of it as the
    // picture loader reads. When the plug-in has handed back pixels that this process takes,
    // rowBytes is set to what the header says their rows take: the pixel block is asked for
    // only once the header says what it is, so that a header that does not fit, or one that
    // asks for more memory than a picture may have, costs nothing more. Returns the call's
    // result (9 for a host that failed).
    std::int32_t CallForPicture(const QString& path, std::int32_t len, PluginBlock& info,
                                std::size_t& rowBytes) {
        rowBytes = 0;
        if (m_failed)
            return RENDLET_EXPORT_MISSING;
        const QByteArray systemPath = ToSystemText(path);
        AnswerHeader answer{};
        QByteArray data;
        const RequestHeader request{
            RequestKind::Picture, len, 0, static_cast<std::uint32_t>(systemPath.size()),
            MaxDibInfoBlockBytes, 0};
        if (!Call("GetPicture", request, systemPath, answer, data))
            return RENDLET_EXPORT_MISSING;
        PluginBlock infoBlock;
        const std::uint64_t infoBytes =
            std::min<std::uint64_t>(answer.infoSize, MaxDibInfoBlockBytes);
        if (infoBytes != 0 && !Take(answer.infoOffset, infoBytes, false, infoBlock))
            return Fail("GetPicture", QStringLiteral("不正な応答を返しました。"));
        if (answer.result != 0 || !infoBlock || answer.bitsSize == 0) {
            if (infoBlock)
                info = std::move(infoBlock);
            return answer.result;
        }
        BitmapInfoRecord record;
        record.CopyFrom(infoBlock.data(), infoBlock.size());
        info = std::move(infoBlock);
        const std::optional<DibLayout> layout = CheckDibPicture(
            record, static_cast<std::size_t>(std::min<std::uint64_t>(answer.bitsSize, SIZE_MAX)));
        if (!layout) {
            Log("GetPicture", QStringLiteral("ヘッダーが不正か大きすぎるビットマップを返したため、"
                                             "読み込みませんでした。"));
            return answer.result;
        }
        rowBytes = layout->rowBytes();
        return answer.result;
    }

    // Asks for the rowBytes bytes of the pixel block, left where (PictureBitsIn...); false when
    // the host failed or handed back another amount (logged, the session failed).
    bool AskForRows(std::int32_t where, std::size_t rowBytes, AnswerHeader& answer) {
        const RequestHeader rows{RequestKind::PictureBits, where, 0, 0, rowBytes, 0};
        QByteArray data;
        if (!Call("GetPicture", rows, QByteArray(), answer, data))
            return false;
        if (answer.bitsSize != rowBytes) {
            Fail("GetPicture", QStringLiteral("不正な応答を返しました。"));
            return false;
        }
        return true;
    }

    void Start(const QString& hostFile, const RendletLocation& rendlet, const QString& pluginFile,
               std::uint64_t addressSpace) {
        // The requests go through a socket, so that a band of rows read can be reported
        // without waiting and without a signal when the host has gone.
        int requestSocket[2], answerPipe[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, requestSocket) != 0)
            throw Error(ErrorNumber::PathFileAccess);
        Fd requestRead(requestSocket[1]);
        m_requests = Fd(requestSocket[0]);
        if (pipe2(answerPipe, O_CLOEXEC) != 0)
            throw Error(ErrorNumber::PathFileAccess);
        m_answers = Fd(answerPipe[0]);
        Fd answerWrite(answerPipe[1]);
        m_picture = Fd(memfd_create("quorrel-plugin-picture", MFD_CLOEXEC | MFD_ALLOW_SEALING));
        // The host only ever lengthens the file. Sealed against shrinking, it cannot cut a
        // picture block short under this process's mapping of it, whatever the plug-in does.
        m_sealed = fcntl(m_picture.get(), F_ADD_SEALS, F_SEAL_SHRINK) == 0;
        Fd childRequests = Raised(std::move(requestRead));
        Fd childAnswers = Raised(std::move(answerWrite));
        Fd childPicture(fcntl(m_picture.get(), F_DUPFD_CLOEXEC, PictureFd + 1));
        if (childRequests.get() < 0 || childAnswers.get() < 0 || childPicture.get() < 0)
            throw Error(ErrorNumber::PathFileAccess);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, childRequests.get(), RequestFd);
        posix_spawn_file_actions_adddup2(&actions, childAnswers.get(), AnswerFd);
        posix_spawn_file_actions_adddup2(&actions, childPicture.get(), PictureFd);
        // Whatever a plug-in prints stays out of the answers.
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        // The host leads a process group of its own, so that it ends with all it started.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);

        const QByteArray host = ToSystemText(hostFile);
        const QByteArray library = ToSystemText(rendlet.file);
        const QByteArray error = QByteArray::number(rendlet.unloadableError);
        const QByteArray plugin = ToSystemText(pluginFile);
        const QByteArray limit = QByteArray::number(static_cast<qulonglong>(addressSpace));
        const QByteArray parent = QByteArray::number(static_cast<qlonglong>(getpid()));
        char* argv[] = {const_cast<char*>(host.constData()),
                        const_cast<char*>(library.constData()),
                        const_cast<char*>(error.constData()),
                        const_cast<char*>(plugin.constData()),
                        const_cast<char*>(limit.constData()),
                        const_cast<char*>(parent.constData()),
                        nullptr};
        // The host runs in the program's environment. glibc's allocator keeps its default
        // small pages: on virtual machines that hand free memory back to their host, a fresh
        // huge page costs the decoder many times what the same memory costs in small pages.
        const int spawned =
            posix_spawn(&m_pid, host.constData(), &actions, &attributes, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        if (spawned != 0) {
            m_pid = -1;
            const std::int32_t number =
                spawned == ENOENT ? ErrorNumber::FileNotFound : ErrorNumber::PathFileAccess;
            throw Error(number, DescribeError(number) + u' ' + QString::fromLatin1(HostFileName));
        }
    }

    // Sends one request and reads its answer; false when the host failed (logged).
    bool Call(const char* call, const RequestHeader& request, const QByteArray& payload,
              AnswerHeader& answer, QByteArray& data) {
        if (!WriteAll(m_requests.get(), &request, sizeof request) ||
            !WriteAll(m_requests.get(), payload.constData(),
                      static_cast<std::size_t>(payload.size())))
            return Failed(call, ReadEnd::Closed);
        ReadEnd end =
            ReadAll(m_answers.get(), &answer, sizeof answer, m_deadline, m_pid, m_keepWaiting);
        if (end == ReadEnd::Done && answer.size > MaxRequestBytes)
            return Fail(call, QStringLiteral("不正な応答を返しました。")), false;
        if (end == ReadEnd::Done) {
            data.resize(answer.size);
            end = ReadAll(m_answers.get(), data.data(), answer.size, m_deadline, m_pid,
                          m_keepWaiting);
        }
        if (end != ReadEnd::Done)
            return Failed(call, end);
        if (answer.error != 0)
            throw RendletBindingError(answer.error, FromSystemText(data));
        return true;
    }

    bool Failed(const char* call, ReadEnd end) {
        if (end == ReadEnd::TimedOut) {
            Fail(call, QStringLiteral("%1 ミリ秒以内に応答しなかったため、停止しました。")
                           .arg(m_limit.count()));
            return false;
        }
        if (end == ReadEnd::Stopped) {
            Fail(call, QStringLiteral("読み込みが取り消されたため、停止しました。"));
            return false;
        }
        // The answers ended: the host is ending or has ended. Give it a moment to finish so
        // that its own way of ending is what the log says.
        for (int i = 0; i < 1000 && !HasEnded(m_pid); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        int status = 0;
        if (HasEnded(m_pid)) {
            EndGroup(m_pid);
            waitpid(m_pid, &status, 0);
            m_pid = -1;
            Fail(call, DescribeEnd(status));
        } else {
            Fail(call, QStringLiteral("応答を返さずに接続を閉じたため、停止しました。"));
        }
        return false;
    }

    // Writes a debug log entry about the plug-in's call.
    void Log(const char* call, const QString& what) const {
        if (m_log)
            m_log->WriteDebugLog(QStringLiteral("プラグイン %1 の %2() は、%3")
                                     .arg(m_pluginName, QString::fromLatin1(call), what));
    }

    // Ends the host, marks the session failed and writes the debug log entry; answers 9.
    std::int32_t Fail(const char* call, const QString& what) {
        m_failed = true;
        if (m_pid > 0) {
            EndGroup(m_pid);
            int status = 0;
            waitpid(m_pid, &status, 0);
            m_pid = -1;
        }
        Log(call, what);
        return RENDLET_EXPORT_MISSING;
    }

    // Takes size bytes that the host left in the shared memory file at offset into block;
    // false when the file does not hold them or they cannot be had. Mapped, they are used
    // where they lie (the file must then be sealed, so that it cannot shrink under the
    // mapping); otherwise, and when mapping fails, they are copied, so that what this process
    // checks in them cannot change afterwards. The file is read, not mapped, for a copy, so
    // that its pages are never faulted into this process as well.
    bool Take(std::uint64_t offset, std::uint64_t size, bool mapped, PluginBlock& block) const {
        std::uint64_t fileSize = 0;
        if (!FileHolds(offset, size, &fileSize))
            return false;
        PluginBlock taken =
            mapped ? MapFileBlock(m_picture.get(), offset, size, fileSize) : PluginBlock();
        if (!taken)
            taken = PluginBlock::Allocated(std::malloc(size), size);
        if (taken && !taken.mapped() && !ReadAt(m_picture.get(), taken.data(), size, offset))
            taken.reset();
        if (!taken)
            return false;
        block = std::move(taken);
        return true;
    }

    // Whether the shared memory file holds size bytes (at least one) from offset on; its size
    // in *fileSize.
    bool FileHolds(std::uint64_t offset, std::uint64_t size,
                   std::uint64_t* fileSize = nullptr) const {
        struct stat file = {};
        if (fstat(m_picture.get(), &file) != 0)
            return false;
        const auto length = static_cast<std::uint64_t>(file.st_size);
        if (fileSize)
            *fileSize = length;
        return size != 0 && offset <= length && size <= length - offset;
    }

    QString m_pluginName;
    const DebugLog* m_log;
    std::chrono::milliseconds m_limit;
    std::function<bool()> m_keepWaiting;
    Clock::time_point m_deadline;
    pid_t m_pid = -1;
    Fd m_requests, m_answers, m_picture;
    bool m_failed = false;
    bool m_sealed = false;
    bool m_readHostMemory;
};

} // namespace

HostPluginCalls::HostPluginCalls(QString programFolder, const DebugLog* log,
                                 PluginHostLimits limits, std::function<bool()> keepWaiting)
    : m_programFolder(std::move(programFolder)), m_log(log), m_limits(limits),
      m_keepWaiting(std::move(keepWaiting)) {
    if (!m_programFolder.isEmpty() && !m_programFolder.endsWith(u'/'))
        m_programFolder += u'/';
}

std::unique_ptr<PluginSession> HostPluginCalls::Load(const QString& pluginFile, PluginUse use) {
    return std::make_unique<HostSession>(
        m_programFolder + QString::fromLatin1(HostFileName), LocateRendlet(m_programFolder),
        pluginFile, m_log, use == PluginUse::Catalogue ? m_limits.catalogue : m_limits.picture,
        m_limits.addressSpace, use == PluginUse::Picture ? m_keepWaiting : nullptr,
        m_limits.readHostMemory);
}

std::unique_ptr<PluginCalls> HostPluginCalls::SideBySide(const DebugLog* log) const {
    return std::make_unique<HostPluginCalls>(m_programFolder, log, m_limits, m_keepWaiting);
}

} // namespace quorrel

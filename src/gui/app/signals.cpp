/*
 * A signal handler writes one byte into a socket pair, and a notifier on the other end calls the
 * window from the event loop, where ordinary code may run. The pair has to exist before the
 * handlers that write to it are installed.
 */
#include "app/signals.h"

#include "app/frm_main.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace quorrel {
namespace {
int g_signalPipe[2] = {-1, -1};

void OnSignal(int) {
    const char byte = 1;
    // Only async-signal-safe work here: wake the event loop.
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &byte, 1);
}
} // namespace

void EndProgramOnTerminationSignals(FrmMain* window) {
    // Without the pair no handler is installed, so the signals keep their earlier dispositions.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, window);
    QObject::connect(notifier, &QSocketNotifier::activated, window, [window] {
        char byte;
        // An unread byte would keep the socket readable and fire the notifier again.
        [[maybe_unused]] const ssize_t n = ::read(g_signalPipe[0], &byte, 1);
        window->EndOnSignal();
    });
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        sigaction(sig, &action, nullptr);
}

int RunProgram(FrmMain& window, const QStringList& arguments,
               const std::function<bool()>& openWindow) {
    // Form_Load returns true even after an Error it caught and reported, so ended() is asked
    // separately.
    if (!window.Form_Load(arguments) || window.ended())
        return 0;
    if (openWindow && !openWindow())
        return 0;
    window.show();
    return QCoreApplication::exec();
}

} // namespace quorrel

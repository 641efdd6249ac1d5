// Decodes one picture through a plug-in, in this process or through the plug-in host (the rows
// read out of the host's memory, or with host-file through the host's shared file), and
// prints the time it took and the peak memory: of this process beyond what it held before,
// and of the host process. "call" is the plug-in's call alone, its blocks freed after the
// session has ended; "load" is the program's whole load of a picture file: the session, the
// call, the picture object made from the blocks and the blocks freed, then the session's end.
// The peaks, and the processor time of this process and of the host, are printed with
// "memory", after the ended host has been collected; without it the
// process ends as soon as the time is taken, as the program goes on without waiting for the
// host's end. Run by bench/plugin_host.sh.
//   plugin_decode_bench (in-process|host|host-file) (call|load) <program folder> <plug-in file>
//                       <picture> [memory]
#include "picture/load_picture_with_plugin.h"
#include "picture/plugin_calls.h"
#include "picture/plugin_host_process.h"
#include "picture/rendlet_binding.h"

#include <QCoreApplication>
#include <QString>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>

using namespace quorrel;

namespace {

// The resident size of this process now, in KiB.
long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

long PeakKiB(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_maxrss;
}

// User and system time together, in seconds.
double ProcessorSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

} // namespace

int main(int argc, char** argv) {
    if ((argc != 6 && (argc != 7 || std::strcmp(argv[6], "memory") != 0)) ||
        (std::strcmp(argv[1], "in-process") != 0 && std::strcmp(argv[1], "host") != 0 &&
         std::strcmp(argv[1], "host-file") != 0) ||
        (std::strcmp(argv[2], "call") != 0 && std::strcmp(argv[2], "load") != 0)) {
        std::fprintf(
            stderr,
            "usage: %s in-process|host|host-file call|load <program folder> <plug-in> <picture> "
            "[memory]\n",
            argv[0]);
        return 2;
    }
    QCoreApplication app(argc, argv);
    const bool wholeLoad = std::strcmp(argv[2], "load") == 0;
    const QString folder = QString::fromLocal8Bit(argv[3]);
    const QString pluginFile = QString::fromLocal8Bit(argv[4]);
    const QString picture = QString::fromLocal8Bit(argv[5]);
    RendletBinding rendlet(folder);
    InProcessPluginCalls inProcess(rendlet);
    PluginHostLimits limits;
    limits.readHostMemory = std::strcmp(argv[1], "host-file") != 0;
    HostPluginCalls host(folder, nullptr, limits);
    PluginCalls& calls = std::strcmp(argv[1], "in-process") != 0
                             ? static_cast<PluginCalls&>(host)
                             : static_cast<PluginCalls&>(inProcess);

    const long before = ResidentKiB();
    const auto start = std::chrono::steady_clock::now();
    std::int32_t result;
    std::shared_ptr<Picture> loaded; // kept until the time is taken, as the window keeps it
    if (wholeLoad) {
        {
            const auto plugin = calls.Load(pluginFile, PluginUse::Picture);
            loaded = LoadPictureWithPlugin(*plugin, picture);
        }
        result = loaded ? 0 : 1;
    } else {
        {
            PluginBlock info;
            PluginBlock bits;
            const auto plugin = calls.Load(pluginFile, PluginUse::Picture);
            result = plugin->GetPicture(picture, 0, info, bits);
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("result %d  time %.3f s", result, seconds);
    if (argc == 7) {
        // The host's peak counts once the host has been collected (by the session's own
        // collector or here, whichever comes first).
        while (waitpid(-1, nullptr, 0) > 0 || errno == EINTR) {
        }
        std::printf("  peak of this process beyond its start %.1f MiB  peak of the host %.1f MiB"
                    "  processor time of this process %.3f s  of the host %.3f s",
                    (PeakKiB(RUSAGE_SELF) - before) / 1024.0, PeakKiB(RUSAGE_CHILDREN) / 1024.0,
                    ProcessorSeconds(RUSAGE_SELF), ProcessorSeconds(RUSAGE_CHILDREN));
    }
    std::printf("\n");
    return result == 0 ? 0 : 1;
}

// quorrel-plugin-host: loads one import plug-in and the bridge library for the program, makes
// the calls the program asks for and answers them, so that whatever the plug-in does (crash,
// exit, hang, run out of memory) ends this process and not the program. Texts travel through
// the answer pipe; the two blocks of a picture through the shared memory file.
#include "common/plugin_host_protocol.h"
#include "common/whole_pages.h"
#include "common/whole_transfer.h"
#include "shared_blocks.h"

#include "bridge/plugin_api.h"
#include "common/elf_check.h"
#include "common/error_numbers.h"

#include <csignal>
#include <dlfcn.h>
#include <malloc.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define QUORREL_HOST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORREL_HOST_ASAN 1
#endif
#endif

#ifdef QUORREL_HOST_ASAN
// AddressSanitizer reserves far more address space than any limit would allow; it stops a
// runaway decoder by its resident size instead, and lets a failed allocation return null as
// it would without the sanitizer.
extern "C" const char* __asan_default_options() {
    return "hard_rss_limit_mb=1024:allocator_may_return_null=1";
}
#endif

namespace {

using namespace quorrel::host;

// dlopen as the program does it: a file named by its path is checked first, since the loader
// itself faults on a truncated one. Null, with the reason in detail, when it cannot be loaded.
void* LoadLibrary(const char* path, std::string& detail) {
    if (std::strchr(path, '/')) {
        const quorrel::ElfFileCheck check = quorrel::CheckElfSharedObject(path);
        if (check != quorrel::ElfFileCheck::Loadable) {
            detail = std::string(path) + ": " + quorrel::ElfFileCheckText(check);
            return nullptr;
        }
    }
    void* handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* text = dlerror();
        detail = text ? text : path;
    }
    return handle;
}

bool ReadAll(int fd, void* data, std::size_t size) {
    return TransferWhole(
        static_cast<char*>(data), size,
        [fd](char* p, std::size_t left, std::size_t) { return read(fd, p, left); });
}

bool WriteAll(int fd, const void* data, std::size_t size) {
    return TransferWhole(
        static_cast<const char*>(data), size,
        [fd](const char* p, std::size_t left, std::size_t) { return write(fd, p, left); });
}

bool Answer(AnswerHeader header, const char* data = nullptr) {
    return WriteAll(AnswerFd, &header, sizeof header) &&
           (header.size == 0 || WriteAll(AnswerFd, data, header.size));
}

// The bridge library, bound on the first request and, after a failure, tried again on the
// next one, as the program binds it in its own process.
struct Bridge {
    const char* path;
    std::int32_t unloadableError;
    void* library = nullptr;
    RendletGetPluginInfoProc getPluginInfo = nullptr;
    RendletGetPictureProc getPicture = nullptr;

    // 0 when bound; otherwise the error number, with its detail in `detail`.
    std::int32_t Bind(std::string& detail) {
        if (getPluginInfo && getPicture)
            return 0;
        if (!library) {
            library = LoadLibrary(path, detail);
            if (!library)
                return unloadableError;
        }
        void* info = dlsym(library, "GetPluginInfo");
        void* picture = dlsym(library, "GetPicture");
        if (!info || !picture) {
            detail = info ? "GetPicture" : "GetPluginInfo";
            return quorrel::ErrorNumber::EntryPointNotFound;
        }
        getPluginInfo = std::bit_cast<RendletGetPluginInfoProc>(info);
        getPicture = std::bit_cast<RendletGetPictureProc>(picture);
        return 0;
    }
};

// The size of a block that the plug-in handed back, as it was asked for when the block was
// allocated (see requested_sizes.cpp); 0 for a null handle.
std::uint64_t BlockSize(void* block) {
    return block ? malloc_usable_size(block) : 0;
}

// Copies the first size bytes of a block into the shared memory file at *offset (nothing for
// none). False when the file cannot take the copy.
bool Share(void* block, std::uint64_t size, std::uint64_t* offset) {
    *offset = 0;
    if (size == 0)
        return true;
    const std::int64_t appended = AppendBlock(block, size);
    *offset = static_cast<std::uint64_t>(appended);
    return appended >= 0;
}

// The blocks of the last picture: they stay until the program has taken what it wants of
// them, that is until its next request.
void* handedInfo = nullptr;
void* handedBits = nullptr;

void FreeHandedBlocks() {
    std::free(handedInfo);
    std::free(handedBits);
    handedInfo = handedBits = nullptr;
}

// The guard: a process of its own group, started before any plug-in code runs, that waits for
// this process to end (the kernel tells it so, its parent having gone) and then ends this
// process's group. It holds none of the descriptors of the requests, answers or pictures.
void StartGuard() {
    const pid_t host = getpid();
    sigset_t ending, previous;
    sigemptyset(&ending);
    sigaddset(&ending, SIGUSR1);
    sigprocmask(SIG_BLOCK, &ending, &previous);
    if (fork() != 0) {
        // The host, or a failed fork: the host then goes on without a guard.
        sigprocmask(SIG_SETMASK, &previous, nullptr);
        return;
    }
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGUSR1);
    close_range(RequestFd, ~0u, 0);
    if (getppid() == host) {
        int signal = 0;
        sigwait(&ending, &signal);
    }
    kill(-host, SIGKILL);
    _exit(0);
}

bool Serve(Bridge& bridge, void* module) {
    RequestHeader request;
    if (!ReadAll(RequestFd, &request, sizeof request) || request.size > MaxRequestBytes)
        return false;
    if (request.kind == RequestKind::ReleaseBits) {
        // The program has read these bytes of the rows left in place: their pages go back.
        const std::uint64_t size = BlockSize(handedBits);
        if (request.offset < size)
            quorrel::DiscardWholePages(static_cast<char*>(handedBits) + request.offset,
                                       std::min(request.count, size - request.offset));
        return true;
    }
    if (request.kind == RequestKind::PictureBits) {
        AnswerHeader answer{};
        answer.bitsSize = std::min(request.count, BlockSize(handedBits));
        if (request.number == PictureBitsInPlace && handedBits) {
            // The program reads the rows where they lie, and says which it has read; the
            // blocks go with its next request.
            answer.bitsAddress = reinterpret_cast<std::uintptr_t>(handedBits);
            return Answer(answer);
        }
        // The plug-in's blocks are freed after the answer: a plug-in that has damaged its
        // heap then fails its next call, not this one.
        const bool answered =
            Share(handedBits, answer.bitsSize, &answer.bitsOffset) && Answer(answer);
        FreeHandedBlocks();
        return answered;
    }
    FreeHandedBlocks();
    std::vector<char> data(request.size + 1u, '\0');
    if (!ReadAll(RequestFd, data.data(), request.size))
        return false;

    AnswerHeader answer{};
    std::string detail;
    answer.error = bridge.Bind(detail);
    if (answer.error != 0) {
        answer.size = static_cast<std::uint32_t>(detail.size());
        return Answer(answer, detail.data());
    }
    switch (request.kind) {
    case RequestKind::PluginInfo:
        // The buffer came with room for buflen bytes; what the plug-in leaves goes back whole.
        answer.result = bridge.getPluginInfo(module, request.number, data.data(), request.buflen);
        answer.size = request.size;
        return Answer(answer, data.data());
    case RequestKind::Picture: {
        void* info = nullptr;
        void* bits = nullptr;
        answer.result = bridge.getPicture(module, data.data(), request.number, &info, &bits);
        answer.infoSize = BlockSize(info);
        answer.bitsSize = BlockSize(bits);
        handedInfo = info;
        handedBits = bits;
        return Share(info, std::min(request.count, answer.infoSize), &answer.infoOffset) &&
               Answer(answer);
    }
    case RequestKind::PictureBits:
    case RequestKind::ReleaseBits:
        break;
    }
    return false;
}

// Ends this process when the program that started it ends, however it ends, and starts a guard
// that ends this process's group when this process ends: whatever the plug-in starts, and
// leaves running, goes with it. False when the program has ended already.
bool EndWithTheProgram(pid_t program) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The program may have ended before the request was made: this process then belongs to
    // another parent.
    if (getppid() != program)
        return false;
    StartGuard();
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 6 || !EndWithTheProgram(static_cast<pid_t>(std::strtol(argv[5], nullptr, 10))))
        return 2;
    Bridge bridge{argv[1], static_cast<std::int32_t>(std::strtol(argv[2], nullptr, 10))};
    const unsigned long long limit = std::strtoull(argv[4], nullptr, 10);
#ifndef QUORREL_HOST_ASAN
    if (limit > 0) {
        const rlimit addressSpace{limit, limit};
        setrlimit(RLIMIT_AS, &addressSpace);
    }
#else
    (void)limit;
#endif
    // The handle is passed on without a test: a file that is no library gives the null handle,
    // which the bridge answers with 9.
    std::string ignored;
    void* module = LoadLibrary(argv[3], ignored);
    while (Serve(bridge, module)) {
    }
    return 0;
}

#include "picture/host_picture_rows.h"

#include "common/plugin_host_protocol.h"
#include "common/whole_transfer.h"
#include "platform/system/parallel.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace quorrel {
namespace {

std::uint64_t PageSize() {
    return static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

} // namespace

bool HostMemoryRows::Copy(std::uint8_t* to, std::size_t offset, std::size_t length) const {
    if (offset > m_size || length > m_size - offset)
        return false;
    const iovec local{to, length};
    const iovec remote{reinterpret_cast<void*>(static_cast<std::uintptr_t>(m_address + offset)),
                       length};
    ssize_t copied;
    do {
        copied = process_vm_readv(m_host, &local, 1, &remote, 1, 0);
    } while (copied < 0 && errno == EINTR);
    // A read cut short means that the host's block ends before the rows do.
    return copied == static_cast<ssize_t>(length);
}

bool HostMemoryRows::Readable() const {
    std::uint8_t first = 0;
    return m_size > 0 && m_address != 0 && Copy(&first, 0, 1);
}

const std::uint8_t* HostMemoryRows::Read(std::size_t offset, std::size_t length, RowRoom& room) {
    std::uint8_t* to = room.Get(length);
    return Copy(to, offset, length) ? to : nullptr;
}

void HostMemoryRows::Release(std::size_t offset, std::size_t length) {
    // Without waiting: a host that does not read its requests only keeps its own pages, and
    // one that has ended raises no signal here.
    const host::RequestHeader release{host::RequestKind::ReleaseBits, 0, 0, 0, length, offset};
    (void)send(m_requests, &release, sizeof release, MSG_NOSIGNAL | MSG_DONTWAIT);
    // The host, just woken, may wait for this core: it gets it before the next band is read.
    sched_yield();
}

unsigned HostMemoryRows::Readers() const {
    return std::max(1u, Workers() / 2);
}

const std::uint8_t* SharedFileRows::Read(std::size_t offset, std::size_t length, RowRoom& room) {
    if (offset > m_size || length > m_size - offset)
        return nullptr;
    std::uint8_t* to = room.Get(length);
    const std::uint64_t at = m_offset + offset;
    const bool read =
        host::TransferWhole(reinterpret_cast<char*>(to), length,
                            [this, at](char* p, std::size_t left, std::size_t done) {
                                return pread(m_file, p, left, static_cast<off_t>(at + done));
                            });
    return read ? to : nullptr;
}

void SharedFileRows::Release(std::size_t offset, std::size_t length) {
    const std::uint64_t page = PageSize();
    const std::uint64_t first = (m_offset + offset + page - 1) / page * page;
    const std::uint64_t last = (m_offset + offset + length) / page * page;
    if (first < last)
        (void)fallocate(m_file, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE,
                        static_cast<off_t>(first), static_cast<off_t>(last - first));
}

} // namespace quorrel

// The pixel rows of a picture that a plug-in host has handed over, as the picture is made of
// them: read a band at a time into this process, and given back behind the reading, so that
// the plug-in's bitmap and the program's picture never both exist in full.
#pragma once

#include "platform/pictures/dib.h"

#include <sys/types.h>

#include <cstddef>
#include <cstdint>

namespace quorrel {

// Rows that lie in the host's own memory, at the address its answer gave: each band is copied
// straight out of the host (process_vm_readv) into this process, which the host cannot reach,
// and the host is then told (a ReleaseBits request, never waited for) to give that band's
// pages back. requests: the request socket of the host's session, which must outlast the
// rows.
class HostMemoryRows final : public DibRows {
  public:
    HostMemoryRows(pid_t host, std::uint64_t address, std::size_t size, int requests)
        : m_host(host), m_address(address), m_size(size), m_requests(requests) {}
    // Whether this process may read the host's memory there: not where the system forbids one
    // process to read another's, nor when the address is none of the host's.
    bool Readable() const;

    std::size_t size() const override { return m_size; }
    const std::uint8_t* Read(std::size_t offset, std::size_t length, RowRoom& room) override;
    void Release(std::size_t offset, std::size_t length) override;
    // Half the workers: the host gives the pages back on a thread of its own, which readers on
    // every core would keep waiting, its pages held while the picture grows. (Each reader also
    // lets the host have its core once it has told it of a band.)
    unsigned Readers() const override;

  private:
    bool Copy(std::uint8_t* to, std::size_t offset, std::size_t length) const;

    pid_t m_host;
    std::uint64_t m_address;
    std::size_t m_size;
    int m_requests;
};

// Rows that the host has copied into the shared memory file at offset: each band is read from
// the file (pread) into this process and its whole pages are then cut out of the file
// (FALLOC_FL_PUNCH_HOLE). file: the session's shared memory file, which must outlast the rows
// and hold them (size bytes from offset on, offset at a page boundary).
class SharedFileRows final : public DibRows {
  public:
    SharedFileRows(int file, std::uint64_t offset, std::size_t size)
        : m_file(file), m_offset(offset), m_size(size) {}

    std::size_t size() const override { return m_size; }
    const std::uint8_t* Read(std::size_t offset, std::size_t length, RowRoom& room) override;
    void Release(std::size_t offset, std::size_t length) override;

  private:
    int m_file;
    std::uint64_t m_offset;
    std::size_t m_size;
};

} // namespace quorrel

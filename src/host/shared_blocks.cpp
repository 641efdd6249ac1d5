#include "shared_blocks.h"

#include "common/plugin_host_protocol.h"
#include "common/whole_pages.h"
#include "common/whole_transfer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

namespace quorrel::host {
namespace {

// The shared file's size; blocks are placed one after another.
std::uint64_t fileEnd = 0;

// A block is copied this much at a time, so that the pages it has passed go back before the
// next part is copied and the host never holds a large picture twice.
constexpr std::uint64_t CopyStep = std::uint64_t{8} << 20;

std::uint64_t PageSize() {
    return static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

std::uint64_t PageRounded(std::uint64_t size) {
    const std::uint64_t page = PageSize();
    return (size + page - 1) / page * page;
}

bool WriteAt(const char* data, std::uint64_t size, std::uint64_t offset) {
    return TransferWhole(data, static_cast<std::size_t>(size),
                         [offset](const char* p, std::size_t left, std::size_t done) {
                             return pwrite(PictureFd, p, left, static_cast<off_t>(offset + done));
                         });
}

} // namespace

std::int64_t AppendBlock(void* block, std::uint64_t size) {
    const std::uint64_t offset = fileEnd;
    const std::uint64_t length = PageRounded(size);
    if (ftruncate(PictureFd, static_cast<off_t>(offset + length)) != 0)
        return -1;
    auto* bytes = static_cast<char*>(block);
    for (std::uint64_t done = 0; done < size;) {
        const std::uint64_t step = std::min(CopyStep, size - done);
        if (!WriteAt(bytes + done, step, offset + done))
            return -1;
        if (size > CopyStep)
            DiscardWholePages(bytes + done, step);
        done += step;
    }
    fileEnd += length;
    return static_cast<std::int64_t>(offset);
}

} // namespace quorrel::host

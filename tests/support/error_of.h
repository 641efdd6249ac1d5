#pragma once

#include "platform/system/error.h"

#include <cstdint>

namespace quorrel::test {

// The error number a call throws, 0 when it throws none.
template <typename F> std::int32_t ErrorOf(F&& f) {
    try {
        f();
    } catch (const Error& e) {
        return e.number();
    }
    return 0;
}

} // namespace quorrel::test

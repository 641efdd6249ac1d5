#pragma once

// QUORREL_TEST_ASAN is defined in a build with AddressSanitizer, whose shadow memory and
// quarantine make resident sizes meaningless to a test that bounds them.
#if defined(__SANITIZE_ADDRESS__)
#define QUORREL_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORREL_TEST_ASAN 1
#endif
#endif

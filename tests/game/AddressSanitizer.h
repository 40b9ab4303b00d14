#pragma once
// KOVA_TEST_ASAN is defined when the tests are built with the address
// sanitizer (clang names it with __has_feature, gcc with a macro). Tests use
// it where the sanitizer changes what can be measured or afforded.

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KOVA_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(KOVA_TEST_ASAN)
#define KOVA_TEST_ASAN 1
#endif

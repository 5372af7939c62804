#pragma once

// PARTSPRITE_TEST_SANITIZED is defined in a build with AddressSanitizer, whose runtime reserves
// terabytes of address space up front: a test that limits the address space skips there.
#if defined(__SANITIZE_ADDRESS__)
#define PARTSPRITE_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PARTSPRITE_TEST_SANITIZED 1
#endif
#endif

// Whether this build runs under AddressSanitizer, whose runtime needs room of its own (address
// space, descriptors) that a test's limits would take from the program.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kIsSanitized = true;
#elif defined(__has_feature)
inline constexpr bool kIsSanitized = __has_feature(address_sanitizer);
#else
inline constexpr bool kIsSanitized = false;
#endif

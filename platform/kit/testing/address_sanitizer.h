#pragma once

// GCC marks a build with AddressSanitizer by __SANITIZE_ADDRESS__, Clang by
// __has_feature(address_sanitizer).
#if defined(__SANITIZE_ADDRESS__)
#define KIT_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KIT_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef KIT_ADDRESS_SANITIZER
#define KIT_ADDRESS_SANITIZER 0
#endif

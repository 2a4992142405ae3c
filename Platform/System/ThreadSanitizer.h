#pragma once

// Defines KESTRUNE_THREAD_SANITIZER when the thread sanitizer is on, with either compiler, and then brings in its
// interface.
#if defined(__SANITIZE_THREAD__)
#define KESTRUNE_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define KESTRUNE_THREAD_SANITIZER 1
#endif
#endif

#ifdef KESTRUNE_THREAD_SANITIZER
#include <sanitizer/tsan_interface.h>
#endif

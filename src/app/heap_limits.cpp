/*
 * Two process-wide mallopt settings; setting the threshold explicitly also stops glibc from
 * adjusting it.
 */
#include "app/heap_limits.h"

#include <malloc.h>

namespace mw {

namespace {
constexpr int kMappedAlone = 128 * 1024;
constexpr int kHeaps = 2;
}  // namespace

void limitHeaps() {
    mallopt(M_MMAP_THRESHOLD, kMappedAlone);
    mallopt(M_ARENA_MAX, kHeaps);
}

}  // namespace mw

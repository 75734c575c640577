#pragma once

namespace mw {

// How the C library's allocator keeps the client's memory, set once at the
// start of the program, before any thread starts:
// - a block of 128 KiB or more is mapped on its own and given back whole when
//   freed. glibc otherwise raises that threshold to the size of each large
//   block freed, and the large blocks after it (a list reply, the page's
//   state, a picture) stay in the heap of the thread that freed them: the
//   served client held 27 MB of its own once a page had loaded, 5.5 MB with
//   the threshold kept;
// - the threads share two heaps. glibc gives each thread that allocates while
//   the others' heaps are busy a heap of its own, up to eight for each
//   processor, and each heap keeps some 150 KiB resident however often it is
//   trimmed (its blocks still in use, the pages around them, its threads'
//   caches of freed blocks): the served front end's threads, one for each
//   processor, held 4 MB more on a 32-processor machine than on an
//   8-processor one after the same walk, and 0.8 MB more with two heaps.
void limitHeaps();

}  // namespace mw

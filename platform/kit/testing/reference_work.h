#pragma once

namespace kit::testing {

// A fixed piece of work of the kind a screen does on a reply (a list reply
// written, read back and rendered; a view per row, its text measured), in the
// calling thread's processor time: the slowest of three runs. Processor time
// leaves out the time other programs run, but not what they cost a thread
// that shares its core and caches with them: a busy machine runs the same
// work up to twice as slow. This work slows down with it.
double referenceWorkSeconds();

// The bound a main-loop turn that held the main thread `seconds` is held to:
// kTurnBoundSeconds, stretched by how much slower the reference work runs
// now than on the idle development machine, so that a turn measured while
// the machine is busy, or on a slower one, is not taken for a stall. The
// reference is timed only for a turn past kTurnBoundSeconds, and nothing is
// ever held to less.
double turnBoundSecondsFor(double seconds);

// Whether the main thread's processor time since `start` (a threadSeconds()
// reading) kept within turnBoundSecondsFor.
bool keptWithinTurnBound(double start);

}  // namespace kit::testing

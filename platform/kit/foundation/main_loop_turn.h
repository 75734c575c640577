#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace kit {

namespace testing {
class NotTheClients;
}  // namespace testing

// One turn of the main loop: a task it runs (a reply's arrival, a timer, a
// delayed call, an input event), a touch or typing delivered to the screen,
// the launch. A person waits through each turn with the screen frozen, so
// what a turn may do is ruled here, by what it calls (BlockingCall) and by
// how much work it does, never by a clock: a busy machine changes neither.
//
// Turns nest (a touch whose action drains the loop); the outermost one on the
// main thread is the turn, the ones inside it are part of it. On any other
// thread a turn is nothing.
class MainLoopTurn {
  public:
    MainLoopTurn();
    ~MainLoopTurn();
    MainLoopTurn(const MainLoopTurn&) = delete;
    MainLoopTurn& operator=(const MainLoopTurn&) = delete;

    // Whether the calling thread is the main loop's in a turn now.
    static bool inTurn();

    // The work a turn does that grows with what it is given: a reply of ten
    // thousand rows, a pasted megabyte.
    enum class Work : std::size_t {
        CharactersMeasured,  // characters shaped and measured for layout
        JsonBytesParsed,     // bytes of JSON text read into values
        CellsMade,           // table and collection cells made or reused for a row
        StateBytesSent,      // bytes of the screen's state written for a front end
        kCount,
    };
    using Counts = std::array<std::size_t, static_cast<std::size_t>(Work::kCount)>;
    // Counts `amount` of `work` against the turn in progress; nothing outside a
    // turn or off the main thread (work aside is no turn's).
    static void count(Work work, std::size_t amount);
    // What the turn in progress has done so far.
    static Counts current();
    // Of each kind, the most any one turn of the process has done, and the
    // turns ended.
    static Counts most();
    static std::size_t turns();
    static const char* name(Work work);
    // "24 cells made, 5120 characters measured, …", every kind.
    static std::string describe(const Counts& counts);

  private:
    // Reached by the tests alone (kit/testing/not_the_clients.h): work of a
    // test's own inside a turn (its clean-up, a stand-in server making its
    // reply) is no turn's. The application can never step out of one.
    friend class testing::NotTheClients;
    static int leave();
    static void enter(int depth);

    bool outermost_ = false;
};

inline std::size_t at(const MainLoopTurn::Counts& counts, MainLoopTurn::Work work) {
    return counts[static_cast<std::size_t>(work)];
}

}  // namespace kit

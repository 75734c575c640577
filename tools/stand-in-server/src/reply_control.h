#pragma once

#include <httplib.h>

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace standin {

// A bad network on request, for the end-to-end journeys; no client screen
// knows its addresses, and the server has it only when started with
// --reply-control. Each rule is armed for the next service request of one
// operation (its "OPT") and is used up by it:
//
// - hold: the operation is applied at once and only its reply waits, until
//   the journey releases it. The server has acted while the phone still waits,
//   which is when a second tap would act twice.
// - cut: the operation is applied, and the connection closes after the reply's
//   head, before its body: the client reads no reply and its transport reports
//   the connection lost. This is the lost reply a screen has to deal with.
// - drop: the operation is applied, and the connection closes without a byte
//   of the reply. libcurl then sends a GET again by itself when the connection
//   was a reused one (it takes the silence for a kept-alive connection that
//   died while idle): the next request takes no rule and is answered, so a
//   change may be applied twice before the screen hears anything.
// - late: the connection closes without a byte, and the operation is applied
//   only when the journey releases it: a request a gateway or a queue held on
//   its way, reaching the server after the phone has read its state back.
//
// Besides the service's operations, the checkout's settlement takes rules
// under the name "settle".
//
// Besides, every server-time reply can be delayed by some seconds (the client
// asks for the time before each signed request, so every request is slow), and
// the fund records can be listed oldest first (the platform promises no order),
// and the egg game's page can be a hostile one (HostilePage) that tries to
// reach another host on this machine.
//
// The rules change nothing of the demo data; a held reply is let go when the
// journey releases it, resets the control or the server stops.
class ReplyControl {
  public:
    static constexpr const char* kPrefix = "/stand-in-control";
    // The longest delay of the server time: well under the client's time-out.
    static constexpr double kLongestClockDelay = 30;

    // The rule name of the checkout's settlement.
    static constexpr const char* kSettle = "settle";

    enum class Fate { Answer, Hold, Cut, Drop, Late };

    // The control's addresses: POST hold, cut, drop, late, release (?opt=N),
    // clock-delay (?seconds=S), records-order (?oldest=1 or 0), hostile-page
    // (?elsewhere=http://127.0.0.1:PORT or http://localhost:PORT), reset; GET
    // state. Each answers the state.
    void install(httplib::Server& http);

    // The fate of the reply to a request of `operation`; uses up its rule.
    Fate take(const std::string& operation);
    // A late request: its connection closes now, and `apply` runs when the
    // journey releases the operation (a reset or a stop forgets it unapplied).
    void defer(const std::string& operation, const httplib::Request& request, std::function<void()> apply);
    // Gives the reply its fate once the operation has been applied.
    void deliver(Fate fate, const std::string& operation, const httplib::Request& request,
                 httplib::Response& response);
    // Waits out the server-time delay.
    void delayClock();
    // Whether the fund records are to be listed oldest first, until a reset.
    bool recordsOldestFirst() const;
    // The other host the egg page is to reach for, until a reset; none for
    // the egg page itself.
    std::optional<std::string> hostilePage() const;
    // Lets every held reply go and cuts every delay short, for good.
    void stop();

    // {"armed": {"144": "hold"}, "held": {"144": 1}, "cut": {"144": 1}, "dropped": {},
    //  "late": {"144": 1}, "applied": {"144": 1}, "clockDelaySeconds": 3,
    //  "recordsOldestFirst": false, "hostilePage": "http://127.0.0.1:40123" or null}
    // ("late": waiting to be applied; "applied": late ones applied so far)
    nlohmann::json state() const;

  private:
    nlohmann::json arm(const std::string& operation, Fate fate);
    nlohmann::json release(const std::string& operation);
    nlohmann::json setClockDelay(double seconds);
    nlohmann::json reset();
    void hold(const std::string& operation);

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, Fate> armed_;
    // Replies waiting now, and replies cut and dropped so far, by operation.
    std::map<std::string, int> held_;
    std::map<std::string, int> cut_;
    std::map<std::string, int> dropped_;
    std::map<std::string, std::vector<std::function<void()>>> late_;
    std::map<std::string, int> applied_;
    // Raised by each release of an operation (and by a reset): a held reply
    // goes once the count differs from the one it saw when it began waiting.
    std::map<std::string, unsigned> releases_;
    unsigned resets_ = 0;
    double clockDelaySeconds_ = 0;
    bool recordsOldestFirst_ = false;
    std::optional<std::string> hostilePage_;
    bool stopping_ = false;
};

}  // namespace standin

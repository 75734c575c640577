#pragma once

#include <optional>
#include <string>

namespace mw {

// What tells the message details apart: the box a detail belongs to names the
// operations that load a message by its position and delete it, the
// notification its box reloads on, and which failures it reports. The detail
// screen reads every difference from here, so a box's detail is the same
// screen with another kind.
struct MessageDetailKind {
    // Loads the message at a position, or its neighbour ("index", "status").
    int loadOperation = 0;
    // Deletes the message shown ("ids").
    int deleteOperation = 0;
    // Whether the delete names the user as "id" besides the message.
    bool deleteSendsUserId = true;
    // Posted, with the screen as its object, after every successful reply.
    std::string successNotification;
    // The error banner of a transport failure; none shows nothing.
    std::optional<std::string> transportFailureBanner;
    // The error banner when nothing could be sent for want of network; none shows nothing.
    std::optional<std::string> noNetworkBanner;

    // The screen's title.
    std::string title = "消息详情";
    // A letter's detail: the blue bar, a header with the other party's name
    // and a reply button that writes to that party.
    bool letter = false;
    // The reply's member naming the other party, and how its line reads ("%@").
    std::string nameKey = {};
    std::string nameLine = {};
    // The measure of a letter's text stops here.
    double contentHeightLimit = 9999;

    // The system box's detail.
    static MessageDetailKind system();
    // The inbox's and the outbox's.
    static MessageDetailKind inbox();
    static MessageDetailKind outbox();
    // A loan question's (loaded by its id, answered once, no tool bar).
    static MessageDetailKind question();
};

}  // namespace mw

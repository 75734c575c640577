/*
 * Reuses the inherited bill page and changes two points of it: which user id goes with the
 * request, and how each line's text is put together.
 */
#include "borrow/borrowingdetails2_view_controller.h"

#include "net/reply.h"
#include "user/current_user.h"

namespace mw {

Borrowingdetails2ViewController::~Borrowingdetails2ViewController() = default;

std::string Borrowingdetails2ViewController::userIdSent() const {
    return currentUserId();
}

// The key goes unread, so each line is formed alike, and the optional returned here holds a text
// for each call.
std::optional<std::string> Borrowingdetails2ViewController::lineText(const std::string& caption,
                                                                     const std::string&,
                                                                     const kit::Value& value) const {
    return caption + displayText(value);
}

}  // namespace mw

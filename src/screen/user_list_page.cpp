/*
 * Sends one page request of a user's list and tags it with the page, so that its reply can be
 * matched to that page. The second overload wraps the first and tells the cursor when no task came
 * back.
 */
#include "screen/user_list_page.h"

#include "kit/foundation/format.h"
#include "net/server_settings.h"

namespace mw {

std::shared_ptr<kit::DataTask> requestUserListPage(NetWorkClient& client, const std::string& operation,
                                                   const std::string& userId, const PageCursor::Page& page) {
    return client.requestGet(kServicePath,
                             {{"OPT", operation},
                              {"body", ""},
                              {"id", userId},
                              {"currPage", kit::format("%ld", static_cast<long>(page.number))}},
                             PageCursor::tag(page));
}

std::shared_ptr<kit::DataTask> requestUserListPage(NetWorkClient& client, PageCursor& cursor,
                                                   const std::string& operation, const std::string& userId,
                                                   const PageCursor::Page& page) {
    auto task = requestUserListPage(client, operation, userId, page);
    // Without a task no reply will ever come to settle this page, so the cursor has to let go of
    // it here.
    if (!task) cursor.drop(page);
    return task;
}

}  // namespace mw

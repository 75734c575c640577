#pragma once

#include <memory>
#include <string>

#include "common/page_cursor.h"
#include "kit/net/data_task.h"
#include "net/net_work_client.h"

namespace mw {

// Sends page `page` of the user's list that `operation` answers ("id" the
// user's id, "currPage" the page's number, tagged with the page). Answers the
// task sent, or nullptr.
std::shared_ptr<kit::DataTask> requestUserListPage(NetWorkClient& client, const std::string& operation,
                                                   const std::string& userId, const PageCursor::Page& page);
// The same, handing the page back to the cursor when nothing could go, so
// that the next pull asks it again.
std::shared_ptr<kit::DataTask> requestUserListPage(NetWorkClient& client, PageCursor& cursor,
                                                   const std::string& operation, const std::string& userId,
                                                   const PageCursor::Page& page);

}  // namespace mw

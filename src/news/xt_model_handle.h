#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "news/xt_news_object.h"

namespace mw {

// Loads and reads a portal list off the main loop and hands the records to
// the main loop. The fetch comes before the parse within one background
// task, so nothing waits on anything else.
class XTModelHandle {
  public:
    using Records = std::vector<std::shared_ptr<XTNewsObject>>;
    using Completion = std::function<void(const Records& records)>;

    // `completion` (may be empty: the load still runs) receives the records
    // in list order; none when the fetch failed, the body is not JSON, is
    // not an object, or its first member is not a list.
    static void shareNewsWithURL(const std::string& address, Completion completion);

    // The records of a portal reply body.
    static Records parse(const std::string& body);
};

}  // namespace mw

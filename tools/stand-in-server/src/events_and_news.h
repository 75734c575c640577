#pragma once

#include <httplib.h>

#include "data_files.h"
#include "operation_registry.h"
#include "reply_control.h"

namespace standin {

// What the Events tab and the news detail ask: the coupons (181, 182), the
// news articles (129) and the game pages (the egg game's a hostile one when
// the reply control asks for it).
namespace EventsAndNews {

void install(OperationRegistry& operations, httplib::Server& http, const DataFiles& data,
             const ReplyControl* control = nullptr);

}  // namespace EventsAndNews
}  // namespace standin

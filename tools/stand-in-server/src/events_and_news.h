#pragma once

#include <httplib.h>

#include "data_files.h"
#include "operation_registry.h"

namespace standin {

// What the Events tab and the news detail ask: the coupons (181, 182), the
// news articles (129) and the game pages.
namespace EventsAndNews {

void install(OperationRegistry& operations, httplib::Server& http, const DataFiles& data);

}  // namespace EventsAndNews
}  // namespace standin

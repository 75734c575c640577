/*
 * Registers the coupons and news articles from the data files as operations and the game pages on
 * the HTTP server, passing the reply control to the pages alone.
 */
#include "events_and_news.h"

#include "coupon_operations.h"
#include "event_pages.h"
#include "news_article_operation.h"

namespace standin::EventsAndNews {

void install(OperationRegistry& operations, httplib::Server& http, const DataFiles& data,
             const ReplyControl* control) {
    CouponOperations::install(operations, data);
    NewsArticleOperation::install(operations, data);
    EventPages::install(http, control);
}

}  // namespace standin::EventsAndNews

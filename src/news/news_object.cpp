/*
 * Turns an item of a list reply into a NewsObject, with fromListItem reading the fields and
 * digestOf shortening the article's text.
 */
#include "news/news_object.h"

#include "common/filter_html.h"
#include "common/string_date.h"
#include "kit/foundation/text.h"
#include "net/reply.h"
#include "screen/image_address.h"

namespace mw {

NewsObject::~NewsObject() = default;

std::string NewsObject::digestOf(const std::string& html) {
    // Markup goes before the units are counted, so tags do not use up the digest's length.
    std::u16string units = kit::text::toUtf16(filterHTML(html));
    if (units.size() <= kDigestLength) return kit::text::fromUtf16(units);
    // Text of up to 35 units has already returned whole. In longer text, a high surrogate at index
    // 34 makes the digest 34 units long.
    std::size_t length = kDigestLength;
    // Ending on the first half of a surrogate pair would leave broken text.
    if (units[length - 1] >= 0xD800 && units[length - 1] <= 0xDBFF) --length;
    units.resize(length);
    return kit::text::fromUtf16(units);
}

std::shared_ptr<NewsObject> NewsObject::fromListItem(const kit::Value& item) {
    auto news = kit::make<NewsObject>();
    news->title = displayText(item["title"]);
    if (const auto milliseconds = replyText(item["time"]["time"])) {
        news->timeStr = StringDate::converDate(*milliseconds, "yyyy-MM-dd");
    }
    news->digest = digestOf(displayText(item["content"]));
    news->imageSRC = imageAddress(item["image_filename"]);
    news->newsId = displayText(item["entityId"]);
    news->authorStr = displayText(item["author"]);
    news->replyCount = displayText(item["read_count"]);
    return news;
}

}  // namespace mw

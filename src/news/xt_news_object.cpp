/*
 * Turns one JSON item of the list into the record class its keys call for. The factory tests which
 * keys are present in a fixed order and the first match wins, so an item carrying several of them
 * gets the kind tested earliest. Small builders copy the texts, and the factory adds the view
 * count or the tag where a kind shows one.
 */
#include "news/xt_news_object.h"

#include "net/reply.h"
#include "news/xt_news_atlas_object.h"
#include "news/xt_news_default_atlas_object.h"
#include "news/xt_news_default_special_object.h"
#include "news/xt_news_default_tag_object.h"
#include "news/xt_news_header_object.h"

namespace mw {

namespace {

// Without the isObject() test a list or a plain text could not be asked for keys; here it fails
// each check and ends as an XTNewsDefaultAtlasObject.
bool has(const kit::Value& item, const char* key) {
    return item.isObject() && !item[key].isMissing();
}

// The item's member as text (a number in its plain form, as the portal
// sends counts); anything else reads as empty.
std::string text(const kit::Value& item, const char* key) {
    return displayText(item[key]);
}

// "imgextra": the second and third pictures come from its first two elements.
void fillExtraPictures(XTNewsAtlasObject& record, const kit::Value& item) {
    // One element fills only the second picture, and elements after the second are ignored.
    const std::vector<kit::Value> extra = item["imgextra"].items();
    if (!extra.empty()) record.secondImageURL = text(extra[0], "imgsrc");
    if (extra.size() > 1) record.thirdImageURL = text(extra[1], "imgsrc");
}

std::shared_ptr<XTNewsObject> atlas(const kit::Value& item) {
    auto record = kit::make<XTNewsAtlasObject>();
    record->title = text(item, "title");
    // The first picture goes to firstImageURL here; imageSRC stays empty in an atlas record.
    record->firstImageURL = text(item, "imgsrc");
    record->replyCount = text(item, "replyCount");
    fillExtraPictures(*record, item);
    return record;
}

// Returns the concrete type so that the caller can still set fields such as tag, and leaves
// replyCount to the caller because special topics go without it.
template <class Record>
std::shared_ptr<Record> article(const kit::Value& item) {
    auto record = kit::make<Record>();
    record->title = text(item, "title");
    record->imageSRC = text(item, "imgsrc");
    record->digest = text(item, "digest");
    return record;
}

}  // namespace

XTNewsObject::~XTNewsObject() = default;

std::shared_ptr<XTNewsObject> XTNewsObject::shareNewsObjectWithDictionary(const kit::Value& item) {
    if (!has(item, "url_3w")) {
        if (has(item, "template")) {
            auto record = kit::make<XTNewsHeaderObject>();
            record->title = text(item, "title");
            record->imageSRC = text(item, "imgsrc");
            return record;
        }
        if (has(item, "imgextra")) return atlas(item);
        auto record = article<XTNewsDefaultAtlasObject>(item);
        record->replyCount = text(item, "replyCount");
        return record;
    }
    if (has(item, "imgextra")) return atlas(item);
    // Tested before "TAG": an item with both keys becomes a special topic and its tag is dropped.
    if (has(item, "specialID")) return article<XTNewsDefaultSpecialObject>(item);
    if (has(item, "TAG")) {
        auto record = article<XTNewsDefaultTagObject>(item);
        record->tag = text(item, "TAG");
        record->replyCount = text(item, "replyCount");
        return record;
    }
    auto record = article<XTNewsDefaultObject>(item);
    record->replyCount = text(item, "replyCount");
    return record;
}

}  // namespace mw

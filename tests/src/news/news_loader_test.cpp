/*
 * Checks how news pages are addressed, fetched and turned into records, with a scripted transport
 * answering in place of a server. A loading test queues its replies first, starts the load, then
 * drains the main loop, and only after that looks at what the completion stored, because
 * completions are held back until the loop turns. Queued replies are used up in order, one for
 * each request. The tests of record classes leave the transport alone and hand parsed JSON
 * straight to the record factory.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/foundation/bundle.h"
#include "kit/net/error.h"
#include "kit/testing/environment.h"
#include "kit/testing/scripted_transport.h"
#include "news/xt_data_layer.h"
#include "news/xt_model_handle.h"
#include "news/xt_news_atlas_object.h"
#include "news/xt_news_default_tag_object.h"
#include "news/xt_news_url.h"

namespace mw {
namespace news_loader_test {
namespace {

class NewsLoaderTest : public kit::testing::TestCase {
  protected:
    // The override is in place before a test body runs, so the expected addresses can be compared
    // whole, host included.
    NewsLoaderTest() { kit::Bundle::main().overrideSetting("newsPortalAddress", "http://portal.test"); }

    // Loads `address` and returns what reached the completion, with where it ran.
    std::optional<XTModelHandle::Records> load(const std::string& address) {
        // Stays empty if the completion never runs, which lets a caller tell "not called" from
        // "called with an empty list".
        std::optional<XTModelHandle::Records> seen;
        XTModelHandle::shareNewsWithURL(address,
                                        [&seen](const XTModelHandle::Records& records) { seen = records; });
        // The completion writes through a reference to the local above, so the loop has to be
        // drained before this function returns.
        drain();
        return seen;
    }

    kit::testing::ScopedScriptedTransport transport;
};

TEST_F(NewsLoaderTest, PageAddressesCountTwentyItemsAPageWhateverTheType) {
    EXPECT_EQ(XTNewsURL::pageIdentifyWithPageNumber(0), "0-20");
    // Page 3 starts at item 3 * 20 = 60; the second number is the page size and does not grow with
    // the page.
    EXPECT_EQ(XTNewsURL::pageIdentifyWithPageNumber(3), "60-20");
    for (const std::int32_t type : {0, 7, -1}) EXPECT_EQ(XTNewsURL::identifyWithType(type), "headline");
    // Page 2 gives 2 * 20 = 40, hence "40-20". Type 5 leaves no trace in the address.
    EXPECT_EQ(XTNewsURL::shareNewsURLWithType(5, 2),
              "http://portal.test/nc/article/headline/T1348647853363/40-20.html");
}

// One row of the table below: the item as JSON, the class name expected for it, its reply count as
// text, and its digest. The digest column is compared only for records that are an
// XTNewsDefaultObject.
struct ClassChoice {
    const char* item;
    const char* kind;
    const char* replyCount;
    const char* digest;
};

TEST_F(NewsLoaderTest, TheKeysAnItemCarriesChooseItsRecord) {
    // The rows pin down the order of the key tests. Without "url_3w", a "template" gives a header,
    // "imgextra" an atlas, and neither of them the default atlas. With "url_3w", "imgextra" still
    // gives an atlas; otherwise "specialID", then "TAG", then the plain default decide.
    const std::vector<ClassChoice> table = {
        {R"({"template": "x", "title": "T", "imgsrc": "p", "replyCount": 5, "digest": "d"})",
         "XTNewsHeaderObject", "", ""},
        {R"({"title": "T", "imgsrc": "p", "replyCount": 5, "digest": "d"})", "XTNewsDefaultAtlasObject", "5",
         "d"},
        {R"({"imgextra": [], "title": "T", "imgsrc": "p", "replyCount": 5})", "XTNewsAtlasObject", "5", ""},
        // With "url_3w", "template" is never looked at.
        {R"({"url_3w": "u", "template": "x", "imgextra": [], "title": "T", "replyCount": 6})",
         "XTNewsAtlasObject", "6", ""},
        {R"({"url_3w": "u", "template": "x", "title": "T", "replyCount": 7, "digest": "d"})",
         "XTNewsDefaultObject", "7", "d"},
        // The special test comes before the tag, and a special carries no count.
        {R"({"url_3w": "u", "specialID": "s", "TAG": "t", "replyCount": 8, "digest": "d"})",
         "XTNewsDefaultSpecialObject", "", "d"},
        {R"({"url_3w": "u", "TAG": "独家", "replyCount": "9", "digest": "d"})", "XTNewsDefaultTagObject", "9",
         "d"},
        // Only presence counts: a null "template" still makes a header.
        {R"({"template": null, "title": "T"})", "XTNewsHeaderObject", "", ""},
    };
    for (const auto& row : table) {
        const kit::Json item = kit::parseJson(row.item);
        const auto record = XTNewsObject::shareNewsObjectWithDictionary(kit::Value(item));
        SCOPED_TRACE(row.item);
        EXPECT_EQ(record->className(), row.kind);
        // The count is kept as text whether the JSON holds the number 5 or the string "9". Headers
        // and specials leave it empty even where the item has one.
        EXPECT_EQ(record->replyCount, row.replyCount);
        if (auto article = std::dynamic_pointer_cast<XTNewsDefaultObject>(record)) {
            EXPECT_EQ(article->digest, row.digest);
        }
    }
    // The table compares only members shared by several classes, so the tag text and the picture
    // are checked on an item of their own.
    const kit::Json tagged = kit::parseJson(R"({"url_3w": "u", "TAG": "独家", "imgsrc": "p.jpg"})");
    auto tag = std::dynamic_pointer_cast<XTNewsDefaultTagObject>(
        XTNewsObject::shareNewsObjectWithDictionary(kit::Value(tagged)));
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->tag, "独家");
    EXPECT_EQ(tag->imageSRC, "p.jpg");
}

TEST_F(NewsLoaderTest, ExtraPicturesComeFromTheFirstTwoElements) {
    // The item's own "imgsrc" fills the first picture and the one extra element the second; the
    // third stays empty instead of repeating a picture.
    const kit::Json one = kit::parseJson(R"({"imgextra": [{"imgsrc": "b"}], "imgsrc": "a"})");
    auto single = std::dynamic_pointer_cast<XTNewsAtlasObject>(
        XTNewsObject::shareNewsObjectWithDictionary(kit::Value(one)));
    ASSERT_TRUE(single);
    EXPECT_EQ(single->firstImageURL, "a");
    EXPECT_EQ(single->secondImageURL, "b");
    EXPECT_EQ(single->thirdImageURL, "");

    // Five extras: "b" and "c" fill the second and third places, while "d", "e" and "f" are
    // dropped.
    const kit::Json five = kit::parseJson(
        R"({"imgextra": [{"imgsrc": "b"}, {"imgsrc": "c"}, {"imgsrc": "d"}, {"imgsrc": "e"}, {"imgsrc": "f"}]})");
    auto many = std::dynamic_pointer_cast<XTNewsAtlasObject>(
        XTNewsObject::shareNewsObjectWithDictionary(kit::Value(five)));
    ASSERT_TRUE(many);
    EXPECT_EQ(many->secondImageURL, "b");
    EXPECT_EQ(many->thirdImageURL, "c");
}

TEST_F(NewsLoaderTest, ALoadFetchesOnceWithoutCacheAndReadsTheListUnderTheFirstKey) {
    // The reply holds two lists. Only the two items under the first key may come back; "other"
    // must not matter.
    transport->enqueueSynchronous(kit::testing::ScriptedTransport::reply(
        200, "application/json",
        R"({"T1348647853363": [{"template": "m", "title": "头条", "imgsrc": "h.jpg"},
            {"url_3w": "u", "title": "第二条", "digest": "摘要", "replyCount": 12}], "other": []})"));
    const auto records = load(XTNewsURL::shareNewsURLWithType(0, 0));
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 2u);
    EXPECT_EQ((*records)[0]->className(), "XTNewsHeaderObject");
    EXPECT_EQ((*records)[0]->title, "头条");
    // The number 12 in the JSON arrives as text, and the records keep the order of the list.
    EXPECT_EQ((*records)[1]->replyCount, "12");

    ASSERT_EQ(transport->synchronousRequests().size(), 1u);
    const auto& sent = transport->synchronousRequests().front();
    EXPECT_EQ(sent.address, "http://portal.test/nc/article/headline/T1348647853363/0-20.html");
    EXPECT_EQ(sent.request.method, "GET");
    EXPECT_EQ(sent.request.timeout, 5.0);
    EXPECT_EQ(sent.request.cachePolicy, kit::CachePolicy::ReloadIgnoringLocalCacheData);
}

TEST_F(NewsLoaderTest, EveryFailureCompletesWithNoRecordsOnTheMainLoop) {
    // The cases fail at successive stages: no reply at all, a bad status, a body that does not
    // parse, then JSON of the wrong shape. In the last one the list is found, but its elements "x"
    // and 1 are not objects, so neither becomes a record.
    const std::vector<std::pair<const char*, kit::HttpResult>> failures = {
        {"time-out", kit::HttpResult::failure(kit::Error::timedOut())},
        {"refused", kit::HttpResult::failure(kit::Error::net(kit::Error::CannotConnectToHost, "refused"))},
        {"status 500", kit::testing::ScriptedTransport::reply(500, "text/html", "<h1>error</h1>")},
        {"not JSON", kit::testing::ScriptedTransport::reply(200, "text/html", "<html>")},
        {"an array", kit::testing::ScriptedTransport::reply(200, "application/json", "[1, 2]")},
        {"an empty object", kit::testing::ScriptedTransport::reply(200, "application/json", "{}")},
        {"first key not a list", kit::testing::ScriptedTransport::reply(200, "application/json",
                                                                        R"({"a": {"title": "x"}, "b": []})")},
        {"list of texts",
         kit::testing::ScriptedTransport::reply(200, "application/json", R"({"a": ["x", 1]})")},
    };
    for (const auto& [what, result] : failures) {
        SCOPED_TRACE(what);
        transport->enqueueSynchronous(result);
        bool called = false;
        // Starts at a count none of the cases can give, so the 0 checked below must have been
        // written by the completion.
        std::size_t count = 99;
        XTModelHandle::shareNewsWithURL("http://portal.test/x", [&](const XTModelHandle::Records& records) {
            called = true;
            count = records.size();
        });
        EXPECT_FALSE(called);  // never before the main loop turns
        drain();
        EXPECT_TRUE(called);
        EXPECT_EQ(count, 0u);
    }
}

TEST_F(NewsLoaderTest, WithoutACompletionTheLoadStillRuns) {
    transport->enqueueSynchronous(
        kit::testing::ScriptedTransport::reply(200, "application/json", R"({"list": [{"title": "x"}]})"));
    XTModelHandle::shareNewsWithURL("http://portal.test/x", nullptr);
    drain();
    // With no completion to observe, the request recorded by the transport is the proof that the
    // load ran.
    EXPECT_EQ(transport->synchronousRequests().size(), 1u);
}

TEST_F(NewsLoaderTest, TheRawFetchHandsBodyAndErrorToItsBlockAsTheyCame) {
    // Queued in the order of the two calls below: the first gets the body, the second the
    // time-out.
    transport->enqueueSynchronous(kit::testing::ScriptedTransport::reply(200, "text/plain", "body"));
    transport->enqueueSynchronous(kit::HttpResult::failure(kit::Error::timedOut()));
    // Both halves are optional, so a missing body differs from an empty one, and a missing error
    // from an error with some code.
    std::vector<std::pair<std::optional<std::string>, std::optional<kit::Error>>> seen;
    const auto record = [&seen](const std::optional<std::string>& body,
                                const std::optional<kit::Error>& error) { seen.emplace_back(body, error); };
    XTDataLayer::shareNewsListDataWithURL("http://portal.test/a", record);
    XTDataLayer::shareNewsListDataWithURL("http://portal.test/b", record);
    drain();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].first, "body");
    EXPECT_FALSE(seen[0].second);
    EXPECT_FALSE(seen[1].first);
    ASSERT_TRUE(seen[1].second);
    EXPECT_EQ(seen[1].second->code, kit::Error::TimedOut);
}

}  // namespace
}  // namespace news_loader_test
}  // namespace mw

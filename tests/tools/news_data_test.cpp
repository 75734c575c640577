#include <gtest/gtest.h>

#include <set>
#include <string>

#include "kit/foundation/bundle.h"
#include "kit/foundation/run_loop.h"
#include "news/xt_model_handle.h"
#include "news/xt_news_url.h"
#include "stand_in_fixture.h"

namespace standin {
namespace news_data_test {
namespace {

using Json = nlohmann::json;

class NewsDataTest : public testing::StandInTestCase {};

TEST_F(NewsDataTest, EveryTypeListsArticlesOfTheNewsDetailPageByPage) {
    const Json types = call({{"OPT", "130"}, {"body", ""}}).json;
    ASSERT_EQ(types["error"], "-1") << types.dump();
    ASSERT_FALSE(types["types"].empty());
    for (const auto& ad : types["ads"]) {
        const int id = ad["id"].get<int>();
        EXPECT_TRUE(id >= 9001 && id <= 9040) << id;
    }
    // These flags gather over all types: somewhere in the data there must be an article without a
    // picture and one read more than 9999 times.
    bool nullPicture = false;
    bool largeCount = false;
    for (const auto& type : types["types"]) {
        const std::string id = std::to_string(type["id"].get<int>());
        std::size_t total = 0;
        // Pages are read until an empty one, so the server must answer a page past the end with an
        // empty list, not an error.
        for (int page = 1;; ++page) {
            const Json reply =
                call({{"OPT", "131"}, {"body", ""}, {"id", id}, {"currPage", std::to_string(page)}}).json;
            ASSERT_EQ(reply["error"], "-1") << reply.dump();
            const Json& list = reply["list"];
            ASSERT_TRUE(list.is_array());
            ASSERT_LE(list.size(), 10u);
            if (list.empty()) break;
            total += list.size();
            for (const auto& article : list) {
                const int entity = article["entityId"].get<int>();
                EXPECT_TRUE(entity >= 9001 && entity <= 9040) << entity;
                EXPECT_TRUE(article["time"]["time"].is_number());
                nullPicture = nullPicture || article["image_filename"].is_null();
                // The count is served as text and must start with a number, or std::stol throws.
                largeCount = largeCount || std::stol(article["read_count"].get<std::string>()) > 9999;
            }
        }
        EXPECT_GT(total, 0u) << id;
    }
    EXPECT_TRUE(nullPicture);
    EXPECT_TRUE(largeCount);
}

TEST_F(NewsDataTest, ThePortalLoaderReadsTheHeadlineListServedHere) {
    // Set before the first load so that the loader's request goes to this server.
    kit::Bundle::main().overrideSetting("newsPortalAddress", address());
    // An optional tells "not answered yet" apart from an answer with no records, which the second
    // load expects.
    std::optional<mw::XTModelHandle::Records> records;
    mw::XTModelHandle::shareNewsWithURL(
        mw::XTNewsURL::shareNewsURLWithType(0, 0),
        [&records](const mw::XTModelHandle::Records& loaded) { records = loaded; });
    ASSERT_TRUE(kit::RunLoop::main().runUntil([&records] { return records.has_value(); }, 10));
    // A set drops repeats, so each of the six kinds must occur at least once and no other may.
    std::set<std::string> kinds;
    for (const auto& record : *records) kinds.insert(record->className());
    EXPECT_EQ(kinds, (std::set<std::string>{"XTNewsHeaderObject", "XTNewsDefaultObject", "XTNewsAtlasObject",
                                            "XTNewsDefaultSpecialObject", "XTNewsDefaultTagObject",
                                            "XTNewsDefaultAtlasObject"}));

    // Without this reset the next wait would end at once on the first load's records.
    records.reset();
    mw::XTModelHandle::shareNewsWithURL(
        mw::XTNewsURL::shareNewsURLWithType(0, 1),
        [&records](const mw::XTModelHandle::Records& loaded) { records = loaded; });
    ASSERT_TRUE(kit::RunLoop::main().runUntil([&records] { return records.has_value(); }, 10));
    EXPECT_TRUE(records->empty());
}

}  // namespace
}  // namespace news_data_test
}  // namespace standin

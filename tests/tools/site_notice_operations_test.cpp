// Operation 165 in both its shapes and the notices' pages, over the wire
// against the shipped demo data.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "service_reply.h"
#include "stand_in_fixture.h"

namespace standin {
namespace site_notice_operations_test {
namespace {

using Json = nlohmann::json;

class SiteNoticeOperationsTest : public testing::StandInTestCase {
  protected:
    Json notices(const std::string& page, const std::string& size = "20") {
        return call({{"OPT", "165"}, {"currPage", page}, {"pageSize", size}}).json;
    }
    // An id may come as text or as a number, and dump() turns the number 25 into "25", so both
    // kinds compare as text. The reply must have a newsList, because reading a missing member of a
    // const Json is undefined. The callers therefore look for success first.
    static std::vector<std::string> ids(const Json& reply) {
        std::vector<std::string> out;
        for (const Json& notice : reply["newsList"])
            out.push_back(notice["id"].is_string() ? notice["id"].get<std::string>() : notice["id"].dump());
        return out;
    }
};

TEST_F(SiteNoticeOperationsTest, NoticesComePagedNewestFirst) {
    // The cases follow from 30 notices numbered downwards. Page 2 of 20 leaves out 30 to 11 and
    // begins at 10 with 10 left. Page 5 of 7 leaves out 28 notices, so 2 and 1 remain. A page past
    // the end is an empty success and not an error, and its first is null because there is no
    // front() to compare.
    const struct {
        const char* page;
        const char* size;
        std::size_t count;
        const char* first;
    } cases[] = {
        {"1", "20", 20, "30"}, {"2", "20", 10, "10"}, {"3", "20", 0, nullptr},
        {"1", "7", 7, "30"},   {"5", "7", 2, "2"},    {"x", "20", 20, "30"},  // not a page: page 1
        {"1", "0", 20, "30"},                                                 // no size: 20
    };
    for (const auto& c : cases) {
        const Json reply = notices(c.page, c.size);
        ASSERT_EQ(reply["error"], "-1") << c.page << "/" << c.size;
        const auto got = ids(reply);
        ASSERT_EQ(got.size(), c.count) << c.page << "/" << c.size;
        if (c.first != nullptr) {
            EXPECT_EQ(got.front(), c.first) << c.page << "/" << c.size;
        }
    }
    // Every notice has what a row reads, and ids run 30 down to 1 across the pages.
    std::vector<std::string> all = ids(notices("1", "50"));
    // A size of 50 is more than there are notices, so one page holds them all.
    ASSERT_EQ(all.size(), 30u);
    for (int index = 0; index < 30; ++index)
        EXPECT_EQ(all[static_cast<std::size_t>(index)], std::to_string(30 - index));
    const Json page = notices("1", "50");
    for (const Json& notice : page["newsList"]) EXPECT_TRUE(notice["title"].is_string());
}

TEST_F(SiteNoticeOperationsTest, EarningsAreTheDemoLendersOnly) {
    const Json demo = call({{"OPT", "165"}, {"id", "10086"}}).json;
    EXPECT_EQ(demo["error"], "-1");
    EXPECT_EQ(demo["sum_income"], "1234.56");
    EXPECT_FALSE(demo.contains("newsList"));
    // An id that is there but empty still asks for earnings, and is refused like another lender's.
    for (const char* other : {"10087", ""}) {
        const Json refused = call({{"OPT", "165"}, {"id", other}}).json;
        EXPECT_EQ(refused["error"], ServiceReply::kRefused) << other;
        EXPECT_FALSE(refused.contains("sum_income")) << other;
    }
    // With neither a page nor an id the request has neither of the two shapes, and it is refused
    // instead of being given the first page.
    EXPECT_EQ(call({{"OPT", "165"}, {"body", ""}}).json["error"], ServiceReply::kRefused);
}

TEST_F(SiteNoticeOperationsTest, TheNoticePageShowsTheNoticeEscaped) {
    // A page of one holds only the newest notice. That is number 30, the one whose page is opened
    // next, so the titles must agree.
    const Json first = notices("1", "1")["newsList"][0];
    const testing::Answer page = get("/m/appSiteNotice?noticeId=30");
    EXPECT_EQ(page.status, 200);
    EXPECT_NE(page.contentType.find("text/html"), std::string::npos);
    EXPECT_NE(page.body.find(first["title"].get<std::string>()), std::string::npos);
    // An id sent as text by the list opens its page too.
    EXPECT_EQ(get("/m/appSiteNotice?noticeId=25").status, 200);

    // 31 is one past the newest notice. The last value decodes to a script tag, and the page for
    // an unknown notice must not repeat it as markup.
    for (const char* unknown : {"31", "", "%3Cscript%3E"}) {
        const testing::Answer missing = get(std::string("/m/appSiteNotice?noticeId=") + unknown);
        EXPECT_EQ(missing.status, 404) << unknown;
        EXPECT_EQ(missing.body.find("<script>"), std::string::npos) << unknown;
    }
}

}  // namespace
}  // namespace site_notice_operations_test
}  // namespace standin

// The company, partner, help and special-event data as shipped, and the
// about page, against the stand-in server.

#include <gtest/gtest.h>

#include <string>

#include "kit/foundation/encoding.h"
#include "stand_in_fixture.h"

namespace standin {
namespace info_pages_data_test {
namespace {

// The fixture supplies the running server; get fetches a page and call sends an operation and
// parses its JSON.
class InfoPagesData : public testing::StandInTestCase {};

TEST_F(InfoPagesData, TheAboutPageIsServed) {
    const auto page = get("/m/appAbout");
    EXPECT_EQ(page.status, 200);
    EXPECT_EQ(page.contentType, "text/html; charset=utf-8");
    EXPECT_NE(page.body.find("关于马罗威尔"), std::string::npos);
}

// Each partner's `url` is a full address of the stand-in wherever it listens
// (here a port of its own), and the stand-in serves a page there; the address
// with Chinese characters as a request carries it, percent-escaped.
TEST_F(InfoPagesData, EachPartnersAddressIsAPageOfTheServer) {
    // Asked from the server at run time, since its port is not fixed.
    const std::string server = address();
    const auto partners = call({{"OPT", "126"}, {"body", ""}}).json["list"];
    ASSERT_EQ(partners.size(), 4u);
    bool beyondAscii = false;
    for (const auto& partner : partners) {
        const std::string url = partner.value("url", "");
        SCOPED_TRACE(url);
        // The slash makes the match end where the port ends; without it a longer port starting
        // with the same digits would pass. The cut below depends on this check.
        ASSERT_TRUE(url.starts_with(server + "/"));
        const std::string path = url.substr(server.size());
        const std::string prefix = "/m/partners/";
        ASSERT_TRUE(path.starts_with(prefix));
        const std::string name = path.substr(prefix.size());
        // Escaping changes a name only if it holds characters that cannot stand as they are. One
        // such partner is enough to set the flag, which is checked after the loop.
        beyondAscii = beyondAscii || kit::percentEscape(name) != name;
        const auto page = get(prefix + kit::percentEscape(name));
        EXPECT_EQ(page.status, 200);
        EXPECT_EQ(page.contentType, "text/html; charset=utf-8");
        EXPECT_TRUE(page.body.starts_with("<!DOCTYPE html>"));
        // The heading must be the partner's own name, so one general page served for every address
        // would fail.
        EXPECT_NE(page.body.find("<h1>" + partner.value("name", "") + "</h1>"), std::string::npos);
    }
    EXPECT_TRUE(beyondAscii) << "no address with Chinese characters";
    EXPECT_EQ(get("/m/partners/nobody").status, 404);
}

TEST_F(InfoPagesData, SpecialEventsPageFiveAtATimeAndOpenNewsArticles) {
    // Twelve events at five a page: 5, 5 and 2. The third page therefore starts with the eleventh,
    // 9011, the fourth is empty, and an empty page number is read as 1.
    const struct {
        const char* page;
        std::size_t count;
        const char* firstId;
    } cases[] = {{"1", 5, "9001"}, {"3", 2, "9011"}, {"4", 0, nullptr}, {"", 5, "9001"}};
    for (const auto& c : cases) {
        const auto answer = call({{"OPT", "149"}, {"body", ""}, {"currPageStr", c.page}});
        ASSERT_EQ(answer.json.value("error", ""), "-1") << c.page;
        ASSERT_EQ(answer.json["records"].size(), c.count) << c.page;
        // The empty page has no first record to look at.
        if (c.firstId) {
            EXPECT_EQ(answer.json["records"][0]["entityId"], c.firstId);
        }
    }
    const auto first = call({{"OPT", "149"}, {"body", ""}, {"currPageStr", "1"}});
    // The last event of the first page has no second image, and the reply says so with null, not
    // with an empty string.
    EXPECT_TRUE(first.json["records"][4]["image_filename2"].is_null());
    EXPECT_EQ(first.json["records"][0]["image_filename2"], "/images/banner1.png");
}

TEST_F(InfoPagesData, HelpColumnsLeadToTitlesAndArticles) {
    // Follows the way a reader takes: 74 lists the columns, 75 the titles of column 12, and 76 the
    // article behind the title 1202.
    const auto columns = call({{"OPT", "74"}, {"body", ""}});
    ASSERT_EQ(columns.json["list"].size(), 4u);
    const auto titles = call({{"OPT", "75"}, {"body", ""}, {"id", "12"}});
    ASSERT_EQ(titles.json["list"].size(), 3u);
    EXPECT_EQ(titles.json["list"][1]["id"], 1202);
    const auto article = call({{"OPT", "76"}, {"body", ""}, {"id", "1202"}});
    EXPECT_EQ(article.json.value("error", ""), "-1");
    EXPECT_NE(article.json.value("content", "").find("手续费"), std::string::npos);
    // An unknown column is just an empty list, while an unknown article gets a message.
    EXPECT_TRUE(call({{"OPT", "75"}, {"body", ""}, {"id", "99"}}).json["list"].empty());
    EXPECT_EQ(call({{"OPT", "76"}, {"body", ""}, {"id", "99"}}).json.value("msg", ""), "该文章不存在");
}

TEST_F(InfoPagesData, CompanyPagesAnswerAnyone) {
    // No request carries a user id. Each is paired with the key that holds its content, since the
    // replies are not shaped alike.
    const struct {
        const char* opt;
        const char* key;
    } cases[] = {{"77", "content"},  {"78", "content"}, {"79", "content"},
                 {"125", "content"}, {"126", "list"},   {"128", "hotline"}};
    for (const auto& c : cases) {
        const auto answer = call({{"OPT", c.opt}, {"body", ""}});
        EXPECT_EQ(answer.json.value("error", ""), "-1") << c.opt;
        EXPECT_TRUE(answer.json.contains(c.key)) << c.opt;
    }
    // For 78 the content is an array, and its first element plain text.
    EXPECT_TRUE(call({{"OPT", "78"}, {"body", ""}}).json["content"][0].is_string());
}

}  // namespace
}  // namespace info_pages_data_test
}  // namespace standin

// The demo data tells one story: the hotline every page and reply names is
// the client's own, the platform has one name, and each news row and banner
// opens its own article.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "stand_in_fixture.h"

namespace standin {
namespace demo_data_agreement_test {
namespace {

using Json = nlohmann::json;

std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every hotline number in `text` ("400-820-5888", "400 820 5888",
// "4008205888"), as its ten digits.
std::vector<std::string> hotlines(const std::string& text) {
    static const std::regex number(R"((?:^|[^0-9])(400)[- ]?([0-9]{3})[- ]?([0-9]{4})(?![0-9]))");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), number); it != std::sregex_iterator();
         ++it) {
        found.push_back((*it)[1].str() + (*it)[2].str() + (*it)[3].str());
    }
    return found;
}

// Every spelling of the platform's Chinese name in `text` (马罗…尔).
std::set<std::string> platformNames(const std::string& text) {
    static const std::regex name("马罗[\\s\\S]{3}尔");
    std::set<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), name); it != std::sregex_iterator(); ++it) {
        found.insert(it->str());
    }
    return found;
}

class DemoDataAgreementTest : public testing::StandInTestCase {
  protected:
    Json article(const Json& id) {
        const std::string text = id.is_string() ? id.get<std::string>() : std::to_string(id.get<long long>());
        return call({{"OPT", "129"}, {"body", ""}, {"id", text}}).json;
    }

    // What a person may read from the server, by where it comes from: the
    // data files as the replies carry them (escapes undone) and the pages
    // the server writes itself.
    std::vector<std::pair<std::string, std::string>> demoTexts() {
        std::vector<std::pair<std::string, std::string>> texts;
        for (const auto& entry : std::filesystem::directory_iterator(DataFiles::defaultDirectory())) {
            if (entry.path().extension() != ".json") continue;
            std::ostringstream strings;
            const Json flat = Json::parse(fileText(entry.path())).flatten();
            for (const auto& value : flat) {
                if (value.is_string()) strings << value.get<std::string>() << "\n";
            }
            texts.emplace_back(entry.path().filename().string(), strings.str());
        }
        texts.emplace_back("the about page", get("/m/appAbout").body);
        texts.emplace_back("the first notice", get("/m/appSiteNotice?noticeId=1").body);
        return texts;
    }
};

TEST_F(DemoDataAgreementTest, EveryHotlineShownIsTheClientsOwn) {
    const Json settings = Json::parse(fileText(KeySettings::defaultFile()));
    const std::string own = settings.at("customerHotline");
    ASSERT_EQ(hotlines(own), std::vector<std::string>{own});
    std::set<std::string> naming;
    for (const auto& [where, text] : demoTexts()) {
        for (const std::string& number : hotlines(text)) {
            naming.insert(where);
            EXPECT_EQ(number, own) << where;
        }
    }
    // The bills, the help pages, the hotline page, the news and the about page name it.
    for (const char* where : {"36.json", "87.json", "76.json", "128.json", "129.json", "the about page"}) {
        EXPECT_TRUE(naming.contains(where)) << where;
    }
}

TEST_F(DemoDataAgreementTest, EveryPageSpellsThePlatformsNameAlike) {
    std::set<std::string> spellings;
    std::set<std::string> naming;
    for (const auto& [where, text] : demoTexts()) {
        for (const std::string& name : platformNames(text)) {
            spellings.insert(name);
            naming.insert(where + ": " + name);
        }
    }
    EXPECT_EQ(spellings.size(), 1u) << ::testing::PrintToString(naming);
    // The bill statements (their "platformName") and the about page among them.
    for (const char* where : {"36.json: 马罗威尔", "87.json: 马罗威尔", "the about page: 马罗威尔"}) {
        EXPECT_TRUE(naming.contains(where)) << where;
    }
}

TEST_F(DemoDataAgreementTest, EveryNewsRowAndBannerOpensItsOwnArticle) {
    const Json types = call({{"OPT", "130"}, {"body", ""}}).json;
    ASSERT_EQ(types["error"], "-1") << types.dump();
    std::size_t rows = 0;
    for (const auto& type : types["types"]) {
        const std::string id = std::to_string(type["id"].get<int>());
        for (int page = 1;; ++page) {
            const Json list =
                call({{"OPT", "131"}, {"body", ""}, {"id", id}, {"currPage", std::to_string(page)}})
                    .json["list"];
            if (list.empty()) break;
            for (const auto& row : list) {
                ++rows;
                const std::string title = row["title"];
                SCOPED_TRACE(title);
                const Json opened = article(row["entityId"]);
                ASSERT_EQ(opened["error"], "-1") << opened.dump();
                EXPECT_EQ(opened["title"], row["title"]);
                EXPECT_EQ(opened["author"], row["author"]);
                EXPECT_EQ(opened["time"], row["time"]);
                // The article opens with the row's first paragraph, or is as
                // empty as the row.
                if (row["content"].is_null()) {
                    EXPECT_TRUE(opened["content"].is_null());
                } else {
                    const std::string lead = row["content"].get<std::string>();
                    ASSERT_TRUE(opened["content"].is_string());
                    EXPECT_TRUE(
                        opened["content"].get<std::string>().starts_with(lead.substr(0, lead.find("</p>"))));
                }
            }
        }
    }
    EXPECT_GE(rows, 20u);
    for (const auto& ad : types["ads"]) {
        const Json opened = article(ad["id"]);
        ASSERT_EQ(opened["error"], "-1") << ad.dump();
        EXPECT_EQ(opened["title"], ad["title"]);
    }
}

}  // namespace
}  // namespace demo_data_agreement_test
}  // namespace standin

/*
 * Replies are worked out from small pieces of operation data, checked against a made-up account
 * with seven bids. An operation's data passes through validation first, then a request picks a
 * reply: the first variant whose conditions fit, or else the default. Where the reply contains
 * "$rows" or "$total", these are filled with the selected rows and their number. Rows come from
 * the account's bids or from a list inside the data, and are narrowed by search, filters, fixed
 * conditions and a page or limit. The last test covers data that must be turned down before any
 * request is answered.
 */
#include "data_file_operation.h"

#include <gtest/gtest.h>

#include "data_files.h"
#include "service_reply.h"
#include "wire_cipher.h"

namespace standin {
namespace data_file_operation_test {
namespace {

using Json = nlohmann::json;

// The rate is passed as text, while the bands in the filter test are numbers, so the comparison
// has to read the text as a number: as text, "8" would come after "10".
Json bid(const std::string& id, const std::string& title, const std::string& apr, const std::string& type,
         bool quality) {
    return {{"id", id}, {"title", title}, {"apr", apr}, {"loan_type_id", type}, {"is_quality", quality}};
}

// An account whose catalogue holds seven bids with rates 8 to 20.
class DataFileOperationTest : public ::testing::Test {
  protected:
    DemoAccount account{Json{{"name", "demo"},
                             {"password", "pw"},
                             {"smsCode", "246810"},
                             {"profile", Json::object()},
                             {"balance", {{"accountAmount", 1}, {"availableBalance", 1}}},
                             {"cards", Json::array()},
                             {"messages", Json::array()},
                             {"settings", Json::object()}},
                        Json{bid("1", "车辆周转", "8", "11", true), bid("2", "房产抵押", "10", "14", false),
                             bid("3", "车辆抵押", "12.5", "11", true), bid("4", "消费", "15", "17", false),
                             bid("5", "车贷", "17.5", "11", false), bid("6", "经营", "20", "14", true),
                             bid("7", "助学", "9.9", "17", false)},
                        WireCipher("12345678")};

    // Validating first means that each piece of data used for an answer also has to pass the
    // checks made on operation data. A mistake in a test's own data throws here and does not show
    // up as an odd reply.
    Json answer(const Json& data, std::map<std::string, std::string> request) {
        DataFiles::validateOperation(data);
        return DataFileOperation(data)(ServiceQuery::of(std::move(request)), account);
    }

    // Keeps the order of the rows, so comparisons with this list check the order as well as the
    // selection.
    static std::vector<std::string> ids(const Json& rows) {
        std::vector<std::string> out;
        for (const auto& row : rows) out.push_back(row["id"]);
        return out;
    }
};

TEST_F(DataFileOperationTest, TheFirstMatchingVariantAnswersElseTheDefault) {
    // The order of the variants matters: a request with id 7 and type "a" fits the first two, so
    // the narrower one must stand first. "*" asks for any value that is not empty, and "" fits a
    // value that is empty or absent.
    const Json data = {
        {"variants",
         {{{"when", {{"id", "7"}, {"type", "a"}}}, {"reply", {{"error", "-1"}, {"shape", "seven a"}}}},
          {{"when", {{"id", "7"}}}, {"reply", {{"error", "-1"}, {"shape", "seven"}}}},
          {{"when", {{"keywords", "*"}}}, {"reply", {{"error", "-1"}, {"shape", "any keyword"}}}},
          {{"when", {{"empty", ""}}}, {"reply", {{"error", "-1"}, {"shape", "empty or absent"}}}}}},
        {"reply", {{"error", "-1"}, {"shape", "default"}}}};
    struct Case {
        std::map<std::string, std::string> request;
        const char* shape;
    };
    // The third request also fits the last variant, having no "empty" value, but "any keyword"
    // comes earlier and wins. In the fourth, an empty keyword does not satisfy "*" and "no" is not
    // empty, so only the default is left.
    const Case cases[] = {
        {{{"id", "7"}, {"type", "a"}}, "seven a"},
        {{{"id", "7"}, {"type", "b"}}, "seven"},
        {{{"id", "8"}, {"keywords", "x"}}, "any keyword"},
        {{{"id", "8"}, {"keywords", ""}, {"empty", "no"}}, "default"},
        {{{"id", "8"}}, "empty or absent"},
    };
    for (const auto& c : cases) EXPECT_EQ(answer(data, c.request)["shape"], c.shape) << c.shape;

    // Without a default, a request no variant takes gets a failure that says so.
    const Json onlyVariants = {{"variants", {{{"when", {{"id", "1"}}}, {"reply", {{"error", "-1"}}}}}}};
    const Json missing = answer(onlyVariants, {{"id", "2"}});
    // This code is separate from the refusal code, so a request the demo data does not cover can
    // be told from one that is turned down.
    EXPECT_EQ(missing["error"], ServiceReply::kNoDemoData);
    EXPECT_NE(missing["msg"], "");
}

TEST_F(DataFileOperationTest, RowsArePickedFromTheLiveCatalogue) {
    // "$total" sits one level down in "paging", so placeholders have to be found inside nested
    // objects too. A null in a band leaves that end open, and the values under "any" switch the
    // filter off.
    const Json data = {{"reply", {{"error", "-1"}, {"list", "$rows"}, {"paging", {{"total", "$total"}}}}},
                       {"rows",
                        {{"from", "bids"},
                         {"search", {{"key", "keywords"}, {"fields", {"title"}}}},
                         {"filters",
                          {{{"key", "apr"},
                            {"field", "apr"},
                            {"bands", {{"1", {nullptr, 10}}, {"2", {10, 15}}, {"3", {15, nullptr}}}}},
                           {{"key", "loanType"}, {"field", "loan_type_id"}, {"any", {"", "-1"}}}}},
                         {"page", {{"key", "currPage"}, {"size", 3}}}}}};
    struct Case {
        std::map<std::string, std::string> request;
        std::vector<std::string> ids;
        std::size_t total;
    };
    // The total counts the rows after filtering and before paging, so it stays 7 on a page past
    // the end. The page number 18446744073709551615 is the largest unsigned 64-bit value;
    // multiplying it by the page size would wrap round, and the answer must still be an empty
    // page. Band 2 takes 10 and 12.5 but not 15, which belongs to band 3. In the last case band 1
    // alone would give bids 1 and 7, and the loan type leaves only bid 1.
    const Case cases[] = {
        {{{"currPage", "1"}}, {"1", "2", "3"}, 7},
        {{{"currPage", "3"}}, {"7"}, 7},
        {{{"currPage", "4"}}, {}, 7},
        {{{"currPage", "18446744073709551615"}}, {}, 7},
        // Anything that is not a page number reads as the first page.
        {{{"currPage", "0"}}, {"1", "2", "3"}, 7},
        {{{"currPage", "x"}}, {"1", "2", "3"}, 7},
        {{}, {"1", "2", "3"}, 7},
        {{{"keywords", "车"}, {"currPage", "1"}}, {"1", "3", "5"}, 3},
        {{{"keywords", "没有"}}, {}, 0},
        // Band edges: from is inside, below is not; an unknown band is no filter.
        {{{"apr", "2"}}, {"2", "3"}, 2},
        {{{"apr", "3"}}, {"4", "5", "6"}, 3},
        {{{"apr", "0"}}, {"1", "2", "3"}, 7},
        {{{"loanType", "11"}}, {"1", "3", "5"}, 3},
        {{{"loanType", "-1"}}, {"1", "2", "3"}, 7},
        {{{"loanType", "99"}}, {}, 0},
        {{{"loanType", "11"}, {"apr", "1"}, {"keywords", "车"}}, {"1"}, 1},
    };
    for (const auto& c : cases) {
        const Json reply = answer(data, c.request);
        EXPECT_EQ(ids(reply["list"]), c.ids) << reply.dump();
        EXPECT_EQ(reply["paging"]["total"], c.total) << reply.dump();
    }

    // The rows are the account's own: a change to a bid shows in the next reply.
    (*account.findBid("1"))["apr"] = "16";
    // With a rate of 16, bid 1 moves from band 1 to band 3, which now holds bids 1, 4, 5 and 6.
    // The page size is 3, so bid 6 falls on the second page and is not listed here.
    EXPECT_EQ(ids(answer(data, {{"apr", "3"}})["list"]), (std::vector<std::string>{"1", "4", "5"}));
}

TEST_F(DataFileOperationTest, WhereAndLimitAndInlineRows) {
    // Bids 1, 3 and 6 are marked as quality bids, and the limit of 2 leaves the first two in
    // catalogue order.
    const Json quality = {{"reply", {{"error", "-1"}, {"qualityBids", "$rows"}}},
                          {"rows", {{"from", "bids"}, {"where", {{"is_quality", true}}}, {"limit", 2}}}};
    EXPECT_EQ(ids(answer(quality, {})["qualityBids"]), (std::vector<std::string>{"1", "3"}));

    // Here "from" is the list itself and not the name of a source. There is no page setting
    // either, so all rows are returned whatever the request holds.
    const Json inline_ = {{"reply", {{"error", "-1"}, {"list", "$rows"}}},
                          {"rows", {{"from", {{{"id", "a"}}, {{"id", "b"}}}}}}};
    EXPECT_EQ(ids(answer(inline_, {})["list"]), (std::vector<std::string>{"a", "b"}));
}

TEST(DataFiles, RefusesOperationDataThatCannotAnswer) {
    // The pieces fail for different reasons: no reply or variants, a reply without "error",
    // "$rows" without rows and rows without "$rows", an unsupported source, a page size of 0, a
    // band with one end, variants that are not a list, a variant without "when", and a condition
    // that is a number and not text.
    const Json bad[] = {
        Json::array(),
        Json{{"description", "nothing to answer with"}},
        Json{{"reply", {{"msg", "no error member"}}}},
        Json{{"reply", {{"error", "-1"}, {"list", "$rows"}}}},
        Json{{"reply", {{"error", "-1"}}}, {"rows", {{"from", "bids"}}}},
        Json{{"reply", {{"error", "-1"}, {"list", "$rows"}}}, {"rows", {{"from", "cards"}}}},
        Json{{"reply", {{"error", "-1"}, {"list", "$rows"}}},
             {"rows", {{"from", "bids"}, {"page", {{"key", "currPage"}, {"size", 0}}}}}},
        Json{
            {"reply", {{"error", "-1"}, {"list", "$rows"}}},
            {"rows",
             {{"from", "bids"}, {"filters", {{{"key", "apr"}, {"field", "apr"}, {"bands", {{"1", {1}}}}}}}}}},
        Json{{"variants", Json::object()}},
        Json{{"variants", {{{"reply", {{"error", "-1"}}}}}}},
        Json{{"variants", {{{"when", {{"id", 7}}}, {"reply", {{"error", "-1"}}}}}}},
    };
    // validateOperation() throws on the first fault it meets, so each piece is checked on its own,
    // and a failure prints the data that was let through.
    for (const auto& data : bad)
        EXPECT_THROW(DataFiles::validateOperation(data), std::runtime_error) << data.dump();
}

}  // namespace
}  // namespace data_file_operation_test
}  // namespace standin

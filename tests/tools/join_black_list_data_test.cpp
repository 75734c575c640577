// Black-listing (operation 70) answers for the borrowers behind the demo
// lender's bids in collection, the bids the collection list offers it for.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "data_file_operation.h"
#include "data_files.h"
#include "demo_account.h"
#include "key_settings.h"
#include "service_reply.h"

namespace standin {
namespace join_black_list_data_test {
namespace {

using Json = nlohmann::json;

// Reads the collection list (42) and sends a black-listing request (70) for each bid on its first
// page, so the bids tested come from the shipped data itself. A second pass sends requests that
// have to be refused. Both go through call(), which runs the data-file operation directly, with no
// registry or server between.
class JoinBlackListDataTest : public ::testing::Test {
  protected:
    JoinBlackListDataTest()
        : data_(DataFiles::defaultDirectory()),
          account_(data_.account(), data_.bids(),
                   WireCipher(KeySettings::load(KeySettings::defaultFile()).cipherKey)) {}

    // A fresh operation is built for each call from the file registered under the code; at()
    // throws for a code the data lacks.
    Json call(const std::string& code, const std::map<std::string, std::string>& keys) {
        return DataFileOperation(data_.operations().at(code))(ServiceQuery::of(keys), account_);
    }

    // Declared first because account_ is built from it.
    DataFiles data_;
    DemoAccount account_;
};

TEST_F(JoinBlackListDataTest, EveryBidInCollectionCanBeBlackListedAndNoOther) {
    const Json collection = call("42", {{"OPT", "42"}, {"body", ""}, {"id", "10086"}, {"currPage", "1"}});
    ASSERT_FALSE(collection["list"].empty());
    for (const auto& row : collection["list"]) {
        // The list gives the bid id as a number, while a query carries texts.
        const std::string bid = std::to_string(row["bid_id"].get<int>());
        // The reason is free, empty included.
        for (const char* reason : {"", "逾期不还"}) {
            const Json reply = call(
                "70", {{"OPT", "70"}, {"body", ""}, {"id", "10086"}, {"bid_id", bid}, {"reason", reason}});
            EXPECT_EQ(reply["error"], ServiceReply::kSuccess) << bid;
            EXPECT_EQ(reply["msg"], "加入黑名单成功") << bid;
        }
    }

    struct Case {
        const char* id;
        const char* bid;
    };
    // The first two cases vary the bid for the right user, the last two vary the user for bid
    // 2003. A refusal must also bring a message.
    for (const Case& c :
         {Case{"10086", "2004"}, Case{"10086", ""}, Case{"10087", "2003"}, Case{"", "2003"}}) {
        const Json reply =
            call("70", {{"OPT", "70"}, {"body", ""}, {"id", c.id}, {"bid_id", c.bid}, {"reason", ""}});
        EXPECT_NE(reply["error"], ServiceReply::kSuccess) << c.id << " " << c.bid;
        EXPECT_FALSE(reply["msg"].get<std::string>().empty()) << c.id << " " << c.bid;
    }
}

}  // namespace
}  // namespace join_black_list_data_test
}  // namespace standin

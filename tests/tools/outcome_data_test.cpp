// The outcomes of the demo lender's transfers and assignments (operations 46,
// 54 and 48): one record each, by the ids the creditor-right lists show,
// with the member types the outcome pages tell apart; others refused.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "data_file_operation.h"
#include "data_files.h"
#include "demo_account.h"
#include "key_settings.h"
#include "kit/foundation/date_format.h"
#include "service_reply.h"

namespace standin {
namespace outcome_data_test {
namespace {

using Json = nlohmann::json;

// Runs operations straight from the shipped data files: a code picks an entry of the operations
// data, a DataFileOperation built from that entry answers the query for the demo account, and the
// tests read its JSON reply.
class OutcomeDataTest : public ::testing::Test {
  protected:
    OutcomeDataTest()
        : data_(DataFiles::defaultDirectory()),
          account_(data_.account(), data_.bids(),
                   WireCipher(KeySettings::load(KeySettings::defaultFile()).cipherKey)) {}

    // A code the operations data lacks makes at() throw, so a mistyped code ends the test instead
    // of passing for a refusal.
    Json call(const std::string& code, const std::map<std::string, std::string>& keys) {
        std::map<std::string, std::string> query{{"OPT", code}, {"body", ""}};
        // A map's insert leaves existing keys alone, so OPT and body keep the values above even if
        // keys names them too.
        query.insert(keys.begin(), keys.end());
        return DataFileOperation(data_.operations().at(code))(ServiceQuery::of(query), account_);
    }

    // Members are built in the order they are declared, and account_ reads data_, so data_ has to
    // stay first.
    DataFiles data_;
    DemoAccount account_;
};

TEST_F(OutcomeDataTest, EachOutcomeAnswersItsOwnRecordOnly) {
    const Json transferred = call("46", {{"sign", "ts-8105"}});
    ASSERT_EQ(transferred["error"], ServiceReply::kSuccess);
    EXPECT_NE(transferred["transferType"], 1);
    EXPECT_TRUE(transferred["collectCapital"].is_number());
    // A plain "2024-07-01 14:30:45" has 19 characters; the text must be longer, so it carries
    // something after the seconds.
    EXPECT_GT(transferred["successTransferTime"].get<std::string>().size(), 19u);
    EXPECT_TRUE(transferred["assigneeName"].is_string());

    const Json acquired = call("54", {{"signId", "as-8203"}});
    ASSERT_EQ(acquired["error"], ServiceReply::kSuccess);
    EXPECT_EQ(acquired["assigneeWay"], 1);
    // The same member is a number in the reply to 46 and a string here, so a reader of both must
    // accept either type.
    EXPECT_TRUE(acquired["collectCapital"].is_string());
    EXPECT_TRUE(acquired["collectBid"].is_string());

    const Json audit = call("48", {{"sign", "ts-8107"}});
    ASSERT_EQ(audit["error"], ServiceReply::kSuccess);
    // Stops the test before the conversion below, which would throw on a string.
    ASSERT_TRUE(audit["successTransferTime"].is_number_integer());
    // The value is in milliseconds, hence the division by 1000; the fixed zone keeps the expected
    // text the same on a machine set to another one.
    EXPECT_EQ(kit::formatDate(audit["successTransferTime"].get<double>() / 1000, "yyyy-MM-dd HH:mm:ss",
                              kit::TimeZone::gmt8()),
              "2024-07-01 14:30:45");
    EXPECT_FALSE(audit["nopassReason"].get<std::string>().empty());

    // Another status's record, the other side's key and a bare request.
    for (const auto& [code, key, id] :
         {std::tuple{"46", "sign", "ts-8107"}, std::tuple{"46", "signId", "ts-8105"},
          std::tuple{"54", "signId", "as-8201"}, std::tuple{"54", "sign", "as-8203"},
          std::tuple{"48", "sign", "ts-8105"}, std::tuple{"48", "sign", ""}}) {
        const Json refused = call(code, {{key, id}});
        EXPECT_EQ(refused["error"], ServiceReply::kRefused) << code << " " << key << " " << id;
        EXPECT_FALSE(refused["msg"].get<std::string>().empty());
    }
}

}  // namespace
}  // namespace outcome_data_test
}  // namespace standin

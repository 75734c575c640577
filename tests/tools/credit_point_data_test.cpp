// The demo borrower's credit points (115–119) against the shipped demo data,
// and the client's records reading them.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "borrow/bill_overdue_integral.h"
#include "borrow/integral_detail.h"
#include "borrow/normal_integral_detail.h"
#include "borrow/successful_borrowing_integral.h"
#include "borrow/successful_tender_integral.h"
#include "data_file_operation.h"
#include "data_files.h"
#include "demo_account.h"
#include "key_settings.h"
#include "kit/foundation/date_format.h"

namespace standin {
namespace credit_point_data_test {
namespace {

using Json = nlohmann::json;

// The operations are called directly on the loaded data, with no server or page in between. What
// comes back is the plain reply, which the tests then hand to the client's record types.
class CreditPointData : public ::testing::Test {
  protected:
    // Builds the handler anew for each call from the operation's own data. at() throws for an
    // operation the data lacks, so a wrong number fails the test instead of giving an empty reply.
    Json points(const std::string& operation, const std::string& userId, const std::string& page) {
        std::map<std::string, std::string> request{
            {"OPT", operation}, {"body", ""}, {"id", userId}, {"currPage", page}};
        return DataFileOperation(data_.operations().at(operation))(ServiceQuery::of(std::move(request)),
                                                                   account_);
    }
    std::string demoId() const { return data_.account()["profile"]["id"].get<std::string>(); }

    DataFiles data_{DataFiles::defaultDirectory()};
    // Built out of data_, and members are initialised in the order they are declared, so data_ has
    // to stay above this one.
    DemoAccount account_{data_.account(), data_.bids(),
                         WireCipher(KeySettings::load(KeySettings::defaultFile()).cipherKey),
                         TransferAuctions(data_.transfers())};
};

// Six a page, the count of all of them beside, a page past the last empty;
// another user is refused.
TEST_F(CreditPointData, PagesOfSixForTheDemoBorrowerOnly) {
    struct Case {
        const char* operation;
        std::size_t entries;
    };
    for (const Case& c : {Case{"115", 8}, Case{"116", 8}, Case{"117", 3}, Case{"118", 9}, Case{"119", 2}}) {
        SCOPED_TRACE(c.operation);
        std::size_t seen = 0;
        // Three pages reach past the end in each case: even the longest list, with 9 entries,
        // fills 6 and 3 and leaves the third page empty.
        for (int page = 1; page <= 3; ++page) {
            const Json reply = points(c.operation, demoId(), std::to_string(page));
            ASSERT_EQ(reply["error"], "-1");
            EXPECT_EQ(reply["list"]["totalCount"], c.entries);
            const Json& rows = reply["list"]["page"];
            ASSERT_TRUE(rows.is_array());
            // With 8 entries the pages must hold 6, then min(6, 8 - 6) = 2, then min(6, 8 - 8) =
            // 0. The inner min keeps the unsigned subtraction from wrapping to a huge number if a
            // faulty reply has already sent more rows than the total.
            const std::size_t expected = std::min<std::size_t>(6, c.entries - std::min(seen, c.entries));
            EXPECT_EQ(rows.size(), expected) << "page " << page;
            seen += rows.size();
        }
        EXPECT_EQ(seen, c.entries);
        // "-1" is the code of a successful reply, so an unknown user and an empty one must both
        // get something else.
        EXPECT_NE(points(c.operation, "20001", "1")["error"], "-1");
        EXPECT_NE(points(c.operation, "", "1")["error"], "-1");
    }
}

// The client reads the shipped entries: a date in the device's zone, a null
// date as none, a missing one as time 0, the borrowing score as sent.
TEST_F(CreditPointData, TheClientsRecordsReadTheShippedEntries) {
    // The records turn times into calendar days in the device's zone, so the zone is fixed to make
    // the expected days independent of the machine running the test.
    const kit::ScopedDeviceTimeZone zone(kit::TimeZone::gmt8());
    const Json audit = points("115", demoId(), "1")["list"]["page"];
    const auto first = mw::IntegralDetail::fromRow(kit::Value(audit[0]));
    EXPECT_EQ(first.auditItemName, "身份证");
    EXPECT_EQ(first.auditTime, "2015-04-26");
    EXPECT_EQ(mw::IntegralDetail::fromRow(kit::Value(audit[1])).score, 12);
    EXPECT_EQ(mw::IntegralDetail::fromRow(kit::Value(audit[3])).score, 3);
    EXPECT_EQ(mw::IntegralDetail::fromRow(kit::Value(audit[3])).auditTime, "");
    // Row 5 is the one without a date. Time 0 is 08:00 on 1 January 1970 in GMT+8; in a zone west
    // of Greenwich the same row would read as the last day of 1969.
    EXPECT_EQ(mw::IntegralDetail::fromRow(kit::Value(audit[5])).auditTime, "1970-01-01");

    const Json borrowing = points("117", demoId(), "1")["list"]["page"];
    // Scores are compared as text on purpose: "+5" keeps its plus sign, which a number would lose.
    std::vector<std::string> scores;
    for (const auto& row : borrowing)
        scores.push_back(mw::SuccessfulBorrowingIntegral::fromRow(kit::Value(row)).score);
    EXPECT_EQ(scores, (std::vector<std::string>{"+5", "10", "8"}));

    const Json normal = points("116", demoId(), "1")["list"]["page"];
    EXPECT_EQ(mw::NormalIntegralDetail::fromRow(kit::Value(normal[0])).period, "第6期");
    EXPECT_EQ(mw::NormalIntegralDetail::fromRow(kit::Value(normal[2])).score, 2);
    const Json tender = points("118", demoId(), "1")["list"]["page"];
    // Row 3 has the null date and row 5 the missing one, so both empty cases are covered for this
    // record type as well.
    EXPECT_EQ(mw::SuccessfulTenderIntegral::fromRow(kit::Value(tender[3])).investTime, "");
    EXPECT_EQ(mw::SuccessfulTenderIntegral::fromRow(kit::Value(tender[5])).investTime, "1970-01-01");
    const Json overdue = points("119", demoId(), "1")["list"]["page"];
    EXPECT_EQ(mw::BillOverdueIntegral::fromRow(kit::Value(overdue[1])).score, 3);
}

}  // namespace
}  // namespace credit_point_data_test
}  // namespace standin

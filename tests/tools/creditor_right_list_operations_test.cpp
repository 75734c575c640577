// The demo lender's two lists of its own creditor rights (45, 53) over the
// shipped book, read as the client's lists read them.

#include "creditor_right_list_operations.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "creditor_right_book.h"
#include "data_files.h"
#include "demo_account.h"
#include "key_settings.h"
#include "kit/foundation/date_format.h"
#include "kit/foundation/json.h"
#include "operation_registry.h"
#include "service_reply.h"
#include "transfer/debt_management.h"

namespace standin {
namespace creditor_right_list_operations_test {
namespace {

using Json = nlohmann::json;
using Texts = std::vector<std::string>;

// The operations run against an in-memory book, without a server or a page. Each test builds its
// own book from the shipped data, so the changes that one test makes do not reach another.
class CreditorRightListOperationsTest : public ::testing::Test {
  protected:
    // The account and the book are both built from data_, so it has to be declared above them. The
    // body runs after all members are ready, which lets it fill the registry. The book is held by
    // a shared pointer, so the test and the installed operations can work on the same rows.
    CreditorRightListOperationsTest()
        : data_(DataFiles::defaultDirectory()),
          account_(data_.account(), data_.bids(),
                   WireCipher(KeySettings::load(KeySettings::defaultFile()).cipherKey),
                   TransferAuctions(data_.transfers())),
          book_(CreditorRightBook::load(data_)) {
        CreditorRightListOperations::install(registry_, book_, data_);
    }

    // Finds the handler by the request's own "OPT" value. The result of find() is dereferenced at
    // once, so only operations installed in the constructor may be asked for.
    Json call(const std::map<std::string, std::string>& values) {
        const ServiceQuery query = ServiceQuery::of(values);
        return (*registry_.find(query.value("OPT")))(query, account_);
    }
    // The id defaults to the demo lender, so a test names one only when it wants a refusal.
    Json page(const char* operation, const std::string& currPage, const std::string& id = "10086") {
        return call({{"OPT", operation}, {"body", ""}, {"id", id}, {"currPage", currPage}});
    }
    // Each row as the list shows it: sign (and sign id), status and month.
    static Texts rows(const Json& reply, const char* timeKey, bool withSignId) {
        Texts out;
        // The reply is written out as text and parsed again, so the client's record reads parsed
        // text and not the server's own objects.
        const kit::Json copy = kit::Json::parse(reply.dump());
        for (const kit::Value& row : kit::Value(copy)["list"].items()) {
            // The key that holds the time differs between the lists: "end_time" for 45 and
            // "transaction_time" for 53. The caller therefore passes it in, along with whether a
            // sign id is expected.
            const mw::DebtManagement record = mw::DebtManagement::fromRow(row, timeKey, withSignId);
            // A row of list 53 becomes "as-8202/ts-8302 0 [2026年12月]"; one of list 45 has no part
            // before the slash. A record without a time ends in "[]".
            out.push_back((withSignId ? record.signId + "/" : "") + record.sign + " " +
                          std::to_string(record.status) + " [" + record.time1 + "]");
        }
        return out;
    }

    // The month shown depends on the device's zone, since a time near midnight at the end of a
    // month can fall on either side. The zone is therefore fixed for the whole test.
    kit::ScopedDeviceTimeZone zone_{kit::TimeZone::gmt8()};
    DataFiles data_;
    DemoAccount account_;
    std::shared_ptr<CreditorRightBook> book_;
    OperationRegistry registry_;
};

TEST_F(CreditorRightListOperationsTest, TheTransfersComeFiveAPageWithOneMonthAcrossTwo) {
    const Json first = page("45", "1");
    ASSERT_EQ(first["error"], "-1");
    EXPECT_EQ(rows(first, "end_time", false),
              (Texts{"ts-8101 0 [2026年12月]", "ts-8102 1 [2026年12月]", "ts-8104 1 [2026年12月]",
                     "ts-8103 2 []", "ts-8106 4 [2026年11月]"}));
    // The eight transfers split into 5 and 3. November ends the first page with ts-8106 and opens
    // the second with ts-8105, so this month runs across the page break.
    EXPECT_EQ(rows(page("45", "2"), "end_time", false),
              (Texts{"ts-8105 3 [2026年11月]", "ts-8107 -1 [2026年10月]", "ts-8108 -2 [2026年10月]"}));
    // Only what the list reads: no auction internals.
    for (const auto& row : first["list"]) {
        Texts keys;
        for (const auto& [key, value] : row.items()) keys.push_back(key);
        // The Json type keeps object members sorted by name, so the expected keys are in
        // alphabetical order, whatever order the server adds them in.
        EXPECT_EQ(keys, (Texts{"end_time", "max_price", "name", "sign", "status", "title", "transfer_price",
                               "type"}));
    }
    const Json past = page("45", "3");
    EXPECT_EQ(past["error"], "-1");
    // Past the end this list is an empty array, while operation 53 sends null in the same place.
    // The client has to cope with both, so the difference is kept.
    EXPECT_EQ(past["list"], Json::array());
}

TEST_F(CreditorRightListOperationsTest, TheBidOnRightsFitOnePageAndThePageAfterHasANullList) {
    const Json first = page("53", "1");
    ASSERT_EQ(first["error"], "-1");
    EXPECT_EQ(
        rows(first, "transaction_time", true),
        (Texts{"as-8202/ts-8302 0 [2026年12月]", "as-8204/ts-8304 2 [2026年12月]",
               "as-8205/ts-8305 3 [2026年12月]", "as-8203/ts-8303 1 [2026年11月]", "as-8201/ts-8301 -1 []"}));
    const Json past = page("53", "2");
    EXPECT_EQ(past["error"], "-1");
    // The reply is const, and reading a member that a const object lacks is not allowed. The check
    // for the key has to come first, and it also tells a null list from an absent one.
    ASSERT_TRUE(past.contains("list"));
    EXPECT_TRUE(past["list"].is_null());
}

TEST_F(CreditorRightListOperationsTest, OnlyTheDemoLenderAndAPageFromOne) {
    for (const char* operation : {"45", "53"}) {
        for (const std::string other : {"", "10087"})
            EXPECT_EQ(page(operation, "1", other)["error"], ServiceReply::kRefused) << operation << other;
        // This request has no "id" at all, which must be refused in the same way as an empty or a
        // foreign one.
        EXPECT_EQ(call({{"OPT", operation}, {"body", ""}})["error"], ServiceReply::kRefused) << operation;
        // An empty, zero, negative or non-numeric page reads as page 1.
        for (const std::string odd : {"", "0", "-2", "x"})
            EXPECT_EQ(page(operation, odd)["list"], page(operation, "1")["list"]) << operation << odd;
    }
}

TEST_F(CreditorRightListOperationsTest, AChangeToTheBookShowsInTheNextList) {
    (*book_->transfer("ts-8101"))["status"] = 3;
    (*book_->assignment("as-8204"))["status"] = -1;
    // The shipped signs end at ts-8108, so the new row gets ts-8109. Its null end time makes the
    // record show no month.
    Json added = {{"sign", book_->nextTransferSign()},
                  {"title", "新债权"},
                  {"status", 0},
                  {"type", 0},
                  {"transfer_price", 100},
                  {"max_price", 0},
                  {"name", "新"},
                  {"end_time", nullptr}};
    book_->addTransfer(added);
    EXPECT_EQ(rows(page("45", "1"), "end_time", false).front(), "ts-8109 0 []");
    // ts-8101 was first in the list and has moved to index 1, because the new transfer now stands
    // at the head. The bid-on rights are a list of their own, so as-8204 keeps its index 1 there.
    EXPECT_EQ(rows(page("45", "1"), "end_time", false)[1], "ts-8101 3 [2026年12月]");
    EXPECT_EQ(rows(page("53", "1"), "transaction_time", true)[1], "as-8204/ts-8304 -1 [2026年12月]");
}

}  // namespace
}  // namespace creditor_right_list_operations_test
}  // namespace standin

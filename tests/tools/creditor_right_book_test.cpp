// The book of the demo lender's own creditor rights: the shipped data loads,
// broken rows stop the server at start, and a new transfer gets a sign of its
// own at the head of the list.

#include "creditor_right_book.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "data_files.h"

namespace standin {
namespace creditor_right_book_test {
namespace {

using Json = nlohmann::json;

// The identifiers are spelled out as ranges, 8101 to 8108 and 8201 to 8205. Together with the two
// sizes this means that the book holds exactly these rows.
TEST(CreditorRightBookTest, TheShippedBookMatchesTheIdsOfTheDetailPages) {
    const auto book = CreditorRightBook::load(DataFiles(DataFiles::defaultDirectory()));
    ASSERT_EQ(book->transfers().size(), 8u);
    ASSERT_EQ(book->assignments().size(), 5u);
    for (int sign = 8101; sign <= 8108; ++sign) {
        EXPECT_NE(book->transfer("ts-" + std::to_string(sign)), nullptr) << sign;
    }
    for (int signId = 8201; signId <= 8205; ++signId) {
        const Json* row = book->assignment("as-" + std::to_string(signId));
        ASSERT_NE(row, nullptr) << signId;
        // This compares addresses, not contents: the search by the row's "sign" has to end at the
        // very same row in the book that the search by its "signId" found.
        EXPECT_EQ(book->assignmentOnTransfer(row->at("sign").get<std::string>()), row);
    }
    EXPECT_EQ(book->transfer(""), nullptr);
    // A transfer's sign is not found among the assignments; the two kinds of identifier are looked
    // up apart.
    EXPECT_EQ(book->assignment("ts-8101"), nullptr);
}

TEST(CreditorRightBookTest, RowsWithoutTheirIdOrSharingOneAreRefused) {
    const Json transfer = {{"sign", "ts-1"}};
    const Json assignment = {{"signId", "as-1"}};
    // The valid pair goes first, so each throw below comes from the one thing changed.
    EXPECT_NO_THROW(CreditorRightBook(Json::array({transfer}), Json::array({assignment})));
    EXPECT_THROW(CreditorRightBook(Json::array({transfer, transfer}), Json::array()), std::runtime_error);
    EXPECT_THROW(CreditorRightBook(Json::array({{{"title", "x"}}}), Json::array()), std::runtime_error);
    // This row has a "sign" but no "signId", so it is refused when given as an assignment.
    EXPECT_THROW(CreditorRightBook(Json::array(), Json::array({transfer})), std::runtime_error);
    EXPECT_THROW(CreditorRightBook(Json::object(), Json::array()), std::runtime_error);
}

TEST(CreditorRightBookTest, ANewTransferTakesTheNextSignAtTheHead) {
    // The sign "other" carries no number and must not disturb the count: the next sign is 8107 + 1
    // = 8108, and 8109 once that one has been added.
    CreditorRightBook book(Json::array({{{"sign", "ts-8107"}}, {{"sign", "other"}}}), Json::array());
    const std::string sign = book.nextTransferSign();
    EXPECT_EQ(sign, "ts-8108");
    book.addTransfer({{"sign", sign}, {"status", 0}});
    EXPECT_EQ(book.transfers().front()["sign"], "ts-8108");
    EXPECT_EQ(book.nextTransferSign(), "ts-8109");
    // Adding keeps the same rule as construction: a sign already in the book, or a row without
    // one, is refused.
    EXPECT_THROW(book.addTransfer({{"sign", "ts-8107"}}), std::runtime_error);
    EXPECT_THROW(book.addTransfer({{"status", 0}}), std::runtime_error);
}

}  // namespace
}  // namespace creditor_right_book_test
}  // namespace standin

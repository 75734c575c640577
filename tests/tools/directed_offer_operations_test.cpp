// Answering and confirming rights offered directly to the demo lender (59,
// 60, 51) over the shared book: which statuses each answer moves, what is
// refused without changing anything, and that the book the lists read holds
// the change.

#include "directed_offer_operations.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "creditor_right_book.h"
#include "data_files.h"
#include "demo_account.h"
#include "key_settings.h"
#include "operation_registry.h"
#include "service_reply.h"
#include "stand_in_fixture.h"
#include "transfer_auctions.h"
#include "wire_cipher.h"

namespace standin {
namespace directed_offer_operations_test {
namespace {

using Json = nlohmann::json;
using Statuses = std::map<std::string, int>;

// Checks how the answers 59 (accept), 60 (reject) and 51 (confirm) move the status of an offered
// right, by running the installed handlers against a book loaded from the demo data. A request
// names the right by its "sign" (ts-8304), while the tests read the status back from the book by
// "signId" (as-8204). Handlers and tests share one book, so each answer starts from what the one
// before it left, and the order of calls within a test matters. A second fixture repeats the
// sequence through the server.
class DirectedOfferOperationsTest : public ::testing::Test {
  protected:
    // Members are initialised in the order they are declared, so data_ has to stay declared above
    // account_, which is built from it.
    DirectedOfferOperationsTest()
        : data_(DataFiles::defaultDirectory()),
          account_(data_.account(), data_.bids(),
                   WireCipher(KeySettings::load(KeySettings::defaultFile()).cipherKey),
                   TransferAuctions(data_.transfers())) {
        use(CreditorRightBook::load(data_));
    }

    // Puts another book under test. The registry is emptied first so that the handlers installed
    // next belong to the new book, and book_ keeps the same object for the tests to read the
    // changes from.
    void use(std::shared_ptr<CreditorRightBook> book) {
        book_ = std::move(book);
        registry_ = OperationRegistry();
        DirectedOfferOperations::install(registry_, book_, data_);
    }
    // Runs the handler registered for the OPT value in process, without the server. The lookup
    // result is dereferenced at once, so OPT must be a code the registry holds.
    Json call(const std::map<std::string, std::string>& values) {
        const ServiceQuery query = ServiceQuery::of(values);
        return (*registry_.find(query.value("OPT")))(query, account_);
    }
    // As the client sends it: no user.
    Json answer(const std::string& operation, const std::string& sign) {
        return call({{"OPT", operation}, {"body", ""}, {"sign", sign}});
    }
    // Keyed by signId, so the order of the rows does not matter and one comparison covers the
    // whole book, including rights an answer should have left alone.
    Statuses statuses() const {
        Statuses out;
        for (const auto& row : book_->assignments()) out[row["signId"]] = row["status"].get<int>();
        return out;
    }

    DataFiles data_;
    DemoAccount account_;
    OperationRegistry registry_;
    std::shared_ptr<CreditorRightBook> book_;
};

// As the tests use them: 2 waits for an answer, 3 is accepted and waits for confirmation, 1 is
// acquired, -1 has failed and 0 is an auction. This table has to change together with the demo
// data.
const Statuses kShipped{{"as-8201", -1}, {"as-8202", 0}, {"as-8203", 1}, {"as-8204", 2}, {"as-8205", 3}};

TEST_F(DirectedOfferOperationsTest, AcceptingThenConfirmingAcquiresTheOffer) {
    // The expectations below are edits of kShipped, so the test stops here if the demo data no
    // longer matches it.
    ASSERT_EQ(statuses(), kShipped);
    const Json accepted = answer("59", "ts-8304");
    EXPECT_EQ(accepted["error"], ServiceReply::kSuccess) << accepted.dump();
    EXPECT_FALSE(accepted["msg"].get<std::string>().empty());
    // Only the answered right is edited in the copy, from 2 to 3; comparing the full map also
    // proves that the other four stay put.
    Statuses expected = kShipped;
    expected["as-8204"] = 3;
    EXPECT_EQ(statuses(), expected);

    // Answered once: neither answer takes it again.
    for (const char* again : {"59", "60"}) {
        EXPECT_EQ(answer(again, "ts-8304")["error"], ServiceReply::kRefused) << again;
    }
    EXPECT_EQ(statuses(), expected);

    // Confirming takes the right from 3 to 1. It no longer waits at 3 afterwards, so a second 51
    // is refused.
    const Json confirmed = answer("51", "ts-8304");
    EXPECT_EQ(confirmed["error"], ServiceReply::kSuccess) << confirmed.dump();
    expected["as-8204"] = 1;
    EXPECT_EQ(statuses(), expected);
    EXPECT_EQ(answer("51", "ts-8304")["error"], ServiceReply::kRefused);

    // The shipped right awaiting confirmation confirms on its own.
    EXPECT_EQ(answer("51", "ts-8305")["error"], ServiceReply::kSuccess);
    EXPECT_EQ(book_->assignment("as-8205")->at("status"), 1);
}

// Rejecting moves the right from 2 to -1, and from there none of the three answers is taken,
// confirmation included.
TEST_F(DirectedOfferOperationsTest, RejectingFailsTheOfferForGood) {
    EXPECT_EQ(answer("60", "ts-8304")["error"], ServiceReply::kSuccess);
    EXPECT_EQ(book_->assignment("as-8204")->at("status"), -1);
    for (const char* after : {"59", "60", "51"}) {
        EXPECT_EQ(answer(after, "ts-8304")["error"], ServiceReply::kRefused) << after;
    }
    EXPECT_EQ(book_->assignment("as-8204")->at("status"), -1);
}

// Every refusal names why and leaves the whole book as it was.
TEST_F(DirectedOfferOperationsTest, RefusalsChangeNothing) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> query;
    };
    // The cases run one after another on the same book, which is compared once at the end. An
    // empty "id" is refused although the other tests leave "id" out and succeed, so absent and
    // empty are not the same here.
    const Case cases[] = {
        {"no sign", {{"OPT", "59"}, {"body", ""}}},
        {"unknown sign", {{"OPT", "59"}, {"body", ""}, {"sign", "ts-9999"}}},
        {"the sign id for the sign", {{"OPT", "59"}, {"body", ""}, {"sign", "as-8204"}}},
        {"another lender", {{"OPT", "59"}, {"body", ""}, {"sign", "ts-8304"}, {"id", "10087"}}},
        {"an empty lender", {{"OPT", "60"}, {"body", ""}, {"sign", "ts-8304"}, {"id", ""}}},
        {"accept awaiting confirmation", {{"OPT", "59"}, {"body", ""}, {"sign", "ts-8305"}}},
        {"reject an auction", {{"OPT", "60"}, {"body", ""}, {"sign", "ts-8302"}}},
        {"reject a failed one", {{"OPT", "60"}, {"body", ""}, {"sign", "ts-8301"}}},
        {"confirm before the answer", {{"OPT", "51"}, {"body", ""}, {"sign", "ts-8304"}}},
        {"confirm an acquired one", {{"OPT", "51"}, {"body", ""}, {"sign", "ts-8303"}}},
        {"confirm for another lender", {{"OPT", "51"}, {"body", ""}, {"sign", "ts-8305"}, {"id", "1"}}},
        {"the lender's own transfer", {{"OPT", "51"}, {"body", ""}, {"sign", "ts-8102"}}},
    };
    // A copy taken before the refusals, so the comparison at the end is by content and not of the
    // book with itself.
    const Json transfers = book_->transfers();
    for (const auto& c : cases) {
        const Json reply = call(c.query);
        EXPECT_EQ(reply["error"], ServiceReply::kRefused) << c.name << ": " << reply.dump();
        EXPECT_FALSE(reply["msg"].get<std::string>().empty()) << c.name;
    }
    EXPECT_EQ(statuses(), kShipped);
    EXPECT_EQ(book_->transfers(), transfers);
}

// The "id" key is optional, but when sent it must be the lender's own, for the acceptance and for
// the confirmation alike.
TEST_F(DirectedOfferOperationsTest, TheDemoLenderMayNameItself) {
    EXPECT_EQ(call({{"OPT", "59"}, {"body", ""}, {"sign", "ts-8304"}, {"id", "10086"}})["error"],
              ServiceReply::kSuccess);
    EXPECT_EQ(call({{"OPT", "51"}, {"body", ""}, {"sign", "ts-8304"}, {"id", "10086"}})["error"],
              ServiceReply::kSuccess);
    EXPECT_EQ(book_->assignment("as-8204")->at("status"), 1);
}

// A confirmation settles the transfer too when the book holds it.
TEST_F(DirectedOfferOperationsTest, AConfirmationSucceedsTheTransferTheBookHolds) {
    // as-1 already waits at 3, so 51 applies without an acceptance first. ts-2 has no assignment
    // and is there to show that only the transfer with the matching sign moves.
    use(std::make_shared<CreditorRightBook>(
        Json::array({{{"sign", "ts-1"}, {"status", 4}}, {{"sign", "ts-2"}, {"status", 4}}}),
        Json::array({{{"signId", "as-1"}, {"sign", "ts-1"}, {"status", 3}}})));
    EXPECT_EQ(answer("51", "ts-1")["error"], ServiceReply::kSuccess);
    EXPECT_EQ(book_->assignment("as-1")->at("status"), 1);
    // The two lists number their states differently: the confirmation takes the assignment from 3
    // to 1 but its transfer from 4 to 3.
    EXPECT_EQ(book_->transfer("ts-1")->at("status"), 3);
    EXPECT_EQ(book_->transfer("ts-2")->at("status"), 4);
}

// The server installs the answers over one book: an answer holds for the
// requests after it, sent as the client signs them.
class DirectedOfferServerTest : public testing::StandInTestCase {};

// Traced from the shipped statuses: ts-8304 is at 2, so 51 is refused; 59 makes it 3, which
// refuses 60 and lets 51 through. ts-8305 starts at 3, so it cannot be rejected, only confirmed.
TEST_F(DirectedOfferServerTest, TheClientsAnswersFollowEachOther) {
    // The deduced return type is a value, so the error is copied out before the temporary reply is
    // gone.
    const auto send = [this](const char* operation, const char* sign) {
        return call({{"OPT", operation}, {"body", ""}, {"sign", sign}}).json["error"];
    };
    EXPECT_EQ(send("51", "ts-8304"), ServiceReply::kRefused);
    EXPECT_EQ(send("59", "ts-8304"), ServiceReply::kSuccess);
    EXPECT_EQ(send("60", "ts-8304"), ServiceReply::kRefused);
    EXPECT_EQ(send("51", "ts-8304"), ServiceReply::kSuccess);
    EXPECT_EQ(send("60", "ts-8305"), ServiceReply::kRefused);
    EXPECT_EQ(send("51", "ts-8305"), ServiceReply::kSuccess);
}

}  // namespace
}  // namespace directed_offer_operations_test
}  // namespace standin

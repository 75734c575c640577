// The creditor-right transfers through the running server: whatever the
// market lists opens its detail, its bidding, its bids and its borrower, can
// be kept as a favourite, and a bid shows wherever the transfer does.

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "kit/foundation/run_loop.h"
#include "kit/testing/driver.h"
#include "kit/ui/application.h"
#include "kit/ui/window.h"
#include "screen/base_navigation_vc.h"
#include "service_reply.h"
#include "stand_in_fixture.h"
#include "transfer/details_of_creditor_view_controller.h"
#include "transfer/transfer_view_controller.h"
#include "user/user_info.h"
#include "wire_cipher.h"

namespace standin {
namespace transfer_catalogue_test {
namespace {

using Json = nlohmann::json;

// Sent as "id" or "userId", depending on the operation, and used as the signed-in user of the
// screen tests.
constexpr const char* kDemoLender = "10086";

// These tests send requests to the running server and compare its answers with one another: the
// market row is the reference, and detail, bidding, bids and favourites must agree with it. The
// helpers ask afresh on each call and keep nothing, so a value read after a change is the server's
// current one.
class TransferCatalogueTest : public testing::StandInTestCase {
  protected:
    // Adds the empty body that each request carries. The HTTP status is 200 for refusals as well;
    // whether the operation succeeded is told by "error" in the reply, which the callers check.
    Json ask(kit::Parameters parameters) {
        parameters["body"] = "";
        const testing::Answer answer = call(std::move(parameters));
        EXPECT_EQ(answer.status, 200);
        return answer.json;
    }
    // Every row of every page of the market, as listed.
    std::vector<Json> market() {
        std::vector<Json> rows;
        // An empty page ends the walk. The limit of nine pages keeps the loop finite even if the
        // server went on sending rows.
        for (int page = 1; page < 10; ++page) {
            const Json reply = ask({{"OPT", "30"}, {"orderType", "0"}, {"currPage", std::to_string(page)}});
            if (reply["list"].empty()) break;
            for (const auto& row : reply["list"]) rows.push_back(row);
        }
        return rows;
    }
    Json marketRow(const std::string& id) {
        for (const auto& row : market()) {
            // dump() turns the numeric id 9001 into the text 9001. An id sent as a JSON string
            // would keep its quotes and never match.
            if (row["id"].dump() == id) return row;
        }
        // A JSON null stands for "not listed", which callers test with is_object() or is_null().
        return nullptr;
    }
    // Mind the parameter names: "id" is the transfer here, but the user in operations 33, 34, 65
    // and 73, where the transfer goes as creditorId or by its sign.
    Json detail(const std::string& id) { return ask({{"OPT", "31"}, {"id", id}, {"userId", kDemoLender}}); }
    Json bids(const std::string& id) { return ask({{"OPT", "32"}, {"creditorId", id}, {"currPage", "1"}}); }
    Json favourites() { return ask({{"OPT", "65"}, {"id", kDemoLender}}); }
    Json favouriteOf(const std::string& id) {
        const Json list = favourites()["list"];
        for (const auto& row : list) {
            // The favourite has an id of its own; the transfer it keeps is in invest_transfer_id.
            if (row["invest_transfer_id"].dump() == id) return row;
        }
        return nullptr;
    }
};

TEST_F(TransferCatalogueTest, EveryMarketTransferOpensItsDetailBiddingBidsAndBorrower) {
    const std::vector<Json> rows = market();
    ASSERT_EQ(rows.size(), 14u);
    // Collects the ids so that the count at the end proves the 14 rows are 14 different transfers,
    // with none repeated from one page to the next.
    std::set<std::string> ids;
    for (const auto& row : rows) {
        const std::string id = row["id"].dump();
        SCOPED_TRACE(id);
        ids.insert(id);

        const Json shown = detail(id);
        ASSERT_EQ(shown["error"], "-1") << shown.dump();
        // The detail names the same facts differently from the market: principal is debt_amount
        // there, auctionBasePrice is transfer_price and maxOfferPrice is max_price.
        EXPECT_EQ(shown["creditorTitle"], row["title"]);
        EXPECT_EQ(shown["creditorReason"], row["transfer_reason"]);
        EXPECT_EQ(shown["apr"], row["apr"]);
        EXPECT_EQ(shown["principal"], row["debt_amount"]);
        EXPECT_EQ(shown["auctionBasePrice"], row["transfer_price"]);
        EXPECT_EQ(shown["maxOfferPrice"], row["max_price"]);

        const Json auction = ask({{"OPT", "33"}, {"creditorId", id}, {"id", kDemoLender}});
        ASSERT_EQ(auction["error"], "-1") << auction.dump();
        EXPECT_EQ(auction["title"], row["title"]);
        EXPECT_EQ(auction["principal"], row["debt_amount"]);
        EXPECT_EQ(auction["auctionBasePrice"], row["transfer_price"]);

        // The bids shown are the latest of those counted, none above the highest.
        const Json offers = bids(id);
        ASSERT_EQ(offers["error"], "-1");
        // Only the first page of bids is asked for, so the rows may be fewer than join_times
        // counts but not more.
        EXPECT_LE(offers["list"].size(), row["join_times"].get<std::size_t>());
        for (const auto& offer : offers["list"]) {
            // An offer price may come as text or as a number, and both are brought to a double
            // before they are compared.
            const double price = offer["offer_price"].is_string()
                                     ? std::stod(offer["offer_price"].get<std::string>())
                                     : offer["offer_price"].get<double>();
            EXPECT_LE(price, row["max_price"].get<double>()) << offer.dump();
        }

        // The borrower page asks operation 3 for the borrower's facts.
        const std::string borrower = shown["borrowerId"];
        const Json facts = ask({{"OPT", "3"}, {"id", borrower}});
        EXPECT_EQ(facts["error"], "-1") << borrower << " " << facts.dump();
        EXPECT_TRUE(shown["debtUserIdSign"] == "du-sign-3301" || shown["debtUserIdSign"] == "du-sign-3302");
    }
    EXPECT_EQ(ids.size(), 14u);
}

TEST_F(TransferCatalogueTest, EveryMarketTransferCanBeKeptAndListsAsTheMarketShowsIt) {
    // These four are favourites in the shipped data, so they are not added again. The other ten
    // are, which gives the 14 at the end.
    const std::set<std::string> keptAtStart{"9001", "9002", "9003", "9004"};
    for (const auto& row : market()) {
        const std::string id = row["id"].dump();
        SCOPED_TRACE(id);
        if (!keptAtStart.contains(id)) {
            EXPECT_TRUE(favouriteOf(id).is_null());
            // A transfer is kept by the sign from its detail, not by its id.
            const Json kept = ask({{"OPT", "73"}, {"sign", detail(id)["sign"]}, {"id", kDemoLender}});
            ASSERT_EQ(kept["error"], "-1") << kept.dump();
        }
        const Json favourite = favouriteOf(id);
        ASSERT_TRUE(favourite.is_object());
        EXPECT_EQ(favourite["transfer_title"], row["title"]);
        EXPECT_EQ(favourite["debt_amount"], row["debt_amount"]);
        EXPECT_EQ(favourite["transfer_price"], row["transfer_price"]);
        EXPECT_EQ(favourite["max_offer_price"], row["max_price"]);
        EXPECT_EQ(favourite["is_quality_debt"], row["is_quality_debt"]);
        // Asked a moment apart: the same end within a few seconds.
        if (row["end_time"].is_object()) {
            EXPECT_NEAR(favourite["end_time"]["time"].get<double>(), row["end_time"]["time"].get<double>(),
                        5000);
        }
        // Only the presence of a repayment time is compared, not its value.
        EXPECT_EQ(favourite["repayment_time"].is_null(), row["repayment_time"].is_null());
        // The detail gives the favourite's id as text while the favourites list has a number,
        // hence the dump().
        EXPECT_EQ(detail(id)["attentionDebtId"], favourite["id"].dump());
    }
    EXPECT_EQ(favourites()["list"].size(), 14u);
}

TEST_F(TransferCatalogueTest, AnAcceptedBidShowsInTheMarketTheDetailTheFavouritesAndTheBids) {
    const Json before = marketRow("9001");
    ASSERT_TRUE(before.is_object());
    // The number of bids is taken before bidding, so the checks below do not depend on how many
    // are shipped.
    const std::size_t shownBefore = bids("9001")["list"].size();
    const auto asked = std::chrono::system_clock::now();

    // The deal password travels encrypted, under the cipher key of the fixture's own settings.
    const WireCipher cipher(keys().cipherKey);
    const Json accepted = ask({{"OPT", "34"},
                               {"creditorId", "9001"},
                               {"id", kDemoLender},
                               {"amount", "10000"},
                               {"dealPwd", cipher.encrypt("135790")}});
    ASSERT_EQ(accepted["error"], "-1") << accepted.dump();

    const Json after = marketRow("9001");
    // One accepted bid has to reach three separate answers: the market row, the detail and the
    // favourite.
    EXPECT_EQ(after["max_price"], 10000);
    EXPECT_EQ(after["join_times"], before["join_times"].get<long long>() + 1);
    EXPECT_EQ(detail("9001")["maxOfferPrice"], 10000);
    EXPECT_EQ(favouriteOf("9001")["max_offer_price"], 10000);

    const Json offers = bids("9001")["list"];
    // The new bid adds one row and comes first, so offers[0] below is the one just made.
    ASSERT_EQ(offers.size(), shownBefore + 1);
    // Bidders are shown masked, the demo lender too.
    EXPECT_EQ(offers[0]["name"], "d***");
    EXPECT_EQ(offers[0]["offer_price"], 10000);
    const long long milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(asked.time_since_epoch()).count();
    // The server stamps the bid with its own clock, so five seconds are allowed between sending
    // and stamping.
    EXPECT_NEAR(offers[0]["time"]["time"].get<double>(), static_cast<double>(milliseconds), 5000);

    // A refused bid changes none of it; another transfer is untouched.
    const Json refused = ask({{"OPT", "34"},
                              {"creditorId", "9001"},
                              {"id", kDemoLender},
                              {"amount", "10100"},
                              {"dealPwd", cipher.encrypt("000000")}});
    EXPECT_EQ(refused["error"], ServiceReply::kRefused);
    EXPECT_EQ(marketRow("9001")["join_times"], after["join_times"]);
    EXPECT_EQ(bids("9001")["list"].size(), shownBefore + 1);
    // For a transfer nobody bid on here, market and detail still agree, and its first bid is still
    // another bidder's.
    EXPECT_EQ(marketRow("9003")["max_price"], detail("9003")["maxOfferPrice"]);
    EXPECT_EQ(bids("9003")["list"][0]["name"], "周**");
}

// The client's market and detail screens against the server: a card opens
// the transfer it shows.
class TransferMarketScreenData : public testing::StandInTestCase {
  protected:
    // The market keeps its last page in the caches folder: the fixture's
    // sandbox is this test's own.
    TransferMarketScreenData() {
        // The shared Application is reset before the delegate is set, so this test's delegate and
        // window replace whatever was there.
        kit::Application::shared().reset();
        kit::Application::shared().setDelegate(app);
        auto user = kit::make<mw::UserInfo>();
        user->userId = kDemoLender;
        app->userInfo = user;
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    ~TransferMarketScreenData() override { kit::Application::shared().reset(); }

    std::shared_ptr<mw::AppDelegate> app = kit::make<mw::AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<mw::BaseNavigationVC> navigation =
        kit::make<mw::BaseNavigationVC>(kit::make<kit::ViewController>());
    kit::testing::Driver driver;
};

TEST_F(TransferMarketScreenData, EachCardOpensTheDetailOfItsTransfer) {
    auto market = kit::make<mw::TransferViewController>();
    navigation->pushViewController(market, false);
    // The market lists 14 transfers and the screen loads them by page, so ten rows mean that the
    // first page has arrived.
    ASSERT_TRUE(kit::RunLoop::main().runUntil([&] { return market->dataArrays.size() == 10; }, 10.0));
    // The first card, the ended one and the one ending within a minute.
    for (const std::size_t card : {std::size_t{0}, std::size_t{3}, std::size_t{5}}) {
        // A copy, not a reference: the rows may be loaded again while the detail is open, and the
        // title and id are still needed then.
        const mw::CreditorTransfer shown = market->dataArrays[card];
        SCOPED_TRACE(shown.title);
        ASSERT_TRUE(driver.tapRow(market->tableView, 0, static_cast<int>(card)));
        // The cast gives null if the tap led to some other screen, which the ASSERT below reports
        // before detail is used.
        auto detail =
            std::dynamic_pointer_cast<mw::DetailsOfCreditorViewController>(navigation->topViewController());
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(detail->creditorId, std::to_string(shown.creditorId));
        // The id is set as soon as the screen opens, but the title is filled only when the reply
        // has come.
        ASSERT_TRUE(kit::RunLoop::main().runUntil([&] { return !detail->titleLabel->text().empty(); }, 10.0));
        EXPECT_EQ(detail->titleLabel->text(), shown.title);
        EXPECT_NE(driver.banner().text, "该债权转让不存在");
        navigation->popViewController(false);
        // The list has to hold its ten rows again before the next card is read by index.
        ASSERT_TRUE(kit::RunLoop::main().runUntil([&] { return market->dataArrays.size() == 10; }, 10.0));
    }
}

}  // namespace
}  // namespace transfer_catalogue_test
}  // namespace standin

// The demo data the server ships with: it loads, it is what the client's
// lists need, and every picture it names is served.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "data_files.h"
#include "demo_images.h"
#include "kit/ui/image_codec.h"

namespace standin {
namespace shipped_data_test {
namespace {

using Json = nlohmann::json;

// Amounts and rates are kept as text in the data. Both calls throw when a value is not text or
// does not begin with a number, and googletest reports that as a failure of the test.
double number(const Json& text) {
    return std::stod(text.get<std::string>());
}

// Walks through nested lists and objects and gathers picture names. A text counts only if it
// begins with "/images/", so a path in the middle of a page is not found. The set keeps a picture
// named in several places once.
void collectPictures(const Json& value, std::set<std::string>& into) {
    if (value.is_string()) {
        const std::string text = value;
        // "/images/" is 8 characters long, so "/images/banner1.png" goes in as "banner1.png", the
        // form DemoImages::find() takes.
        if (text.starts_with("/images/")) into.insert(text.substr(8));
    } else if (value.is_structured()) {
        for (const auto& item : value) collectPictures(item, into);
    }
}

class ShippedData : public ::testing::Test {
  protected:
    DataFiles data{DataFiles::defaultDirectory()};
};

TEST_F(ShippedData, EveryOperationTheScreensSendHasData) {
    for (const char* code : {"8", "10", "27", "122", "127", "162", "888"}) {
        EXPECT_TRUE(data.operations().contains(code)) << code;
    }
    const Json& account = data.account();
    EXPECT_EQ(account["name"], "demo");
    EXPECT_EQ(account["password"], "demo1234");
    EXPECT_EQ(account["smsCode"], "246810");
    // Only the presence of these members is checked, so an empty value would pass.
    for (const char* member : {"username", "headImg", "creditRating", "creditLimit", "vipStatus", "id",
                               "hasEmail", "hasMobile", "mobile", "realName", "idcard"}) {
        EXPECT_TRUE(account["profile"].contains(member)) << member;
    }
}

TEST_F(ShippedData, TheAgreementsAreHtmlPagesOfTheirOwn) {
    const std::string registration = data.operations().at("8")["reply"]["content"];
    const std::string vip = data.operations().at("27")["reply"]["content"];
    for (const auto& [page, title] :
         {std::pair{registration, "用户注册协议"}, std::pair{vip, "VIP 会员服务协议"}}) {
        EXPECT_TRUE(page.starts_with("<!DOCTYPE html>")) << title;
        EXPECT_TRUE(page.ends_with("</html>")) << title;
        // The title must be the whole text of the heading after the site's name, so two pages
        // swapped by mistake would fail here.
        EXPECT_NE(page.find(std::string("<h1>Marrowell ") + title + "</h1>"), std::string::npos) << title;
        EXPECT_NE(page.find("charset=\"utf-8\""), std::string::npos) << title;
    }
}

TEST_F(ShippedData, BidsCoverWhatTheListsShow) {
    const Json& bids = data.bids();
    ASSERT_GE(bids.size(), 20u);
    std::set<std::string> ids;
    std::set<std::string> units;
    std::set<std::string> repayments;
    int full = 0;
    int quality = 0;
    for (const auto& bid : bids) {
        for (const char* member : {"id", "title", "amount", "apr", "period", "period_unit", "loan_schedule",
                                   "has_invested_amount", "repay_name", "loan_type_id"}) {
            // An assertion and not an expectation, because the lines below read these members as
            // text and would throw on anything else.
            ASSERT_TRUE(bid.contains(member) && bid[member].is_string()) << bid.dump() << " " << member;
        }
        ASSERT_TRUE(bid["time"]["time"].is_number()) << bid.dump();
        ids.insert(bid["id"].get<std::string>());
        units.insert(bid["period_unit"].get<std::string>());
        repayments.insert(bid["repay_name"].get<std::string>());
        // The progress is a percentage: 40 on an amount of 50000 means 20000 invested. Rounding to
        // the cent can be off by 0.005, so the tolerance of 0.006 below leaves a little over for
        // floating-point error.
        const double progress = number(bid["loan_schedule"]);
        full += progress >= 100;
        // A bid without is_quality counts as false, so the data need not name it everywhere.
        // Adding the bool counts the bids that have it set.
        quality += bid.value("is_quality", false);
        // What is invested is the progress of the amount, to the cent.
        EXPECT_NEAR(number(bid["has_invested_amount"]), number(bid["amount"]) * progress / 100, 0.006)
            << bid["id"];
    }
    // The set drops repeats, so equal sizes mean that no two bids share an id.
    EXPECT_EQ(ids.size(), bids.size());
    // Besides "0" and "-1" at least one more unit must occur, so the lists have each kind of
    // period to show.
    EXPECT_TRUE(units.contains("0") && units.contains("-1") && units.size() >= 3);
    EXPECT_GE(repayments.size(), 3u);
    EXPECT_GE(full, 3);
    EXPECT_GE(quality, 4);
}

TEST_F(ShippedData, LoanTypesAreTwelveAndEveryBidHasOne) {
    const Json& products = data.operations().at("162")["reply"]["products"];
    ASSERT_EQ(products.size(), 12u);
    std::set<std::string> typeIds;
    for (const auto& product : products) {
        EXPECT_FALSE(product["name"].get<std::string>().empty());
        typeIds.insert(product["id"].get<std::string>());
    }
    // Twelve different ids among twelve products leave no room for a repeated one.
    EXPECT_EQ(typeIds.size(), 12u);
    // A bid whose type is not among the products would refer to a loan type that operation 162
    // does not list.
    for (const auto& bid : data.bids()) EXPECT_TRUE(typeIds.contains(bid["loan_type_id"])) << bid["id"];
}

TEST_F(ShippedData, EveryPictureTheDataNamesIsServedAsAPng) {
    std::set<std::string> named;
    collectPictures(data.account(), named);
    collectPictures(data.bids(), named);
    // Any entry of the operations can name pictures at any depth, so each is searched whole, along
    // with the account and the bids.
    for (const auto& [code, operation] : data.operations()) collectPictures(operation, named);
    // Guards the loop below, which would pass without checking anything if no names had been
    // found.
    ASSERT_GE(named.size(), 10u);

    const DemoImages images;
    for (const auto& name : named) {
        const std::string* png = images.find(name);
        // find() gives a null pointer for a name it does not have, so the test stops here before
        // the pointer is followed.
        ASSERT_NE(png, nullptr) << name;
        const auto bitmap = kit::decodePng(*png);
        ASSERT_TRUE(bitmap && bitmap->isValid()) << name;
    }
    // The first banner is drawn from brand red at its top edge.
    const auto banner = kit::decodePng(*images.find("banner1.png"));
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->width, 640);
    EXPECT_EQ(banner->height, 320);
    // The first four bytes are one pixel as red, green, blue and alpha, so 255 at the end means
    // fully opaque.
    EXPECT_EQ(std::vector<std::uint8_t>(banner->rgba.begin(), banner->rgba.begin() + 4),
              (std::vector<std::uint8_t>{215, 0, 41, 255}));
}

}  // namespace
}  // namespace shipped_data_test
}  // namespace standin

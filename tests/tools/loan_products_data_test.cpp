// The loan products (operation 18) as the product list reads them: the six
// products the credit-line and publishing data name, their amounts in both
// forms the server sends, pictures it serves and conditions that fill the
// unfolded panel.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "borrow/application_requirements_view_controller.h"
#include "borrow/loan_type.h"
#include "data_file_operation.h"
#include "data_files.h"
#include "demo_account.h"
#include "demo_images.h"
#include "key_settings.h"
#include "kit/foundation/json.h"
#include "kit/testing/environment.h"
#include "service_reply.h"

namespace standin {
namespace loan_products_data_test {
namespace {

using Json = nlohmann::json;

// Asks for the loan products once per test and hands the rows to the code the client uses for
// them. One test reads every row into a LoanType and checks names, ids, amounts and pictures; the
// other loads the conditions panel for each row and measures its text. The environment of kit's
// own test case is used because the panel is a real view.
class LoanProductsDataTest : public kit::testing::TestCase {
  protected:
    LoanProductsDataTest()
        : data_(DataFiles::defaultDirectory()),
          account_(data_.account(), data_.bids(),
                   WireCipher(KeySettings::load(KeySettings::defaultFile()).cipherKey)) {}

    Json ask() {
        // Runs the data-file operation for 18 directly; at() throws if the data has no such code.
        return DataFileOperation(data_.operations().at("18"))(ServiceQuery::of({{"OPT", "18"}, {"body", ""}}),
                                                              account_);
    }

    DataFiles data_;
    DemoAccount account_;
};

TEST_F(LoanProductsDataTest, TheSixProductsReadWithTheirPicturesAndAmounts) {
    const Json reply = ask();
    ASSERT_EQ(reply["error"], "-1");
    const DemoImages images;
    std::vector<std::string> names;
    std::vector<std::string> ids;
    // Notes whether each id and smallest amount is a number or a text. The set ends as {true,
    // false} only if both forms occur somewhere among the rows.
    std::set<bool> numberForms;
    for (const auto& item : reply["list"]) {
        const kit::Json copy = kit::Json::parse(item.dump());
        const auto product = mw::LoanType::fromListItem(kit::Value(copy));
        names.push_back(product->name);
        ids.push_back(product->ID);
        numberForms.insert(item["id"].is_number());
        numberForms.insert(item["minAmount"].is_number());
        // Compared as numbers, because as texts "10000" would sort before "500". A text that does
        // not begin with a number makes stod throw.
        EXPECT_LT(std::stod(product->minAmount), std::stod(product->maxAmount)) << item.dump();
        EXPECT_FALSE(product->des.empty()) << item.dump();
        EXPECT_FALSE(product->applicantCondition.empty()) << item.dump();
        const std::string picture = item["smallImageFilename"];
        // The prefix "/images/" is 8 characters long, so substr(8) below leaves the bare file name
        // the image store is asked for.
        ASSERT_TRUE(picture.starts_with("/images/")) << picture;
        EXPECT_NE(images.find(picture.substr(8)), nullptr) << picture;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"信用借款", "实地认证借款", "抵押借款", "净值借款", "秒还借款",
                                               "学生借款"}));
    EXPECT_EQ(ids, (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
    // Both forms the platform's server uses.
    EXPECT_EQ(numberForms, (std::set<bool>{true, false}));
}

TEST_F(LoanProductsDataTest, OneProductsConditionsRunPastTheRoomOfTheUnfoldedPanel) {
    const Json reply = ask();
    ASSERT_FALSE(reply["list"].empty());
    bool overflows = false;
    for (const auto& item : reply["list"]) {
        auto panel = kit::make<mw::ApplicationRequirementsViewController>();
        panel->applyStr = item["applicantCondition"];
        // Loads the view, which creates the label measured below; the text is set beforehand.
        panel->view();
        // This is the height the whole text wants at a width of 285, while the frame is the room
        // it gets, at most 60. One product must want more than that.
        const double needed = panel->applyLabel->sizeThatFits(kit::Size{285, 0}).height;
        EXPECT_LE(panel->applyLabel->frame().height(), 60);
        overflows = overflows || needed > 60;
    }
    EXPECT_TRUE(overflows);
}

}  // namespace
}  // namespace loan_products_data_test
}  // namespace standin

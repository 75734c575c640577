// The calculators' operations: the yield of a tender (22), the cost of a loan
// (9), the net-value limit (139), and the shipped materials (124) and
// repayment ways (163) the calculators read.

#include "calculator_operations.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "service_reply.h"
#include "stand_in_fixture.h"

namespace standin {
namespace calculator_operations_test {
namespace {

using Json = nlohmann::json;

ServiceQuery query(std::map<std::string, std::string> values) {
    return ServiceQuery::of(std::move(values));
}

// The monthly rate is 12 % / 12 = 1 %. Way 1 repays in equal instalments, way 2 pays 120 interest
// each month, way 3 pays 12000 + 1440 at once, and way 4 pays 360, three months' interest, at a
// time. The sum is the interest alone. For way 1 it comes from the unrounded instalment: 12 ×
// 1066.19 - 12000 would give 794.28, not 794.23.
TEST(CalculatorOperations, TheYieldOfATenderByWay) {
    struct Case {
        const char* way;
        double monPay;
        const char* sum;
    };
    // 12000 at 12 % a year for 12 months.
    for (const Case& c : {Case{"1", 1066.19, "794.23"}, Case{"2", 120, "1440.00"},
                          Case{"3", 13440, "1440.00"}, Case{"4", 360, "1440.00"}}) {
        SCOPED_TRACE(c.way);
        const Json reply = CalculatorOperations::tenderYield(query({{"amount", "12000"},
                                                                    {"apr", "12"},
                                                                    {"deadline", "12"},
                                                                    {"repayType", c.way},
                                                                    {"loadType", "0"}}));
        ASSERT_EQ(reply["error"], ServiceReply::kSuccess) << reply.dump();
        // monPay is a number and sum a text with two decimals, so they are compared differently.
        EXPECT_DOUBLE_EQ(reply["monPay"].get<double>(), c.monPay);
        EXPECT_EQ(reply["sum"], c.sum);
    }
}

TEST(CalculatorOperations, RewardsAddToTheYield) {
    const std::map<std::string, std::string> base{
        {"amount", "10000"}, {"apr", "12"}, {"deadline", "1"}, {"repayType", "2"}};
    // Copies the base for each call, so one reward does not carry over into the next.
    auto with = [&](const std::string& key, const std::string& value) {
        auto values = base;
        values[key] = value;
        return CalculatorOperations::tenderYield(query(values));
    };
    // The base earns 10000 × 1 % = 100 in its one month. awardScale is a fraction of the amount,
    // not a percentage: 10000 × 0.015 = 150 more.
    EXPECT_EQ(with("awardScale", "0.015")["sum"], "250.00");
    // The bonus is a plain amount: 100 + 50 = 150. A negative one is refused rather than
    // subtracted.
    EXPECT_EQ(with("bonus", "50.00")["sum"], "150.00");
    EXPECT_EQ(with("bonus", "-1")["error"], ServiceReply::kRefused);
}

TEST(CalculatorOperations, RefusesWhatIsNoNumber) {
    const std::map<std::string, std::string> tender{
        {"amount", "1000"}, {"apr", "10"}, {"deadline", "6"}, {"repayType", "1"}};
    // One value is spoiled at a time and the others stay valid: text, a negative rate, a term that
    // is not whole, and a way outside 1 to 4.
    for (const auto& [key, value] : std::map<std::string, std::string>{
             {"amount", "abc"}, {"apr", "-1"}, {"deadline", "1.5"}, {"repayType", "5"}}) {
        SCOPED_TRACE(key);
        auto values = tender;
        values[key] = value;
        const Json reply = CalculatorOperations::tenderYield(query(values));
        EXPECT_EQ(reply["error"], ServiceReply::kRefused);
        EXPECT_FALSE(reply["msg"].get<std::string>().empty());
    }
    // Missing values are refused like bad ones, and so is a term of zero.
    EXPECT_EQ(CalculatorOperations::loanCost(query({}))["error"], ServiceReply::kRefused);
    EXPECT_EQ(
        CalculatorOperations::loanCost(query(
            {{"borrowSum", "1000"}, {"yearRate", "10"}, {"borrowTime", "0"}, {"repayWay", "1"}}))["error"],
        ServiceReply::kRefused);
}

TEST(CalculatorOperations, TheCostOfALoanWithItsSchedule) {
    // 12000 at 12 % a year for 12 months in equal instalments.
    Json reply = CalculatorOperations::loanCost(query({{"borrowSum", "12000"},
                                                       {"yearRate", "12"},
                                                       {"borrowTime", "12"},
                                                       {"repayWay", "1"},
                                                       {"isDay", "0"}}));
    ASSERT_EQ(reply["error"], ServiceReply::kSuccess) << reply.dump();
    // The yearly rate arrives in percent and leaves as a monthly fraction: 12 / 100 / 12 = 0.01.
    EXPECT_DOUBLE_EQ(reply["monRate"].get<double>(), 0.01);
    EXPECT_DOUBLE_EQ(reply["monPay"].get<double>(), 1066.19);
    // Taken from the unrounded instalment and then rounded; 12 × 1066.19 would be 12794.28.
    EXPECT_DOUBLE_EQ(reply["allPay"].get<double>(), 12794.23);
    ASSERT_EQ(reply["list"].size(), 12u);
    EXPECT_DOUBLE_EQ(reply["list"][11]["stillPay"].get<double>(), 0);
    // stillPay is what remains to be paid, interest included: 12794.23 - 1066.19 = 11728.04. It
    // reaches exactly 0 in the last row.
    EXPECT_DOUBLE_EQ(reply["list"][0]["stillPay"].get<double>(), 11728.04);

    // Interest first: the principal comes with the last month.
    reply = CalculatorOperations::loanCost(query({{"borrowSum", "12000"},
                                                  {"yearRate", "12"},
                                                  {"borrowTime", "3"},
                                                  {"repayWay", "2"},
                                                  {"isDay", "0"}}));
    ASSERT_EQ(reply["list"].size(), 3u);
    EXPECT_DOUBLE_EQ(reply["list"][0]["monPay"].get<double>(), 120);
    // The last month pays its interest and the principal, 120 + 12000. All three months come to
    // 12360, which leaves 12240 after the first.
    EXPECT_DOUBLE_EQ(reply["list"][2]["monPay"].get<double>(), 12120);
    EXPECT_DOUBLE_EQ(reply["allPay"].get<double>(), 12360);
    EXPECT_DOUBLE_EQ(reply["list"][0]["stillPay"].get<double>(), 12240);

    // A loan in days is one payment with interest by the day.
    reply = CalculatorOperations::loanCost(query({{"borrowSum", "36000"},
                                                  {"yearRate", "10"},
                                                  {"borrowTime", "30"},
                                                  {"repayWay", "1"},
                                                  {"isDay", "1"}}));
    ASSERT_EQ(reply["list"].size(), 1u);
    // A day's interest is a 360th of a year's: 36000 × 10 % / 360 × 30 = 300. With 365 days it
    // would be 295.89.
    EXPECT_DOUBLE_EQ(reply["allPay"].get<double>(), 36300);
}

TEST(CalculatorOperations, TheNetValueLimitIsTheDemoLendersOnly) {
    const std::map<std::string, std::string> amounts{
        {"balance", "1000"}, {"receive", "2500.5"}, {"pay", "500"}};
    // Takes the values by copy, because it adds the id to them.
    auto ask = [&](const std::string& id, std::map<std::string, std::string> values) {
        values["id"] = id;
        return CalculatorOperations::netValue(query(values), "10086");
    };
    // Balance plus receivables less debts: 1000 + 2500.5 - 500 = 3000.50.
    EXPECT_EQ(ask("10086", amounts)["amount"], "3000.50");
    // 1 + 0 - 9 is below zero, and the limit stops at 0.00.
    EXPECT_EQ(ask("10086", {{"balance", "1"}, {"receive", "0"}, {"pay", "9"}})["amount"], "0.00");
    EXPECT_EQ(ask("20001", amounts)["error"], ServiceReply::kRefused);
    // A blank balance is refused, not read as zero.
    EXPECT_EQ(ask("10086", {{"balance", " "}, {"receive", "0"}, {"pay", "0"}})["error"],
              ServiceReply::kRefused);
}

class ShippedCalculatorData : public testing::StandInTestCase {};

TEST_F(ShippedCalculatorData, MaterialsAndWaysForEveryone) {
    // No id is sent: these lists are answered without a user.
    const Json materials = call({{"OPT", "124"}, {"body", ""}}).json;
    ASSERT_EQ(materials["error"], "-1");
    EXPECT_EQ(materials["amountKey"], "500");
    ASSERT_EQ(materials["list"].size(), 9u);
    for (const auto& material : materials["list"]) {
        EXPECT_TRUE(material["name"].is_string());
        // Scores may come as numbers or as texts, so a reader has to accept both.
        EXPECT_TRUE(material["creditScore"].is_number() || material["creditScore"].is_string());
    }
    const Json ways = call({{"OPT", "163"}, {"body", ""}}).json;
    ASSERT_EQ(ways["repayments"].size(), 4u);
    // Every way the calculators offer is one the computing operations take.
    for (const auto& way : ways["repayments"]) {
        // dump turns a numeric id into plain digits. An id shipped as text would keep its
        // quotation marks and not be a valid way.
        const Json reply = call({{"OPT", "9"},
                                 {"body", ""},
                                 {"borrowSum", "1000"},
                                 {"yearRate", "10"},
                                 {"borrowTime", "6"},
                                 {"repayWay", way["id"].dump()},
                                 {"isDay", "0"}})
                               .json;
        EXPECT_EQ(reply["error"], "-1") << way.dump();
    }
}

}  // namespace
}  // namespace calculator_operations_test
}  // namespace standin

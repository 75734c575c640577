/*
 * Feeds small JSON replies to the static readers of ReviewIntegralDetail, BorrowingBillDetail and
 * LiteratureAudit and checks the fields of the records they build. Every test parses its own text
 * and calls the readers directly, with no screen and no request involved. The replies mix numbers,
 * numeric text, nulls, absent keys and wrong types, because the rule the tests hold is that an
 * unreadable value becomes 0, an empty string or an empty optional and never stops the rest of the
 * record from being read.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "borrow/borrowing_bill_detail.h"
#include "borrow/literature_audit.h"
#include "borrow/review_integral_detail.h"
#include "kit/testing/environment.h"

namespace mw {
namespace borrower_records_test {
namespace {

class BorrowerRecordsTest : public kit::testing::TestCase {};

kit::Json parse(const char* text) {
    return kit::Json::parse(text);
}

TEST_F(BorrowerRecordsTest, AuditItemFillersReadEachOperationsKeys) {
    // In this reply the rows sit at list.page and the limit per point stands beside the list, so
    // one creditLimit applies to both rows.
    const kit::Json points = parse(R"({"creditLimit": "100.9", "list": {"page": [
        {"name": "身份证", "id": 7, "type": "1", "credit_score": "12.7", "audit_cycle": 3, "auditFee": "20",
         "period": 6, "description": "正反面"},
        {"name": "收入证明", "id": "8", "type": 9, "credit_score": 99999999999, "audit_cycle": "x"}]}})");
    const auto fromPoints = ReviewIntegralDetail::fromIntegralReply(points);
    ASSERT_EQ(fromPoints.size(), 2u);
    EXPECT_EQ(fromPoints[0]->no, "7");
    // The fraction is cut off, not rounded: "12.7" reads as 12.
    EXPECT_EQ(fromPoints[0]->creditScore, 12);
    // Limit per point times score, each cut to a whole number before multiplying: 100 * 12 = 1200.
    // Multiplying first would give 100.9 * 12.7 = 1281.43.
    EXPECT_EQ(fromPoints[0]->creditLimit, 1200);
    EXPECT_EQ(fromPoints[0]->auditCycle, 3);
    EXPECT_EQ(fromPoints[0]->auditFee, 20);
    EXPECT_EQ(fromPoints[0]->period, 6);
    EXPECT_EQ(fromPoints[0]->descriptionStr, "正反面");
    EXPECT_EQ(fromPoints[1]->no, "8");
    // Past 32 bits: as a missing score.
    EXPECT_EQ(fromPoints[1]->creditScore, 0);
    // Follows from the score that was read as 0: 100 * 0 = 0.
    EXPECT_EQ(fromPoints[1]->creditLimit, 0);
    EXPECT_EQ(fromPoints[1]->auditCycle, 0);
    EXPECT_EQ(fromPoints[1]->descriptionStr, "");

    // Here list is the array itself, and the score and cycle keys are in camel case, unlike the
    // points reply above.
    const kit::Json subjects = parse(R"({"list": [
        {"name": "房产证", "id": 3, "type": 2, "creditScore": 5, "auditCycle": 7},
        {"name": "车辆行驶证", "id": 4, "creditScore": "6"}]})");
    const auto fromSubjects = ReviewIntegralDetail::fromSubjectReply(subjects);
    ASSERT_EQ(fromSubjects.size(), 2u);
    // Neither value is in the reply: Tag matches the row's position counted from 0, and Checked
    // starts at 0.
    EXPECT_EQ(fromSubjects[1]->Tag, 1);
    EXPECT_EQ(fromSubjects[1]->Checked, 0);
    EXPECT_EQ(fromSubjects[0]->auditCycle, 7);
    EXPECT_EQ(fromSubjects[0]->creditLimit, 0);  // no per-point limit in the reply

    const kit::Json items =
        parse(R"({"auditItems": [{"name": 42, "strStatus": "审核中", "type": 1, "id": 5}]})");
    const auto fromItems = ReviewIntegralDetail::fromApplicationReply(items);
    ASSERT_EQ(fromItems.size(), 1u);
    EXPECT_EQ(fromItems[0]->name, "42");
    EXPECT_EQ(fromItems[0]->stateStr, "审核中");
    // The reply does carry type 1 and id 5, but this reader leaves both fields at their defaults.
    EXPECT_EQ(fromItems[0]->type, 0);
    EXPECT_EQ(fromItems[0]->no, "");

    // Each reply goes through all three readers, so a key that is malformed for one of them is
    // simply absent for another. Both must give an empty result.
    for (const char* bad : {R"({"list": null})", R"({"list": "x"})", R"({})", R"({"auditItems": {}})"}) {
        const kit::Json reply = parse(bad);
        EXPECT_TRUE(ReviewIntegralDetail::fromSubjectReply(reply).empty()) << bad;
        EXPECT_TRUE(ReviewIntegralDetail::fromIntegralReply(reply).empty()) << bad;
        EXPECT_TRUE(ReviewIntegralDetail::fromApplicationReply(reply).empty()) << bad;
    }
}

TEST_F(BorrowerRecordsTest, KindWords) {
    // Only 1 to 5 have a word. The values just outside that range, 0 and 6, and a negative one
    // give an empty string.
    const struct {
        std::int64_t type;
        const char* word;
    } cases[] = {{0, ""},     {1, "图片"}, {2, "文本"}, {3, "视频"}, {4, "音频"},
                 {5, "表格"}, {6, ""},     {7, ""},     {-1, ""}};
    for (const auto& c : cases) EXPECT_EQ(ReviewIntegralDetail::kindWord(c.type), c.word) << c.type;
}

TEST_F(BorrowerRecordsTest, BillDetailFromALoadReply) {
    const kit::Json reply = parse(R"({"platformName": "马罗维尔", "hotline": "400-800-1234",
        "billDetail": {"user_name": "demo", "loan_periods": "12", "has_payed_periods": 5, "apr": "9.6",
                       "current_pay_amount": 1050.5, "user_amount": "1234567.89",
                       "repayment_time": {"time": 1719878400000}, "produce_bill_time": null},
        "page": {"page": [
            {"title": "第一期", "status": -1, "overdue_mark": "1", "repayment_time": null},
            {"title": "第二期", "status": "2", "current_pay_amount": "10.00"},
            {"title": "第一期", "status": -1, "overdue_mark": "1", "repayment_time": null}]}})");
    const BorrowingBillDetail detail = BorrowingBillDetail::fromReply(reply);
    EXPECT_EQ(detail.platformName, "马罗维尔");
    // Derived, not sent: 12 - 5 = 7, with one count given as text and the other as a number.
    EXPECT_EQ(detail.billDetail.remainPeriods, 7);
    EXPECT_DOUBLE_EQ(detail.billDetail.apr, 9.6);
    // Amounts are kept as text, so a numeric 1050.5 is not padded to two decimals here.
    EXPECT_EQ(detail.billDetail.currentPayAmount, "1050.5");
    EXPECT_EQ(detail.billDetail.userAmount, "1234567.89");
    EXPECT_FALSE(detail.billDetail.repaymentTime.empty());
    EXPECT_EQ(detail.billDetail.produceBillTime, "");
    ASSERT_EQ(detail.historyArrays.size(), 3u);
    // Rows one and three are identical. Numbering by position alone would give the last row 3, but
    // equal rows share the number of the first.
    EXPECT_EQ(detail.historyArrays[0].period, 1);
    EXPECT_EQ(detail.historyArrays[1].period, 2);
    EXPECT_EQ(detail.historyArrays[2].period, 1);  // equal to the first row
    EXPECT_EQ(detail.historyArrays[0].overdueMark, 1);
    EXPECT_EQ(detail.historyArrays[1].status, 2);
    EXPECT_EQ(detail.historyArrays[0].repaymentTime, "");

    // Counts past what a reply number holds read as missing ones.
    for (const char* huge : {R"({"billDetail": {"loan_periods": 9000000000000000000,
                                                "has_payed_periods": -9000000000000000000}})",
                             R"({"billDetail": {"loan_periods": "-99999999999999999999",
                                                "has_payed_periods": "99999999999999999999"}})"}) {
        // 9000000000000000000 fits in 64 bits, but subtracting its negative would overflow, so
        // both counts must become 0 before the remainder is worked out.
        const BorrowingBillDetail read = BorrowingBillDetail::fromReply(parse(huge));
        EXPECT_EQ(read.billDetail.loanPeriods, 0) << huge;
        EXPECT_EQ(read.billDetail.hasPayedPeriods, 0) << huge;
        EXPECT_EQ(read.billDetail.remainPeriods, 0) << huge;
    }

    for (const char* bad :
         {R"({"billDetail": null, "page": null})", R"({"billDetail": "x", "page": {"page": 3}})"}) {
        const BorrowingBillDetail empty = BorrowingBillDetail::fromReply(parse(bad));
        EXPECT_EQ(empty.billDetail.userAmount, "") << bad;
        EXPECT_EQ(empty.billDetail.remainPeriods, 0) << bad;
        EXPECT_TRUE(empty.historyArrays.empty()) << bad;
    }
}

TEST_F(BorrowerRecordsTest, AuditMaterialFromARow) {
    const kit::Json row = parse(R"({"name": "身份证", "status": "3", "strStatus": "已过期", "mark": "m-1",
        "expire_time": null, "audit_time": {"time": 1719878400000}, "credit_score": 10})");
    const LiteratureAudit material = LiteratureAudit::fromRecord(row);
    EXPECT_EQ(material.status, 3);
    // A null time and an absent one both leave the optional empty, while BorrowingBillDetail turns
    // a null time into an empty string.
    EXPECT_FALSE(material.expireTime.has_value());
    EXPECT_FALSE(material.time.has_value());
    ASSERT_TRUE(material.auditTime.has_value());
    EXPECT_FALSE(material.auditTime->empty());
    EXPECT_EQ(material.mark, "m-1");
    EXPECT_EQ(material.creditScore, 10);
    // A status sent as a number reads the same as the text "3" above.
    EXPECT_EQ(LiteratureAudit::fromRecord(parse(R"({"status": 3})")).status, 3);
    EXPECT_EQ(LiteratureAudit::fromRecord(parse(R"({"status": "x"})")).mark, "");
}

}  // namespace
}  // namespace borrower_records_test
}  // namespace mw

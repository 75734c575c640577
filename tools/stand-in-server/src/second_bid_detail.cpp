/*
 * Turns the newer detail's reply into the older screen's shape by writing keys onto its own copy
 * and returning that. The term and the type come from the catalogue row, the two times from the
 * given end, and the state from the reply's own progress; the other values are fixed demo content.
 * Nothing is kept between calls.
 */
#include "second_bid_detail.h"

#include <string>

#include "server_time.h"
#include "value_text.h"

namespace standin {

namespace {

// "6个月", "1年", "30天" by the catalogue's unit ("0" months, "-1" years, else days).
std::string term(const nlohmann::json& bid) {
    // A row without a unit counts as months. With "period" 6 and unit "0" the result is "6个月"; a
    // row without a period gives the bare unit.
    const std::string unit = text(bid.value("period_unit", nlohmann::json("0")));
    const std::string period = text(bid.value("period", nlohmann::json("")));
    if (unit == "0") return period + "个月";
    if (unit == "-1") return period + "年";
    return period + "天";
}

nlohmann::json auditSubjects() {
    return nlohmann::json::array({
        {{"AuditSubjectName", "身份认证"},
         {"auditStatus", "通过审核"},
         {"imgpath", "/images/bid1.png"},
         {"isVisible", 1}},
        {{"AuditSubjectName", "工作认证"},
         {"auditStatus", "通过审核"},
         {"imgpath", "/images/bid2.png"},
         {"isVisible", 1}},
        // Not uploaded yet: no picture.
        {{"AuditSubjectName", "收入认证"}, {"auditStatus", "审核中"}, {"imgpath", nullptr}, {"isVisible", 1}},
        // The borrower keeps this one to the platform.
        {{"AuditSubjectName", "征信报告"},
         {"auditStatus", "通过审核"},
         {"imgpath", "/images/bid3.png"},
         {"isVisible", 0}},
    });
}

}  // namespace

nlohmann::json SecondBidDetail::reshape(nlohmann::json reply, const nlohmann::json& bid,
                                        std::chrono::system_clock::time_point end) {
    // A reply without "schedules" counts as 0 and so shows as open; 99.9 still gives state 2, and
    // 100 gives 3.
    const double schedule = reply.value("schedules", 0.0);
    reply["remainTime"] = serverTimeText(end);
    reply["purpose"] = "经营周转";
    reply["borrowtype"] = bid.value("image_filename", "");
    // 2 still open, 3 full.
    reply["borrowStatus"] = schedule >= 100 ? 3 : 2;
    reply["deadline"] = term(bid);
    // The first ten characters are the date, so the time of day is dropped: an end of 2024-01-01
    // 15:30:00 gives "2024-01-31 00:00:00.0".
    reply["paymentTime"] = serverTimeText(end + std::chrono::days(30)).substr(0, 10) + " 00:00:00.0";
    reply["associates"] = "杭州信达融资担保有限公司";
    reply["vipStatus"] = 1;
    reply["CBOAuditDetails"] = "平台已完成实地考察、征信查询与担保审核，借款人资信良好，还款来源稳定。";
    reply["borrowerheadImg"] = "/images/avatar.png";
    reply["creditRating"] = "/images/credit_level.png";
    reply["borrowSuccessNum"] = "12";
    reply["borrowFailureNum"] = "3";
    reply["repaymentNormalNum"] = "10";
    reply["repaymentOverdueNum"] = "0";
    reply["list"] = auditSubjects();
    reply["registrationTime"] = "2023-03-15";
    reply["SuccessBorrowNum"] = 12;
    reply["NormalRepaymentNum"] = 10;
    reply["OverdueRepamentNum"] = 0;
    reply["reimbursementAmount"] = "26000.00";
    reply["BorrowingAmount"] = "150000.00";
    reply["FinancialBidNum"] = 7;
    reply["paymentAmount"] = "0.00";
    reply["bonus"] = "50";
    return reply;
}

}  // namespace standin

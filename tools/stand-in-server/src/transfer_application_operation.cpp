/*
 * Accepts applications to transfer an investment and makes them visible in the receivables list.
 * Install reads the demo lender's investments from the receivables file once, then registers two
 * handlers: one checks an application, adds a transfer to the book and notes the investment's id;
 * the other lets the file answer and marks the noted ids in that reply. Both hold copies of the
 * same operation, linked by the shared set of ids, which begins empty with each install.
 */
#include "transfer_application_operation.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "data_file_operation.h"
#include "query_fields.h"
#include "recharge_order_operation.h"
#include "service_reply.h"
#include "value_text.h"

namespace standin {

namespace {

constexpr std::int64_t kDayMilliseconds = 24LL * 60 * 60 * 1000;
constexpr const char* kDirected = "1";
constexpr const char* kAuction = "2";
constexpr int kBeingTransferred = 1;

// The rows 42 answers the demo lender with.
nlohmann::json collectionRows(const DataFiles& data, const std::string& demoUserId) {
    // Takes the first variant whose "when" names the demo lender and whose "rows" hold an array
    // under "from". Missing levels fall back to empty values, so an incomplete variant is passed
    // over; a missing file and a file without such rows both end in the throw below.
    const auto file = data.operations().find(TransferApplicationOperation::kReceivables);
    if (file != data.operations().end()) {
        for (const auto& variant : file->second.value("variants", nlohmann::json::array())) {
            const nlohmann::json when = variant.value("when", nlohmann::json::object());
            if (when.value("id", std::string()) != demoUserId) continue;
            const nlohmann::json rows =
                variant.value("rows", nlohmann::json::object()).value("from", nlohmann::json());
            if (rows.is_array()) return rows;
        }
    }
    throw std::runtime_error("the data has no 42.json rows for the demo lender " + demoUserId);
}

}  // namespace

// Without a clock of the caller's own, the constructor falls back to the system clock in
// milliseconds, the unit "end_time" is given in.
TransferApplicationOperation::TransferApplicationOperation(std::shared_ptr<CreditorRightBook> book,
                                                           std::string demoUserId,
                                                           std::map<int, Investment> investments, Now now)
    : book_(std::move(book)),
      demoUserId_(std::move(demoUserId)),
      investments_(std::move(investments)),
      now_(now ? std::move(now) : [] {
          return std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::system_clock::now().time_since_epoch())
              .count();
      }) {}

void TransferApplicationOperation::install(OperationRegistry& operations,
                                           std::shared_ptr<CreditorRightBook> book, const DataFiles& data) {
    const std::string demoUserId =
        data.account().value("profile", nlohmann::json::object()).value("id", std::string());
    std::map<int, Investment> investments;
    // Keyed by the row's id, with the later row winning when an id comes twice. A row with 1200
    // receivable and 200 received leaves 1000, the ceiling for the transfer price.
    for (const auto& row : collectionRows(data, demoUserId)) {
        investments[row.at("id").get<int>()] = {
            row.value("title", std::string()), row.value("transfer_status", 0),
            row.value("receiving_amount", 0.0) - row.value("has_received_amount", 0.0)};
    }
    // Made once and then copied into both registrations. The copies share `applied_` through its
    // pointer, which is how an id noted by an application reaches the receivables handler;
    // building two separate operations would break that link.
    const TransferApplicationOperation application(std::move(book), demoUserId, std::move(investments));
    const DataFileOperation receivablesFile(data.operations().at(kReceivables));
    operations.add(kCode, application);
    operations.add(kReceivables,
                   [application, receivablesFile](const ServiceQuery& query, DemoAccount& account) {
                       // The file's handler answers first and its reply is then marked, so its own
                       // choice of rows stays as it is.
                       return application.receivables(receivablesFile(query, account));
                   });
}

// Works on its own copy of the reply, so the marks never reach the file's data and are laid on
// again at each request. A reply without a "list" array, such as a refusal, passes through
// unchanged.
nlohmann::json TransferApplicationOperation::receivables(nlohmann::json reply) const {
    const auto rows = reply.find("list");
    if (rows == reply.end() || !rows->is_array()) return reply;
    for (auto& row : *rows) {
        const auto id = row.find("id");
        // The type is checked before get<int>(), so a row without a whole-number id is left alone.
        if (id != row.end() && id->is_number_integer() && applied_->contains(id->get<int>()))
            row["transfer_status"] = kBeingTransferred;
    }
    return reply;
}

nlohmann::json TransferApplicationOperation::operator()(const ServiceQuery& query, DemoAccount&) const {
    // The check for an empty id comes first, or a request without an "id" would match an account
    // that has none.
    if (demoUserId_.empty() || query.value("id") != demoUserId_) return refused("请先登录");

    int investId = 0;
    try {
        std::size_t used = 0;
        // "12x" is read as 12 with only two characters used, so it falls back to 0, as does text
        // that makes stoi throw. The lookup below then decides, refusing 0 unless the data has a
        // row with that id.
        investId = std::stoi(query.value("invest_id"), &used);
        if (used != query.value("invest_id").size()) investId = 0;
    } catch (const std::exception&) {
    }
    const auto investment = investments_.find(investId);
    if (investment == investments_.end()) return refused("该投资不存在");
    // The status was read at install and does not change afterwards, so the set is needed to catch
    // a second application for the same investment in this run.
    if (investment->second.transferStatus != 0 || applied_->contains(investId))
        return refused("该债权正在转让或已转让");

    if (isBlank(query.value("transferTitle"))) return refused("请填写转让标题");
    const std::optional<double> price = RechargeOrderOperation::amountOf(query.value("transferBP"));
    if (!price) return refused("请输入正确的转让底价");
    // A price equal to the principal still passes: with 1000 to collect, 1000 is accepted and
    // 1000.01 refused.
    if (*price > investment->second.principalToCollect)
        return refused("转让底价不能高于代收本金" + twoDecimals(investment->second.principalToCollect) +
                       "元");
    const std::string way = query.value("transferWay");
    if (way != kDirected && way != kAuction) return refused("请选择转让方式");
    const std::string period = query.value("transferPeriods");
    // Exactly one character from 1 to 5, so "10", "05" and an empty text are refused. The length
    // is tested first, and the digit can later be turned into days without parsing.
    if (period.size() != 1 || period[0] < '1' || period[0] > '5') return refused("请选择转让期限");
    if (way == kDirected && isBlank(query.value("assigneeName"))) return refused("请输入受让会员用户名");

    // Reached only when every check has passed, so a refusal leaves the book untouched. The end
    // time counts from now: period "3" adds 3 × 86,400,000 = 259,200,000 milliseconds.
    book_->addTransfer({{"sign", book_->nextTransferSign()},
                        {"title", query.value("transferTitle")},
                        {"status", 0},
                        {"type", way == kDirected ? 1 : 2},
                        {"transfer_price", *price},
                        {"max_price", 0},
                        {"name", investment->second.title},
                        {"end_time", {{"time", now_() + (period[0] - '0') * kDayMilliseconds}}}});
    // Noted after the book has taken the transfer, so if adding it throws, the investment is not
    // blocked for another try.
    applied_->insert(investId);
    return ServiceReply::success({{"msg", "申请成功，请等待审核"}});
}

}  // namespace standin

/*
 * Builds a reply for each request out of one operation's stored data. operator() picks the shape,
 * trying the variants in file order before the default, and replyFor copies that shape's reply and
 * fills in the selected rows. Working on a copy keeps the placeholders in the stored data for the
 * next request.
 */
#include "data_file_operation.h"

#include "row_selection.h"
#include "service_reply.h"

namespace standin {

namespace {

// Only a string that is exactly a placeholder is replaced; "$total items" would stay as it is.
// Rows just put in are not searched again, so placeholder text inside them is left alone.
void fill(nlohmann::json& value, const RowSelection::Result& selection) {
    if (value == "$rows") {
        value = selection.rows;
    } else if (value == "$total") {
        value = selection.total;
    } else if (value.is_structured()) {
        for (auto& item : value) fill(item, selection);
    }
}

nlohmann::json replyFor(const nlohmann::json& shape, const ServiceQuery& query, const DemoAccount& account) {
    nlohmann::json reply = shape["reply"];
    if (shape.contains("rows")) fill(reply, RowSelection::select(shape["rows"], query, account.bids()));
    return reply;
}

}  // namespace

bool DataFileOperation::matches(const nlohmann::json& when, const ServiceQuery& query) {
    // An empty "when" has no pair that could fail, so it matches every request and hides the
    // variants after it as well as the default.
    for (const auto& [key, wanted] : when.items()) {
        const std::string value = query.value(key);
        if (wanted == "*" ? value.empty() : wanted != value) return false;
    }
    return true;
}

nlohmann::json DataFileOperation::operator()(const ServiceQuery& query, DemoAccount& account) const {
    if (const auto variants = data_.find("variants"); variants != data_.end()) {
        for (const auto& variant : *variants) {
            if (matches(variant["when"], query)) return replyFor(variant, query, account);
        }
    }
    if (data_.contains("reply")) return replyFor(data_, query, account);
    return ServiceReply::failure(ServiceReply::kNoDemoData, "演示数据中没有这个请求的答复");
}

}  // namespace standin

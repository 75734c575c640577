#include "auction_records_operation.h"

#include <stdexcept>
#include <string>

#include "service_reply.h"

namespace standin {

void AuctionRecordsOperation::install(OperationRegistry& operations, const DataFiles& data) {
    const auto file = data.operations().find(kCode);
    if (file == data.operations().end())
        throw std::runtime_error("the data has no 32.json (auction records)");
    operations.add(kCode, AuctionRecordsOperation(file->second));
}

nlohmann::json AuctionRecordsOperation::operator()(const ServiceQuery& query, DemoAccount&) const {
    nlohmann::json list = nlohmann::json::array();
    const auto records = data_.find("records");
    if (records != data_.end() && records->is_object()) {
        const auto rows = records->find(query.value("creditorId"));
        if (rows != records->end() && rows->is_array()) list = *rows;
    }
    return ServiceReply::success({{"list", std::move(list)}});
}

}  // namespace standin

/*
 * Answers two operations from one JSON array held in memory. install() takes the array and the
 * demo user's id out of the loaded data, and addTo() registers handlers that each carry a copy of
 * the object. The copies point at the same array, so what remove() erases is gone from the next
 * list(). Both methods compare the caller's id with the demo user's first and refuse on a
 * mismatch.
 */
#include "black_list_operations.h"

#include <stdexcept>

#include "service_reply.h"
#include "value_text.h"

namespace standin {

BlackListOperations::BlackListOperations(nlohmann::json entries, std::string demoUserId)
    : entries_(std::make_shared<nlohmann::json>(std::move(entries))), demoUserId_(std::move(demoUserId)) {}

void BlackListOperations::install(OperationRegistry& operations, const DataFiles& data) {
    const auto file = data.operations().find(kList);
    if (file == data.operations().end()) throw std::runtime_error("the data has no 68.json");
    const nlohmann::json profile = data.account().value("profile", nlohmann::json::object());
    BlackListOperations(file->second.value("list", nlohmann::json::array()),
                        profile.value("id", std::string()))
        .addTo(operations);
}

void BlackListOperations::addTo(OperationRegistry& operations) const {
    // The handlers own their copies, so they stay usable after the temporary that install() builds
    // is destroyed.
    const BlackListOperations self = *this;
    operations.add(kList, [self](const ServiceQuery& query, DemoAccount&) { return self.list(query); });
    operations.add(kRemove, [self](const ServiceQuery& query, DemoAccount&) { return self.remove(query); });
}

nlohmann::json BlackListOperations::list(const ServiceQuery& query) const {
    if (demoUserId_.empty() || query.value("id") != demoUserId_) return notTheLender();
    return ServiceReply::success({{"list", *entries_}});
}

nlohmann::json BlackListOperations::remove(const ServiceQuery& query) const {
    if (demoUserId_.empty() || query.value("userId") != demoUserId_) return notTheLender();
    const std::string id = query.value("blacklistId");
    for (auto entry = entries_->begin(); entry != entries_->end(); ++entry) {
        if (!id.empty() && idText(*entry) == id) {
            // erase() invalidates the iterator, so the loop has to end here; of several entries
            // with this id only the first goes.
            entries_->erase(entry);
            return ServiceReply::success({{"msg", "已移出黑名单"}});
        }
    }
    return ServiceReply::failure(ServiceReply::kRefused, "该记录不存在");
}

}  // namespace standin

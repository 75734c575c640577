#include "news/xt_model_handle.h"

#include "kit/foundation/run_loop.h"
#include "news/xt_data_layer.h"

namespace mw {

XTModelHandle::Records XTModelHandle::parse(const std::string& body) {
    Records records;
    const kit::Json document = kit::parseJson(body);
    if (document.is_discarded() || !document.is_object() || document.empty()) return records;
    // The list sits under the object's first key, whatever its name.
    const kit::Value list = kit::Value(document.begin().value());
    for (const kit::Value& item : list.items()) {
        // Only articles become records; anything else in the list is not one.
        if (!item.isObject()) continue;
        records.push_back(XTNewsObject::shareNewsObjectWithDictionary(item));
    }
    return records;
}

void XTModelHandle::shareNewsWithURL(const std::string& address, Completion completion) {
    kit::RunLoop::main().dispatchGlobal([address, completion = std::move(completion)] {
        const std::optional<std::string> body = XTDataLayer::shareNewsListDataWithURL(address);
        Records records = body ? parse(*body) : Records();
        if (!completion) return;
        kit::RunLoop::main().post([completion, records = std::move(records)] { completion(records); });
    });
}

}  // namespace mw

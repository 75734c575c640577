#include "safe_question_state.h"

namespace standin {

namespace {
std::string idText(const nlohmann::json& id) {
    if (id.is_string()) return id.get<std::string>();
    if (id.is_number_integer()) return std::to_string(id.get<std::int64_t>());
    return {};
}
}  // namespace

SafeQuestionState::SafeQuestionState(const nlohmann::json& listData, const WireCipher& cipher) {
    const nlohmann::json reply = listData.value("reply", nlohmann::json::object());
    for (const auto& item : reply.value("questionArr", nlohmann::json::array())) {
        list_.emplace_back(idText(item.value("id", nlohmann::json())), item.value("name", std::string()));
    }
    for (const auto& entry : listData.value("demo", nlohmann::json::array())) {
        chosen_.push_back({idText(entry.value("id", nlohmann::json())),
                           cipher.encrypt(entry.value("answer", std::string()))});
    }
}

std::optional<std::string> SafeQuestionState::questionText(const std::string& id) const {
    for (const auto& [listedId, name] : list_) {
        if (listedId == id) return name;
    }
    return std::nullopt;
}

}  // namespace standin

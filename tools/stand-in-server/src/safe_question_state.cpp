/*
 * Loads the question list and the chosen questions from JSON once, then finds a question's text by
 * walking the list in file order.
 */
#include "safe_question_state.h"

#include "value_text.h"

namespace standin {

SafeQuestionState::SafeQuestionState(const nlohmann::json& listData, const WireCipher& cipher) {
    const nlohmann::json reply = listData.value("reply", nlohmann::json::object());
    for (const auto& item : reply.value("questionArr", nlohmann::json::array())) {
        list_.emplace_back(decimalOrText(item.value("id", nlohmann::json())),
                           item.value("name", std::string()));
    }
    for (const auto& entry : listData.value("demo", nlohmann::json::array())) {
        // The clear answer is encrypted on loading, so only its cipher text is kept; an entry
        // without an answer keeps the cipher of the empty text.
        chosen_.push_back({decimalOrText(entry.value("id", nlohmann::json())),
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

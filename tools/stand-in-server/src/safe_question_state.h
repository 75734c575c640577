#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "wire_cipher.h"

namespace standin {

// The demo lender's safety questions: the question list of operation 107
// and the three questions chosen from it with their answers, kept as wire
// cipher texts (upper case) like every other password of the run. Starts
// from 107.json's `demo` (answers in the clear there); lives for one run.
class SafeQuestionState {
  public:
    struct Chosen {
        std::string id;
        std::string answerCipher;
    };

    // `listData` is 107.json: its reply's "questionArr" and its `demo`.
    SafeQuestionState(const nlohmann::json& listData, const WireCipher& cipher);

    // The text of the question with `id`; nothing for an id not listed.
    std::optional<std::string> questionText(const std::string& id) const;
    // The three chosen questions; empty while none are set.
    const std::vector<Chosen>& chosen() const { return chosen_; }
    void replace(std::vector<Chosen> chosen) { chosen_ = std::move(chosen); }

  private:
    std::vector<std::pair<std::string, std::string>> list_;
    std::vector<Chosen> chosen_;
};

}  // namespace standin

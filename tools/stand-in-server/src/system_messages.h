#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace standin {

// The demo account's system messages for the run, newest first: pages of the
// box, marks, deletions, and the message at a position of the box or beside
// it, which counts as read once served.
class SystemMessages {
  public:
    static constexpr std::size_t kPageSize = 10;

    struct Message {
        std::int64_t id = 0;
        std::string title;
        std::string content;
        double timeMilliseconds = 0;
        bool read = false;
    };

    // What a request for a position found: the message and where it stands.
    struct Served {
        nlohmann::json row;
        std::size_t index = 0;  // from 1
        bool up = false;
        bool down = false;
    };

    // Which message a position request asks for.
    enum class Direction { At, After, Before };

    // `messages`: data/81.json's "messages" (id, title, content, time {time}, read).
    explicit SystemMessages(const nlohmann::json& messages);

    std::size_t count() const { return messages_.size(); }
    // Page `page` (from 1) as the box reads it; a page past the end is empty.
    nlohmann::json page(std::size_t page) const;
    // The listed ones among `ids` take the mark; answers how many were listed.
    std::size_t mark(const std::vector<std::int64_t>& ids, bool read);
    // The listed ones among `ids` leave the box; answers how many were listed.
    std::size_t remove(const std::vector<std::int64_t>& ids);
    // The message at `index` (from 1), or beside it; nothing past either end.
    std::optional<Served> serve(std::int64_t index, Direction direction);

    // "1,2,3" as ids; nothing when empty or when any part is not a whole number.
    static std::optional<std::vector<std::int64_t>> parseIds(const std::string& text);

  private:
    static nlohmann::json rowOf(const Message& message);
    std::vector<Message> messages_;
};

}  // namespace standin

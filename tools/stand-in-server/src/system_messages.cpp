/*
 * Keeps the message box in memory as a vector in the order of the data, and pages, marks, deletes
 * and serves from it. Lists and single messages go out as JSON rows made by one helper. Marking
 * and deleting go by message id, while serving goes by position counted from 1, so a deletion
 * shifts the positions of the messages after it. There is no lock here: callers must not run these
 * methods at the same time.
 */
#include "system_messages.h"

#include <algorithm>
#include <charconv>

namespace standin {

SystemMessages::SystemMessages(const nlohmann::json& messages) {
    // Anything but an array leaves the box empty, and entries that are not objects are skipped.
    if (!messages.is_array()) return;
    for (const auto& entry : messages) {
        if (!entry.is_object()) continue;
        Message message;
        // The defaults stand in for missing keys only; a key present with a value of an
        // incompatible type makes value() throw.
        message.id = entry.value("id", std::int64_t{0});
        message.title = entry.value("title", std::string());
        message.content = entry.value("content", std::string());
        const auto time = entry.find("time");
        if (time != entry.end() && time->is_object()) message.timeMilliseconds = time->value("time", 0.0);
        message.read = entry.value("read", false);
        messages_.push_back(std::move(message));
    }
}

nlohmann::json SystemMessages::rowOf(const Message& message) {
    return {{"id", message.id},
            {"title", message.title},
            {"content", message.content},
            {"time", {{"time", message.timeMilliseconds}}},
            {"read_status", message.read ? "已读" : "未读"}};
}

nlohmann::json SystemMessages::page(std::size_t page) const {
    nlohmann::json rows = nlohmann::json::array();
    // Pages count from 1; without this check, page 0 would wrap around in the unsigned subtraction
    // below.
    if (page == 0) return rows;
    const std::size_t first = (page - 1) * kPageSize;
    // Both bounds are needed: with ten a page and 23 messages, page 3 starts at 20 and stops at
    // 23, and page 4 gives an empty array.
    for (std::size_t i = first; i < messages_.size() && i < first + kPageSize; ++i)
        rows.push_back(rowOf(messages_[i]));
    return rows;
}

std::size_t SystemMessages::mark(const std::vector<std::int64_t>& ids, bool read) {
    std::size_t listed = 0;
    for (auto& message : messages_) {
        // Walking the messages rather than the ids means an id given twice counts its message
        // once, and unknown ids add nothing.
        if (std::find(ids.begin(), ids.end(), message.id) == ids.end()) continue;
        message.read = read;
        ++listed;
    }
    return listed;
}

std::size_t SystemMessages::remove(const std::vector<std::int64_t>& ids) {
    const std::size_t before = messages_.size();
    std::erase_if(messages_, [&ids](const Message& message) {
        return std::find(ids.begin(), ids.end(), message.id) != ids.end();
    });
    return before - messages_.size();
}

std::optional<SystemMessages::Served> SystemMessages::serve(std::int64_t index, Direction direction) {
    // The step is taken before the range check, so index 0 with After serves the first message.
    const std::int64_t wanted = direction == Direction::After    ? index + 1
                                : direction == Direction::Before ? index - 1
                                                                 : index;
    if (wanted < 1 || wanted > static_cast<std::int64_t>(messages_.size())) return std::nullopt;
    Message& message = messages_[static_cast<std::size_t>(wanted - 1)];
    message.read = true;
    Served served;
    served.row = rowOf(message);
    // The row would always say read at this point, so the field is dropped.
    served.row.erase("read_status");
    served.index = static_cast<std::size_t>(wanted);
    // In a box of three, position 1 gives up false and down true, and position 3 the reverse.
    served.up = wanted > 1;
    served.down = wanted < static_cast<std::int64_t>(messages_.size());
    return served;
}

// All or nothing: one bad item rejects the whole list, so no caller acts on part of it. "3,7"
// gives both ids in order, repeats included.
std::optional<std::vector<std::int64_t>> SystemMessages::parseIds(const std::string& text) {
    if (text.empty()) return std::nullopt;
    std::vector<std::int64_t> ids;
    std::size_t start = 0;
    // `<=` lets a trailing comma produce one last empty item, so "3," is refused rather than read
    // as "3".
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(',', start), text.size());
        std::int64_t id = 0;
        const char* first = text.data() + start;
        const char* last = text.data() + end;
        const auto [ptr, error] = std::from_chars(first, last, id);
        // from_chars stops at the first character it cannot use, so `ptr != last` catches "12a";
        // spaces before a number and values too large for 64 bits come back as errors.
        if (first == last || error != std::errc() || ptr != last) return std::nullopt;
        ids.push_back(id);
        start = end + 1;
    }
    return ids;
}

}  // namespace standin

#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "kit/foundation/json.h"
#include "kit/testing/scripted_transport.h"

namespace mw::testing {

// A box on a server that pages it as the real one does, by position, ten rows
// a page: page n holds the rows at positions 10(n − 1) + 1 … 10n of what the
// box holds when the page is asked for, and a delete takes its ids out, so the
// rows after them move up. Only the box's own requests are answered, in the
// order they went out.
class PositionPagedBox {
  public:
    static constexpr std::size_t kPageSize = 10;

    // `rowsKey`: "page" for letters and system messages, "list" for questions.
    PositionPagedBox(std::string listOperation, std::string deleteOperation, std::string rowsKey,
                     std::vector<std::int64_t> ids)
        : listOperation_(std::move(listOperation)),
          deleteOperation_(std::move(deleteOperation)),
          rowsKey_(std::move(rowsKey)),
          ids_(std::move(ids)) {}

    const std::vector<std::int64_t>& ids() const { return ids_; }

    // Answers the box's requests still out; how many it answered.
    std::size_t answerOut(kit::testing::ScriptedTransport& transport) {
        std::size_t answered = 0;
        for (std::size_t i = 0; i < transport.count(); ++i) {
            if (!transport.isPending(i)) continue;
            const auto& sent = transport.request(i);
            const auto operation = sent.parameter("OPT");
            if (operation == listOperation_) {
                transport.respond(i, 200, "text/plain", page(pageNumber(sent)).dump());
            } else if (operation == deleteOperation_) {
                remove(sent.parameter("ids").value_or(""));
                transport.respond(i, 200, "text/plain",
                                  kit::Json{{"error", "-1"}, {"msg", "删除成功"}}.dump());
            } else {
                continue;
            }
            ++answered;
        }
        return answered;
    }

  private:
    static std::size_t pageNumber(const kit::testing::SentRequest& sent) {
        const auto text = sent.parameter("currPage").value_or("1");
        const long number = std::atol(text.c_str());
        return number >= 1 ? static_cast<std::size_t>(number) : 1;
    }

    kit::Json row(std::int64_t id) const {
        if (rowsKey_ == "list") {
            return {{"id", id},
                    {"bidId", id - 7000},
                    {"name", "wu_qi"},
                    {"content", "借款人的月收入大概是多少？"}};
        }
        return {{"id", id},
                {"title", "消息" + std::to_string(id)},
                {"read_status", "未读"},
                {"time", {{"time", 1720051200000.0}}},
                {"content", "本期回款已到账。"}};
    }

    kit::Json page(std::size_t number) const {
        kit::Json rows = kit::Json::array();
        for (std::size_t at = (number - 1) * kPageSize; at < ids_.size() && at < number * kPageSize; ++at) {
            rows.push_back(row(ids_[at]));
        }
        return {{"error", "-1"}, {"msg", ""}, {"totalNum", ids_.size()}, {rowsKey_, {{"page", rows}}}};
    }

    void remove(const std::string& joined) {
        std::stringstream in(joined);
        std::string id;
        while (std::getline(in, id, ',')) std::erase(ids_, std::atoll(id.c_str()));
    }

    std::string listOperation_;
    std::string deleteOperation_;
    std::string rowsKey_;
    std::vector<std::int64_t> ids_;
};

// The ids first … last.
inline std::vector<std::int64_t> idRange(std::int64_t first, std::int64_t last) {
    std::vector<std::int64_t> ids;
    for (std::int64_t id = first; id <= last; ++id) ids.push_back(id);
    return ids;
}

}  // namespace mw::testing

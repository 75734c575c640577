/*
 * Keeps the demo account's letters and questions in vectors and turns them into JSON rows on
 * request. The constructor fills the vectors from the data and finds the highest id in use, from
 * which send() numbers new letters. Reading by position, marking, removing and sending change the
 * vectors in place, so a position means something only until the next removal or sending. Nothing
 * here locks, so calls from several threads need a lock outside.
 */
#include "demo_mail.h"

#include <algorithm>

namespace standin {

namespace {

// `nameKey` is the field that holds the other party, which differs between the boxes. A value that
// is no array gives no letters, and entries that are no objects are skipped. Missing fields take
// defaults, but a field of the wrong type makes value() throw.
std::vector<DemoMail::Letter> lettersOf(const nlohmann::json& entries, const char* nameKey) {
    std::vector<DemoMail::Letter> letters;
    if (!entries.is_array()) return letters;
    for (const auto& entry : entries) {
        if (!entry.is_object()) continue;
        DemoMail::Letter letter;
        letter.id = entry.value("id", std::int64_t{0});
        letter.title = entry.value("title", std::string());
        letter.content = entry.value("content", std::string());
        letter.otherName = entry.value(nameKey, std::string());
        const auto time = entry.find("time");
        // The time is nested as {"time": {"time": ms}}, the shape rowOf() writes back; anything
        // but an object leaves it 0.
        if (time != entry.end() && time->is_object()) letter.timeMilliseconds = time->value("time", 0.0);
        letter.read = entry.value("read", false);
        letters.push_back(std::move(letter));
    }
    return letters;
}

bool listed(const std::vector<std::int64_t>& ids, std::int64_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Builds one page by passing each element to `row`. Page 0 is answered before the subtraction
// below, which would wrap round on an unsigned number.
template <class T>
nlohmann::json rowsOfPage(const std::vector<T>& all, std::size_t page, const auto& row) {
    nlohmann::json rows = nlohmann::json::array();
    if (page == 0) return rows;
    // With 25 entries, page 3 starts at index 20 and gives five rows; page 4 starts at 30, so the
    // loop does not run.
    const std::size_t first = (page - 1) * DemoMail::kPageSize;
    for (std::size_t i = first; i < all.size() && i < first + DemoMail::kPageSize; ++i)
        rows.push_back(row(all[i]));
    return rows;
}

}  // namespace

DemoMail::DemoMail(const nlohmann::json& data) {
    inbox_ = lettersOf(data.value("inbox", nlohmann::json::array()), "sender_name");
    outbox_ = lettersOf(data.value("outbox", nlohmann::json::array()), "receiver_name");
    for (const auto& entry : data.value("questions", nlohmann::json::array())) {
        if (!entry.is_object()) continue;
        Question question;
        question.id = entry.value("id", std::int64_t{0});
        question.bidId = entry.value("bidId", std::int64_t{0});
        question.bidNo = entry.value("bidNo", std::string());
        question.name = entry.value("name", std::string());
        question.content = entry.value("content", std::string());
        // Three cases are kept apart: a number gives a time, a string leaves the time out of the
        // row, and null or a missing key gives a null time.
        const auto hours = entry.find("hoursAgo");
        if (hours != entry.end() && hours->is_number()) question.hoursAgo = hours->get<double>();
        question.timeAbsent = hours != entry.end() && hours->is_string();
        questions_.push_back(std::move(question));
    }
    for (const auto& name : data.value("knownUsers", nlohmann::json::array())) {
        if (name.is_string()) knownUsers_.push_back(name.get<std::string>());
    }
    // The highest id over all three lists is kept, so a sent letter cannot share an id with a
    // loaded letter or question. If the highest is 12, the first letter sent gets 13.
    for (const auto& letter : inbox_) nextId_ = std::max(nextId_, letter.id);
    for (const auto& letter : outbox_) nextId_ = std::max(nextId_, letter.id);
    for (const auto& question : questions_) nextId_ = std::max(nextId_, question.id);
}

nlohmann::json DemoMail::rowOf(const Letter& letter, Box box) {
    return {{"id", letter.id},
            {"title", letter.title},
            {"content", letter.content},
            {"time", {{"time", letter.timeMilliseconds}}},
            {"read_status", letter.read ? "已读" : "未读"},
            {box == Box::Inbox ? "sender_name" : "receiver_name", letter.otherName}};
}

nlohmann::json DemoMail::questionRow(const Question& question, double nowMilliseconds) {
    nlohmann::json row{{"id", question.id},
                       {"bidId", question.bidId},
                       {"name", question.name},
                       {"content", question.content}};
    // The time is worked out again for each request, so a question's age stays fixed: 2 hours ago
    // is always `nowMilliseconds` less 7,200,000.
    if (question.hoursAgo) {
        row["time"] = {{"time", nowMilliseconds - *question.hoursAgo * 3600000.0}};
    } else if (!question.timeAbsent) {
        row["time"] = nullptr;
    }
    return row;
}

nlohmann::json DemoMail::page(Box box, std::size_t page) const {
    return rowsOfPage(letters(box), page, [box](const Letter& letter) { return rowOf(letter, box); });
}

nlohmann::json DemoMail::questionPage(std::size_t page, double nowMilliseconds) const {
    return rowsOfPage(questions_, page, [nowMilliseconds](const Question& question) {
        return questionRow(question, nowMilliseconds);
    });
}

bool DemoMail::holdsLetter(const std::vector<std::int64_t>& ids) const {
    const auto held = [&ids](const Letter& letter) { return listed(ids, letter.id); };
    return std::any_of(inbox_.begin(), inbox_.end(), held) ||
           std::any_of(outbox_.begin(), outbox_.end(), held);
}

// The loop runs over letters, not ids, so an id repeated in `ids` counts once. A letter that
// already had the wanted state counts too.
std::size_t DemoMail::mark(const std::vector<std::int64_t>& ids, bool read) {
    std::size_t marked = 0;
    for (auto* box : {&inbox_, &outbox_}) {
        for (auto& letter : *box) {
            if (!listed(ids, letter.id)) continue;
            letter.read = read;
            ++marked;
        }
    }
    return marked;
}

// The remaining letters keep their order and close the gap, so those after a removed letter move
// up a position.
std::size_t DemoMail::remove(Box box, const std::vector<std::int64_t>& ids) {
    return std::erase_if(letters(box), [&ids](const Letter& letter) { return listed(ids, letter.id); });
}

// The same ids are tried on both lists, and the two counts are added.
std::size_t DemoMail::removeInboxOrQuestions(const std::vector<std::int64_t>& ids) {
    return remove(Box::Inbox, ids) +
           std::erase_if(questions_, [&ids](const Question& question) { return listed(ids, question.id); });
}

// Positions count from 1, and the list is newest first, so After moves to an older letter. In a
// box of three, After from 2 serves letter 3 with `up` true and `down` false; After from 3 or
// Before from 1 gives nullopt. Serving a letter also marks it read.
std::optional<DemoMail::Served> DemoMail::serve(Box box, std::int64_t index, Direction direction) {
    auto& all = letters(box);
    const std::int64_t wanted = direction == Direction::After    ? index + 1
                                : direction == Direction::Before ? index - 1
                                                                 : index;
    if (wanted < 1 || wanted > static_cast<std::int64_t>(all.size())) return std::nullopt;
    Letter& letter = all[static_cast<std::size_t>(wanted - 1)];
    letter.read = true;
    Served served;
    served.row = rowOf(letter, box);
    // The row has the same fields as in a page, less the read status.
    served.row.erase("read_status");
    served.index = static_cast<std::size_t>(wanted);
    served.up = wanted > 1;
    served.down = wanted < static_cast<std::int64_t>(all.size());
    return served;
}

// The row loses both its ids here, and the bid number goes beside it instead of inside.
std::optional<nlohmann::json> DemoMail::question(std::int64_t id, double nowMilliseconds) const {
    const auto found = std::find_if(questions_.begin(), questions_.end(),
                                    [id](const Question& question) { return question.id == id; });
    if (found == questions_.end()) return std::nullopt;
    nlohmann::json asked = questionRow(*found, nowMilliseconds);
    asked.erase("bidId");
    asked.erase("id");
    return nlohmann::json{{"bidQuestion", asked}, {"bidNo", found->bidNo}};
}

bool DemoMail::knows(const std::string& userName) const {
    return std::find(knownUsers_.begin(), knownUsers_.end(), userName) != knownUsers_.end();
}

// The receiver is not looked up here; knows() is the separate test for that.
void DemoMail::send(const std::string& receiver, const std::string& title, const std::string& content,
                    double nowMilliseconds) {
    Letter letter;
    letter.id = ++nextId_;
    letter.title = title;
    letter.content = content;
    letter.otherName = receiver;
    letter.timeMilliseconds = nowMilliseconds;
    letter.read = true;
    // Inserting at the front keeps the outbox newest first and moves every older letter down one
    // position.
    outbox_.insert(outbox_.begin(), std::move(letter));
}

}  // namespace standin

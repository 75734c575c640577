#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace standin {

// The demo account's letters for the run: the inbox, the outbox and the
// questions investors asked about its loans, newest first. Pages of each box,
// marks and deletions, a letter at a position of its box or beside it, a
// question by its id, and letters the account sends (filed first in the
// outbox when the receiver is a user the demo knows).
class DemoMail {
  public:
    static constexpr std::size_t kPageSize = 10;

    enum class Box { Inbox, Outbox };
    enum class Direction { At, After, Before };

    struct Letter {
        std::int64_t id = 0;
        std::string title;
        std::string content;
        // The sender (inbox) or the receiver (outbox).
        std::string otherName;
        double timeMilliseconds = 0;
        bool read = false;
    };
    struct Question {
        std::int64_t id = 0;
        std::int64_t bidId = 0;
        std::string bidNo;
        std::string name;
        std::string content;
        // Hours before each request; none: a null time.
        std::optional<double> hoursAgo;
        bool timeAbsent = false;
    };
    // What a request for a position found.
    struct Served {
        nlohmann::json row;
        std::size_t index = 0;  // from 1
        bool up = false;
        bool down = false;
    };

    // data/83.json: "inbox", "outbox", "questions", "knownUsers".
    explicit DemoMail(const nlohmann::json& data);

    std::size_t count(Box box) const { return letters(box).size(); }
    std::size_t questionCount() const { return questions_.size(); }
    // Page `page` (from 1); past the end empty.
    nlohmann::json page(Box box, std::size_t page) const;
    nlohmann::json questionPage(std::size_t page, double nowMilliseconds) const;
    // Whether any of `ids` is a letter of either box.
    bool holdsLetter(const std::vector<std::int64_t>& ids) const;
    // Marks the listed letters; answers how many were listed.
    std::size_t mark(const std::vector<std::int64_t>& ids, bool read);
    // Removes the listed letters of `box`, or (for 84) of the inbox and the
    // questions; answers how many went.
    std::size_t remove(Box box, const std::vector<std::int64_t>& ids);
    std::size_t removeInboxOrQuestions(const std::vector<std::int64_t>& ids);
    std::optional<Served> serve(Box box, std::int64_t index, Direction direction);
    std::optional<nlohmann::json> question(std::int64_t id, double nowMilliseconds) const;
    bool knows(const std::string& userName) const;
    // Files a letter to `receiver` first in the outbox.
    void send(const std::string& receiver, const std::string& title, const std::string& content,
              double nowMilliseconds);

  private:
    const std::vector<Letter>& letters(Box box) const { return box == Box::Inbox ? inbox_ : outbox_; }
    std::vector<Letter>& letters(Box box) { return box == Box::Inbox ? inbox_ : outbox_; }
    static nlohmann::json rowOf(const Letter& letter, Box box);
    static nlohmann::json questionRow(const Question& question, double nowMilliseconds);

    std::vector<Letter> inbox_;
    std::vector<Letter> outbox_;
    std::vector<Question> questions_;
    std::vector<std::string> knownUsers_;
    std::int64_t nextId_ = 0;
};

}  // namespace standin

#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace mw {

// A list shown one month per table section: the month titles in the order
// their first record arrived (not calendar order) and, under each title, its
// records in the order they came.
//
// The titles only grow (addMonthsOf) until clearTitles(); the rows under them
// are rebuilt from the whole list each time (rebuild), so a title whose
// records are gone stays as an empty section until the titles are cleared.
//
// A record's month comes from `monthOf`; an empty text is a record without a
// month, which joins the section `titleWithoutMonth` names, or no section at
// all when that is nullopt.
template <class Record>
class MonthSections {
  public:
    using MonthOf = std::function<std::string(const Record&)>;

    explicit MonthSections(MonthOf monthOf, std::optional<std::string> titleWithoutMonth = std::nullopt)
        : monthOf_(std::move(monthOf)), titleWithoutMonth_(std::move(titleWithoutMonth)) {}

    // Appends, in order, the titles of `records` not held yet.
    void addMonthsOf(const std::vector<Record>& records) {
        for (const Record& record : records) {
            const std::optional<std::string> title = titleOf(record);
            if (title && std::find(titles_.begin(), titles_.end(), *title) == titles_.end())
                titles_.push_back(*title);
        }
    }

    // The rows under every title, made again from `rows`, in order. The
    // titles stay as they are.
    void rebuild(const std::vector<Record>& rows) {
        rows_.clear();
        for (const Record& record : rows) {
            if (const std::optional<std::string> title = titleOf(record)) rows_[*title].push_back(record);
        }
    }

    void clearTitles() { titles_.clear(); }
    void clearRows() { rows_.clear(); }

    // Titles and rows made again from `rows` alone: the sections of a list
    // that keeps every row it shows.
    void showOnly(const std::vector<Record>& rows) {
        clearTitles();
        addMonthsOf(rows);
        rebuild(rows);
    }

    const std::vector<std::string>& titles() const { return titles_; }
    std::size_t sectionCount() const { return titles_.size(); }
    // The title of `section`; empty past the end.
    std::string titleOfSection(std::size_t section) const {
        return section < titles_.size() ? titles_[section] : std::string();
    }
    // The records under `title`, or under the section's title; none for an
    // unknown one.
    const std::vector<Record>& rowsOf(const std::string& title) const {
        static const std::vector<Record> kNone;
        const auto found = rows_.find(title);
        return found == rows_.end() ? kNone : found->second;
    }
    const std::vector<Record>& rowsInSection(std::size_t section) const {
        return rowsOf(titleOfSection(section));
    }

  private:
    std::optional<std::string> titleOf(const Record& record) const {
        std::string month = monthOf_(record);
        if (month.empty()) return titleWithoutMonth_;
        return month;
    }

    MonthOf monthOf_;
    std::optional<std::string> titleWithoutMonth_;
    std::vector<std::string> titles_;
    std::map<std::string, std::vector<Record>> rows_;
};

}  // namespace mw

#include "common/month_sections.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace mw {
namespace month_sections_test {
namespace {

struct Row {
    std::string month;
    int id = 0;
};

std::string monthOf(const Row& row) {
    return row.month;
}

std::vector<int> ids(const std::vector<Row>& rows) {
    std::vector<int> out;
    for (const Row& row : rows) out.push_back(row.id);
    return out;
}

using Titles = std::vector<std::string>;
using Ids = std::vector<int>;

// Months as sections in the order first met, not calendar order; rows keep
// their order inside a month.
TEST(MonthSectionsTest, TitlesInFirstMetOrderAndRowsInTheirOrder) {
    MonthSections<Row> sections(monthOf);
    const std::vector<Row> rows{{"2024年05月", 1}, {"2024年07月", 2}, {"2024年05月", 3}, {"2023年12月", 4}};
    sections.addMonthsOf(rows);
    sections.rebuild(rows);
    EXPECT_EQ(sections.titles(), (Titles{"2024年05月", "2024年07月", "2023年12月"}));
    EXPECT_EQ(ids(sections.rowsInSection(0)), (Ids{1, 3}));
    EXPECT_EQ(ids(sections.rowsInSection(1)), (Ids{2}));
    EXPECT_EQ(ids(sections.rowsInSection(2)), (Ids{4}));
    // Past the end and unknown titles: nothing.
    EXPECT_EQ(sections.titleOfSection(3), "");
    EXPECT_TRUE(sections.rowsInSection(3).empty());
    EXPECT_TRUE(sections.rowsOf("2020年01月").empty());
}

// A second page adds only months not held, after the others; the map is
// made again from every row, so a month met again gathers both pages' rows.
TEST(MonthSectionsTest, ALaterPageAddsNewMonthsAndTheMapComesFromAllRows) {
    MonthSections<Row> sections(monthOf);
    std::vector<Row> all{{"2024年07月", 1}, {"2024年06月", 2}};
    sections.addMonthsOf(all);
    sections.rebuild(all);
    const std::vector<Row> next{{"2024年06月", 3}, {"2024年04月", 4}, {"2024年07月", 5}};
    all.insert(all.end(), next.begin(), next.end());
    sections.addMonthsOf(next);
    sections.rebuild(all);
    EXPECT_EQ(sections.titles(), (Titles{"2024年07月", "2024年06月", "2024年04月"}));
    EXPECT_EQ(ids(sections.rowsOf("2024年07月")), (Ids{1, 5}));
    EXPECT_EQ(ids(sections.rowsOf("2024年06月")), (Ids{2, 3}));

    // Rebuilding twice does not double the rows.
    sections.rebuild(all);
    EXPECT_EQ(ids(sections.rowsOf("2024年06月")), (Ids{2, 3}));
}

// The titles outlive the rows until cleared: a month whose rows are gone
// stays as an empty section.
TEST(MonthSectionsTest, TitlesStayUntilClearedAndMayBeEmpty) {
    MonthSections<Row> sections(monthOf);
    const std::vector<Row> first{{"2024年07月", 1}, {"2024年06月", 2}};
    sections.addMonthsOf(first);
    sections.rebuild(first);
    const std::vector<Row> second{{"2024年06月", 3}};
    sections.addMonthsOf(second);
    sections.rebuild(second);
    EXPECT_EQ(sections.sectionCount(), 2u);
    EXPECT_TRUE(sections.rowsInSection(0).empty());
    EXPECT_EQ(ids(sections.rowsInSection(1)), (Ids{3}));

    sections.clearTitles();
    sections.clearRows();
    EXPECT_EQ(sections.sectionCount(), 0u);
    EXPECT_TRUE(sections.rowsOf("2024年06月").empty());
}

// A row without a month: left out by default, or gathered under the title
// the list names, which takes its place among the others where first met.
TEST(MonthSectionsTest, ARowWithoutAMonthFollowsTheListsRule) {
    const std::vector<Row> rows{{"2024年07月", 1}, {"", 2}, {"2024年06月", 3}, {"", 4}};
    struct Case {
        std::optional<std::string> rule;
        Titles titles;
        Ids underRule;
    };
    const Case cases[] = {{std::nullopt, {"2024年07月", "2024年06月"}, {}},
                          {"其他", {"2024年07月", "其他", "2024年06月"}, {2, 4}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule.value_or("left out"));
        MonthSections<Row> sections(monthOf, c.rule);
        sections.addMonthsOf(rows);
        sections.rebuild(rows);
        EXPECT_EQ(sections.titles(), c.titles);
        EXPECT_EQ(ids(sections.rowsOf("2024年07月")), (Ids{1}));
        EXPECT_EQ(ids(sections.rowsOf("2024年06月")), (Ids{3}));
        EXPECT_EQ(ids(sections.rowsOf(c.rule.value_or(""))), c.underRule);
    }
}

}  // namespace
}  // namespace month_sections_test
}  // namespace mw

/*
 * Turns the repayment rows of a reply into period records, in row order, with each record's period
 * number worked out from the row's position, not from a field of the reply.
 */
#include "borrow/history_repayment.h"

#include <algorithm>

#include "common/server_time_text.h"
#include "net/reply.h"

namespace mw {

std::vector<HistoryRepayment> HistoryRepayment::fromRows(const kit::Value& rows) {
    std::vector<HistoryRepayment> periods;
    if (!rows.isArray()) return periods;
    const std::vector<kit::Value> items = rows.items();
    for (std::size_t index = 0; index < items.size(); ++index) {
        const kit::Value& row = items[index];
        // The search stops short of the current row, so with no equal row before it the result is
        // the row's own position. Rows A, B, A give periods 1, 2, 1; rows A, A, B give 1, 1, 3, as
        // numbers are not closed up.
        const auto first =
            std::find_if(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(index),
                         [&row](const kit::Value& earlier) { return *earlier.json() == *row.json(); });
        HistoryRepayment period;
        period.title = displayText(row["title"]);
        period.period = (first - items.begin()) + 1;
        period.overdueMark = replyInteger(row["overdue_mark"]);
        period.status = replyInteger(row["status"]);
        period.currentPayAmount = displayText(row["current_pay_amount"]);
        period.repaymentTime = serverTimeText(row["repayment_time"], "yyyy-MM-dd");
        periods.push_back(std::move(period));
    }
    return periods;
}

}  // namespace mw

/*
 * Turns one row of a reply into display texts. The figures pass through replyFigure, so the screen
 * can append them to its captions directly.
 */
#include "account/income.h"

#include "account/reply_figure.h"
#include "net/reply.h"

namespace mw {

Income Income::fromRow(const kit::Value& row) {
    Income record;
    record.dateTime = replyText(row["year"]);
    record.incomeMember = replyFigure(row["spread_user_account"]);
    record.yseMember = replyFigure(row["effective_user_account"]);
    record.noMember = replyFigure(row["invalid_user_account"]);
    record.cpsBonus = replyFigure(row["cps_reward"]);
    return record;
}

}  // namespace mw

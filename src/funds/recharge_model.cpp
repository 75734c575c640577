/*
 * Turns one JSON record into the texts a recharge row and its fold show. The single time field is
 * formatted twice: the row gets a short day such as "03-05", the fold the full date and time.
 */
#include "funds/recharge_model.h"

#include "common/server_time_text.h"
#include "net/reply.h"

namespace mw {

RechargeModel RechargeModel::fromRecord(const kit::Value& record) {
    RechargeModel model;
    model.userId = displayText(record["user_id"]);
    model.time = serverTimeText(record["time"], "MM-dd");
    model.detailTime = serverTimeText(record["time"], "yyyy-MM-dd HH:mm:ss");
    model.paymentGateway = displayText(record["paymentGatewayName"]);
    model.amount = displayText(record["amount"]);
    model.isCompleted = kit::boolValue(record["is_completed"]);
    model.completedTime = serverTimeText(record["completed_time"], "yyyy-MM-dd HH:mm:ss");
    model.orderId = displayText(record["order_no"]);
    return model;
}

}  // namespace mw

/*
 * Builds one movement from a reply row, copying amount and operation as raw JSON and turning the
 * name, time and summary into display text.
 */
#include "account/capital_model.h"

#include "net/reply.h"

namespace mw {

CapitalModel CapitalModel::fromRecord(const kit::Value& record) {
    CapitalModel model;
    model.amount = record["amount"].copy();
    model.name = displayText(record["name"]);
    model.operation = record["operation"].copy();
    model.time = displayText(record["time"]);
    model.summary = displayText(record["summary"]);
    return model;
}

}  // namespace mw

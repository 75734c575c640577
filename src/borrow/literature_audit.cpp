/*
 * Builds a LiteratureAudit from one JSON record of the material list, reading texts, integers and
 * dates each through a helper of its own. The record's "sign" is not kept here; the list's
 * controller takes it from the same record.
 */
#include "borrow/literature_audit.h"

#include "common/server_time_text.h"
#include "net/reply.h"

namespace mw {

namespace {

std::optional<std::string> dateOf(const kit::Value& timeObject) {
    return sentServerTimeText(timeObject, "yyyy-MM-dd");
}

}  // namespace

LiteratureAudit LiteratureAudit::fromRecord(const kit::Value& record) {
    LiteratureAudit material;
    material.name = displayText(record["name"]);
    material.no = displayText(record["no"]);
    material.status = replyInteger(record["status"]);
    material.strStatus = displayText(record["strStatus"]);
    material.expireTime = dateOf(record["expire_time"]);
    material.auditTime = dateOf(record["audit_time"]);
    material.time = dateOf(record["time"]);
    material.mark = displayText(record["mark"]);
    material.creditScore = replyInteger(record["credit_score"]);
    return material;
}

}  // namespace mw

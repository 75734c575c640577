/*
 * Turns a filter's chosen options into archive text and back. archiveList() writes each record
 * through archive(), and unarchiveList() reads each through fromArchive(), so the keys in those
 * two must stay the same.
 */
#include "screen/screen_model.h"

#include "kit/foundation/archive.h"
#include "net/reply.h"

namespace mw {

kit::Json ScreenModel::archive() const {
    kit::Json out = kit::Json::object();
    out["ScreenName"] = name ? kit::Json(*name) : kit::Json();
    out["Tag"] = Tag;
    out["checked"] = Checked;
    return out;
}

ScreenModel ScreenModel::fromArchive(const kit::Value& archived) {
    ScreenModel model;
    const kit::Value archivedName = archived["ScreenName"];
    if (archivedName.isString()) model.name = archivedName.json()->get<std::string>();
    model.Tag = replyInteger(archived["Tag"]);
    model.Checked = replyInteger(archived["checked"]);
    return model;
}

std::string ScreenModel::archiveList(const std::vector<ScreenModel>& models) {
    kit::Json list = kit::Json::array();
    for (const auto& model : models) list.push_back(model.archive());
    // A flat list of small records is never too deep to write.
    return kit::encodeArchive(list).value_or("");
}

std::vector<ScreenModel> ScreenModel::unarchiveList(std::string_view text) {
    std::vector<ScreenModel> models;
    const auto list = kit::decodeArchive(text);
    // Unreadable text gives the same empty result as an archived empty selection; a caller cannot
    // tell them apart.
    if (!list || !list->is_array()) return models;
    // Nothing is filtered here: each item adds one record, in the archived order.
    for (const auto& item : kit::Value(*list).items()) models.push_back(fromArchive(item));
    return models;
}

}  // namespace mw

#pragma once

#include <memory>
#include <string>

#include "kit/foundation/json.h"
#include "kit/foundation/object.h"

namespace mw {

// One article of the outside portal's headline list. The item's keys decide
// the kind of record (see shareNewsObjectWithDictionary); every field keeps
// the item's text as received, and a key that is missing or not text leaves
// its field empty.
class XTNewsObject : public kit::Object {
  public:
    ~XTNewsObject() override;

    // The record the item calls for, by which keys it carries (never by
    // their values). An item that is not an object reads as one without keys.
    static std::shared_ptr<XTNewsObject> shareNewsObjectWithDictionary(const kit::Value& item);

    // The record's kind as its class is named, for dumps and tests.
    virtual std::string className() const { return "XTNewsObject"; }

    std::string title;
    std::string imageSRC;
    std::string replyCount;
    // Never filled by the loader.
    std::string newsId;
    std::string authorStr;
    std::string timeStr;
};

}  // namespace mw

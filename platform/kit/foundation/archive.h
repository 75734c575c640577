#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "kit/foundation/json.h"

namespace kit {

// An archive of one JSON value: readable JSON text that reads back as exactly
// the value written. Plain JSON text loses some distinctions of kit::Json —
// a signed integer that is not negative comes back unsigned, a float that is
// not finite becomes null, and text that is not valid UTF-8 cannot be written
// at all — so those values are written in a tagged form:
//   {"$int": 5}, {"$float": "nan" | "inf" | "-inf"}, {"$bytes": "<hex>"} (text
//   that is not UTF-8), {"$binary": "<hex>", "$subtype": n} (binary values).
// An object key that itself starts with "$" is written with one more "$".
// Everything else (text, unsigned and negative integers, finite floats,
// booleans, null, arrays, objects in their key order) is written as itself.
//
// Values nested deeper than kMaxArchiveDepth, and object keys that are not
// valid UTF-8, are refused rather than written wrongly.
inline constexpr int kMaxArchiveDepth = 512;

// The archive text of a value; nothing when it is too deep.
std::optional<std::string> encodeArchive(const Json& value);
// The value of an archive text; nothing when the text is not an archive.
std::optional<Json> decodeArchive(std::string_view text);

// Writes the archive of a value to a file, replacing it at once; true on success.
bool writeArchive(const Json& value, const std::filesystem::path& path);
// Reads an archive file; nothing when it is absent or not an archive.
std::optional<Json> readArchive(const std::filesystem::path& path);

}  // namespace kit

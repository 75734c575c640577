/*
 * Turns a Json value into text and back so that it returns with the same types, including what
 * plain JSON text would lose: signed non-negative integers, NaN and infinities, strings that are
 * not UTF-8, and binary data. Encoding walks the tree and wraps such values in small objects whose
 * first key starts with "$", while real keys starting with "$" get a second one. The result goes
 * under a root member beside a format version, which decoding checks before it undoes the
 * wrapping. Failure at any depth fails the whole conversion, so a caller gets a complete value or
 * none. The file functions add only reading and writing to this.
 */
#include "kit/foundation/archive.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "kit/foundation/files.h"

namespace kit {

namespace {

constexpr const char* kFormatKey = "kit.archive";
// decodeArchive refuses any other number, so raising it makes archives already written unreadable.
constexpr int kFormatVersion = 1;

std::string toHex(const std::uint8_t* bytes, std::size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        hex += kDigits[bytes[i] >> 4];
        hex += kDigits[bytes[i] & 0x0f];
    }
    return hex;
}

// Odd length or a character that is not a hex digit gives nullopt, while empty text gives an empty
// vector, so empty binary data survives. Upper-case digits are accepted though toHex writes lower
// case.
std::optional<std::vector<std::uint8_t>> fromHex(const std::string& hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::vector<std::uint8_t> bytes;
    bytes.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = digit(hex[i]);
        const int low = digit(hex[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        // The first digit is the high half, as toHex writes it: "4f" gives 4 * 16 + 15 = 79.
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return bytes;
}

// Whether text is well-formed UTF-8 (no overlongs, surrogates or values past
// U+10FFFF), which is what JSON text can carry.
bool isUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        unsigned min = 0;
        unsigned code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xc2 && c <= 0xdf) {
            // Lead bytes 0xc0 and 0xc1 are left out because they could only begin overlong forms.
            length = 2, min = 0x80, code = c & 0x1f;
        } else if (c >= 0xe0 && c <= 0xef) {
            length = 3, min = 0x800, code = c & 0x0f;
        } else if (c >= 0xf0 && c <= 0xf4) {
            length = 4, min = 0x10000, code = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is refused here, before the loop below would
        // read past it.
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80) return false;
            code = (code << 6) | (next & 0x3f);
        }
        // The smallest code for each length exposes overlongs: e0 80 80 decodes to 0, below 0x800,
        // and is refused. The bytes e2 82 ac build up 0x2, 0x82, then 0x20ac, which passes.
        if (code < min || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return false;
        i += length;
    }
    return true;
}

// The members of an empty object, room made for `count`, to be appended to in
// order. An object's keys are distinct, and so are they escaped or unescaped
// (a "$" more or less before each that starts with one), so nothing needs to
// be looked for: looked for, each key would be compared with all before it.
// The room keeps the members from moving, which would copy them.
Json::object_t& startMembers(Json& object, std::size_t count) {
    // The reference points into the object, so the caller must not assign to that object while
    // still appending.
    auto& members = object.get_ref<Json::object_t&>();
    members.reserve(count);
    return members;
}

// Tells a wrapper's key from an escaped one: "$int" is a tag, while "$$int" and a lone "$" are
// not.
bool isTag(const std::string& key) {
    return key.size() > 1 && key[0] == '$' && key[1] != '$';
}

// On false, out may be partly filled and must be dropped. Containers encode each child into a Json
// of its own, one level deeper.
bool encode(const Json& value, Json& out, int depth) {
    if (depth > kMaxArchiveDepth) return false;
    switch (value.type()) {
        case Json::value_t::number_integer:
            if (value.get<std::int64_t>() >= 0) {
                // Text can't show that 5 was signed, and the parser reads it back as unsigned, so
                // it is written as {"$int":5}. A negative number reads back as signed without
                // help.
                out = Json{{"$int", value}};
            } else {
                out = value;
            }
            return true;
        case Json::value_t::number_float: {
            const double number = value.get<double>();
            if (std::isnan(number)) {
                // The library's dump writes NaN and infinities as null, so they travel as names.
                out = Json{{"$float", "nan"}};
            } else if (std::isinf(number)) {
                out = Json{{"$float", number > 0 ? "inf" : "-inf"}};
            } else {
                out = value;
            }
            return true;
        }
        case Json::value_t::string: {
            const auto& text = value.get_ref<const std::string&>();
            if (isUtf8(text)) {
                out = value;
            } else {
                // The dump throws on a string that is not UTF-8, so its bytes go as hex: a single
                // byte 0xff becomes {"$bytes":"ff"}.
                out =
                    Json{{"$bytes", toHex(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())}};
            }
            return true;
        }
        case Json::value_t::binary: {
            const auto& binary = value.get_binary();
            out = Json{{"$binary", toHex(binary.data(), binary.size())}};
            // Added after "$binary", because decodeTagged takes the first key as the tag. Without
            // a subtype the member is left out, which keeps "none" distinct from subtype 0.
            if (binary.has_subtype()) out["$subtype"] = binary.subtype();
            return true;
        }
        case Json::value_t::array:
            out = Json::array();
            for (const auto& item : value) {
                Json encoded;
                if (!encode(item, encoded, depth + 1)) return false;
                out.push_back(std::move(encoded));
            }
            return true;
        case Json::value_t::object: {
            out = Json::object();
            auto& members = startMembers(out, value.size());
            for (const auto& [key, item] : value.items()) {
                Json encoded;
                if (!encode(item, encoded, depth + 1)) return false;
                // One more "$" keeps a real key from being taken for a tag: "$int" is stored as
                // "$$int" and "$" as "$$".
                members.emplace_back(key.empty() || key[0] != '$' ? key : "$" + key, std::move(encoded));
            }
            return true;
        }
        case Json::value_t::discarded:
            return false;
        default:  // null, boolean, unsigned: plain JSON keeps them exactly
            out = value;
            return true;
    }
}

// Needs a non-empty object, which decode makes sure of. An unknown tag, a wrong payload type or an
// extra member returns false, so a malformed wrapper is never passed on as an ordinary object.
bool decodeTagged(const Json& object, Json& out) {
    const std::string& tag = object.begin().key();
    const Json& payload = object.begin().value();
    // The parser delivers the payload as unsigned, which is_number_integer also accepts; reading
    // it as int64 restores the signed type.
    if (tag == "$int" && object.size() == 1 && payload.is_number_integer()) {
        out = Json(payload.get<std::int64_t>());
        return true;
    }
    if (tag == "$float" && object.size() == 1 && payload.is_string()) {
        const auto& name = payload.get_ref<const std::string&>();
        if (name == "nan")
            out = Json(std::nan(""));
        else if (name == "inf")
            out = Json(HUGE_VAL);
        else if (name == "-inf")
            out = Json(-HUGE_VAL);
        else
            return false;
        return true;
    }
    if (tag == "$bytes" && object.size() == 1 && payload.is_string()) {
        const auto bytes = fromHex(payload.get<std::string>());
        if (!bytes) return false;
        out = Json(std::string(bytes->begin(), bytes->end()));
        return true;
    }
    if (tag == "$binary" && payload.is_string()) {
        const auto bytes = fromHex(payload.get<std::string>());
        if (!bytes) return false;
        if (object.size() == 1) {
            out = Json::binary(*bytes);
            return true;
        }
        const auto subtype = object.find("$subtype");
        if (object.size() != 2 || subtype == object.end() || !subtype->is_number_unsigned()) return false;
        out = Json::binary(*bytes, subtype->get<std::uint64_t>());
        return true;
    }
    return false;
}

// Undoes encode and counts depth the same way. A wrapper's payload is handled by decodeTagged
// without adding a level.
bool decode(const Json& value, Json& out, int depth) {
    if (depth > kMaxArchiveDepth) return false;
    if (value.is_array()) {
        out = Json::array();
        for (const auto& item : value) {
            Json decoded;
            if (!decode(item, decoded, depth + 1)) return false;
            out.push_back(std::move(decoded));
        }
        return true;
    }
    if (value.is_object()) {
        // Only the first key decides whether this is a wrapper; a tag found at a later key is
        // refused in the loop below.
        if (!value.empty() && isTag(value.begin().key())) return decodeTagged(value, out);
        out = Json::object();
        auto& members = startMembers(out, value.size());
        for (const auto& [key, item] : value.items()) {
            Json decoded;
            if (!decode(item, decoded, depth + 1)) return false;
            if (!key.empty() && key[0] == '$') {
                if (key.size() < 2 || key[1] != '$') return false;  // an unknown tag among keys
                members.emplace_back(key.substr(1), std::move(decoded));
            } else {
                members.emplace_back(key, std::move(decoded));
            }
        }
        return true;
    }
    out = value;
    return true;
}

}  // namespace

// A signed 5 comes out as {"kit.archive":1,"root":{"$int":5}}.
std::optional<std::string> encodeArchive(const Json& value) {
    Json root;
    if (!encode(value, root, 0)) return std::nullopt;
    Json archive = Json::object();
    archive[kFormatKey] = kFormatVersion;
    archive["root"] = std::move(root);
    // encode checks string values but not keys, so a key that is not UTF-8 shows up only here,
    // when dump throws.
    try {
        return archive.dump();
    } catch (const Json::exception&) {
        return std::nullopt;
    }
}

std::optional<Json> decodeArchive(std::string_view text) {
    // The archive's own object and a tagged value's take two levels more.
    const Json archive = parseJson(text, kMaxArchiveDepth + 2);
    // Exactly two members are required, in either order, since both are found by name.
    if (archive.is_discarded() || !archive.is_object() || archive.size() != 2) return std::nullopt;
    const auto format = archive.find(kFormatKey);
    const auto root = archive.find("root");
    if (format == archive.end() || root == archive.end() || *format != kFormatVersion) return std::nullopt;
    Json value;
    if (!decode(*root, value, 0)) return std::nullopt;
    // An archived null comes back as an optional holding a null Json, which is not the same as
    // nullopt.
    return value;
}

// The text is complete before the file is touched, so a value that can't be encoded leaves an
// existing file as it was.
bool writeArchive(const Json& value, const std::filesystem::path& path) {
    const auto text = encodeArchive(value);
    return text && files::writeFile(path, *text);
}

// An unreadable file and text that is not a valid archive both give nullopt, so the caller can't
// tell them apart.
std::optional<Json> readArchive(const std::filesystem::path& path) {
    const auto text = files::readFile(path);
    if (!text) return std::nullopt;
    return decodeArchive(*text);
}

}  // namespace kit

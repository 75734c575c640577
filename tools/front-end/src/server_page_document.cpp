#include "server_page_document.h"

#include <libxml/HTMLparser.h>
#include <libxml/encoding.h>
#include <libxml/globals.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "ascii_case.h"
#include "markup_scan.h"

namespace frontend {

namespace {

// ---- Text

// Elements nested deeper than this are written without their tags (their
// text still shows): a page of a hundred thousand nested elements would
// otherwise cost the browser that deep a tree again.
constexpr std::size_t kMaxWrittenDepth = 256;

constexpr const char* kReplacementCharacter = "\xEF\xBF\xBD";

// The length of the well-formed UTF-8 character that starts at `at`, or 0
// when none does (an overlong form, a surrogate, past U+10FFFF, a cut).
std::size_t utf8CharacterLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (text.size() - at < length || byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
    }
    return length;
}

bool isWellFormedUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = utf8CharacterLength(text, at);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

enum class TextKind {
    Text,       // an element's text: & < > escaped
    Attribute,  // a quoted attribute value: & " < > escaped
    StyleSheet  // a style element's raw text: "</" cannot end the element
};

// Appends `text` as valid UTF-8 (U+FFFD for each byte that starts no
// character), without NULs, escaped for where it goes.
void appendHtmlText(std::string& out, std::string_view text, TextKind kind) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = utf8CharacterLength(text, at);
        if (length == 0) {
            out += kReplacementCharacter;
            ++at;
            continue;
        }
        if (length > 1) {
            out.append(text, at, length);
            at += length;
            continue;
        }
        const char c = text[at++];
        if (c == '\0') continue;
        if (kind == TextKind::StyleSheet) {
            // "<\/" is "</" to CSS and nothing to the HTML parser, which
            // ends the element at "</style" whatever its case. Judged on
            // what is written, so a NUL dropped between the two cannot join them.
            if (c == '/' && !out.empty() && out.back() == '<') out += '\\';
            out += c;
            continue;
        }
        if (c == '&') {
            out += "&amp;";
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else if (c == '"' && kind == TextKind::Attribute) {
            out += "&quot;";
        } else {
            out += c;
        }
    }
}

// Element and attribute names, and the few values that are keywords,
// compare without case.

// Without the spaces and C0 controls a browser strips around an address or
// a keyword.
std::string_view trimmedOfControls(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= 0x20) text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 0x20) text.remove_suffix(1);
    return text;
}

// ---- Addresses (RFC 3986 reference resolution)

struct PageAddress {
    std::string scheme;  // lowercase; empty for a relative reference
    std::optional<std::string> authority;
    std::string path;
    std::optional<std::string> query;
    std::optional<std::string> fragment;
};

bool isSchemeText(std::string_view text) {
    const auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (text.empty() || !isLetter(text.front())) return false;
    return std::all_of(text.begin(), text.end(), [&](char c) {
        return isLetter(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
    });
}

// The parts of a reference (RFC 3986, appendix B). What stands before a
// colon but is no scheme reads as a path, as a browser reads it.
PageAddress splitPageAddress(std::string_view text) {
    PageAddress address;
    const auto rest = [&](std::size_t end) {
        text.remove_prefix(end == std::string_view::npos ? text.size() : end);
    };
    const std::size_t colon = text.find_first_of(":/?#");
    if (colon != std::string_view::npos && text[colon] == ':' && isSchemeText(text.substr(0, colon))) {
        address.scheme = asciiLowered(text.substr(0, colon));
        text.remove_prefix(colon + 1);
    }
    if (text.starts_with("//")) {
        text.remove_prefix(2);
        const std::size_t end = text.find_first_of("/?#");
        address.authority = std::string(text.substr(0, end));
        rest(end);
    }
    const std::size_t pathEnd = text.find_first_of("?#");
    address.path = std::string(text.substr(0, pathEnd));
    rest(pathEnd);
    if (text.starts_with('?')) {
        text.remove_prefix(1);
        const std::size_t end = text.find('#');
        address.query = std::string(text.substr(0, end));
        rest(end);
    }
    if (text.starts_with('#')) address.fragment = std::string(text.substr(1));
    return address;
}

// RFC 3986, 5.2.4.
std::string withoutDotSegments(std::string_view input) {
    std::string output;
    const auto dropLastSegment = [&] {
        const std::size_t slash = output.rfind('/');
        output.erase(slash == std::string::npos ? 0 : slash);
    };
    while (!input.empty()) {
        if (input.starts_with("../")) {
            input.remove_prefix(3);
        } else if (input.starts_with("./") || input.starts_with("/./")) {
            input.remove_prefix(2);
        } else if (input == "/.") {
            input = "/";
        } else if (input.starts_with("/../")) {
            input.remove_prefix(3);
            dropLastSegment();
        } else if (input == "/..") {
            input = "/";
            dropLastSegment();
        } else if (input == "." || input == "..") {
            input = {};
        } else {
            const std::size_t end = input.find('/', 1);
            output += input.substr(0, end);
            input.remove_prefix(end == std::string_view::npos ? input.size() : end);
        }
    }
    return output;
}

// RFC 3986, 5.2.3.
std::string mergedPath(const PageAddress& base, std::string_view path) {
    if (base.authority && base.path.empty()) return "/" + std::string(path);
    const std::size_t slash = base.path.rfind('/');
    return (slash == std::string::npos ? std::string() : base.path.substr(0, slash + 1)) + std::string(path);
}

// `address` with every byte an address may not carry as it is (a blank, a
// quote, a brace, a non-ASCII byte, a "%" that escapes nothing) escaped.
std::string percentEncodedAddress(std::string_view address) {
    static constexpr std::string_view kKept = "-._~:/?#[]@!$&'()*+,;=";
    const auto isHex = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    };
    std::string encoded;
    encoded.reserve(address.size());
    for (std::size_t i = 0; i < address.size(); ++i) {
        const char c = address[i];
        const bool alphanumeric = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        const bool escape =
            c == '%' && i + 2 < address.size() && isHex(address[i + 1]) && isHex(address[i + 2]);
        if (alphanumeric || kKept.find(c) != std::string_view::npos || escape) {
            encoded += c;
            continue;
        }
        static constexpr std::string_view kDigits = "0123456789ABCDEF";
        const auto byte = static_cast<unsigned char>(c);
        encoded += '%';
        encoded += kDigits[byte >> 4];
        encoded += kDigits[byte & 0xF];
    }
    return encoded;
}

// The address written out when it is a web address with a host; nothing
// for any other scheme (javascript:, data:, file:...).
std::optional<std::string> webAddressText(const PageAddress& address) {
    if ((address.scheme != "http" && address.scheme != "https") || !address.authority) return std::nullopt;
    const std::size_t at = address.authority->rfind('@');
    const std::string userInfo = at == std::string::npos ? "" : address.authority->substr(0, at + 1);
    const std::string hostAndPort = asciiLowered(address.authority->substr(userInfo.size()));
    const std::size_t portColon = hostAndPort.rfind(':');
    const bool hasPort =
        portColon != std::string::npos && hostAndPort.find(']', portColon) == std::string::npos;
    if ((hasPort ? portColon : hostAndPort.size()) == 0) return std::nullopt;
    std::string text = address.scheme + "://" + userInfo + hostAndPort;
    text += address.path.empty() ? "/" : address.path;
    if (address.query) text += "?" + *address.query;
    if (address.fragment) text += "#" + *address.fragment;
    return percentEncodedAddress(text);
}

// A reference as a browser reads it: without the spaces and controls around
// it and the tabs and line breaks within it, and with backslashes before its
// query read as slashes.
std::string cleanedReference(std::string_view reference) {
    std::string cleaned;
    for (const char c : trimmedOfControls(reference)) {
        if (c != '\t' && c != '\n' && c != '\r') cleaned += c;
    }
    const std::size_t queryStart = cleaned.find_first_of("?#");
    std::replace(cleaned.begin(),
                 queryStart == std::string::npos ? cleaned.end() : cleaned.begin() + queryStart, '\\', '/');
    return cleaned;
}

// `reference` (cleaned) resolved against `base` (RFC 3986, 5.2.2): the web
// address it leads to, or nothing.
std::optional<std::string> resolvedWebAddress(const std::optional<PageAddress>& base,
                                              std::string_view reference) {
    const PageAddress relative = splitPageAddress(reference);
    PageAddress target;
    if (!relative.scheme.empty()) {
        target = relative;
        target.path = withoutDotSegments(relative.path);
    } else {
        if (!base) return std::nullopt;
        target.scheme = base->scheme;
        if (relative.authority) {
            target.authority = relative.authority;
            target.path = withoutDotSegments(relative.path);
            target.query = relative.query;
        } else {
            target.authority = base->authority;
            if (relative.path.empty()) {
                target.path = base->path;
                target.query = relative.query ? relative.query : base->query;
            } else {
                target.path =
                    withoutDotSegments(relative.path.starts_with('/') ? std::string(relative.path)
                                                                      : mergedPath(*base, relative.path));
                target.query = relative.query;
            }
        }
    }
    target.fragment = relative.fragment;
    return webAddressText(target);
}

// ---- Parsing

// libxml2's errors go to a handler of the thread's that drops them, for the
// parse only: a hostile page must not fill the log, and another thread's
// handler (libxml2 keeps one for each) is not touched.
class QuietLibxmlErrors {
  public:
    QuietLibxmlErrors()
        : structured_(xmlStructuredError),
          structuredContext_(xmlStructuredErrorContext),
          generic_(xmlGenericError),
          genericContext_(xmlGenericErrorContext) {
        xmlSetStructuredErrorFunc(nullptr, dropError);
        xmlSetGenericErrorFunc(nullptr, dropMessage);
    }
    ~QuietLibxmlErrors() {
        xmlSetStructuredErrorFunc(structuredContext_, structured_);
        xmlSetGenericErrorFunc(genericContext_, generic_);
    }
    QuietLibxmlErrors(const QuietLibxmlErrors&) = delete;
    QuietLibxmlErrors& operator=(const QuietLibxmlErrors&) = delete;

  private:
    static void dropError(void*, xmlErrorPtr) {}
    static void dropMessage(void*, const char*, ...) {}

    xmlStructuredErrorFunc structured_;
    void* structuredContext_;
    xmlGenericErrorFunc generic_;
    void* genericContext_;
};

using ParsedPage = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;

bool isKnownCharset(const std::string& charset) {
    xmlCharEncodingHandlerPtr handler = xmlFindCharEncodingHandler(charset.c_str());
    if (handler == nullptr) return false;
    xmlCharEncCloseFunc(handler);
    return true;
}

// Past this many attributes in one tag a page is not parsed: libxml2
// compares each attribute with every one before it in its tag.
constexpr std::size_t kMostAttributesInATag = 128;

// The charset the page is parsed in, the same the scan read it in; nothing
// for a page the front end does not parse.
std::optional<std::string> parsedCharset(std::string_view html, const std::string& charset) {
    // A byte-order mark of UTF-16 or UTF-32 would switch the parser to a
    // reading the scan cannot follow.
    if (html.starts_with("\xfe\xff") || html.starts_with("\xff\xfe") ||
        html.starts_with(std::string_view("\0\0\xfe\xff", 4)))
        return std::nullopt;
    // The answer's charset rules; without one, text that is all UTF-8 is
    // read as such, and other bytes as the page's first bytes declare, or as
    // Windows-1252 as a browser would. Never one the scan cannot read.
    const std::string lowered = asciiLowered(charset);
    if (!lowered.empty() && isKnownCharset(lowered))
        return isAsciiCompatible(lowered) ? std::optional(lowered) : std::nullopt;
    if (isWellFormedUtf8(html)) return "utf-8";
    const std::string declared = declaredCharset(html);
    if (declared.empty() || !isKnownCharset(declared)) return "windows-1252";
    return isAsciiCompatible(declared) ? std::optional(declared) : std::nullopt;
}

ParsedPage parsedPage(std::string_view html, const std::string& charset) {
    static std::once_flag initialised;
    std::call_once(initialised, [] { xmlInitParser(); });
    const auto encoding = parsedCharset(html, charset);
    if (!encoding || mostAttributesInOneTag(html) > kMostAttributesInATag)
        return ParsedPage(nullptr, &xmlFreeDoc);
    const QuietLibxmlErrors quiet;
    // Never the network, and no error output; blanks are kept, they are the
    // page's text. Past 256 levels libxml2 would stop and lose the rest of
    // the page: it reads any depth (XML_PARSE_HUGE), the writer bounds what
    // it writes. The charset is the one chosen above, whatever a meta
    // element of the page says later.
    int options = HTML_PARSE_RECOVER | HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING;
    options |= XML_PARSE_HUGE;
    options |= HTML_PARSE_IGNORE_ENC;
    const int size = static_cast<int>(std::min<std::size_t>(html.size(), INT_MAX));
    return ParsedPage(htmlReadMemory(html.data(), size, nullptr, encoding->c_str(), options), &xmlFreeDoc);
}

// ---- Writing

std::string_view nameOf(const xmlNode* node) {
    return node->name == nullptr ? std::string_view() : reinterpret_cast<const char*>(node->name);
}

std::string_view contentOf(const xmlNode* node) {
    return node->content == nullptr ? std::string_view() : reinterpret_cast<const char*>(node->content);
}

// Elements written as they are (with the attributes below).
bool isWrittenElement(const std::string& name) {
    static const std::unordered_set<std::string_view> kWritten = {
        "a",    "abbr",       "address",    "article",  "aside",   "b",       "bdi",    "bdo",
        "big",  "blockquote", "br",         "button",   "caption", "center",  "cite",   "code",
        "col",  "colgroup",   "dd",         "del",      "dfn",     "div",     "dl",     "dt",
        "em",   "fieldset",   "figcaption", "figure",   "font",    "footer",  "form",   "h1",
        "h2",   "h3",         "h4",         "h5",       "h6",      "header",  "hr",     "i",
        "img",  "input",      "ins",        "kbd",      "label",   "legend",  "li",     "main",
        "mark", "nav",        "ol",         "optgroup", "option",  "p",       "pre",    "q",
        "rp",   "rt",         "ruby",       "s",        "samp",    "section", "select", "small",
        "span", "strike",     "strong",     "style",    "sub",     "sup",     "table",  "tbody",
        "td",   "textarea",   "tfoot",      "th",       "thead",   "time",    "title",  "tr",
        "tt",   "u",          "ul",         "var",      "wbr"};
    return kWritten.contains(name);
}

// Elements left out with all they hold: they load, run, navigate, hide
// markup from the writer (a template's content, a foreign namespace), or
// show markup as text.
bool isDroppedElement(const std::string& name) {
    static const std::unordered_set<std::string_view> kDropped = {
        "script", "template", "svg",         "math",     "iframe",  "frame",    "frameset", "object",
        "applet", "portal",   "fencedframe", "noscript", "noembed", "noframes", "xmp",      "plaintext",
        "video",  "audio",    "picture",     "canvas",   "dialog",  "slot"};
    return kDropped.contains(name);
}

bool isVoidElement(const std::string& name) {
    return name == "br" || name == "col" || name == "hr" || name == "img" || name == "input" || name == "wbr";
}

// Left out too, but they hold nothing in HTML5, and what libxml2 may give
// them as children (an embed's, for one) is what follows them: the page's,
// written as any other.
bool isDroppedVoidElement(const std::string& name) {
    return name == "base" || name == "link" || name == "meta" || name == "embed" || name == "param" ||
           name == "source" || name == "track";
}

// Attributes written as they are, on any written element. The addresses
// (href, src, action) and the keywords (type, method, enctype) are each
// element's own to write.
bool isWrittenAttribute(const std::string& name) {
    static const std::unordered_set<std::string_view> kWritten = {
        "id",          "class",          "style",     "title",    "lang",      "dir",
        "align",       "valign",         "width",     "height",   "border",    "cellpadding",
        "cellspacing", "bgcolor",        "color",     "colspan",  "rowspan",   "size",
        "face",        "hidden",         "nowrap",    "start",    "name",      "value",
        "checked",     "selected",       "disabled",  "readonly", "maxlength", "minlength",
        "placeholder", "required",       "multiple",  "min",      "max",       "step",
        "pattern",     "rows",           "cols",      "for",      "label",     "autocomplete",
        "alt",         "accept-charset", "novalidate"};
    return kWritten.contains(name);
}

bool isWrittenInputType(const std::string& type) {
    static const std::unordered_set<std::string_view> kTypes = {
        "text",   "password",       "hidden", "checkbox", "radio",  "submit", "reset", "button",
        "number", "email",          "tel",    "url",      "search", "date",   "month", "week",
        "time",   "datetime-local", "color",  "range"};
    return kTypes.contains(type);
}

std::string attributeText(const xmlAttr* attribute) {
    std::string text;
    for (const xmlNode* part = attribute->children; part != nullptr; part = part->next)
        text += contentOf(part);
    return text;
}

std::optional<std::string> attributeOf(const xmlNode* element, std::string_view name) {
    for (const xmlAttr* attribute = element->properties; attribute != nullptr; attribute = attribute->next) {
        if (asciiLowered(reinterpret_cast<const char*>(attribute->name)) == name)
            return attributeText(attribute);
    }
    return std::nullopt;
}

// The text of the nodes within `element`, walked without recursion: a title
// or a text area shows its markup as text, so only its text is kept. With
// `withCdata`, a style element's text too, which libxml2 keeps as CDATA.
std::string textWithin(const xmlNode* element, bool withCdata) {
    std::string text;
    const xmlNode* node = element->children;
    while (node != nullptr) {
        if (node->type == XML_TEXT_NODE || (withCdata && node->type == XML_CDATA_SECTION_NODE)) {
            text += contentOf(node);
        }
        if (node->type == XML_ELEMENT_NODE && node->children != nullptr) {
            node = node->children;
            continue;
        }
        while (node != element && node->next == nullptr) node = node->parent;
        node = node == element ? nullptr : node->next;
    }
    return text;
}

void appendAttribute(std::string& out, std::string_view name, std::string_view value) {
    out += ' ';
    out += name;
    out += "=\"";
    appendHtmlText(out, value, TextKind::Attribute);
    out += '"';
}

// Writes the page's tree, depth first without recursion, and collects the
// links, forms and pictures as it meets them.
class PageWriter {
  public:
    explicit PageWriter(const std::string& pageUrl) : pageUrl_(pageUrl) {
        PageAddress page = splitPageAddress(cleanedReference(pageUrl));
        if (webAddressText(page)) pageAddress_ = std::move(page);
    }

    void write(const xmlDoc& document);

    std::vector<std::string> links;
    std::vector<std::string> forms;
    std::vector<std::string> pictures;
    std::string head;
    std::string bodyAttributes;
    std::vector<std::string> bodyParts{std::string()};
    std::vector<std::size_t> pictureAt;

  private:
    enum class Step {
        Skip,    // written whole, or dropped
        Unwrap,  // its children follow, with no end tag
        Enter    // its start tag is written; its children and end tag follow
    };

    Step element(const xmlNode* element, bool inHead);
    void appendAttributes(std::string& out, const xmlNode* element);
    std::optional<std::string> resolved(std::string_view reference) const;
    std::optional<std::string> formAction(const xmlNode* form) const;
    std::string& body() { return bodyParts.back(); }

    const std::string& pageUrl_;
    std::optional<PageAddress> pageAddress_;
    // Each picture's number in `pictures`, which a page may name thousands of.
    std::unordered_map<std::string, std::size_t> pictureNumbers_;
    bool bodyAttributesTaken_ = false;
    std::size_t depth_ = 0;
};

std::optional<std::string> PageWriter::resolved(std::string_view reference) const {
    return resolvedWebAddress(pageAddress_, reference);
}

std::optional<std::string> PageWriter::formAction(const xmlNode* form) const {
    const std::string action = cleanedReference(attributeOf(form, "action").value_or(""));
    if (!action.empty()) return resolved(action);
    if (!pageAddress_) return std::nullopt;
    return pageUrl_.substr(0, pageUrl_.find('#'));
}

void PageWriter::appendAttributes(std::string& out, const xmlNode* element) {
    for (const xmlAttr* attribute = element->properties; attribute != nullptr; attribute = attribute->next) {
        const std::string name = asciiLowered(reinterpret_cast<const char*>(attribute->name));
        if (isWrittenAttribute(name)) appendAttribute(out, name, attributeText(attribute));
    }
}

PageWriter::Step PageWriter::element(const xmlNode* element, bool inHead) {
    const std::string name = asciiLowered(nameOf(element));
    if (isDroppedVoidElement(name)) return Step::Unwrap;
    if (isDroppedElement(name)) return Step::Skip;
    if (name == "html" || name == "head" || name == "body") {
        if (name == "body" && !bodyAttributesTaken_) {
            bodyAttributesTaken_ = true;
            appendAttributes(bodyAttributes, element);
        }
        return Step::Unwrap;
    }
    if (!isWrittenElement(name)) return Step::Unwrap;
    const std::string type = asciiLowered(trimmedOfControls(attributeOf(element, "type").value_or("")));
    if (name == "input" && (type == "image" || type == "file")) return Step::Skip;
    // What holds only text is written whole here, however deep.
    if (name == "title" || name == "textarea" || name == "style") {
        std::string& out = name == "textarea" || (name == "style" && !inHead) ? body() : head;
        out += "<" + name;
        if (name != "title") appendAttributes(out, element);
        out += ">";
        appendHtmlText(out, textWithin(element, name == "style"),
                       name == "style" ? TextKind::StyleSheet : TextKind::Text);
        out += "</" + name + ">";
        return Step::Skip;
    }
    const bool isVoid = isVoidElement(name);
    if (!isVoid && depth_ >= kMaxWrittenDepth) return Step::Unwrap;
    std::optional<std::string> action;
    if (name == "form") {
        action = formAction(element);
        // A form that leads nowhere a browser would go sends nothing.
        if (!action) return Step::Unwrap;
    }
    std::string tag = "<" + name;
    appendAttributes(tag, element);
    if (name == "a") {
        if (const auto href = attributeOf(element, "href")) {
            const std::string reference = cleanedReference(*href);
            if (reference.starts_with('#')) {
                appendAttribute(tag, "href", reference);
            } else if (auto to = resolved(reference)) {
                appendAttribute(tag, "href", "go/link/" + std::to_string(links.size()));
                links.push_back(std::move(*to));
            }
        }
    } else if (name == "form") {
        appendAttribute(tag, "action", "go/form/" + std::to_string(forms.size()));
        forms.push_back(std::move(*action));
        if (asciiLowered(trimmedOfControls(attributeOf(element, "method").value_or(""))) == "post") {
            appendAttribute(tag, "method", "post");
        }
        const std::string enctype =
            asciiLowered(trimmedOfControls(attributeOf(element, "enctype").value_or("")));
        if (enctype == "application/x-www-form-urlencoded" || enctype == "multipart/form-data" ||
            enctype == "text/plain") {
            appendAttribute(tag, "enctype", enctype);
        }
    } else if (name == "input" && isWrittenInputType(type)) {
        appendAttribute(tag, "type", type);
    } else if (name == "button" && (type == "submit" || type == "reset" || type == "button")) {
        appendAttribute(tag, "type", type);
    } else if (name == "ol" || name == "ul" || name == "li") {
        if (const auto listType = attributeOf(element, "type")) appendAttribute(tag, "type", *listType);
    }
    body() += tag;
    if (name == "img") {
        if (const auto src = attributeOf(element, "src")) {
            if (auto to = resolved(cleanedReference(*src))) {
                const auto [known, added] = pictureNumbers_.try_emplace(*to, pictures.size());
                if (added) pictures.push_back(std::move(*to));
                pictureAt.push_back(known->second);
                bodyParts.emplace_back();
            }
        }
    }
    body() += '>';
    // An element that holds nothing in HTML5 but that libxml2 does not know
    // as one (wbr) holds what follows it there: the page's, written after it.
    return isVoid ? Step::Unwrap : Step::Enter;
}

void PageWriter::write(const xmlDoc& document) {
    struct Open {
        const xmlNode* node;
        bool written;
        bool head;
    };
    std::vector<Open> open;
    std::size_t headLevel = 0;
    const xmlNode* node = document.children;
    while (node != nullptr || !open.empty()) {
        if (node == nullptr) {
            const Open done = open.back();
            open.pop_back();
            if (done.written) {
                body() += "</" + asciiLowered(nameOf(done.node)) + ">";
                --depth_;
            }
            if (done.head) --headLevel;
            node = done.node->next;
            continue;
        }
        if (node->type == XML_TEXT_NODE) {
            appendHtmlText(body(), contentOf(node), TextKind::Text);
        } else if (node->type == XML_ELEMENT_NODE) {
            const Step step = element(node, headLevel > 0);
            if (step != Step::Skip) {
                const bool written = step == Step::Enter;
                const bool isHead = asciiLowered(nameOf(node)) == "head";
                if (written) ++depth_;
                if (isHead) ++headLevel;
                open.push_back({node, written, isHead});
                node = node->children;
                continue;
            }
        }
        // Comments, processing instructions, the source's doctype and
        // CDATA outside a style element are left out.
        node = node->next;
    }
}

}  // namespace

ServerPageDocument::ServerPageDocument(std::string_view html, const std::string& pageUrl,
                                       const std::string& charset) {
    PageWriter writer(pageUrl);
    const ParsedPage page = parsedPage(html, charset);
    if (!page) {
        refused_ = true;
        return;
    }
    writer.write(*page);
    links_ = std::move(writer.links);
    forms_ = std::move(writer.forms);
    pictures_ = std::move(writer.pictures);
    head_ = std::move(writer.head);
    bodyAttributes_ = std::move(writer.bodyAttributes);
    bodyParts_ = std::move(writer.bodyParts);
    pictureAt_ = std::move(writer.pictureAt);
}

ServerPageDocument::~ServerPageDocument() = default;
ServerPageDocument::ServerPageDocument(ServerPageDocument&&) noexcept = default;
ServerPageDocument& ServerPageDocument::operator=(ServerPageDocument&&) noexcept = default;

std::string ServerPageDocument::written(const std::vector<std::string>& pictureSources) const {
    std::string page = "<!DOCTYPE html><html><head><meta charset=\"utf-8\">" + head_ + "</head><body" +
                       bodyAttributes_ + ">";
    for (std::size_t i = 0; i < bodyParts_.size(); ++i) {
        page += bodyParts_[i];
        if (i >= pictureAt_.size()) continue;
        const std::size_t picture = pictureAt_[i];
        if (picture < pictureSources.size() && !pictureSources[picture].empty()) {
            appendAttribute(page, "src", pictureSources[picture]);
        }
    }
    page += "</body></html>";
    return page;
}

}  // namespace frontend

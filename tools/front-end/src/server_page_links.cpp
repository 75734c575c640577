/*
 * Builds the paths that name a page load's frame and its links and forms, and turns a browser's
 * path back into what it asks for. parse() goes by the path's shape alone: it checks neither that
 * the secret belongs to a load nor that the index lies in a table. request() does the index check,
 * against the tables it is given, and builds the web request. No state is kept here, so the caller
 * must bring the tables of the load that the secret names.
 */
#include "server_page_links.h"

#include <array>
#include <charconv>
#include <random>

#include "kit/foundation/encoding.h"

namespace frontend {

namespace {

constexpr std::string_view kPrefix = "/server-page/";

// `address` with its query (and fragment) replaced by `query`, as a browser
// sends a form with GET.
std::string withQuery(const std::string& address, const std::string& query) {
    // With neither "?" nor "#" the search gives npos and the whole address is kept. "/a?x=1#top"
    // with the query "q=2" becomes "/a?q=2"; an empty query still leaves the "?".
    const std::string base = address.substr(0, address.find_first_of("?#"));
    return base + "?" + query;
}

bool isLowerHex(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// Nine digits at most keep the value below 2^32, so it fits even a 32-bit size_t. "0" and "12" are
// taken, "" and "07" are not.
std::optional<std::size_t> indexOf(std::string_view text) {
    // Digits only: no sign, no spaces, no leading zeros that would name one
    // link by many paths.
    if (text.empty() || text.size() > 9 || (text.size() > 1 && text[0] == '0')) return std::nullopt;
    std::size_t index = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
    // from_chars stops without an error at the first character that is no digit, so "12a" would
    // pass as 12 if the end were not compared too.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return index;
}

}  // namespace

std::string ServerPageLinks::newSecret() {
    std::random_device random;
    std::array<char, 16> bytes{};
    // One byte is taken from each draw; the 16 bytes become 32 lower-case hex digits, the only
    // alphabet parse() accepts in a secret.
    for (char& byte : bytes) byte = static_cast<char>(random() & 0xff);
    return kit::hexLower(std::string(bytes.data(), bytes.size()));
}

std::string ServerPageLinks::pagePath(const std::string& secret) {
    return std::string(kPrefix) + secret + "/page";
}

std::string ServerPageLinks::wayBackPath(const std::string& secret) {
    return std::string(kPrefix) + secret + "/go/";
}

std::optional<ServerPageLinks::Way> ServerPageLinks::parse(const std::string& path) {
    if (!path.starts_with(kPrefix)) return std::nullopt;
    const std::string_view rest = std::string_view(path).substr(kPrefix.size());
    const auto slash = rest.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    Way way;
    way.secret = std::string(rest.substr(0, slash));
    // Refuses an empty secret too, as in "/server-page//page". Its length is not checked.
    if (!isLowerHex(way.secret)) return std::nullopt;
    const std::string_view what = rest.substr(slash + 1);
    if (what == "page") return way;
    for (const auto& [name, kind] : {std::pair{std::string_view("go/link/"), Way::Kind::Link},
                                     std::pair{std::string_view("go/form/"), Way::Kind::Form}}) {
        if (!what.starts_with(name)) continue;
        const auto index = indexOf(what.substr(name.size()));
        // "go/link/3" leaves "3" here; "go/link/" and "go/link/3/" leave text that is no index,
        // and the whole path is refused.
        if (!index) return std::nullopt;
        way.kind = kind;
        way.index = *index;
        return way;
    }
    return std::nullopt;
}

std::optional<kit::WebRequest> ServerPageLinks::request(const Way& way, const std::vector<std::string>& links,
                                                        const std::vector<std::string>& forms,
                                                        const std::string& method, const std::string& query,
                                                        const std::string& body,
                                                        const std::string& contentType) {
    if (way.kind == Way::Kind::Link) {
        if (method != "GET" || way.index >= links.size()) return std::nullopt;
        return kit::WebRequest(links[way.index]);
    }
    // A way of the kind Page ends here: it names the frame itself and asks for no navigation.
    if (way.kind != Way::Kind::Form || way.index >= forms.size()) return std::nullopt;
    kit::WebRequest request(forms[way.index]);
    if (method == "GET") {
        // Only GET replaces the query. A POST keeps the form's address as the table has it, its
        // own query included, and `query` is not used.
        request.url = withQuery(forms[way.index], query);
    } else if (method == "POST") {
        request.method = "POST";
        request.body = body;
        if (!contentType.empty()) request.headers["Content-Type"] = contentType;
    } else {
        return std::nullopt;
    }
    return request;
}

}  // namespace frontend

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "front_end.h"
#include "gallery_reach.h"
#include "input_event.h"
#include "input_router.h"
#include "kit/foundation/encoding.h"
#include "kit/foundation/run_loop.h"
#include "kit/testing/driver.h"
#include "kit/testing/nested_json.h"
#include "kit/ui/action_sheet.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/control.h"
#include "kit/ui/image_codec.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/slider.h"
#include "kit/ui/tab_bar.h"
#include "kit/ui/table_view.h"
#include "kit/ui/text_field.h"
#include "kit/widgets/image_loader.h"
#include "kit/widgets/load_more_footer.h"
#include "kit/widgets/refresh_header.h"
#include "png_writer.h"
#include "stand_in_gallery_fixture.h"
#include "turn_bound.h"

namespace frontend {
namespace hostile_replies_test {
namespace {

using kit::Json;
using kit::testing::ScriptedTransport;
using kit::testing::SentRequest;

constexpr int kManyRows = 3000 / testing::kScale;
constexpr std::size_t kLongText = 10000 / testing::kScale;
// A picture's declared side: 1.6 GB of pixels were it decoded.
constexpr std::uint32_t kHugeSide = 20000;
// A list far past any page a server sends (6 to 40 MB of reply), in both
// builds: a tenth of it would still be a list the client takes.
constexpr int kHugeListRows = 100000;
// Nesting far past what any reader follows: in a member of a reply, in the
// fields read as a text, in a push's title.
constexpr int kNestedMemberLevels = 100000;
constexpr int kNestedFieldLevels = 10000;
constexpr int kNestedPushLevels = 3000;
// A page of Chinese text, 90 KB: past the 64 KiB of a page's HTML the front
// end is given.
constexpr int kPageCharacters = 30000;
// The most bytes of one picture the image loader takes.
constexpr std::size_t kPictureBodyLimit = kit::ImageLoader::kMaximumPictureBytes;

kit::HttpResult jsonReply(const Json& body) {
    return ScriptedTransport::reply(200, "text/plain", body.dump());
}

// The reply with every member below its root rewritten by `member`
// (members of members first), the envelope's "error" left as it came, so
// that the screen reads the rest as an accepted reply.
Json rewrite(const Json& node, const std::function<Json(const std::string& key, const Json& value)>& member,
             bool root = true) {
    if (node.is_object()) {
        Json result = Json::object();
        for (const auto& [key, value] : node.items()) {
            if (root && key == "error") {
                result[key] = value;
                continue;
            }
            result[key] = member(key, rewrite(value, member, false));
        }
        return result;
    }
    if (node.is_array()) {
        Json result = Json::array();
        for (const auto& value : node) result.push_back(member("", rewrite(value, member, false)));
        return result;
    }
    return node;
}

// Every text, number and true/false below the root becomes what `leaf` gives.
Json leaves(const Json& reply, const std::function<Json(const std::string& key, const Json& value)>& leaf) {
    return rewrite(reply, [&](const std::string& key, const Json& value) {
        return value.is_structured() || value.is_null() ? value : leaf(key, value);
    });
}

bool namesATime(const std::string& key) {
    for (const char* word : {"time", "Time", "date", "Date"}) {
        if (key.find(word) != std::string::npos) return true;
    }
    return false;
}

// A table of a byte at a time: the padded picture's checksum covers 16 MB.
std::uint32_t crc32(const std::string& bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> result{};
        for (std::uint32_t byte = 0; byte < 256; ++byte) {
            std::uint32_t crc = byte;
            for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
            result[byte] = crc;
        }
        return result;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const unsigned char byte : bytes) crc = (crc >> 8) ^ table[(crc ^ byte) & 0xFFu];
    return ~crc;
}

std::string bigEndian(std::uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

// Pictures whose headers declare kHugeSide x kHugeSide pixels, as a hostile
// or broken server sends them: a 2 x 2 PNG of the stand-in server's with its
// header (and the header's checksum) set so, and a 16 x 16 JPEG with its
// frame header set so.
std::string hugePng() {
    std::string png = standin::PngWriter::encode(standin::Canvas(2, 2, {200, 40, 40, 255}));
    // The header chunk: its type at 12, then width, height and 5 bytes more, then its checksum.
    constexpr std::size_t kHeaderType = 12;
    const std::string side = bigEndian(kHugeSide);
    png.replace(kHeaderType + 4, 4, side);
    png.replace(kHeaderType + 8, 4, side);
    png.replace(kHeaderType + 17, 4, bigEndian(crc32(png.substr(kHeaderType, 17))));
    return png;
}

std::string hugeJpeg() {
    kit::Bitmap bitmap;
    bitmap.width = 16;
    bitmap.height = 16;
    bitmap.rgba.assign(16 * 16 * 4, 128);
    std::string jpeg = kit::encodeJpeg(bitmap, 0.8).value_or("");
    // The frame header: marker, length, precision, then height and width in two bytes each.
    const std::size_t frame = jpeg.find(std::string("\xFF\xC0", 2));
    if (frame == std::string::npos) return jpeg;
    const std::string side = bigEndian(kHugeSide).substr(2);
    jpeg.replace(frame + 5, 2, side);
    jpeg.replace(frame + 7, 2, side);
    return jpeg;
}

// A picture one byte past what the loader takes: a 32 x 32 PNG whose text
// chunk carries the rest, as a server pads a banner. Made once, when a sweep
// first asks for it.
const std::string& pictureOverTheLimit() {
    static const std::string png = [] {
        std::string picture = standin::PngWriter::encode(standin::Canvas(32, 32, {40, 120, 200, 255}));
        // The closing chunk is the last 12 bytes; a chunk is its length,
        // type, data and checksum.
        constexpr std::size_t kChunkFrame = 12;
        const std::size_t data = kPictureBodyLimit + 1 - picture.size() - kChunkFrame;
        const std::string keyword("Comment\0", 8);
        const std::string chunk = "tEXt" + keyword + std::string(data - keyword.size(), 'x');
        picture.insert(picture.size() - kChunkFrame,
                       bigEndian(static_cast<std::uint32_t>(data)) + chunk + bigEndian(crc32(chunk)));
        return picture;
    }();
    return png;
}

// A reply's text with texts spliced in where marks stand: nesting too deep
// to build as a value or print from one, lists too long to build row by row.
class Spliced {
  public:
    // A value standing for `text` in the reply until into() puts it there.
    Json mark(std::string text) {
        texts_.push_back(std::move(text));
        return markOf(texts_.size() - 1);
    }
    std::string into(const Json& reply) const {
        std::string body = reply.dump();
        for (std::size_t i = 0; i < texts_.size(); ++i) {
            const std::string marked = Json(markOf(i)).dump();
            if (const auto at = body.find(marked); at != std::string::npos)
                body.replace(at, marked.size(), texts_[i]);
        }
        return body;
    }

  private:
    static std::string markOf(std::size_t index) { return "\x01spliced " + std::to_string(index); }
    std::vector<std::string> texts_;
};

std::string nested(int levels) {
    return std::string(static_cast<std::size_t>(levels), '[') +
           std::string(static_cast<std::size_t>(levels), ']');
}

kit::HttpResult textReply(const std::string& body) {
    return ScriptedTransport::reply(200, "text/plain", body);
}

// The reply with `text` in the first member of its first object that has
// members after it (as "type" in a list's row), the envelope aside (its
// "error" and "msg" have shapes of their own); a reply without one gets a
// first member of its own.
kit::HttpResult withFollowedMember(const Json& demo, std::string text) {
    Spliced spliced;
    Json reply = demo;
    bool placed = false;
    std::function<void(Json&)> place = [&](Json& node) {
        if (node.is_object() && node.size() > 1 && &node != &reply) {
            node.begin().value() = spliced.mark(std::move(text));
            placed = true;
            return;
        }
        if (!node.is_structured()) return;
        for (auto& value : node) {
            place(value);
            if (placed) return;
        }
    };
    place(reply);
    if (!placed && reply.is_object()) {
        Json first = Json::object();
        first["nested"] = spliced.mark(std::move(text));
        for (const auto& [key, value] : reply.items()) first[key] = value;
        reply = std::move(first);
    }
    return textReply(spliced.into(reply));
}

// The envelope's member `key` holding `text`, in its place (last when the
// reply had none).
kit::HttpResult withEnvelopeMember(const Json& demo, const std::string& key, std::string text) {
    Spliced spliced;
    Json reply = demo;
    if (reply.is_object()) reply[key] = spliced.mark(std::move(text));
    return textReply(spliced.into(reply));
}

// Every list that is no row of another list holds `rows` copies of its
// first row, as manyRows() makes them, written as text.
kit::HttpResult withRowsRepeated(const Json& demo, int rows) {
    Spliced spliced;
    std::function<Json(const Json&)> mark = [&](const Json& node) -> Json {
        if (node.is_object()) {
            Json result = Json::object();
            for (const auto& [key, value] : node.items()) result[key] = mark(value);
            return result;
        }
        if (!node.is_array() || node.empty()) return node;
        const std::string row = node[0].dump();
        std::string list;
        list.reserve((row.size() + 1) * static_cast<std::size_t>(rows) + 1);
        list += '[';
        for (int i = 0; i < rows; ++i) {
            if (i > 0) list += ',';
            list += row;
        }
        list += ']';
        return spliced.mark(std::move(list));
    };
    return textReply(spliced.into(mark(demo)));
}

// Every "content" of the reply (a page's HTML, alone or in a list) is
// `lead` and then kPageCharacters Chinese characters. With leads of none,
// one and two bytes, a cut at any byte count falls inside a character for
// two of the three.
std::function<kit::HttpResult(const std::string&, const Json&)> chinesePages(const std::string& lead) {
    std::string page = lead;
    for (int i = 0; i < kPageCharacters; ++i) page += "长";
    return [page](const std::string&, const Json& demo) {
        return jsonReply(rewrite(demo, [&](const std::string& key, const Json& value) {
            if (key != "content") return value;
            if (value.is_string()) return Json(page);
            if (!value.is_array()) return value;
            Json pages = Json::array();
            for (const auto& each : value) pages.push_back(each.is_string() ? Json(page) : each);
            return pages;
        }));
    };
}

// One row of the table: how every reply to the screen's requests is made
// from the stand-in server's reply to it; pictures as the server sends them
// unless `pictures` (made when the sweep begins).
struct Shape {
    // The test's name.
    std::string id;
    std::string name;
    std::function<kit::HttpResult(const std::string& operation, const Json& demo)> reply;
    std::function<std::string()> pictures;
    // The screens the shape matters on, each of which it must reach; null for
    // every gallery screen that sends (galleryReach()).
    const std::set<std::string>* screens = nullptr;
    // Opened only: a shape too big to answer every pull and tap with.
    bool openedOnly = false;
    // A screen is reached by a picture sent in the shape, not a reply.
    bool reachedByPictures = false;
};

// Its name in gtest's reports.
void PrintTo(const Shape& row, std::ostream* out) {
    *out << row.name;
}

// Every list that is no row of another list holds kManyRows copies of its
// first row (a row's own lists stay as they came).
Json manyRows(const Json& node, bool inRow = false) {
    if (node.is_object()) {
        Json result = Json::object();
        for (const auto& [key, value] : node.items()) result[key] = manyRows(value, inRow);
        return result;
    }
    if (!node.is_array() || node.empty() || inRow) return node;
    const Json row = manyRows(node[0], true);
    Json rows = Json::array();
    for (int i = 0; i < kManyRows; ++i) rows.push_back(row);
    return rows;
}

// Sets each named member wherever it lies.
Json withMembers(const Json& reply, const std::vector<std::pair<std::string, Json>>& members) {
    const auto set = [&](const Json& value) {
        if (!value.is_object()) return value;
        Json result = value;
        for (const auto& [key, member] : members) {
            if (result.contains(key)) result[key] = member;
        }
        return result;
    };
    return set(rewrite(reply, [&](const std::string&, const Json& value) { return set(value); }));
}

// Replies that carry a picture (the captcha's "img", in Base64) carry `picture`.
std::function<kit::HttpResult(const std::string&, const Json&)> picturesIn(const std::string& picture) {
    return [text = kit::base64Encode(picture)](const std::string&, const Json& demo) {
        return jsonReply(withMembers(demo, {{"img", text}}));
    };
}

std::vector<Shape> shapes() {
    const Json huge = std::int64_t{9'000'000'000'000'000'000};
    std::vector<Shape> table = {
        {"KeysDropped", "keys dropped",
         [](const std::string&, const Json& demo) {
             return jsonReply(rewrite(demo, [](const std::string&, const Json& value) {
                 return value.is_object() ? Json::object() : value;
             }));
         },
         nullptr},
        {"EveryOtherKeyDropped", "every other key dropped",
         [](const std::string&, const Json& demo) {
             return jsonReply(rewrite(demo, [](const std::string&, const Json& value) {
                 if (!value.is_object()) return value;
                 Json result = Json::object();
                 bool keep = true;
                 for (const auto& [key, member] : value.items()) {
                     if (keep) result[key] = member;
                     keep = !keep;
                 }
                 return result;
             }));
         },
         nullptr},
        {"Nulls", "nulls",
         [](const std::string&, const Json& demo) {
             return jsonReply(rewrite(demo, [](const std::string&, const Json&) { return Json(); }));
         },
         nullptr},
        {"NullMembers", "null members",
         [](const std::string&, const Json& demo) {
             return jsonReply(leaves(demo, [](const std::string&, const Json&) { return Json(); }));
         },
         nullptr},
        {"NumbersForTexts", "numbers for texts",
         [](const std::string&, const Json& demo) {
             return jsonReply(leaves(demo, [](const std::string&, const Json& value) {
                 return value.is_string() ? Json(12345678) : value;
             }));
         },
         nullptr},
        {"TextsForNumbers", "texts for numbers",
         [](const std::string&, const Json& demo) {
             return jsonReply(leaves(demo, [](const std::string&, const Json& value) {
                 return value.is_string() ? value : Json("一二三");
             }));
         },
         nullptr},
        {"ListsForObjects", "lists for objects",
         [](const std::string&, const Json& demo) {
             return jsonReply(rewrite(demo, [](const std::string&, const Json& value) {
                 return value.is_object() ? Json::array({value}) : value;
             }));
         },
         nullptr},
        {"LongLists", std::to_string(kManyRows) + "-row lists",
         [](const std::string&, const Json& demo) { return jsonReply(manyRows(demo)); }, nullptr},
        {"LongTexts", std::to_string(kLongText) + "-character texts",
         [](const std::string&, const Json& demo) {
             std::string text;
             // Ten characters at a time.
             for (std::size_t i = 0; i < kLongText / 10; ++i) text += "长长文本 long ";
             return jsonReply(leaves(demo, [&](const std::string&, const Json& value) {
                 return value.is_string() ? Json(text) : value;
             }));
         },
         nullptr},
        {"Numbers1e308", "1e308",
         [](const std::string&, const Json& demo) {
             return jsonReply(leaves(demo, [](const std::string&, const Json&) { return Json(1e308); }));
         },
         nullptr},
        {"Numbers9e18", "9e18",
         [huge](const std::string&, const Json& demo) {
             return jsonReply(leaves(demo, [&](const std::string&, const Json&) { return huge; }));
         },
         nullptr},
        {"Numbers9e18AndMinus9e18", "9e18 and -9e18 in turn",
         [](const std::string&, const Json& demo) {
             bool negative = false;
             return jsonReply(leaves(demo, [&](const std::string&, const Json&) {
                 negative = !negative;
                 return Json(negative ? std::int64_t{-9'000'000'000'000'000'000}
                                      : std::int64_t{9'000'000'000'000'000'000});
             }));
         },
         nullptr},
        {"NumbersAt32BitBound", "the 32-bit bound",
         [](const std::string&, const Json& demo) {
             return jsonReply(leaves(demo, [](const std::string&, const Json&) { return Json(2147483647); }));
         },
         nullptr},
        {"NaNAsText", "NaN as text",
         [](const std::string&, const Json& demo) {
             return jsonReply(leaves(demo, [](const std::string&, const Json&) { return Json("NaN"); }));
         },
         nullptr},
        {"WrongDateFormats", "wrong date formats",
         [](const std::string&, const Json& demo) {
             return jsonReply(leaves(demo, [](const std::string& key, const Json& value) {
                 return namesATime(key) ? Json("13/45/2026 25:61") : value;
             }));
         },
         nullptr},
        {"TruncatedBody", "truncated body",
         [](const std::string&, const Json& demo) {
             const std::string body = demo.dump();
             return ScriptedTransport::reply(200, "text/plain", body.substr(0, body.size() / 2));
         },
         nullptr},
        {"NotJson", "not JSON",
         [](const std::string&, const Json&) {
             return ScriptedTransport::reply(200, "text/html", "<html><body>502 Bad Gateway</body></html>");
         },
         nullptr},
        {"EmptyBody", "empty body",
         [](const std::string&, const Json&) { return ScriptedTransport::reply(200, "text/plain", ""); },
         nullptr},
        {"Http500", "HTTP 500",
         [](const std::string&, const Json&) {
             return ScriptedTransport::reply(500, "text/html", "<html>Internal Server Error</html>");
         },
         nullptr},
        // The faults found so far, each its own row.
        {"ManyRecommendedBids", std::to_string(kManyRows) + " recommended bids (122)",
         [](const std::string& operation, const Json& demo) {
             return jsonReply(operation == "122" ? manyRows(demo) : demo);
         },
         nullptr},
        {"ManyRepaymentWays", std::to_string(kManyRows) + " repayment ways (163)",
         [](const std::string& operation, const Json& demo) {
             return jsonReply(operation == "163" ? manyRows(demo) : demo);
         },
         nullptr},
        {"PeriodOf9e18Years", "a period of 9e18 years",
         [huge](const std::string&, const Json& demo) {
             return jsonReply(withMembers(demo, {{"period", huge}, {"period_unit", -1}}));
         },
         nullptr},
        {"LoanPeriodsApart", "loan periods 9e18 and paid periods -9e18",
         [](const std::string&, const Json& demo) {
             return jsonReply(
                 withMembers(demo, {{"loan_periods", std::int64_t{9'000'000'000'000'000'000}},
                                    {"has_payed_periods", std::int64_t{-9'000'000'000'000'000'000}}}));
         },
         nullptr},
        {"HugePngPictures", "PNG pictures declaring 20000 × 20000 pixels", picturesIn(hugePng()), hugePng},
        {"HugeJpegPictures", "JPEG pictures declaring 20000 × 20000 pixels", picturesIn(hugeJpeg()),
         hugeJpeg},
    };
    return table;
}

// The screens deep nesting was first seen to end or hold the client on:
// nesting in a member, in "error", in "msg".
const std::set<std::string>& nestedMemberScreens() {
    static const std::set<std::string> table = {"ReviewIntegralDetailViewController", "PaymentViewController",
                                                "BQDetailViewController"};
    return table;
}
const std::set<std::string>& nestedErrorScreens() {
    static const std::set<std::string> table = {"DetailsOfCreditorViewController"};
    return table;
}
const std::set<std::string>& nestedMessageScreens() {
    static const std::set<std::string> table = {"ApplyOverBorrowViewController",
                                                "LiteratureAuditViewController"};
    return table;
}

// Paged lists given lists past any page. Replies of 6 to 40 MB take a
// second or two each to read wherever they are read: the investment list and
// two of other kinds, the smallest of theirs.
const std::set<std::string>& hugeListScreens() {
    static const std::set<std::string> table = {"InvestmentViewController", "TenderRecordsViewController",
                                                "SuccessfulBorrowingIntegralDetailViewController"};
    return table;
}

// Screens that fetch pictures from addresses a reply gives: the carousel's
// banners, a bid's pictures, the user's portrait and code. Each picture is
// 16 MB to copy wherever it goes.
const std::set<std::string>& pictureScreens() {
    static const std::set<std::string> table = {"HomeViewController", "ProjectDetailVC",
                                                "AccountInfoViewController"};
    return table;
}

// Shapes too big to give every screen, each given where it matters.
std::vector<Shape> shapesWhereTheyMatter() {
    const auto asTheyCame = [](const std::string&, const Json& demo) { return jsonReply(demo); };
    return {
        {"ChinesePages", "a page of " + std::to_string(kPageCharacters) + " Chinese characters",
         chinesePages(""), nullptr, &testing::serverHtmlPages()},
        {"ChinesePagesOneByteOn", "a page of Chinese characters one byte on", chinesePages("<"), nullptr,
         &testing::serverHtmlPages()},
        {"ChinesePagesTwoBytesOn", "a page of Chinese characters two bytes on", chinesePages("<p"), nullptr,
         &testing::serverHtmlPages()},
        {"NestedMember", "a member nested " + std::to_string(kNestedMemberLevels) + " deep before others",
         [](const std::string&, const Json& demo) {
             return withFollowedMember(demo, nested(kNestedMemberLevels));
         },
         nullptr, &nestedMemberScreens()},
        {"NestedError", "an error nested " + std::to_string(kNestedFieldLevels) + " deep",
         [](const std::string&, const Json& demo) {
             return withEnvelopeMember(demo, "error", nested(kNestedFieldLevels));
         },
         nullptr, &nestedErrorScreens()},
        {"NestedMessage", "a msg nested " + std::to_string(kNestedFieldLevels) + " deep",
         [](const std::string&, const Json& demo) {
             return withEnvelopeMember(demo, "msg", nested(kNestedFieldLevels));
         },
         nullptr, &nestedMessageScreens()},
        {"HugeLists", std::to_string(kHugeListRows) + "-row lists",
         [](const std::string&, const Json& demo) { return withRowsRepeated(demo, kHugeListRows); }, nullptr,
         &hugeListScreens(), true},
        {"PicturesOverTheLimit", "pictures a byte over the limit", asTheyCame, pictureOverTheLimit,
         &pictureScreens(), false, true},
    };
}

// A step held to the bound, the screen's state published after it when
// `publish` (as the front end publishes it after every turn of the main
// loop); a state it cannot publish fails the step.
template <class Work>
bool publishedStep(testing::TurnBound& bounds, FrontEnd& frontEnd, const std::string& where, Work&& work,
                   bool publish = true) {
    bool published = true;
    const bool kept = bounds.step(where, [&] {
        std::forward<Work>(work)();
        if (!publish) return;
        try {
            frontEnd.publishState();
        } catch (const std::exception& error) {
            ADD_FAILURE() << where << ": the front end could not publish the screen: " << error.what();
            published = false;
        }
    });
    return kept && published;
}

// The gallery's screens worked under each shape of the table.
class HostileRepliesTest : public testing::StandInGalleryTest, public ::testing::WithParamInterface<Shape> {
  protected:
    HostileRepliesTest() {
        // The longest text a shape sends: a page of three-byte characters.
        bounds.holdTo(3 * kPageCharacters);
        // Their lists are as tall as all their rows (the combo boxes' lists, the
        // records sized into their page): every row is made as the list shows,
        // laid out and then placed, and none more.
        for (const char* screen :
             {"InterestcalculatorViewController", "RepaymentViewController", "SetSafeQuestionViewController",
              "ApplyRecordViewController", "ApplyRecordDetailsViewController",
              "ApplyRecordDetailsViewController-large"})
            bounds.allowOn(screen, testing::TurnBound::Work::CellsMade,
                           2 * kManyRows + testing::TurnBound::kMostCellsInSight);
        transport->setResponder([this](const SentRequest& sent) -> std::optional<kit::HttpResult> {
            if (!answering) return std::nullopt;
            return bounds.outside([&] { return hostile(sent); });
        });
        // Pictures are fetched, as the application fetches them, where the
        // shape sends its own.
        if (shape->pictures) {
            picture = shape->pictures();
            kit::ImageLoader::setFetchingEnabled(true);
        }
    }
    ~HostileRepliesTest() override { kit::ImageLoader::reset(); }

    kit::HttpResult hostile(const SentRequest& sent) {
        const bool service = sent.path == "/" + std::string(mw::kServicePath) || sent.path == "/app/services";
        if (!shape) return answer(sent);
        if (!service) {
            if (!shape->pictures) return answer(sent);
            ++picturesSent;
            pictureAddresses.insert(sent.request.url);
            if (shape->reachedByPictures) reach.reached(current);
            return ScriptedTransport::reply(200, kit::looksLikePng(picture) ? "image/png" : "image/jpeg",
                                            picture);
        }
        const std::string operation = sent.parameter("OPT").value_or("");
        const auto mark = sent.request.url.find('?');
        const std::string raw = mark == std::string::npos ? "" : sent.request.url.substr(mark + 1);
        ++replies;
        if (!shape->reachedByPictures) reach.reached(current);
        const kit::HttpResult result = shape->reply(operation, Json::parse(server.answerService(raw).dump()));
        largestReply = std::max(largestReply, result.response.body.size());
        return result;
    }

    // A step of the sweep held to the bound; a shape given where it matters
    // has the screen's state published after it.
    template <class Work>
    bool step(const std::string& where, Work&& work) {
        return publishedStep(bounds, frontEnd, where, std::forward<Work>(work), shape->screens != nullptr);
    }

    // The picture bodies the loader kept of those sent while the screen was
    // swept: none past its limit. Where pictures are what the sweep must
    // reach, the next screen starts with the loader empty, to fetch its own
    // whatever the screens before it showed.
    void checkPicturesKept(const std::string& screenName) {
        for (const auto& address : pictureAddresses) {
            const auto kept = kit::ImageLoader::imageData(address);
            if (kept && kept->size() > kPictureBodyLimit) {
                ADD_FAILURE() << screenName << ": the image loader keeps " << kept->size() << " bytes of "
                              << address << ", past its limit of " << kPictureBodyLimit;
            }
        }
        pictureAddresses.clear();
        if (!shape->reachedByPictures) return;
        kit::ImageLoader::reset();
        kit::ImageLoader::setFetchingEnabled(true);
    }

    // Opens the screen with every request it sends answered in the shape,
    // and keeps answering so until it is closed.
    // The opening and the answers to what it asked are two steps: the
    // user's tap and the replies' arrival are turns of their own.
    bool openHostile(const std::string& where, const std::string& name) {
        bounds.outside([&] { logIn(); });
        answering = true;
        bool opened = false;
        if (!step(where, [&] { opened = gallery.open(name).value("ok", false); })) return false;
        return step(where + ", its requests answered", [&] { advance(1); }) && opened;
    }
    void closeHostile() {
        answering = false;
        close();
    }

    // The alert or sheet a tap raised is answered, its fields with digits.
    void answerRaised() {
        StandInGalleryTest::answerRaised(
            [this](int field) { swept(tapper.typeInAlertField(field, "135790")); });
    }

    // One screen under one shape: opened, pulled down, paged, and its first
    // rows and controls tapped, each on the screen as it was opened (with its
    // form filled in first when `filled`). A step past the bound ends the
    // screen's sweep: it has failed, and what would follow is as slow.
    void sweep(const GalleryEntry& entry, bool filled) {
        // A form's action may lie past the first controls: a screen filled in
        // sends nothing else, so that its sweep costs little.
        constexpr std::size_t kFirstControls = 10;
        constexpr std::size_t kFilledFormControls = 20;
        const std::size_t controls = filled ? kFilledFormControls : kFirstControls;
        const std::string where =
            entry.name + ", replies " + shape->name + (filled ? ", filled in" : "") + ": ";
        // False too when the demo values took the user on: what follows is another screen's.
        const auto fill = [&] {
            if (!filled) return true;
            const auto shown = screen();
            const bool kept = step(where + "filling in", [&] {
                if (const std::string refused = fillAsAUserSends(); !refused.empty())
                    reach.note(entry.name, refused);
            });
            return kept && screen() == shown;
        };
        if (!openHostile(where + "opening", entry.name) || !fill()) {
            closeHostile();
            return;
        }
        const auto pulled = shape->openedOnly ? std::vector<std::shared_ptr<kit::ScrollView>>() : lists();
        for (const auto& list : pulled) {
            if (kit::RefreshHeader::of(*list) && !step(where + "pull-down", [&] {
                    swept(tapper.pullToRefresh(list));
                    advance(1);
                })) {
                return closeHostile();
            }
            if (kit::LoadMoreFooter::of(*list) && !step(where + "pull-up", [&] {
                    swept(tapper.loadMore(list));
                    advance(1);
                })) {
                return closeHostile();
            }
        }
        const std::size_t count = shape->openedOnly ? 0 : firstTaps(controls).size();
        for (std::size_t index = 0; index < count; ++index) {
            const auto shown = screen();
            const auto now = firstTaps(controls);
            if (index >= now.size()) break;
            if (!step(where + "tap on " + now[index].what, [&] {
                    swept(now[index].tap());
                    advance(0.5);
                    answerRaised();
                })) {
                return closeHostile();
            }
            if (screen() != shown && index + 1 < count &&
                (!step(where + "closing", [&] { closeHostile(); }) ||
                 !openHostile(where + "opening again", entry.name) || !fill())) {
                return closeHostile();
            }
        }
        step(where + "closing", [&] { closeHostile(); });
    }

    const Shape* shape = &GetParam();
    testing::TurnBound bounds;
    FrontEnd frontEnd{kit::RunLoop::main()};
    // The screen being swept, and the screens that got a reply (or picture) in the shape.
    std::string current;
    testing::ReachCheck reach{testing::kSends, shape->reachedByPictures ? "picture" : "reply"};
    long replies = 0;
    std::size_t largestReply = 0;
    std::string picture;
    long picturesSent = 0;
    std::set<std::string> pictureAddresses;
};

// Every gallery screen, each request it sends answered in the shape: the
// main loop is never held past the bound, nothing crashes and nothing is
// undefined (the sanitizer build stops on that). A screen that sends nothing
// as opened and tapped is swept again as a user sends it: its form filled in,
// its gesture pad drawn on. Each screen the reach table says sends gets a
// reply in the shape. A shape given where it matters sweeps only the screens
// of its own table, each of which it must reach, and the screen's state is
// published after every step as the front end publishes it.
TEST_P(HostileRepliesTest, NoReplyCrashesOrStallsAnyScreen) {
    for (const auto& entry : gallery.entries()) {
        if (shape->screens && !shape->screens->count(entry.name)) continue;
        current = entry.name;
        sweep(entry, false);
        if (!reach.hasReached(entry.name)) sweep(entry, true);
        checkPicturesKept(entry.name);
    }
    testing::SweepPlace::clear();
    const std::string reached =
        shape->screens ? reach.checkTable(*shape->screens, gallery) : reach.check(gallery);
    std::cout << "Hostile replies, " << shape->name << ": " << reached << ", " << replies
              << " replies (the largest " << largestReply << " bytes), " << picturesSent << " pictures, "
              << bounds.summary() << "; " << refusedTouchesSummary() << std::endl;
}

const auto shapeId = [](const ::testing::TestParamInfo<Shape>& info) { return info.param.id; };
INSTANTIATE_TEST_SUITE_P(Shapes, HostileRepliesTest, ::testing::ValuesIn(shapes()), shapeId);
INSTANTIATE_TEST_SUITE_P(WhereTheyMatter, HostileRepliesTest, ::testing::ValuesIn(shapesWhereTheyMatter()),
                         shapeId);

// A push as the push service delivers it, of a type that raises an alert
// while the client is active, with `title`.
// The title is moved in, and last: copying one nested thousands deep recurses
// a level at a time, past the stack of a sanitizer build, and a member added
// after it would copy it as the object's members grow.
Json pushOf(const std::string& type, Json title) {
    Json payload = Json::object();
    payload["aps"] = {{"alert", "您有一条新消息"}, {"badge", 1}};
    payload["type"] = type;
    payload["description"] = "新标上线，欢迎投资";
    payload["id"] = "31";
    payload["billId"] = "B-2024-0007";
    payload["bidId"] = "905";
    payload["title"] = std::move(title);
    return payload;
}

// The push types that raise an alert while the client is active: news, a
// bill, a bid.
const std::set<std::string> kAlertingPushTypes = {"1", "2", "3"};

// Pushes whose fields nest deep, as the phone delivers them and as the
// browser front end's page sends them: each raises its alert, or is refused,
// without holding the main loop past the bound, while the alert is up and
// the front end publishes the screen after every turn.
class NestedPushTest : public testing::StandInGalleryTest {
  protected:
    // The push taken in: it arrives, its alert (if it raised one) stays up
    // for a few turns and is then cancelled. Answers whether an alert came
    // up, or nothing when a step went past the bound.
    std::optional<bool> takeIn(const std::string& where, const std::function<void()>& deliver) {
        constexpr int kTurnsUp = 3;
        kit::AlertView::reset();
        if (!step(where + "arriving", [&] {
                deliver();
                advance(0.5);
            })) {
            return std::nullopt;
        }
        const bool alerted = tapper.topAlert() != nullptr;
        for (int turn = 0; turn < kTurnsUp; ++turn) {
            if (!step(where + "its alert up", [&] { advance(0.5); })) return std::nullopt;
        }
        if (alerted && !step(where + "cancelled", [&] {
                swept(tapper.tapAlertButton(0));
                advance(0.5);
            })) {
            return std::nullopt;
        }
        return alerted;
    }

    template <class Work>
    bool step(const std::string& where, Work&& work) {
        return publishedStep(bounds, frontEnd, where, std::forward<Work>(work));
    }

    testing::TurnBound bounds;
    FrontEnd frontEnd{kit::RunLoop::main()};
};

TEST_F(NestedPushTest, APushAsThePhoneDeliversItRaisesItsAlertWithoutStalling) {
    const std::string nestedTitle = "its title nested " + std::to_string(kNestedPushLevels) + " deep";
    std::set<std::string> alerted;
    for (const auto& type : kAlertingPushTypes) {
        const Json push = pushOf(type, kit::testing::nestedArrays(kNestedPushLevels - 1, Json::array()));
        const std::string where = "a push of type " + type + ", " + nestedTitle + ": ";
        const auto shown = takeIn(where, [&] { kit::Application::shared().deliverRemoteNotification(push); });
        // The next would hold the loop as long: the step has failed.
        if (!shown) break;
        EXPECT_TRUE(*shown) << where << "it raised no alert";
        if (*shown) alerted.insert(type);
    }
    testing::SweepPlace::clear();
    std::cout << "Nested pushes: an alert for " << alerted.size() << " of the " << kAlertingPushTypes.size()
              << " types that raise one, " << bounds.summary() << "; " << refusedTouchesSummary()
              << std::endl;
}

// The front end reads the page's event text on its server's thread, and the
// main loop applies what it read: nesting past any reader's bound is refused
// there or taken in as the phone's push is, never the end of the client.
TEST_F(NestedPushTest, APushFromThePageIsTakenInOrRefused) {
    Spliced title;
    const Json deepTitle = {{"kind", "push"},
                            {"payload", pushOf("1", title.mark(nested(kNestedPushLevels)))}};
    Spliced member;
    Json deepMember = {{"kind", "push"}, {"payload", pushOf("1", "平台公告")}};
    deepMember["payload"]["aps"] = member.mark(nested(kNestedMemberLevels));
    const std::vector<std::pair<std::string, std::string>> fromThePage = {
        {"its title nested " + std::to_string(kNestedPushLevels) + " deep", title.into(deepTitle)},
        {"its first member nested " + std::to_string(kNestedMemberLevels) + " deep", member.into(deepMember)},
    };
    InputRouter router(gallery);
    std::string outcomes;
    for (const auto& [what, body] : fromThePage) {
        const std::string where = "a push from the page, " + what + ": ";
        testing::SweepPlace::set(where + "read");
        const auto event = InputEvent::parse(body);
        if (const auto* read = std::get_if<InputEvent>(&event)) {
            const auto shown = takeIn(where, [&] { (void)router.apply(*read); });
            outcomes += "; " + what + (!shown ? ": held the loop" : *shown ? ": alerted" : ": taken in");
        } else {
            outcomes += "; " + what + ": refused (" + std::get<std::string>(event) + ")";
        }
    }
    testing::SweepPlace::clear();
    std::cout << "Nested pushes from the page" << outcomes << "; " << bounds.summary() << std::endl;
}

}  // namespace
}  // namespace hostile_replies_test
}  // namespace frontend

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "gallery_reach.h"
#include "kit/foundation/encoding.h"
#include "kit/testing/driver.h"
#include "kit/ui/action_sheet.h"
#include "kit/ui/alert_view.h"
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

using kit::Json;
using kit::testing::ScriptedTransport;
using kit::testing::SentRequest;

constexpr int kManyRows = 3000 / testing::kScale;
constexpr std::size_t kLongText = 10000 / testing::kScale;
// A picture's declared side: 1.6 GB of pixels were it decoded.
constexpr std::uint32_t kHugeSide = 20000;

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

std::uint32_t crc32(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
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

// One row of the table: how every reply to the screen's requests is made
// from the stand-in server's reply to it; pictures as the server sends them
// unless `pictures`.
struct Shape {
    // The test's name.
    std::string id;
    std::string name;
    std::function<kit::HttpResult(const std::string& operation, const Json& demo)> reply;
    std::optional<std::string> pictures;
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
         std::nullopt},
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
         std::nullopt},
        {"Nulls", "nulls",
         [](const std::string&, const Json& demo) {
             return jsonReply(rewrite(demo, [](const std::string&, const Json&) { return Json(); }));
         },
         std::nullopt},
        {"NullMembers", "null members",
         [](const std::string&, const Json& demo) {
             return jsonReply(leaves(demo, [](const std::string&, const Json&) { return Json(); }));
         },
         std::nullopt},
        {"NumbersForTexts", "numbers for texts",
         [](const std::string&, const Json& demo) {
             return jsonReply(leaves(demo, [](const std::string&, const Json& value) {
                 return value.is_string() ? Json(12345678) : value;
             }));
         },
         std::nullopt},
        {"TextsForNumbers", "texts for numbers",
         [](const std::string&, const Json& demo) {
             return jsonReply(leaves(demo, [](const std::string&, const Json& value) {
                 return value.is_string() ? value : Json("一二三");
             }));
         },
         std::nullopt},
        {"ListsForObjects", "lists for objects",
         [](const std::string&, const Json& demo) {
             return jsonReply(rewrite(demo, [](const std::string&, const Json& value) {
                 return value.is_object() ? Json::array({value}) : value;
             }));
         },
         std::nullopt},
        {"LongLists", std::to_string(kManyRows) + "-row lists",
         [](const std::string&, const Json& demo) { return jsonReply(manyRows(demo)); }, std::nullopt},
        {"LongTexts", std::to_string(kLongText) + "-character texts",
         [](const std::string&, const Json& demo) {
             std::string text;
             // Ten characters at a time.
             for (std::size_t i = 0; i < kLongText / 10; ++i) text += "长长文本 long ";
             return jsonReply(leaves(demo, [&](const std::string&, const Json& value) {
                 return value.is_string() ? Json(text) : value;
             }));
         },
         std::nullopt},
        {"Numbers1e308", "1e308",
         [](const std::string&, const Json& demo) {
             return jsonReply(leaves(demo, [](const std::string&, const Json&) { return Json(1e308); }));
         },
         std::nullopt},
        {"Numbers9e18", "9e18",
         [huge](const std::string&, const Json& demo) {
             return jsonReply(leaves(demo, [&](const std::string&, const Json&) { return huge; }));
         },
         std::nullopt},
        {"Numbers9e18AndMinus9e18", "9e18 and -9e18 in turn",
         [](const std::string&, const Json& demo) {
             bool negative = false;
             return jsonReply(leaves(demo, [&](const std::string&, const Json&) {
                 negative = !negative;
                 return Json(negative ? std::int64_t{-9'000'000'000'000'000'000}
                                      : std::int64_t{9'000'000'000'000'000'000});
             }));
         },
         std::nullopt},
        {"NumbersAt32BitBound", "the 32-bit bound",
         [](const std::string&, const Json& demo) {
             return jsonReply(leaves(demo, [](const std::string&, const Json&) { return Json(2147483647); }));
         },
         std::nullopt},
        {"NaNAsText", "NaN as text",
         [](const std::string&, const Json& demo) {
             return jsonReply(leaves(demo, [](const std::string&, const Json&) { return Json("NaN"); }));
         },
         std::nullopt},
        {"WrongDateFormats", "wrong date formats",
         [](const std::string&, const Json& demo) {
             return jsonReply(leaves(demo, [](const std::string& key, const Json& value) {
                 return namesATime(key) ? Json("13/45/2026 25:61") : value;
             }));
         },
         std::nullopt},
        {"TruncatedBody", "truncated body",
         [](const std::string&, const Json& demo) {
             const std::string body = demo.dump();
             return ScriptedTransport::reply(200, "text/plain", body.substr(0, body.size() / 2));
         },
         std::nullopt},
        {"NotJson", "not JSON",
         [](const std::string&, const Json&) {
             return ScriptedTransport::reply(200, "text/html", "<html><body>502 Bad Gateway</body></html>");
         },
         std::nullopt},
        {"EmptyBody", "empty body",
         [](const std::string&, const Json&) { return ScriptedTransport::reply(200, "text/plain", ""); },
         std::nullopt},
        {"Http500", "HTTP 500",
         [](const std::string&, const Json&) {
             return ScriptedTransport::reply(500, "text/html", "<html>Internal Server Error</html>");
         },
         std::nullopt},
        // The faults found so far, each its own row.
        {"ManyRecommendedBids", std::to_string(kManyRows) + " recommended bids (122)",
         [](const std::string& operation, const Json& demo) {
             return jsonReply(operation == "122" ? manyRows(demo) : demo);
         },
         std::nullopt},
        {"ManyRepaymentWays", std::to_string(kManyRows) + " repayment ways (163)",
         [](const std::string& operation, const Json& demo) {
             return jsonReply(operation == "163" ? manyRows(demo) : demo);
         },
         std::nullopt},
        {"PeriodOf9e18Years", "a period of 9e18 years",
         [huge](const std::string&, const Json& demo) {
             return jsonReply(withMembers(demo, {{"period", huge}, {"period_unit", -1}}));
         },
         std::nullopt},
        {"LoanPeriodsApart", "loan periods 9e18 and paid periods -9e18",
         [](const std::string&, const Json& demo) {
             return jsonReply(
                 withMembers(demo, {{"loan_periods", std::int64_t{9'000'000'000'000'000'000}},
                                    {"has_payed_periods", std::int64_t{-9'000'000'000'000'000'000}}}));
         },
         std::nullopt},
        {"HugePngPictures", "PNG pictures declaring 20000 × 20000 pixels", picturesIn(hugePng()), hugePng()},
        {"HugeJpegPictures", "JPEG pictures declaring 20000 × 20000 pixels", picturesIn(hugeJpeg()),
         hugeJpeg()},
    };
    return table;
}

// The gallery's screens worked under each shape of the table.
class HostileRepliesTest : public testing::StandInGalleryTest, public ::testing::WithParamInterface<Shape> {
  protected:
    HostileRepliesTest() {
        transport->setResponder([this](const SentRequest& sent) -> std::optional<kit::HttpResult> {
            if (!answering) return std::nullopt;
            return bounds.outside([&] { return hostile(sent); });
        });
        // Pictures are fetched, as the application fetches them, where the
        // shape sends its own.
        if (shape->pictures) kit::ImageLoader::setFetchingEnabled(true);
    }
    ~HostileRepliesTest() override { kit::ImageLoader::reset(); }

    kit::HttpResult hostile(const SentRequest& sent) {
        const bool service = sent.path == "/" + std::string(mw::kServicePath) || sent.path == "/app/services";
        if (!shape) return answer(sent);
        if (!service) {
            if (!shape->pictures) return answer(sent);
            ++picturesSent;
            return ScriptedTransport::reply(
                200, kit::looksLikePng(*shape->pictures) ? "image/png" : "image/jpeg", *shape->pictures);
        }
        const std::string operation = sent.parameter("OPT").value_or("");
        const auto mark = sent.request.url.find('?');
        const std::string raw = mark == std::string::npos ? "" : sent.request.url.substr(mark + 1);
        ++replies;
        reach.reached(current);
        return shape->reply(operation, Json::parse(server.answerService(raw).dump()));
    }

    // Opens the screen with every request it sends answered in the shape,
    // and keeps answering so until it is closed.
    // The opening and the answers to what it asked are two steps: the
    // user's tap and the replies' arrival are turns of their own.
    bool openHostile(const std::string& where, const std::string& name) {
        bounds.outside([&] { logIn(); });
        answering = true;
        bool opened = false;
        if (!bounds.step(where, [&] { opened = gallery.open(name).value("ok", false); })) return false;
        return bounds.step(where + ", its requests answered", [&] { advance(1); }) && opened;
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
            return bounds.step(where + "filling in", [&] {
                if (const std::string refused = fillAsAUserSends(); !refused.empty())
                    reach.note(entry.name, refused);
            }) && screen() == shown;
        };
        if (!openHostile(where + "opening", entry.name) || !fill()) {
            closeHostile();
            return;
        }
        for (const auto& list : lists()) {
            if (kit::RefreshHeader::of(*list) && !bounds.step(where + "pull-down", [&] {
                    swept(tapper.pullToRefresh(list));
                    advance(1);
                })) {
                return closeHostile();
            }
            if (kit::LoadMoreFooter::of(*list) && !bounds.step(where + "pull-up", [&] {
                    swept(tapper.loadMore(list));
                    advance(1);
                })) {
                return closeHostile();
            }
        }
        const std::size_t count = firstTaps(controls).size();
        for (std::size_t index = 0; index < count; ++index) {
            const auto shown = screen();
            const auto now = firstTaps(controls);
            if (index >= now.size()) break;
            if (!bounds.step(where + "tap on " + now[index].what, [&] {
                    swept(now[index].tap());
                    advance(0.5);
                    answerRaised();
                })) {
                return closeHostile();
            }
            if (screen() != shown && index + 1 < count &&
                (!bounds.step(where + "closing", [&] { closeHostile(); }) ||
                 !openHostile(where + "opening again", entry.name) || !fill())) {
                return closeHostile();
            }
        }
        bounds.step(where + "closing", [&] { closeHostile(); });
    }

    const Shape* shape = &GetParam();
    testing::TurnBound bounds;
    // The screen being swept, and the screens that got a reply in the shape.
    std::string current;
    testing::ReachCheck reach{testing::kSends, "reply"};
    long replies = 0;
    long picturesSent = 0;
};

// Every gallery screen, each request it sends answered in the shape: the
// main loop is never held past the bound, nothing crashes and nothing is
// undefined (the sanitizer build stops on that). A screen that sends nothing
// as opened and tapped is swept again as a user sends it: its form filled in,
// its gesture pad drawn on. Each screen the reach table says sends gets a
// reply in the shape.
TEST_P(HostileRepliesTest, NoReplyCrashesOrStallsAnyScreen) {
    for (const auto& entry : gallery.entries()) {
        current = entry.name;
        sweep(entry, false);
        if (!reach.hasReached(entry.name)) sweep(entry, true);
    }
    testing::SweepPlace::clear();
    const std::string reached = reach.check(gallery);
    std::cout << "Hostile replies, " << shape->name << ": " << reached << ", " << replies << " replies, "
              << picturesSent << " pictures, " << bounds.steps() << " steps, the slowest " << bounds.slowestMs() << " ms (" << bounds.slowest()
              << "); " << refusedTouchesSummary() << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Shapes, HostileRepliesTest, ::testing::ValuesIn(shapes()),
                         [](const ::testing::TestParamInfo<Shape>& info) { return info.param.id; });

}  // namespace hostile_replies_test
}  // namespace frontend

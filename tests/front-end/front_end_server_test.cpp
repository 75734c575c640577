#include "front_end_server.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <vector>

#include "front_end.h"
#include "front_end_fixture.h"
#include "kit/foundation/bundle.h"
#include "kit/foundation/run_loop.h"
#include "kit/ui/image.h"
#include "kit/ui/image_codec.h"
#include "kit/ui/web_view.h"
#include "server_pages.h"

namespace frontend {
namespace front_end_server_test {
namespace {

TEST(FrontEndServer, WrapsTheStateAndTellsPicturesByTheirBytes) {
    EXPECT_EQ(FrontEndServer::stateBody(7, 3, R"({"a":1})"), R"({"epoch":7,"version":3,"state":{"a":1}})");
    EXPECT_EQ(FrontEndServer::stateBody(7, 0, ""), R"({"epoch":7,"version":0,"state":null})");
    EXPECT_EQ(FrontEndServer::imageType(std::string("\x89PNG\r\n\x1a\n", 8)), "image/png");
    EXPECT_EQ(FrontEndServer::imageType("\xff\xd8\xff\xe0"), "image/jpeg");
    EXPECT_EQ(FrontEndServer::imageType("GIF89a"), "image/gif");
    EXPECT_EQ(FrontEndServer::imageType("<html>"), "application/octet-stream");
}

// The whole way round on a loopback port: the page's files, the first state,
// a tap from a server thread run on the main loop, the state that shows it,
// and refusals. The main loop runs here as the program runs it.
class FrontEndServing : public testing::FrontEndTest {};

TEST_F(FrontEndServing, ServesThePageAndRunsEventsOnTheMainLoop) {
    kit::RunLoop& loop = kit::RunLoop::main();
    FrontEnd frontEnd(loop);
    const int port = frontEnd.start(0);
    ASSERT_GT(port, 0);

    // A picture the client holds with its pixels, as a decoded captcha is.
    kit::Bitmap bitmap;
    bitmap.width = 4;
    bitmap.height = 2;
    bitmap.rgba.assign(4 * 2 * 4, 90);
    const std::string jpeg = *kit::encodeJpeg(bitmap, 0.8);
    const auto held = kit::Image::withData(jpeg);
    ASSERT_NE(held, nullptr);
    const std::string key = held->pictureKey();

    auto client = std::async(std::launch::async, [port, &loop, key] {
        struct Seen {
            std::string page;
            kit::Json first;
            kit::Json tap;
            kit::Json after;
            int badEvent = 0;
            int missingPicture = 0;
            int heldPicture = 0;
            std::string heldPictureBytes;
            int goneKey = 0;
            std::size_t galleryEntries = 0;
        } seen;
        httplib::Client http("127.0.0.1", port);
        http.set_read_timeout(30);
        if (auto page = http.Get("/")) seen.page = page->body;
        if (auto state = http.Get("/api/state?since=0")) seen.first = kit::Json::parse(state->body);
        // The account button of the Home tab.
        if (auto tap = http.Post("/api/input", R"({"kind":"tap","x":32,"y":42})", "application/json")) {
            seen.tap = kit::Json::parse(tap->body);
        }
        const std::string since = std::to_string(seen.first.value("version", 0)) +
                                  "&epoch=" + std::to_string(seen.first.value("epoch", 0));
        if (auto state = http.Get("/api/state?since=" + since)) seen.after = kit::Json::parse(state->body);
        if (auto bad = http.Post("/api/input", "{", "application/json")) seen.badEvent = bad->status;
        if (auto missing = http.Get("/api/image?url=http%3A%2F%2F127.0.0.1%3A1%2Fnone.png")) {
            seen.missingPicture = missing->status;
        }
        if (auto held = http.Get("/api/image?picture=" + key)) {
            seen.heldPicture = held->status;
            seen.heldPictureBytes = held->body;
        }
        if (auto gone = http.Get("/api/image?picture=picture%3A0")) seen.goneKey = gone->status;
        if (auto gallery = http.Get("/api/gallery"))
            seen.galleryEntries = kit::Json::parse(gallery->body).size();
        loop.stop();
        return seen;
    });
    loop.run();
    const auto seen = client.get();
    frontEnd.stop();

    EXPECT_NE(seen.page.find("<title>Marrowell client</title>"), std::string::npos);
    EXPECT_EQ(seen.first["state"]["screenClass"], "HomeViewController");
    EXPECT_EQ(seen.tap["ok"], true);
    EXPECT_EQ(seen.tap["handled"], true);
    EXPECT_GT(seen.tap["version"].get<int>(), seen.first["version"].get<int>());
    EXPECT_GE(seen.after["version"].get<int>(), seen.tap["version"].get<int>());
    EXPECT_EQ(seen.after["state"]["screenClass"], "LoginViewController");
    EXPECT_EQ(seen.badEvent, 400);
    EXPECT_EQ(seen.missingPicture, 404);
    EXPECT_EQ(seen.heldPicture, 200);
    EXPECT_EQ(seen.heldPictureBytes, jpeg);
    EXPECT_EQ(seen.goneKey, 404);
    EXPECT_EQ(seen.galleryEntries, 198u);
}

// The client's own pictures by their manifest names, from a copy of the
// bundle holding a few picture files, a file beside them that the manifest
// does not name, and a manifest name whose file is a link out of the folder.
class ResourcePictures : public testing::FrontEndTest {
  protected:
    ResourcePictures() : saved_(kit::Bundle::main().resourcePath()) {
        root_ =
            std::filesystem::temp_directory_path() / ("front_end_server_test-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        // The bundle's own pictures stay behind: these tests bring their own.
        for (const auto& entry : std::filesystem::directory_iterator(saved_)) {
            if (entry.path().filename() == "images") continue;
            std::filesystem::copy(entry.path(), root_ / entry.path().filename(),
                                  std::filesystem::copy_options::recursive);
        }
        auto manifest = *kit::Bundle::main().propertyList("images");
        manifest["linked"] = kit::Json::array({1, 1});
        manifest["missing"] = kit::Json::array({1, 1});
        std::ofstream(root_ / "images.json") << manifest.dump();
        const auto images = root_ / "images";
        std::filesystem::create_directories(images / "BankcardIcon.bundle");
        std::ofstream(images / "nav_back.png", std::ios::binary) << kSingle;
        std::ofstream(images / "nav_back@2x.png", std::ios::binary) << kTwice;
        std::ofstream(images / "BankcardIcon.bundle" / "BOC.png", std::ios::binary) << kSingle;
        std::ofstream(images / "secret.png", std::ios::binary) << kSingle;
        std::filesystem::create_symlink(root_ / "settings.json", images / "linked.png");
        kit::Bundle::main().setResourcePath(root_);
    }
    ~ResourcePictures() override {
        kit::Bundle::main().setResourcePath(saved_);
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    const std::string kSingle = std::string("\x89PNG\r\n\x1a\n", 8) + "one pixel a point";
    const std::string kTwice = std::string("\x89PNG\r\n\x1a\n", 8) + "two pixels a point";

  private:
    std::filesystem::path saved_;
    std::filesystem::path root_;
};

TEST_F(ResourcePictures, ServeTheSharperFileOfAManifestNameAndNothingElse) {
    kit::RunLoop& loop = kit::RunLoop::main();
    FrontEnd frontEnd(loop);
    const int port = frontEnd.start(0);
    ASSERT_GT(port, 0);

    struct Case {
        std::string what;
        std::string name;  // as the page sends it, encoded
        int status;
        std::string body;
    };
    const std::vector<Case> cases = {
        {"the @2x file where both are there", "nav_back", 200, kTwice},
        {"a name with a folder", "BankcardIcon.bundle%2FBOC", 200, kSingle},
        {"a name written with its extension", "nav_back%402x.png", 200, kTwice},
        {"a manifest name without a file", "missing", 404, ""},
        {"a file the manifest does not name", "secret", 404, ""},
        {"a step out of the folder", "..%2Fsettings", 404, ""},
        {"a step out through a folder", "BankcardIcon.bundle%2F..%2F..%2Fsettings", 404, ""},
        {"a step back into the folder", "BankcardIcon.bundle%2F..%2Fnav_back", 404, ""},
        {"an absolute path", "%2Fetc%2Fpasswd", 404, ""},
        {"a manifest name whose file links elsewhere", "linked", 404, ""},
        {"no name", "", 404, ""},
    };

    auto client = std::async(std::launch::async, [&] {
        std::vector<std::pair<int, std::string>> answers;
        httplib::Client http("127.0.0.1", port);
        http.set_read_timeout(30);
        for (const auto& row : cases) {
            const auto reply = http.Get("/api/image?resource=" + row.name);
            answers.emplace_back(reply ? reply->status : 0, reply ? reply->body : "");
            if (reply && reply->status == 200)
                answers.back().second += "|" + reply->get_header_value("Content-Type");
        }
        loop.stop();
        return answers;
    });
    loop.run();
    const auto answers = client.get();
    frontEnd.stop();

    ASSERT_EQ(answers.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(answers[i].first, cases[i].status);
        if (cases[i].status == 200)
            EXPECT_EQ(answers[i].second, cases[i].body + "|image/png");
        else
            EXPECT_EQ(answers[i].second.find("one pixel"), std::string::npos);
    }
}

// Only the front end's own page may use /api: a page of another site open in
// the same browser (another Origin, or a form's content type, which the
// browser sends without asking), or one reached through a name that resolves
// to loopback (another Host), is refused before anything runs on the client.
// The refused taps are the account button's, which would open the login.
// What the browser says of where a request comes from (Sec-Fetch-Site) is
// heeded too: only our own page's requests and those a person makes (an
// address typed) pass. Nor may another site lay any of it in a frame under
// its own buttons, nor take an answer in as a resource of its own: every
// answer, refused or not, forbids framing, sniffing and loading elsewhere.
TEST_F(FrontEndServing, RefusesRequestsFromOtherSites) {
    kit::RunLoop& loop = kit::RunLoop::main();
    FrontEnd frontEnd(loop);
    const int port = frontEnd.start(0);
    ASSERT_GT(port, 0);
    const std::string own = "127.0.0.1:" + std::to_string(port);
    const std::string otherPort = "127.0.0.1:" + std::to_string(port == 65535 ? 1 : port + 1);

    struct Case {
        std::string what;
        std::string path;  // a POST when it is /api/input
        httplib::Headers headers;
        std::string contentType;
        int status;
    };
    const std::string tap = R"({"kind":"tap","x":32,"y":42})";
    const std::string input = "/api/input";
    const std::string json = "application/json";
    const std::string evil = "http://evil.example";
    const std::string rebound = "evil.example:" + std::to_string(port);
    const std::vector<Case> refused = {
        {"another site's page", input, {{"Origin", evil}}, json, 403},
        {"another site's form, as text", input, {{"Origin", evil}}, "text/plain", 403},
        {"a page on another loopback port", input, {{"Origin", "http://" + otherPort}}, json, 403},
        {"a page with no origin of its own", input, {{"Origin", "null"}}, json, 403},
        {"our own page over https", input, {{"Origin", "https://" + own}}, json, 403},
        {"a text body", input, {}, "text/plain", 415},
        {"a form body", input, {{"Origin", "http://" + own}}, "application/x-www-form-urlencoded", 415},
        {"a multipart form", input, {}, "multipart/form-data; boundary=x", 415},
        {"json named only in a parameter", input, {}, "text/plain; application/json", 415},
        {"no content type", input, {}, "", 415},
        {"a renamed host (DNS rebinding)", input, {{"Host", rebound}}, json, 403},
        {"a renamed host asking the state", "/api/state?since=0", {{"Host", rebound}}, "", 403},
        {"another port's host", "/api/gallery", {{"Host", otherPort}}, "", 403},
        {"a host that only begins as ours", "/api/gallery", {{"Host", own + ".evil.example"}}, "", 403},
        {"another site asking a picture", "/api/image?picture=picture%3A0", {{"Origin", evil}}, "", 403},
        // A read of another site's page names no Origin; the browser still
        // says where it came from.
        {"another site's read", "/api/gallery", {{"Sec-Fetch-Site", "cross-site"}}, "", 403},
        {"another site's picture",
         "/api/image?picture=picture%3A0",
         {{"Sec-Fetch-Site", "cross-site"}},
         "",
         403},
        {"another site's tap", input, {{"Sec-Fetch-Site", "cross-site"}}, json, 403},
        {"a sibling site's read", "/api/state?since=0", {{"Sec-Fetch-Site", "same-site"}}, "", 403},
        {"a sibling site's tap", input, {{"Sec-Fetch-Site", "same-site"}}, json, 403},
    };
    // The page as a browser sends it, under either loopback name.
    const std::string named = "localhost:" + std::to_string(port);
    const std::vector<Case> accepted = {
        {"the state without an origin", "/api/state?since=0", {}, "", 200},
        {"the gallery from our page", "/api/gallery", {{"Origin", "http://" + own}}, "", 200},
        {"the page", "/", {}, "", 200},
        {"the page's script", "/app.js", {}, "", 200},
        {"the fonts' style sheet", "/fonts.css", {}, "", 200},
        {"a font the table does not name", "/fonts/none.ttf", {}, "", 404},
        {"a picture of the bundle", "/api/image?resource=About_us_1", {}, "", 200},
        {"a picture never fetched", "/api/image?url=http%3A%2F%2F127.0.0.1%3A1%2Fnone.png", {}, "", 404},
        {"a path nothing serves", "/nowhere/at/all", {}, "", 404},
        {"the gallery as our page reads it", "/api/gallery", {{"Sec-Fetch-Site", "same-origin"}}, "", 200},
        {"the state opened by a person", "/api/state?since=0", {{"Sec-Fetch-Site", "none"}}, "", 200},
        {"a tap from our page as localhost",
         input,
         {{"Host", named}, {"Origin", "http://" + named}},
         json + "; charset=utf-8",
         200},
    };

    auto client = std::async(std::launch::async, [&] {
        struct Answer {
            int status = 0;
            kit::Json body;
            std::vector<std::string> frameOptions;
            std::vector<std::string> policies;
            std::vector<std::string> sniffing;
            std::vector<std::string> resourcePolicies;
        };
        httplib::Client http("127.0.0.1", port);
        http.set_read_timeout(30);
        const auto ask = [&](const Case& row) {
            const auto reply = row.path == input ? http.Post(row.path, row.headers, tap, row.contentType)
                                                 : http.Get(row.path, row.headers);
            Answer answer;
            if (reply) {
                answer.status = reply->status;
                answer.body = kit::Json::parse(reply->body, nullptr, false);
                if (!answer.body.is_object()) answer.body = kit::Json::object();
                // httplib's headers compare their names without case.
                const auto framing = reply->headers.equal_range("X-Frame-Options");
                for (auto it = framing.first; it != framing.second; ++it)
                    answer.frameOptions.push_back(it->second);
                const auto policy = reply->headers.equal_range("Content-Security-Policy");
                for (auto it = policy.first; it != policy.second; ++it) answer.policies.push_back(it->second);
                const auto sniffing = reply->headers.equal_range("X-Content-Type-Options");
                for (auto it = sniffing.first; it != sniffing.second; ++it)
                    answer.sniffing.push_back(it->second);
                const auto resource = reply->headers.equal_range("Cross-Origin-Resource-Policy");
                for (auto it = resource.first; it != resource.second; ++it)
                    answer.resourcePolicies.push_back(it->second);
            }
            return answer;
        };
        std::vector<Answer> answers;
        for (const auto& row : refused) answers.push_back(ask(row));
        // Nothing refused reached the client: it still shows the Home tab.
        answers.push_back(ask({"the state after the refusals", "/api/state?since=0", {}, "", 200}));
        for (const auto& row : accepted) answers.push_back(ask(row));
        loop.stop();
        return answers;
    });
    loop.run();
    const auto answers = client.get();
    frontEnd.stop();

    ASSERT_EQ(answers.size(), refused.size() + 1 + accepted.size());
    for (std::size_t i = 0; i < refused.size(); ++i) {
        SCOPED_TRACE(refused[i].what);
        EXPECT_EQ(answers[i].status, refused[i].status);
        EXPECT_EQ(answers[i].body.value("ok", true), false);
        EXPECT_FALSE(answers[i].body.value("error", "").empty());
    }
    EXPECT_EQ(answers[refused.size()].body["state"]["screenClass"], "HomeViewController");
    for (std::size_t i = 0; i < accepted.size(); ++i) {
        SCOPED_TRACE(accepted[i].what);
        EXPECT_EQ(answers[refused.size() + 1 + i].status, accepted[i].status);
    }
    EXPECT_EQ(answers.back().body["handled"], true);
    // One policy each, so a browser cannot read a second one as looser.
    for (std::size_t i = 0; i < answers.size(); ++i) {
        SCOPED_TRACE(i < refused.size()    ? refused[i].what
                     : i == refused.size() ? std::string("the state after the refusals")
                                           : accepted[i - refused.size() - 1].what);
        EXPECT_EQ(answers[i].frameOptions, std::vector<std::string>{"DENY"});
        // Nor may another site's page read any of it as a script or style
        // sheet of its own, or load it at all.
        EXPECT_EQ(answers[i].sniffing, std::vector<std::string>{"nosniff"});
        EXPECT_EQ(answers[i].resourcePolicies, std::vector<std::string>{"same-origin"});
        ASSERT_EQ(answers[i].policies.size(), 1u);
        EXPECT_NE(answers[i].policies[0].find("frame-ancestors 'none'"), std::string::npos);
    }
}

class TextPages : public testing::FrontEndTest {};

TEST_F(TextPages, APageGivenAsTextEndsLoadingAPageFromAnotherSiteFails) {
    auto host = kit::make<kit::View>(kit::Rect(0, 0, 320, 480));
    auto text = kit::make<kit::WebView>(kit::Rect(0, 0, 320, 200));
    auto address = kit::make<kit::WebView>(kit::Rect(0, 200, 320, 200));
    host->addSubview(text);
    host->addSubview(address);
    text->loadHTMLString("<p>用户注册协议</p>");
    address->loadRequest(kit::WebRequest("https://www.example.com/"));

    ServerPages::finishLoads(*host, "http://127.0.0.1:8780");
    EXPECT_FALSE(text->isLoading());
    EXPECT_FALSE(address->isLoading());
    EXPECT_FALSE(address->dump().contains("loading"));
    kit::Json dumped = text->dump();
    EXPECT_EQ(dumped["html"], "<p>用户注册协议</p>");
    EXPECT_FALSE(address->dump().contains("html"));
}

}  // namespace
}  // namespace front_end_server_test
}  // namespace frontend

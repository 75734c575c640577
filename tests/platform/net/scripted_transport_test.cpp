#include "kit/testing/scripted_transport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "kit/foundation/clock.h"
#include "kit/foundation/run_loop.h"
#include "kit/net/http_session.h"
#include "kit/net/multipart.h"
#include "kit/testing/environment.h"

namespace kit {
namespace scripted_transport_test {

using testing::FormPart;

class MultipartReadBackTest : public testing::TestCase {
  protected:
    testing::ScopedScriptedTransport transport;
};

TEST_F(MultipartReadBackTest, ASentUploadReadsBackPartByPart) {
    // Bytes that look like the format itself must come back untouched.
    std::string jpeg("\xFF\xD8\xFF\xE0\0\x10", 6);
    jpeg.append("\r\n--kit-boundary\r\n\r\n").push_back('\0');
    jpeg.append("\xFF\xD9");
    MultipartFormData form;
    form.addField("type", "1");
    form.addField("userId", "10086");
    form.addFile("imgFile", "20240102030405.jpg", "image/jpeg", jpeg);
    form.addField("note", "");
    auto session = make<HttpSession>();
    session->start(form.request("http://host.test/app/uploadUserPhoto"), nullptr);

    ASSERT_EQ(transport->count(), 1u);
    const auto parts = transport->last().formParts();
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_EQ(parts[0].name, "type");
    EXPECT_EQ(parts[0].bytes, "1");
    EXPECT_FALSE(parts[0].fileName);
    EXPECT_EQ(parts[0].contentType, "");
    EXPECT_EQ(parts[1].name, "userId");
    EXPECT_EQ(parts[1].bytes, "10086");
    EXPECT_EQ(parts[2].name, "imgFile");
    EXPECT_EQ(parts[2].fileName, "20240102030405.jpg");
    EXPECT_EQ(parts[2].contentType, "image/jpeg");
    EXPECT_EQ(parts[2].bytes, jpeg);
    EXPECT_EQ(parts[3].bytes, "");

    const auto file = transport->last().formPart("imgFile");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->bytes, jpeg);
    EXPECT_FALSE(transport->last().formPart("missing"));
}

TEST_F(MultipartReadBackTest, ReadsAnyWellFormedBodyAndRefusesBrokenOnes) {
    const auto request = [](std::string contentType, std::string body) {
        HttpRequest r;
        r.method = "POST";
        if (!contentType.empty()) r.headers.set("Content-Type", std::move(contentType));
        r.body = std::move(body);
        return r;
    };
    const std::string plain = "--b\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\nx\r\n--b--\r\n";

    // A quoted boundary, a preamble, parameters in any case and order, a
    // semicolon inside a quoted file name, a part without headers.
    const auto parts = testing::formParts(
        request("multipart/form-data; charset=utf-8; boundary=\"b\"",
                "preamble\r\n--b\r\ncontent-disposition: form-data; FILENAME=\"x;y.png\"; name=pic\r\n"
                "content-type: image/png\r\n\r\nPNG\r\n--b\r\n\r\nbare\r\n--b--"));
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].name, "pic");
    EXPECT_EQ(parts[0].fileName, "x;y.png");
    EXPECT_EQ(parts[0].contentType, "image/png");
    EXPECT_EQ(parts[0].bytes, "PNG");
    EXPECT_EQ(parts[1].name, "");
    EXPECT_EQ(parts[1].bytes, "bare");

    const std::vector<std::pair<const char*, HttpRequest>> broken = {
        {"no content type", request("", plain)},
        {"not multipart", request("application/x-www-form-urlencoded", plain)},
        {"no boundary", request("multipart/form-data", plain)},
        {"another boundary", request("multipart/form-data; boundary=c", plain)},
        {"no closing delimiter", request("multipart/form-data; boundary=b",
                                         "--b\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\nx")},
        {"no blank line after the headers",
         request("multipart/form-data; boundary=b",
                 "--b\r\nContent-Disposition: form-data; name=\"a\"\r\n--b--")},
    };
    for (const auto& [what, r] : broken) {
        EXPECT_TRUE(testing::formParts(r).empty()) << what;
    }
    EXPECT_EQ(testing::formParts(request("multipart/form-data; boundary=b", plain)).size(), 1u);
}

// A prepared send is recorded as soon as it is made, as a plain send is; its
// preparation runs off the main loop, so what it sends synchronously (and a
// time-out it meets) does not hold the loop's clock. A refused preparation
// records nothing and fails with its error.
TEST_F(MultipartReadBackTest, APreparedSendIsMadeOffTheMainLoopAndRecordedAtOnce) {
    auto session = make<HttpSession>();
    session->setBaseAddress("http://host.test/app");
    transport->enqueueSynchronous(HttpResult::failure(Error::timedOut()));
    const double before = Clock::current().now();
    bool mainThread = true;
    session->startPrepared(
        HttpRequest::get("services"),
        [&]() -> std::variant<HttpRequest, Error> {
            mainThread = RunLoop::main().isMainThread();
            HttpRequest time = HttpRequest::get("http://host.test/app/getDateTime");
            time.timeout = 10;
            const HttpResult answered = HttpTransport::shared()->sendSynchronous(time);
            return HttpRequest::get(answered.ok() ? "services?t=server" : "services?t=local");
        },
        nullptr);
    EXPECT_FALSE(mainThread);
    ASSERT_EQ(transport->count(), 1u);
    EXPECT_EQ(transport->last().request.url, "http://host.test/app/services?t=local");
    ASSERT_EQ(transport->synchronousRequests().size(), 1u);
    EXPECT_FALSE(transport->synchronousRequests()[0].onMainThread);
    EXPECT_EQ(Clock::current().now(), before) << "the preparation's wait moved the main loop's clock";

    std::optional<Error> failed;
    session->startPrepared(
        HttpRequest::get("services"), []() -> std::variant<HttpRequest, Error> { return Error::timedOut(); },
        [&](const std::shared_ptr<DataTask>&, const HttpResult& result) { failed = result.error; });
    drain();
    EXPECT_EQ(transport->count(), 1u);
    EXPECT_EQ(failed, Error::timedOut());
}

}  // namespace scripted_transport_test
}  // namespace kit

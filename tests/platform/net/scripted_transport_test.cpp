/*
 * Checks what other tests rely on when they use the scripted transport: uploads read back into
 * their parts, prepared sends recorded with the right thread and clock effects, and over-long
 * replies failing whichever way they are given. Requests go through an HttpSession, or straight to
 * the form reader where a malformed body is needed, and the test then compares what was recorded
 * or what the completion received. The fixtures put the transport in place before a session is
 * made, since a session takes the shared one on construction.
 */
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
namespace {

using testing::FormPart;

class MultipartReadBackTest : public testing::TestCase {
  protected:
    testing::ScopedScriptedTransport transport;
};

TEST_F(MultipartReadBackTest, ASentUploadReadsBackPartByPart) {
    // Bytes that look like the format itself must come back untouched.
    std::string jpeg("\xFF\xD8\xFF\xE0\0\x10", 6);
    // The bytes contain a blank line, something shaped like a delimiter, and zeros, so a reader
    // that splits on appearance or treats the body as a C string would cut the file short.
    // append() stops at a terminator, hence the zero is pushed separately.
    jpeg.append("\r\n--kit-boundary\r\n\r\n").push_back('\0');
    jpeg.append("\xFF\xD9");
    MultipartFormData form;
    form.addField("type", "1");
    form.addField("userId", "10086");
    form.addFile("imgFile", "20240102030405.jpg", "image/jpeg", jpeg);
    form.addField("note", "");
    auto session = make<HttpSession>();
    // The null completion is fine here: the test looks at what was sent, not at a reply.
    session->start(form.request("http://host.test/app/uploadUserPhoto"), nullptr);

    ASSERT_EQ(transport->count(), 1u);
    const auto parts = transport->last().formParts();
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_EQ(parts[0].name, "type");
    EXPECT_EQ(parts[0].bytes, "1");
    // A plain field has no file name at all, and its content type reads as empty text.
    EXPECT_FALSE(parts[0].fileName);
    EXPECT_EQ(parts[0].contentType, "");
    EXPECT_EQ(parts[1].name, "userId");
    EXPECT_EQ(parts[1].bytes, "10086");
    EXPECT_EQ(parts[2].name, "imgFile");
    EXPECT_EQ(parts[2].fileName, "20240102030405.jpg");
    EXPECT_EQ(parts[2].contentType, "image/jpeg");
    EXPECT_EQ(parts[2].bytes, jpeg);
    // An empty field is still sent as a part, so it counts towards the four.
    EXPECT_EQ(parts[3].bytes, "");

    const auto file = transport->last().formPart("imgFile");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->bytes, jpeg);
    EXPECT_FALSE(transport->last().formPart("missing"));
}

TEST_F(MultipartReadBackTest, ReadsAnyWellFormedBodyAndRefusesBrokenOnes) {
    // Builds the request by hand, since MultipartFormData would write a well-formed body. An empty
    // content type leaves the header out instead of sending it blank.
    const auto request = [](std::string contentType, std::string body) {
        HttpRequest r;
        r.method = "POST";
        if (!contentType.empty()) r.headers.set("Content-Type", std::move(contentType));
        r.body = std::move(body);
        return r;
    };
    // A well-formed body with boundary "b". The first four broken requests reuse it, so their
    // content type alone is at fault; the last check of the test shows that it reads as one part
    // under the right boundary.
    const std::string plain = "--b\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\nx\r\n--b--\r\n";

    // A quoted boundary, a preamble, parameters in any case and order, a
    // semicolon inside a quoted file name, a part without headers.
    const auto parts = testing::formParts(
        request("multipart/form-data; charset=utf-8; boundary=\"b\"",
                "preamble\r\n--b\r\ncontent-disposition: form-data; FILENAME=\"x;y.png\"; name=pic\r\n"
                "content-type: image/png\r\n\r\nPNG\r\n--b\r\n\r\nbare\r\n--b--"));
    // The text before the first delimiter is skipped rather than counted as a part.
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].name, "pic");
    EXPECT_EQ(parts[0].fileName, "x;y.png");
    EXPECT_EQ(parts[0].contentType, "image/png");
    EXPECT_EQ(parts[0].bytes, "PNG");
    // Here the blank line follows the delimiter directly, so there is no header to take a name
    // from, but the bytes must still be found.
    EXPECT_EQ(parts[1].name, "");
    EXPECT_EQ(parts[1].bytes, "bare");

    // A broken body gives an empty list, not the parts read so far: the one without a closing
    // delimiter has complete headers and the content "x", and still yields nothing.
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
    // This answers the synchronous send made inside the preparation, which has a timeout of 10.
    transport->enqueueSynchronous(HttpResult::failure(Error::timedOut()));
    const double before = Clock::current().now();
    // Starts as true so that a preparation that did not run would fail the check below.
    bool mainThread = true;
    session->startPrepared(
        HttpRequest::get("services"),
        [&]() -> std::variant<HttpRequest, Error> {
            mainThread = RunLoop::main().isMainThread();
            HttpRequest time = HttpRequest::get("http://host.test/app/getDateTime");
            time.timeout = 10;
            const HttpResult answered = HttpTransport::shared()->sendSynchronous(time);
            // The queued time-out makes ok() false, so the request becomes "services?t=local", the
            // address checked after the call.
            return HttpRequest::get(answered.ok() ? "services?t=server" : "services?t=local");
        },
        nullptr);
    // There is no drain before these checks: with this transport the preparation has finished and
    // the request is recorded by the time startPrepared returns.
    EXPECT_FALSE(mainThread);
    ASSERT_EQ(transport->count(), 1u);
    EXPECT_EQ(transport->last().request.url, "http://host.test/app/services?t=local");
    ASSERT_EQ(transport->synchronousRequests().size(), 1u);
    EXPECT_FALSE(transport->synchronousRequests()[0].onMainThread);
    // The same time-out met on the main thread would move the manual clock by 10; met off it, the
    // clock must read exactly as before.
    EXPECT_EQ(Clock::current().now(), before) << "the preparation's wait moved the main loop's clock";

    std::optional<Error> failed;
    session->startPrepared(
        HttpRequest::get("services"), []() -> std::variant<HttpRequest, Error> { return Error::timedOut(); },
        [&](const std::shared_ptr<DataTask>&, const HttpResult& result) { failed = result.error; });
    drain();
    // The count is still 1 from the first send, so the refused one was not recorded; its error
    // reaches the completion through the main loop.
    EXPECT_EQ(transport->count(), 1u);
    EXPECT_EQ(failed, Error::timedOut());
}

class BodyMaximumTest : public testing::TestCase {
  protected:
    testing::ScopedScriptedTransport transport;
};

// A body longer than the request's maximum fails as the real transport fails
// it, however the test answers: by hand, by the responder, or synchronously.
// A request left as made has the default maximum.
TEST_F(BodyMaximumTest, ABodyPastTheRequestsMaximumFailsHoweverItIsAnswered) {
    constexpr std::size_t kDefault = HttpRequest::kDefaultMaximumBodySize;
    // Pairs around the limit: a body of exactly the maximum passes and one byte more fails, as 64
    // and 65 show for a maximum of 64. A maximum of 0 is a real limit, not a sign for "unlimited",
    // so a single byte is too many.
    const struct {
        std::optional<std::size_t> maximum;  // none: the request's own
        std::size_t bytes;
        bool fails;
    } cases[] = {{std::nullopt, 64, false},
                 {std::nullopt, kDefault, false},
                 {std::nullopt, kDefault + 1, true},
                 {64, 64, false},
                 {64, 65, true},
                 {0, 1, true}};
    EXPECT_EQ(HttpRequest().maximumBodySize, kDefault);
    EXPECT_EQ(HttpRequest::get("http://host.test/").maximumBodySize, kDefault);
    auto session = make<HttpSession>();
    for (const auto& c : cases) {
        const std::string name = std::to_string(c.bytes) + " bytes, maximum " +
                                 (c.maximum ? std::to_string(*c.maximum) : std::string("the default"));
        HttpRequest request = HttpRequest::get("http://host.test/picture.png");
        if (c.maximum) request.maximumBodySize = *c.maximum;
        const HttpResult reply =
            testing::ScriptedTransport::reply(200, "image/png", std::string(c.bytes, 'p'));
        // Shared by the three ways of answering. A failed ASSERT leaves this lambda alone, so the
        // remaining ways are still tried, and how tells which one failed.
        const auto check = [&](const HttpResult& result, const char* how) {
            if (c.fails) {
                ASSERT_FALSE(result.ok()) << name << ", " << how;
                EXPECT_EQ(*result.error, Error::bodyTooLarge()) << name << ", " << how;
            } else {
                ASSERT_TRUE(result.ok()) << name << ", " << how;
                EXPECT_EQ(result.response.body.size(), c.bytes) << name << ", " << how;
            }
        };

        // Stays empty until a completion runs, which keeps "not called" apart from "called with a
        // failure".
        std::optional<HttpResult> answered;
        const auto done = [&](const std::shared_ptr<DataTask>&, const HttpResult& result) {
            answered = result;
        };
        session->start(request, done);
        // The transport serves the whole table, so indices keep growing. A case sends two tasks,
        // one answered by hand and one by the responder, so the first case answers index 0 here
        // and the second answers index 2.
        transport->answer(transport->count() - 1, reply);
        drain();
        ASSERT_TRUE(answered) << name;
        check(*answered, "by hand");

        // Without this, the result of the hand-given answer could pass for the responder's.
        answered.reset();
        transport->setResponder(
            [&](const testing::SentRequest&) { return std::optional<HttpResult>(reply); });
        session->start(request, done);
        // The request was answered on arrival, so the responder can go before the drain. It must
        // not stay: it refers to this round's reply, and it would answer the next round's request
        // before the test does so by hand.
        transport->setResponder(nullptr);
        drain();
        ASSERT_TRUE(answered) << name;
        check(*answered, "by the responder");

        transport->enqueueSynchronous(reply);
        // The result comes back from the call itself, so neither a completion nor a drain is
        // needed.
        check(session->sendSynchronous(request), "synchronously");
    }
}

}  // namespace
}  // namespace scripted_transport_test
}  // namespace kit

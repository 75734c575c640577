/*
 * Drives HttpSession through a scripted transport, so the test itself decides when and how a
 * request is answered. A test starts tasks, answers them by index or through a responder, then
 * calls drain() so that the main loop delivers the completions, which the fixture's recorder()
 * gathers in outcomes. Checks made before the drain therefore show what the transport and the task
 * did at once, and checks after it show what the session reported. The last two tests need no
 * session: they cover the reply parser's acceptance rules and the process-wide reachability
 * switch.
 */
#include "kit/net/http_session.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <thread>
#include <vector>

#include "kit/foundation/run_loop.h"
#include "kit/net/curl_transport.h"
#include "kit/net/json_response_parser.h"
#include "kit/net/reachability.h"
#include "kit/testing/environment.h"
#include "kit/testing/scripted_transport.h"
#include "kit/testing/thread_clock.h"

namespace kit {
namespace http_session_test {
namespace {

using testing::ScriptedTransport;

// One completion as recorder() saw it. The shared pointer lets a test look at the task's state and
// tag after the session has finished with it, and the thread id is taken inside the callback, so
// it names the thread the completion really ran on.
struct Outcome {
    std::shared_ptr<DataTask> task;
    HttpResult result;
    std::thread::id thread;
};

class HttpSessionTest : public testing::TestCase {
  protected:
    // The base has a path, so a relative address such as "items" is sent as /api/items; the
    // responders in later tests compare against paths with that prefix.
    HttpSessionTest() { session->setBaseAddress("http://host.test/api"); }

    // The callback captures the fixture by pointer and appends to its vector, so it is valid while
    // the test object exists. Entries are in delivery order, which several tests compare with the
    // order of the answers.
    HttpSession::Completion recorder() {
        return [this](const std::shared_ptr<DataTask>& task, const HttpResult& result) {
            outcomes.push_back({task, result, std::this_thread::get_id()});
        };
    }

    // A reading step that parses the body as JSON and notes the thread it ran on.
    HttpSession::Reading jsonReading() {
        // Appends from the transport's thread without a lock; this holds because the transport
        // waits for the step to end before the test goes on. The value returned is stored in a
        // std::any, and its exact type is what readAs must later ask for.
        return [this](const HttpResponse& response) -> std::any {
            readers.push_back(std::this_thread::get_id());
            return parseJson(response.body);
        };
    }

    // Must stay declared before session: members are built in this order, and a session takes
    // whichever transport is shared at the moment it is made.
    testing::ScopedScriptedTransport transport;
    std::shared_ptr<HttpSession> session = make<HttpSession>();
    std::vector<Outcome> outcomes;
    // The threads reading steps ran on (the scripted transport waits for each).
    std::vector<std::thread::id> readers;
};

TEST_F(HttpSessionTest, CompletesEachTaskExactlyOnceOnTheMainLoop) {
    auto task = session->get("items?page=1", recorder());
    ASSERT_EQ(transport->count(), 1u);
    EXPECT_EQ(transport->last().request.url, "http://host.test/api/items?page=1");
    EXPECT_EQ(task->state(), DataTask::State::Running);

    // Answering the request does not call the completion; it has to wait for the main loop, so
    // outcomes is still empty until drain().
    transport->respondLast(200, "text/plain", "first");
    EXPECT_TRUE(outcomes.empty());
    drain();
    // A second answer to a finished task has to be ignored: outcomes stays at one entry, whose
    // body is "first".
    transport->respondLast(200, "text/plain", "second");
    drain();

    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].task, task);
    EXPECT_EQ(outcomes[0].result.response.body, "first");
    EXPECT_EQ(task->state(), DataTask::State::Completed);
    ASSERT_TRUE(task->response());
    EXPECT_EQ(task->response()->status, 200);
    // The completion got the body through its HttpResult. The task keeps the status for later
    // callers but not the bytes, so holding on to a task does not hold a download in memory.
    EXPECT_TRUE(task->response()->body.empty()) << "the task holds on to the body";
    // Completed is a final state; a late cancel changes nothing.
    task->cancel();
    EXPECT_EQ(task->state(), DataTask::State::Completed);
}

TEST_F(HttpSessionTest, CancelCompletesWithTheCancellationErrorAndNothingElse) {
    auto task = session->get("slow", recorder());
    task->cancel();
    // Cancelling twice must still give one completion, which the outcome count below checks.
    task->cancel();
    // The state changes inside cancel() itself, before the main loop has run.
    EXPECT_EQ(task->state(), DataTask::State::Cancelled);
    EXPECT_FALSE(transport->isPending(0));
    // Request 0 is no longer pending, so this late answer must not replace the cancellation or add
    // a second outcome.
    transport->respond(0, 200, "text/plain", "late");
    drain();
    ASSERT_EQ(outcomes.size(), 1u);
    ASSERT_TRUE(outcomes[0].result.error);
    EXPECT_TRUE(outcomes[0].result.error->isCancellation());
    EXPECT_EQ(task->error(), Error::cancelled());
    EXPECT_EQ(task->state(), DataTask::State::Cancelled);
}

TEST_F(HttpSessionTest, TasksInFlightCompleteInTheOrderTheyAreAnswered) {
    auto first = session->get("a", recorder());
    auto second = session->get("b", recorder());
    auto third = session->get("c", recorder());
    first->tag = 1;
    second->tag = std::string("two");
    // The answers come as 2, 0, 1, so the expected outcomes are third, first, second, not the
    // order in which the tasks were started.
    transport->respond(2, 200, "text/plain", "c");
    transport->fail(0, Error::timedOut());
    transport->respond(1, 200, "text/plain", "b");
    drain();
    ASSERT_EQ(outcomes.size(), 3u);
    EXPECT_EQ(outcomes[0].task, third);
    EXPECT_EQ(outcomes[1].task, first);
    EXPECT_TRUE(outcomes[1].task->hasTag(1));
    // A tag is matched by type as well as value: the integer 1 does not equal the text "1", while
    // a std::string tag does match the literal "two" below.
    EXPECT_FALSE(outcomes[1].task->hasTag("1"));
    EXPECT_EQ(outcomes[1].result.error->code, Error::TimedOut);
    EXPECT_TRUE(outcomes[2].task->hasTag("two"));
    EXPECT_EQ(outcomes[2].result.response.body, "b");
}

// A response is read on a thread of the transport's, never the main loop's;
// the completion runs on the main loop with what was read, in the order the
// answers came. A failure is not read.
TEST_F(HttpSessionTest, AResponseIsReadOffTheMainLoopAndItsCompletionGetsWhatWasRead) {
    const auto mainThread = std::this_thread::get_id();
    // The transport numbers requests in the order they are started: plain is 0, prepared 1, failed
    // 2 and unread 3. The calls that answer them, and wasRead() at the end, use these numbers.
    auto plain = session->start(HttpRequest::get("a"), jsonReading(), recorder());
    auto prepared = session->startPrepared(
        HttpRequest::get("b"),
        []() -> std::variant<HttpRequest, Error> { return HttpRequest::get("b?signed"); }, jsonReading(),
        recorder());
    auto failed = session->start(HttpRequest::get("c"), jsonReading(), recorder());
    auto unread = session->get("d", recorder());
    plain->tag = 1;
    prepared->tag = 2;
    // The answers go out as 1, 2, 3, 0, so the outcomes must be prepared, failed, unread, plain.
    transport->respond(1, 200, "text/plain", R"({"n":2})");
    transport->fail(2, Error::timedOut());
    transport->respond(3, 200, "text/plain", R"({"n":4})");
    transport->respond(0, 200, "text/plain", R"({"n":1})");
    // Four answers give two readings: request 2 failed, and request 3 was started without a
    // reading step.
    ASSERT_EQ(readers.size(), 2u);
    EXPECT_NE(readers[0], mainThread);
    EXPECT_NE(readers[1], mainThread);
    EXPECT_TRUE(outcomes.empty());
    drain();

    ASSERT_EQ(outcomes.size(), 4u);
    for (const auto& outcome : outcomes) EXPECT_EQ(outcome.thread, mainThread);
    EXPECT_EQ(outcomes[0].task, prepared);
    EXPECT_TRUE(outcomes[0].task->hasTag(2));
    ASSERT_NE(outcomes[0].result.readAs<Json>(), nullptr);
    EXPECT_EQ((*outcomes[0].result.readAs<Json>())["n"], 2);
    // The raw body stays in the result beside the value read from it.
    EXPECT_EQ(outcomes[0].result.response.body, R"({"n":2})");
    EXPECT_EQ(outcomes[1].task, failed);
    EXPECT_EQ(outcomes[1].result.error, Error::timedOut());
    EXPECT_FALSE(outcomes[1].result.read.has_value());
    EXPECT_EQ(outcomes[2].task, unread);
    EXPECT_FALSE(outcomes[2].result.read.has_value());
    EXPECT_EQ(outcomes[3].task, plain);
    EXPECT_TRUE(outcomes[3].task->hasTag(1));
    ASSERT_NE(outcomes[3].result.readAs<Json>(), nullptr);
    EXPECT_EQ((*outcomes[3].result.readAs<Json>())["n"], 1);
    // readAs gives null when the stored value has another type. A Json was read here, so asking
    // for a std::string finds nothing.
    EXPECT_EQ(outcomes[3].result.readAs<std::string>(), nullptr);
    EXPECT_TRUE(transport->wasRead(0));
    EXPECT_TRUE(transport->wasRead(1));
    EXPECT_FALSE(transport->wasRead(2));
    EXPECT_FALSE(transport->wasRead(3));
}

// Cancelled before its answer, a task's response is never read; cancelled
// after it was read but before the main loop reported it, what was read is
// dropped. Either way the completion hears the cancellation only.
TEST_F(HttpSessionTest, ACancelledTasksReadingIsNeverDelivered) {
    auto early = session->start(HttpRequest::get("early"), jsonReading(), recorder());
    early->cancel();
    transport->respond(0, 200, "text/plain", R"({"n":1})");
    auto late = session->start(HttpRequest::get("late"), jsonReading(), recorder());
    // The reading is over when respond() returns, but its completion is still waiting for the main
    // loop. The cancel on the next line falls into that gap.
    transport->respond(1, 200, "text/plain", R"({"n":2})");
    late->cancel();
    drain();

    EXPECT_EQ(readers.size(), 1u);
    EXPECT_FALSE(transport->wasRead(0));
    EXPECT_TRUE(transport->wasRead(1));
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[0].task, early);
    EXPECT_EQ(outcomes[1].task, late);
    for (const auto& outcome : outcomes) {
        ASSERT_TRUE(outcome.result.error);
        EXPECT_TRUE(outcome.result.error->isCancellation());
        EXPECT_FALSE(outcome.result.read.has_value());
        EXPECT_EQ(outcome.task->state(), DataTask::State::Cancelled);
    }
}

// What a reading step made (a document of millions of values, for a big
// list) is let go off the main loop once the completion is done with it, and
// so is what was read for a task cancelled before the loop reported it.
TEST_F(HttpSessionTest, WhatWasReadIsLetGoOffTheMainLoop) {
    // Notes the thread it is destroyed on. It is held through a shared pointer, so copies of the
    // std::any share one object and the destructor runs once per reading. freedOn has to be set
    // before the object can be destroyed, because the destructor uses it without a null check.
    struct Read {
        std::vector<std::thread::id>* freedOn = nullptr;
        ~Read() { freedOn->push_back(std::this_thread::get_id()); }
    };
    std::vector<std::thread::id> freedOn;
    const HttpSession::Reading reading = [&](const HttpResponse&) -> std::any {
        auto read = std::make_shared<Read>();
        read->freedOn = &freedOn;
        return read;
    };
    bool completionSawIt = false;
    session->start(HttpRequest::get("kept"), reading,
                   [&](const std::shared_ptr<DataTask>&, const HttpResult& result) {
                       // The std::any holds a std::shared_ptr<Read>, so that is the type to ask
                       // for; asking for Read would give null.
                       completionSawIt = result.readAs<std::shared_ptr<Read>>() != nullptr;
                   });
    auto cancelled = session->start(HttpRequest::get("cancelled"), reading, recorder());
    transport->respond(0, 200, "text/plain", "{}");
    transport->respond(1, 200, "text/plain", "{}");
    cancelled->cancel();
    // Both bodies have been read by now and one task is cancelled, yet neither value may be freed
    // here, since this is the main thread.
    EXPECT_TRUE(freedOn.empty());
    drain();

    EXPECT_TRUE(completionSawIt);
    // One entry for the value that was delivered and one for the value that was dropped. The count
    // is taken right after drain(), so both must have been let go by the time it returns.
    ASSERT_EQ(freedOn.size(), 2u);
    for (const auto& thread : freedOn) EXPECT_NE(thread, std::this_thread::get_id());
}

// A list of 100,000 rows reaches its completion parsed: the one parse ran
// before, off the main loop, and the completion only takes the tree.
TEST_F(HttpSessionTest, ABigReplyIsParsedBeforeItsCompletionOnTheMainLoop) {
    // The division shortens the list where the factor is above 1: a factor of 10 would give 10,000
    // rows. The final check compares with rows, not with a fixed 100,000.
    const int rows = 100000 / testing::kInstrumentedSlowdown;
    std::string body = R"({"error":-1,"list":[)";
    for (int i = 0; i < rows; ++i) {
        // The comma goes before each row but the first, so the array has no trailing comma, which
        // would make it invalid JSON.
        if (i > 0) body += ',';
        body += R"({"id":)" + std::to_string(i) + R"(,"title":"第)" + std::to_string(i) +
                R"(期","amount":"12500.00","rate":"8.5"})";
    }
    body += "]}";
    JsonResponseParser parser;
    // Must match the content type of the reply below; otherwise the parser would return its Error
    // alternative and the completion would find no tree.
    parser.acceptableContentTypes = {"text/plain"};
    // The parser's checks and parse as a reading step. The lambda below wraps it so that the test
    // can also record the thread it ran on.
    const auto parse = parser.reading();
    std::size_t parsesBeforeCompletion = 0;
    std::size_t rowsInCompletion = 0;
    session->start(
        HttpRequest::get("list"),
        [&](const HttpResponse& response) {
            readers.push_back(std::this_thread::get_id());
            return parse(response);
        },
        [&](const std::shared_ptr<DataTask>&, const HttpResult& result) {
            // Copied inside the completion because a count taken after drain() could not tell
            // whether the parse ran before or after the completion began.
            parsesBeforeCompletion = readers.size();
            const auto* reply = result.readAs<JsonResponseParser::Reply>();
            // A failed ASSERT leaves just this lambda, not the test; rowsInCompletion then stays 0
            // and the check after the drain fails as well.
            ASSERT_NE(reply, nullptr);
            ASSERT_TRUE(std::holds_alternative<Json>(*reply));
            rowsInCompletion = std::get<Json>(*reply)["list"].size();
        });
    transport->respondLast(200, "text/plain", std::move(body));
    drain();
    ASSERT_EQ(readers.size(), 1u);
    EXPECT_NE(readers[0], std::this_thread::get_id());
    EXPECT_EQ(parsesBeforeCompletion, 1u);
    EXPECT_EQ(rowsInCompletion, static_cast<std::size_t>(rows));
}

TEST_F(HttpSessionTest, ATaskInFlightKeepsItsSessionAlive) {
    std::weak_ptr<HttpSession> weak = session;
    session->get("a", recorder());
    // With the fixture's pointer gone, the request in flight is what keeps the session alive until
    // its answer has been delivered.
    session.reset();
    EXPECT_FALSE(weak.expired());
    transport->respondLast(200, "text/plain", "");
    drain();
    EXPECT_EQ(outcomes.size(), 1u);
    // outcomes still holds the task at this point, so a finished task must have let go of its
    // session.
    EXPECT_TRUE(weak.expired());
}

TEST_F(HttpSessionTest, ResolvesAddressesAgainstTheBase) {
    struct Case {
        const char* base;
        const char* address;
        const char* resolved;
    };
    const Case cases[] = {
        {"http://host.test", "app/services?OPT=1", "http://host.test/app/services?OPT=1"},
        {"http://host.test/", "app/services", "http://host.test/app/services"},
        {"http://host.test/api", "items", "http://host.test/api/items"},
        {"http://host.test/api", "/root", "http://host.test/root"},
        {"http://host.test:8080", "/root?a=b/c", "http://host.test:8080/root?a=b/c"},
        {"http://host.test/api", "https://other.test/x?y=http://z", "https://other.test/x?y=http://z"},
        {"", "relative", "relative"},
    };
    for (const auto& c : cases) {
        session->setBaseAddress(c.base);
        EXPECT_EQ(session->resolve(c.address), c.resolved) << c.base << " + " << c.address;
    }
}

TEST_F(HttpSessionTest, DefaultHeaderFieldsGiveWayToTheRequestsOwn) {
    session->defaultHeaders.set("Accept", "application/json");
    session->defaultHeaders.set("X-Client", "kit");
    HttpRequest request = HttpRequest::get("a");
    request.headers.set("accept", "text/plain");
    session->start(request, recorder());
    const HttpHeaders& sent = transport->last().request.headers;
    EXPECT_EQ(sent.get("Accept"), "text/plain");
    EXPECT_EQ(sent.get("x-client"), "kit");
    // Header names match without regard to case, so the request's "accept" takes the place of the
    // default "Accept" instead of being sent beside it: two fields, not three.
    EXPECT_EQ(sent.size(), 2u);
}

TEST_F(HttpSessionTest, AFailedTaskIsNeverSentAndFailsLater) {
    auto task = session->fail(HttpRequest::get("a"), Error{"test", 7, "refused"}, recorder());
    // The tag can still be set after fail() returns because the completion waits for the main
    // loop; the recorded task carries it.
    task->tag = 3;
    EXPECT_EQ(transport->count(), 0u);
    EXPECT_TRUE(outcomes.empty());
    drain();
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_TRUE(outcomes[0].task->hasTag(3));
    EXPECT_EQ(outcomes[0].result.error, (Error{"test", 7, "refused"}));
}

TEST_F(HttpSessionTest, NewSessionsTakeTheSharedTransport) {
    EXPECT_EQ(session->transport(), transport.get());
    {
        testing::ScopedScriptedTransport inner;
        EXPECT_EQ(make<HttpSession>()->transport(), inner.get());
    }
    // The inner scope has ended, so the fixture's transport is the shared one again.
    EXPECT_EQ(HttpTransport::shared(), transport.get());
    // With null set, shared() supplies a CurlTransport. The previous transport is kept here and
    // put back below, so the rest of the test run does not inherit the change.
    auto previous = HttpTransport::setShared(nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<CurlTransport>(HttpTransport::shared()), nullptr);
    HttpTransport::setShared(previous);
}

TEST_F(HttpSessionTest, TheScriptedTransportRecordsTheDecodedQueryInOrder) {
    session->get("/app/services?b=2&a=x%20y%26z&c=&a=%E4%B8%AD+&flag#frag", recorder());
    const auto& sent = transport->last();
    EXPECT_EQ(sent.address, "http://host.test/app/services");
    EXPECT_EQ(sent.path, "/app/services");
    // The query is split before it is decoded, so the %26 in "x%20y%26z" becomes an ampersand
    // inside the value rather than a separator. A plus sign stays a plus sign, "flag" without an
    // equals sign gets an empty value, repeated names are kept in order, and the fragment is
    // dropped.
    const std::vector<std::pair<std::string, std::string>> expected{
        {"b", "2"}, {"a", "x y&z"}, {"c", ""}, {"a", "中+"}, {"flag", ""}};
    EXPECT_EQ(sent.query, expected);
    // For a repeated name the first value is returned. A missing name gives nullopt, which keeps
    // it apart from a parameter that is present but empty.
    EXPECT_EQ(sent.parameter("a"), "x y&z");
    EXPECT_EQ(sent.parameter("missing"), std::nullopt);
}

TEST_F(HttpSessionTest, TheScriptedTransportAnswersOnArrivalOrHoldsUntilReleased) {
    transport->setResponder([](const testing::SentRequest& sent) -> std::optional<HttpResult> {
        // Returning nullopt leaves the request pending, to be answered by hand; a value answers it
        // on arrival.
        if (sent.path == "/api/manual") return std::nullopt;
        return ScriptedTransport::reply(200, "text/plain", sent.path);
    });
    session->get("auto", recorder());
    session->get("manual", recorder());
    drain();
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].result.response.body, "/api/auto");
    EXPECT_TRUE(transport->isPending(1));

    outcomes.clear();
    transport->hold();
    session->get("one", recorder());
    session->get("two", recorder());
    drain();
    EXPECT_TRUE(outcomes.empty());
    // The unanswered "manual" request from above is still pending, and "one" and "two" are now
    // held back: three in all.
    EXPECT_EQ(transport->pendingCount(), 3u);
    // Releasing lets the responder's answers through in sending order. "manual" still has none, so
    // two outcomes follow.
    transport->release();
    drain();
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[0].result.response.body, "/api/one");
    EXPECT_EQ(outcomes[1].result.response.body, "/api/two");
}

TEST_F(HttpSessionTest, SynchronousSendsAreAnsweredFromTheScriptOnly) {
    transport->enqueueSynchronous(ScriptedTransport::reply(200, "text/plain", "queued"));
    transport->setSynchronousResponder([](const testing::SentRequest& sent) -> std::optional<HttpResult> {
        if (sent.path != "/api/time") return std::nullopt;
        return ScriptedTransport::reply(200, "text/plain", "handled");
    });
    EXPECT_EQ(session->sendSynchronous(HttpRequest::get("other")).response.body, "queued");
    EXPECT_EQ(session->sendSynchronous(HttpRequest::get("time")).response.body, "handled");
    // The queued reply was used up by the first call and the responder passes on this path, so
    // nothing is left to answer with and the send fails as if the host could not be reached.
    const HttpResult unscripted = session->sendSynchronous(HttpRequest::get("other"));
    ASSERT_TRUE(unscripted.error);
    EXPECT_EQ(unscripted.error->code, Error::CannotConnectToHost);
    EXPECT_EQ(transport->synchronousRequests().size(), 3u);
    // Synchronous sends are recorded in a list of their own and do not count among the session's
    // tasks.
    EXPECT_EQ(transport->count(), 0u);

    // A time-out costs its time on the manual clock, as the real wait would.
    const double before = clock().now();
    // The responder still handles /api/time, yet the check below expects this time-out: queued
    // replies are used before the responder is asked.
    transport->enqueueSynchronous(HttpResult::failure(Error::timedOut()));
    HttpRequest request = HttpRequest::get("time");
    request.timeout = 10;
    EXPECT_EQ(session->sendSynchronous(request).error->code, Error::TimedOut);
    EXPECT_DOUBLE_EQ(clock().now() - before, 10.0);
}

TEST(JsonResponseParserTest, ChecksStatusContentTypeAndBody) {
    JsonResponseParser parser;
    parser.acceptableContentTypes = {"text/plain"};
    struct Case {
        int status;
        const char* contentType;
        const char* body;
        int error;  // 0: parsed
    };
    // Statuses 200 to 299 pass, with 199 and 300 just outside. The content type is compared
    // without its parameters, surrounding spaces or letter case, so " text/plain ;charset=gbk"
    // counts as text/plain. A bare number is a valid document, but an empty body is not. Each
    // failing row breaks one rule, so its code shows which check refused it.
    const Case cases[] = {
        {200, "text/plain", R"({"a":null})", 0},
        {299, "Text/Plain; Charset=UTF-8", "[1]", 0},
        {200, " text/plain ;charset=gbk", "1", 0},
        {300, "text/plain", "{}", Error::BadServerResponse},
        {199, "text/plain", "{}", Error::BadServerResponse},
        {200, "text/html", "{}", Error::CannotDecodeContentData},
        {200, "", "{}", Error::CannotDecodeContentData},
        {200, "text/plain", "", Error::CannotParseResponse},
        {200, "text/plain", "{", Error::CannotParseResponse},
    };
    for (const auto& c : cases) {
        const auto parsed = parser.parse(HttpResponse::make(c.status, c.contentType, c.body));
        if (c.error == 0) {
            ASSERT_TRUE(std::holds_alternative<Json>(parsed)) << c.contentType << " " << c.body;
        } else {
            // An ASSERT, because std::get<Error> on a parsed Json would throw.
            ASSERT_TRUE(std::holds_alternative<Error>(parsed)) << c.status << " " << c.contentType;
            EXPECT_EQ(std::get<Error>(parsed).code, c.error);
            EXPECT_EQ(std::get<Error>(parsed).domain, Error::kResponseDomain);
        }
    }
    const auto withNull =
        std::get<Json>(parser.parse(HttpResponse::make(200, "text/plain", R"({"a":null})")));
    EXPECT_TRUE(Value(withNull)["a"].isNull());
}

TEST(ReachabilityTest, FollowsTheProcessWideSwitch) {
    const Reachability probe("www.example.com");
    EXPECT_EQ(probe.flags(), unsigned{Reachability::Reachable});
    // The probe was made before this call and still sees the change, so flags() reads the switch
    // when it is called. The switch outlives the test, which is why it is turned on again below.
    Reachability::setNetworkAvailable(false);
    EXPECT_EQ(probe.flags(), 0u);
    Reachability::setNetworkAvailable(true);
    EXPECT_EQ(probe.flags(), unsigned{Reachability::Reachable});
}

}  // namespace
}  // namespace http_session_test
}  // namespace kit

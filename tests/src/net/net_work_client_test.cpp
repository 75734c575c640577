/*
 * Checks what NetWorkClient sends and what its delegate hears, mostly against a scripted
 * transport. A test sends a request, which signs the parameters with a server time fetched on the
 * way and reports its start before returning; it then answers the request by its index and calls
 * drain(), which lets the main loop deliver the outcome. The delegate's reports pile up in order,
 * so loops clear them before each round and read the outcome at index 1, after the start. One test
 * swaps in the libcurl transport and a loopback server, and has to put the shared transport back
 * and join the server's thread itself.
 */
#include "net/net_work_client.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "kit/foundation/archive.h"
#include "kit/foundation/run_loop.h"
#include "kit/net/curl_transport.h"
#include "kit/testing/thread_clock.h"
#include "kit/ui/screen_lock.h"
#include "kit/ui/view_controller.h"
#include "net/corvane_general_rest_gateway.h"
#include "net/reply.h"
#include "net_fixture.h"

namespace mw {
namespace net_work_client_test {
namespace {

using kit::testing::ScriptedTransport;
using Kinds = std::vector<std::string>;

// A body that passes every check, used with a bad status or content type so that the failure can
// only come from that.
constexpr const char* kOk = R"({"error":-1,"msg":"","list":[]})";

class NetWorkClientTest : public testing::NetTestCase {
  protected:
    // Made after the base class has set the server address and built the transport and the
    // delegate, which makeClient() hands to the client.
    std::shared_ptr<NetWorkClient> client = makeClient();
};

// Follows one request from the call to its report: what is reported at once, what goes out, and
// what waits for the main loop.
TEST_F(NetWorkClientTest, SendsOneSignedGetOfTheServiceAndReportsTheReply) {
    // A fixed server time makes the signature a constant that can be compared below.
    serveTime(R"({"time":"2024-01-02 03:04:05"})");
    kit::Parameters parameters{{"OPT", "122"}, {"body", ""}, {"deviceType", "ios"}, {"id", ""}};
    const auto task = client->requestGet(kServicePath, parameters);

    // startRequest came before the call returned; the reply comes later.
    EXPECT_EQ(delegate->kinds(), Kinds{"start"});
    ASSERT_TRUE(task);
    EXPECT_EQ(client->dataTask, task);
    ASSERT_EQ(transport->count(), 1u);
    const auto& sent = transport->last();
    EXPECT_EQ(sent.request.method, "GET");
    EXPECT_TRUE(sent.request.body.empty());
    EXPECT_EQ(sent.address, "http://server.test/app/services");
    // The keys go in byte order, where capitals come before the underscore and the underscore
    // before small letters: OPT, _t, then body, deviceType and id. The signature is a digest of
    // the others, so _s is added last.
    const std::vector<std::pair<std::string, std::string>> expectedQuery{
        {"OPT", "122"},
        {"_t", "2024-01-02 03:04:05"},
        {"body", ""},
        {"deviceType", "ios"},
        {"id", ""},
        // printf 'OPT=122&_t=2024-01-02 03:04:05&body=&deviceType=ios&id=pW7nXc3vTq9mRb2s' | md5sum
        {"_s", "3c13b5bf4b32adb5c0982c39ce9d2f09"}};
    EXPECT_EQ(sent.query, expectedQuery);
    // The clock was asked off the main loop, and the caller's parameters are
    // left as they were.
    ASSERT_EQ(transport->synchronousRequests().size(), 1u);
    EXPECT_FALSE(transport->synchronousRequests()[0].onMainThread);
    // Signing works on a copy: the caller can send the same map again, which would be refused if
    // _t had been left in it.
    EXPECT_EQ(parameters.size(), 4u);
    EXPECT_FALSE(parameters.contains("_t"));

    transport->respondLast(200, "text/plain; charset=utf-8", R"({"error":"-1","msg":null,"n":1})");
    // The transport has its answer, but the delegate is told only from the main loop, so nothing
    // new is heard until drain().
    EXPECT_EQ(delegate->kinds(), Kinds{"start"});
    drain();
    // The inner parentheses keep the comma between the braces from splitting the macro's
    // arguments; a list of one needs none.
    ASSERT_EQ(delegate->kinds(), (Kinds{"start", "success"}));
    const auto& report = delegate->reports[1];
    EXPECT_EQ(report.task, task);
    EXPECT_EQ(report.reply["n"], 1);
    // JSON null members stay in the reply as null.
    EXPECT_TRUE(kit::Value(report.reply)["msg"].isNull());
    EXPECT_EQ(task->state(), kit::DataTask::State::Completed);
}

TEST_F(NetWorkClientTest, TypedTextCannotAddOrOverrideKeys) {
    // The name holds an ampersand and equals signs. Put into the address unescaped, it would add a
    // second OPT and a second _s to the query.
    client->requestGet(kServicePath, {{"OPT", "1"}, {"name", "a b&OPT=999&_s=0"}, {"note", "中文+/?="}});
    const auto& sent = transport->last();
    // Five keys prove that the typed text stayed inside its value, and the values below that it is
    // decoded to exactly what was typed.
    EXPECT_EQ(sent.queryKeys(), (std::vector<std::string>{"OPT", "_t", "name", "note", "_s"}));
    EXPECT_EQ(sent.parameter("OPT"), "1");
    EXPECT_EQ(sent.parameter("name"), "a b&OPT=999&_s=0");
    EXPECT_EQ(sent.parameter("note"), "中文+/?=");
}

TEST_F(NetWorkClientTest, WithoutNetworkSignsButSendsNothing) {
    // A first request that succeeds gives the client a task, so that the offline one can be seen
    // to leave dataTask as it was.
    const auto first = client->requestGet(kServicePath, {{"OPT", "1"}});
    transport->respondLast(200, "text/plain", kOk);
    drain();
    delegate->reports.clear();

    kit::Reachability::setNetworkAvailable(false);
    kit::Parameters parameters{{"OPT", "2"}};
    const auto returned = client->requestGet(kServicePath, parameters);

    EXPECT_EQ(delegate->kinds(), Kinds{"networkError"});
    // The caller gets no task for the offline request, while dataTask still holds the one from
    // before.
    EXPECT_EQ(returned, nullptr);
    EXPECT_EQ(client->dataTask, first);
    EXPECT_EQ(transport->count(), 1u);
    // Signing came first, with its server-time fetch, off the main loop.
    EXPECT_EQ(transport->synchronousRequests().size(), 2u);
    EXPECT_FALSE(transport->synchronousRequests().back().onMainThread);
    EXPECT_FALSE(parameters.contains("_t"));
    // The network error was reported inside the call; draining shows that no second report follows
    // from the main loop.
    drain();
    EXPECT_EQ(delegate->kinds(), Kinds{"networkError"});
}

TEST_F(NetWorkClientTest, ANewClientWithoutNetworkHasNoTask) {
    kit::Reachability::setNetworkAvailable(false);
    EXPECT_EQ(client->requestGet(kServicePath, {{"OPT", "1"}}), nullptr);
    // Sending with a tag offline is safe: there is no task to tag.
    EXPECT_EQ(client->requestGet(kServicePath, {{"OPT", "1"}}, std::string("list")), nullptr);
    EXPECT_EQ(client->dataTask, nullptr);
    // With no task to cancel this does nothing: the two network errors below stay the only
    // reports.
    client->cancel();
    drain();
    EXPECT_EQ(delegate->kinds(), (Kinds{"networkError", "networkError"}));
}

TEST_F(NetWorkClientTest, CancelReportsTheCancellationAsAFailure) {
    const auto task = client->requestGet(kServicePath, {{"OPT", "1"}});
    client->cancel();
    // The task is cancelled at once, on the caller's side, while the failure that tells the
    // delegate comes with the drain.
    EXPECT_EQ(task->state(), kit::DataTask::State::Cancelled);
    EXPECT_TRUE(transport->wasCancelled(0));
    // A reply that still arrives changes nothing.
    transport->respond(0, 200, "text/plain", kOk);
    drain();
    ASSERT_EQ(delegate->kinds(), (Kinds{"start", "failure"}));
    EXPECT_EQ(delegate->reports[1].task, task);
    EXPECT_TRUE(delegate->reports[1].error->isCancellation());
    EXPECT_EQ(delegate->reports[1].error->code, kit::Error::Cancelled);
    // Cancelling does not clear dataTask, so the screen can still compare the report's task with
    // it.
    EXPECT_EQ(client->dataTask, task);
}

TEST_F(NetWorkClientTest, CancelAfterTheReplyArrivedButBeforeItWasReportedStillCancels) {
    client->requestGet(kServicePath, {{"OPT", "1"}});
    // The order matters: the answer is in but not yet drained, so cancel() comes between the
    // reply's arrival and its report, and the cancellation wins.
    transport->respondLast(200, "text/plain", kOk);
    client->cancel();
    drain();
    ASSERT_EQ(delegate->kinds(), (Kinds{"start", "failure"}));
    EXPECT_TRUE(delegate->reports[1].error->isCancellation());
}

// One client can have several requests out. dataTask follows only the newest, so the delegate
// tells the replies apart by the tag on each report's task, a text or a number.
TEST_F(NetWorkClientTest, TwoRequestsInFlightBothReportEachByItsTag) {
    const auto list = client->requestGet(kServicePath, {{"OPT", "10"}}, std::string("list"));
    const auto version = client->requestGet(kServicePath, {{"OPT", "127"}}, 127);
    EXPECT_EQ(client->dataTask, version);

    // Answered in the other order.
    transport->respond(1, 200, "text/plain", R"({"error":-1,"version":"2.0"})");
    transport->respond(0, 200, "text/plain", R"({"error":-1,"rows":3})");
    drain();
    // Reports come in the order of the answers, not of the sends: index 2 is the version reply,
    // sent second and answered first.
    ASSERT_EQ(delegate->kinds(), (Kinds{"start", "start", "success", "success"}));
    EXPECT_TRUE(delegate->reports[2].task->hasTag(127));
    EXPECT_EQ(delegate->reports[2].reply["version"], "2.0");
    EXPECT_TRUE(delegate->reports[3].task->hasTag("list"));
    EXPECT_EQ(delegate->reports[3].reply["rows"], 3);
}

// Three checks, each with its own code: the status, the content type, and the body, which must
// parse to a JSON object. A failure of the transport keeps its own error.
TEST_F(NetWorkClientTest, RepliesThatAreNotAJsonObjectAsTextFail) {
    struct Case {
        const char* name;
        kit::HttpResult result;
        int code;
    };
    // Statuses 199 and 300 lie just outside the 2xx range on either side. JSON sent under its own
    // type, application/json, is refused as well, since a service reply has to come as text.
    const Case cases[] = {
        {"not JSON", ScriptedTransport::reply(200, "text/plain", "<html>busy</html>"),
         kit::Error::CannotParseResponse},
        {"empty body", ScriptedTransport::reply(200, "text/plain", ""), kit::Error::CannotParseResponse},
        {"array", ScriptedTransport::reply(200, "text/plain", "[1,2]"), kit::Error::CannotParseResponse},
        {"number", ScriptedTransport::reply(200, "text/plain", "-1"), kit::Error::CannotParseResponse},
        {"html", ScriptedTransport::reply(200, "text/html", kOk), kit::Error::CannotDecodeContentData},
        {"json type", ScriptedTransport::reply(200, "application/json", kOk),
         kit::Error::CannotDecodeContentData},
        {"no type", ScriptedTransport::reply(200, "", kOk), kit::Error::CannotDecodeContentData},
        {"status 500", ScriptedTransport::reply(500, "text/plain", kOk), kit::Error::BadServerResponse},
        {"status 300", ScriptedTransport::reply(300, "text/plain", kOk), kit::Error::BadServerResponse},
        {"status 199", ScriptedTransport::reply(199, "text/plain", kOk), kit::Error::BadServerResponse},
        {"transport", kit::HttpResult::failure(kit::Error::timedOut()), kit::Error::TimedOut},
    };
    for (const auto& c : cases) {
        delegate->reports.clear();
        const auto task = client->requestGet(kServicePath, {{"OPT", "1"}});
        // The transport keeps the requests of all rounds, so the one just sent is the last index,
        // not 0.
        transport->answer(transport->count() - 1, c.result);
        drain();
        ASSERT_EQ(delegate->kinds(), (Kinds{"start", "failure"})) << c.name;
        EXPECT_EQ(delegate->reports[1].error->code, c.code) << c.name;
        EXPECT_EQ(delegate->reports[1].task, task) << c.name;
    }
}

// Service and captcha replies alike are parsed on the transport's side, off
// the main loop, and reach the delegate as they always did: the reply's JSON,
// or the failure with its code and text.
TEST_F(NetWorkClientTest, RepliesAreParsedOffTheMainLoopAndReportedAsBefore) {
    // A list of `rows` rows, nested in a row of another when `nested`.
    const auto listOf = [](std::size_t rows, bool nested) {
        // Two plain rows give {"error":-1,"list":[{"id":0,...},{"id":1,...}]}. Nested, the same
        // rows sit in the bids member of a single outer row, so the outer list has length 1 and
        // only the inner one can be too long.
        std::string list = nested ? R"({"error":-1,"list":[{"bids":[)" : R"({"error":-1,"list":[)";
        for (std::size_t i = 0; i < rows; ++i) {
            if (i > 0) list += ',';
            list += R"({"id":)" + std::to_string(i) + R"(,"borrowTitle":"第)" + std::to_string(i) + R"(期"})";
        }
        return list + (nested ? "]}]}" : "]}");
    };
    // Exactly the maximum number of rows, which must still be read; the two failing cases below
    // have one row more, at the top and inside a row.
    const std::string list = listOf(NetWorkClient::kMaxListLength, false);
    struct Case {
        const char* name;
        int status;
        const char* contentType;
        std::string body;
        int code;  // 0: success
        const char* message;
    };
    // A code of 0 marks a success, whose message is not looked at. For a failure both code and
    // message must match, as the whole error is compared.
    const Case cases[] = {
        {"an object", 200, "text/plain", R"({"error":-1,"msg":null,"n":1})", 0, ""},
        {"a long list", 200, "text/plain", list, 0, ""},
        {"malformed", 200, "text/plain", R"({"error":-1,)", kit::Error::CannotParseResponse,
         "The reply is not JSON"},
        {"a list past any page", 200, "text/plain", listOf(NetWorkClient::kMaxListLength + 1, false),
         kit::Error::CannotParseResponse, "The reply holds a list past any page"},
        {"a row's list past any page", 200, "text/plain", listOf(NetWorkClient::kMaxListLength + 1, true),
         kit::Error::CannotParseResponse, "The reply holds a list past any page"},
        {"an array", 200, "text/plain", "[1,2]", kit::Error::CannotParseResponse,
         "The reply is not a JSON object"},
        {"a text", 200, "text/plain", R"("-1")", kit::Error::CannotParseResponse,
         "The reply is not a JSON object"},
        {"status 500", 500, "text/plain", kOk, kit::Error::BadServerResponse,
         "Request failed: unacceptable status 500"},
        {"wrong type", 200, "application/xml", kOk, kit::Error::CannotDecodeContentData,
         R"(Request failed: unacceptable content type "application/xml")"},
    };
    for (const auto& c : cases) {
        // Every case runs through both ways of sending, which have separate delegate methods but
        // must judge these replies alike.
        for (const bool captcha : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (captcha ? ", captcha" : ", service"));
            delegate->reports.clear();
            if (captcha) {
                client->requestGetPhotoCode(kServicePath, {{"OPT", "180"}, {"id", ""}});
            } else {
                client->requestGet(kServicePath, {{"OPT", "10"}}, 10);
            }
            const std::size_t index = transport->count() - 1;
            transport->respond(index, c.status, c.contentType, c.body);
            // Checked before drain(): the main loop has had no turn since the answer, so the
            // parsing cannot have been done by it.
            EXPECT_TRUE(transport->wasRead(index)) << "the reply was not parsed off the main loop";
            drain();
            ASSERT_EQ(delegate->reports.size(), 2u);
            const auto& report = delegate->reports[1];
            if (c.code == 0) {
                EXPECT_EQ(report.kind, captcha ? "captchaSuccess" : "success");
                EXPECT_TRUE(report.reply == kit::parseJson(c.body));
            } else {
                EXPECT_EQ(report.kind, captcha ? "captchaFailure" : "failure");
                EXPECT_EQ(report.error, kit::Error::response(c.code, c.message));
            }
            if (!captcha) {
                // Only service reports carry a task; the captcha's delegate methods are not given
                // one.
                EXPECT_TRUE(report.task && report.task->hasTag(10));
            }
        }
    }
}

// A reply the delegate keeps as a cache is written once its report is over,
// on the background lane; asked outside a report, nothing is written.
TEST_F(NetWorkClientTest, AReplyKeptAsACacheIsWrittenAfterItsReport) {
    const std::filesystem::path cache = environment().sandboxRoot() / "caches" / "dir" / "list";
    const std::string good = R"({"error":-1,"list":[{"id":1}]})";
    bool writtenDuringTheReport = false;
    // keepReplyAs() needs no reply passed to it, because the client knows which one it is
    // reporting. Looking for the file straight after the call shows whether the write was put off.
    delegate->onSuccess = [&](NetWorkClient& reporting) {
        reporting.keepReplyAs(cache);
        writtenDuringTheReport = std::filesystem::exists(cache);
    };
    client->requestGet(kServicePath, {{"OPT", "10"}}, 10);
    transport->respondLast(200, "text/plain", good);
    drain();
    ASSERT_EQ(delegate->kinds(), (Kinds{"start", "success"}));
    EXPECT_FALSE(writtenDuringTheReport);
    EXPECT_EQ(kit::readArchive(cache), kit::parseJson(good));

    // The first file has to go, or the last check would find it whether or not the second call
    // wrote anything.
    std::filesystem::remove(cache);
    client->keepReplyAs(cache);
    drain();
    EXPECT_FALSE(std::filesystem::exists(cache)) << "a reply was kept outside its report";
}

// Two questions are kept apart: a reply that is a JSON object is reported as a success of the
// request, and isSuccess() then says whether the server accepted what was asked.
TEST_F(NetWorkClientTest, ReadsErrorMinusOneAsSuccessWhateverItsType) {
    struct Case {
        const char* reply;
        bool success;
    };
    // The number -1, the text "-1" and -1.0 all mean success. Any other value, null or a missing
    // member does not, though the request itself still counts as answered.
    const Case cases[] = {{R"({"error":-1})", true},       {R"({"error":"-1"})", true},
                          {R"({"error":-1.0})", true},     {R"({"error":-2,"msg":"x"})", false},
                          {R"({"error":"0"})", false},     {R"({"error":null})", false},
                          {R"({"msg":"no error"})", false}};
    for (const auto& c : cases) {
        delegate->reports.clear();
        client->requestGet(kServicePath, {{"OPT", "1"}});
        transport->respondLast(200, "text/plain", c.reply);
        drain();
        ASSERT_EQ(delegate->kinds(), (Kinds{"start", "success"})) << c.reply;
        EXPECT_EQ(isSuccess(delegate->reports[1].reply), c.success) << c.reply;
    }
    // A null or missing message reads as an empty text, so a screen can show the result without
    // checking for it first.
    EXPECT_EQ(replyMessage(kit::parseJson(R"({"msg":"余额不足"})")), "余额不足");
    EXPECT_EQ(replyMessage(kit::parseJson(R"({"msg":null})")), "");
    EXPECT_EQ(replyMessage(kit::parseJson(R"({})")), "");
}

// The client does not own its delegate. A screen may be gone by the time its reply comes, and
// neither the reply nor an offline send may then reach for it.
TEST_F(NetWorkClientTest, ADelegateThatIsGoneHearsNothing) {
    client->requestGet(kServicePath, {{"OPT", "1"}});
    auto weak = std::weak_ptr<testing::RecordingDelegate>(delegate);
    delegate.reset();
    // Proves that the test held the last owning pointer; otherwise the silence below would show
    // nothing.
    ASSERT_TRUE(weak.expired());
    transport->respondLast(200, "text/plain", kOk);
    drain();

    // The offline path calls the delegate from inside requestGet(), not from the main loop, so it
    // is tried separately.
    kit::Reachability::setNetworkAvailable(false);
    client->requestGet(kServicePath, {{"OPT", "2"}});
    EXPECT_EQ(transport->count(), 1u);
}

// A screen whose reports are written down.
class RecordingScreen : public kit::ViewController, public testing::RecordingDelegate {};

// A reply for a screen the lock covers is not heard under it: heard, it would
// drive a screen nobody may see (its next request would go, its words show
// over the lock). It is heard once the lock ends for its owner, and never
// once it ends for anyone else. The lock's own screens hear theirs at once.
TEST_F(NetWorkClientTest, AReplyToAScreenUnderTheLockWaitsForTheOwnersEndAndGoesWithAnyOther) {
    serveTime(R"({"time":"2024-01-02 03:04:05"})");
    auto& lock = kit::ScreenLock::shared();
    for (const bool owners : {true, false}) {
        SCOPED_TRACE(owners ? "ended for its owner" : "ended for someone else");
        // The screens are held here for the whole round, since a client keeps no owning pointer to
        // its delegate.
        const auto screen = kit::make<RecordingScreen>();
        const auto unlock = kit::make<RecordingScreen>();
        const auto underTheLock = makeClient();
        underTheLock->delegate = std::static_pointer_cast<HTTPClientDelegate>(screen);
        const auto ofTheLock = makeClient();
        ofTheLock->delegate = std::static_pointer_cast<HTTPClientDelegate>(unlock);
        // Locked before anything is sent: screen is then covered, while unlock belongs to the lock
        // itself.
        lock.engage(unlock, "10086");
        kit::Parameters read{{"OPT", "145"}, {"body", ""}};
        kit::Parameters change{{"OPT", "71"}, {"body", ""}, {"id", "7"}};
        underTheLock->requestGet(kServicePath, read);
        transport->respondLast(200, "text/plain", R"({"error":"-1","msg":"","userBalance":"36520.75"})");
        // A change's reply, which the ledger hears at once whoever else does.
        underTheLock->requestGet(kServicePath, change);
        transport->respondLast(200, "text/plain", R"({"error":"-1","msg":"关注成功"})");
        ofTheLock->requestGet(kServicePath, read);
        transport->respondLast(200, "text/plain", R"({"error":"-1","msg":""})");
        drain();
        // Both starts were heard under the lock; only the replies are held back. The change's
        // outcome is held with them.
        EXPECT_EQ(screen->kinds(), (Kinds{"start", "start"}));
        EXPECT_TRUE(screen->outcomes.empty());
        EXPECT_EQ(unlock->kinds(), (Kinds{"start", "success"}));

        // Both calls end the lock and return true. What differs is the user it ends for: 10086,
        // for whom it was engaged, or 20002.
        ASSERT_TRUE(owners ? lock.releaseTo(*unlock, "10086") : lock.releaseTo(*unlock, "20002"));
        drain();
        if (owners) {
            // The two held replies are delivered in the order they came, so the balance is at
            // index 2 and the change's reply at index 3.
            ASSERT_EQ(screen->kinds(), (Kinds{"start", "start", "success", "success"}));
            EXPECT_EQ(screen->reports[2].reply["userBalance"], "36520.75");
            EXPECT_TRUE(screen->lastOutcomeIs(ChangeOutcome::Kind::Accepted, "关注成功"));
        } else {
            // The lock is over and the loop has been drained, so replies that have not come by now
            // were dropped, not merely delayed.
            EXPECT_EQ(screen->kinds(), (Kinds{"start", "start"}));
            EXPECT_TRUE(screen->outcomes.empty());
        }
        // The lock is shared by the whole process; the next round and later tests must find it
        // open.
        lock.reset();
    }
}

TEST_F(NetWorkClientTest, ARequestInFlightKeepsItsClientAlive) {
    client->requestGet(kServicePath, {{"OPT", "1"}});
    std::weak_ptr<NetWorkClient> weakClient = client;
    client.reset();
    // The test's own pointer was the last one outside the client's machinery, so it is the pending
    // request that keeps the client until its report is made.
    EXPECT_FALSE(weakClient.expired());
    transport->respondLast(200, "text/plain", kOk);
    drain();
    EXPECT_EQ(delegate->kinds(), (Kinds{"start", "success"}));
}

// A refusal happens before anything is sent, yet it reaches the delegate the same way as a failed
// reply: later, from the main loop, and with the task the caller was given.
TEST_F(NetWorkClientTest, ParametersTheGatewayRefusesAreNotSentAndFailOnTheTask) {
    // The time is set by the signing, so a map that already carries _t is turned down with
    // TimeAlreadySet and not signed over.
    kit::Parameters resent{{"OPT", "1"}, {"_t", "2024-01-01 00:00:00"}};
    const auto task = client->requestGet(kServicePath, resent, 5);
    ASSERT_TRUE(task);
    // The caller gets a task to recognise the failure by, but dataTask stays null because no
    // request went out.
    EXPECT_EQ(client->dataTask, nullptr);

    // The setting is read at each signing, so the change reaches a client that already exists, for
    // its service calls and its captcha alike.
    kit::Bundle::main().overrideSetting("signingKey", "");
    const auto withoutKey = client->requestGet(kServicePath, {{"OPT", "2"}});
    client->requestGetPhotoCode(kServicePath, {{"OPT", "180"}, {"id", ""}});

    EXPECT_EQ(transport->count(), 0u);
    // The refusal comes before the fetch of the server's time, and no start is reported for it
    // either.
    EXPECT_TRUE(transport->synchronousRequests().empty());
    EXPECT_TRUE(delegate->reports.empty());
    drain();
    ASSERT_EQ(delegate->kinds(), (Kinds{"failure", "failure", "captchaFailure"}));
    EXPECT_EQ(delegate->reports[0].task, task);
    EXPECT_TRUE(delegate->reports[0].task->hasTag(5));
    EXPECT_EQ(delegate->reports[0].error->domain, CorvaneGeneralRestGateway::kErrorDomain);
    EXPECT_EQ(delegate->reports[0].error->code, CorvaneGeneralRestGateway::TimeAlreadySet);
    EXPECT_EQ(delegate->reports[1].task, withoutKey);
    EXPECT_EQ(delegate->reports[1].error->code, CorvaneGeneralRestGateway::EmptyKey);
    EXPECT_EQ(delegate->reports[2].error->code, CorvaneGeneralRestGateway::EmptyKey);
    EXPECT_EQ(resent.size(), 2u);
}

// A service call carries the login and the deal password: a redirect from the
// server is its reply, a failure, never a reason to send them on.
TEST_F(NetWorkClientTest, ServiceCallsFollowNoRedirect) {
    serveTime(R"({"time":"2024-01-02 03:04:05"})");
    client->requestGet(kServicePath, {{"OPT", "1"}, {"name", "demo"}, {"pwd", "secret"}});
    client->requestGetPhotoCode(kServicePath, {{"OPT", "180"}, {"id", ""}});
    client->getSysTime();
    ASSERT_EQ(transport->count(), 2u);
    // One time fetch for each of the two signatures, and one for getSysTime() itself.
    ASSERT_EQ(transport->synchronousRequests().size(), 3u);
    for (const auto* sent : {&transport->requests(), &transport->synchronousRequests()}) {
        for (const auto& request : *sent) {
            EXPECT_EQ(request.request.redirects, kit::Redirects::FollowNone) << request.address;
        }
    }

    // The body would be accepted with status 200, so the failure is due to the redirect status.
    // The second start belongs to the captcha, which is left unanswered.
    transport->respond(0, 307, "text/plain", kOk);
    drain();
    ASSERT_EQ(delegate->kinds(), (Kinds{"start", "start", "failure"}));
}

// The captcha shares the address and the signing with the service calls, but has its own headers,
// accepted content types and delegate methods, and leaves dataTask alone.
TEST_F(NetWorkClientTest, ThePictureCaptchaGoesItsOwnWay) {
    const auto earlier = client->requestGet(kServicePath, {{"OPT", "1"}});
    delegate->reports.clear();

    client->requestGetPhotoCode(kServicePath, {{"OPT", "180"}, {"id", ""}});
    EXPECT_EQ(delegate->kinds(), Kinds{"start"});
    EXPECT_EQ(client->dataTask, earlier);
    ASSERT_EQ(transport->count(), 2u);
    const auto& sent = transport->last();
    EXPECT_EQ(sent.address, "http://server.test/app/services");
    EXPECT_EQ(sent.queryKeys(), (std::vector<std::string>{"OPT", "_t", "id", "_s"}));
    EXPECT_EQ(sent.request.headers.get("Accept"), "application/json");
    EXPECT_EQ(sent.request.headers.get("Content-Type"), "application/json;charset=utf-8");

    // Its content types are wider than the service's, and cancel() does not reach it.
    client->cancel();
    transport->respond(1, 200, "text/html", R"({"error":-1,"img":"base64","random":"r1"})");
    drain();
    // The failure is the cancelled service request at index 0. The captcha was sent before the
    // cancel and still succeeds, because cancel() works on dataTask.
    ASSERT_EQ(delegate->kinds(), (Kinds{"start", "failure", "captchaSuccess"}));
    EXPECT_EQ(delegate->reports[2].reply["random"], "r1");

    struct Case {
        kit::HttpResult result;
        const char* kind;
    };
    // An image type passes the type check, but the body must be a JSON object all the same: the
    // same type succeeds with JSON and fails with picture bytes. XML and status 404 are refused
    // although their bodies would parse.
    const Case cases[] = {
        {ScriptedTransport::reply(200, "image/png", R"({"error":-1})"), "captchaSuccess"},
        {ScriptedTransport::reply(200, "image/png", "\x89PNG"), "captchaFailure"},
        {ScriptedTransport::reply(200, "application/xml", R"({"error":-1})"), "captchaFailure"},
        {ScriptedTransport::reply(404, "text/plain", R"({"error":-1})"), "captchaFailure"}};
    for (const auto& c : cases) {
        delegate->reports.clear();
        client->requestGetPhotoCode(kServicePath, {{"OPT", "180"}, {"id", ""}});
        transport->answer(transport->count() - 1, c.result);
        drain();
        EXPECT_EQ(delegate->kinds(), (Kinds{"start", c.kind}));
    }

    delegate->reports.clear();
    kit::Reachability::setNetworkAvailable(false);
    // The rounds above sent several requests, so the check is that the number does not grow.
    const auto count = transport->count();
    client->requestGetPhotoCode(kServicePath, {{"OPT", "180"}, {"id", ""}});
    EXPECT_EQ(delegate->kinds(), Kinds{"networkError"});
    EXPECT_EQ(transport->count(), count);
}

// Every request of the client carries the default maximum of a reply's body:
// a reply past it fails the request with the transport's bodyTooLarge, which
// reaches the delegate as any failure does (so the screen shows its failure
// text), for the service and the captcha alike; a reply of the maximum is
// read. The server's clock gives no time past it.
TEST_F(NetWorkClientTest, AReplyPastTheDefaultMaximumReachesTheDelegateAsAFailure) {
    constexpr std::size_t kMaximum = kit::HttpRequest::kDefaultMaximumBodySize;
    // A reply of `bytes` bytes: an object whose message pads it out.
    const std::string frame = R"({"error":-1,"msg":""})";
    // The frame is 21 bytes long and ends in a quote and a brace, so two places before its end is
    // inside the empty message. For 30 bytes, 9 letters go in there. A size below the frame's
    // would wrap the subtraction.
    const auto replyOf = [&frame](std::size_t bytes) {
        std::string body = frame;
        body.insert(frame.size() - 2, std::string(bytes - frame.size(), 'x'));
        return body;
    };
    serveTime(R"({"time":"2024-01-02 03:04:05"})");
    for (const bool captcha : {false, true}) {
        // The limit is inclusive: a body of exactly the maximum is read, and one more byte fails.
        for (const std::size_t bytes : {kMaximum, kMaximum + 1}) {
            SCOPED_TRACE(std::to_string(bytes) + (captcha ? " bytes, captcha" : " bytes, service"));
            delegate->reports.clear();
            if (captcha) {
                client->requestGetPhotoCode(kServicePath, {{"OPT", "180"}, {"id", ""}});
            } else {
                client->requestGet(kServicePath, {{"OPT", "10"}}, 10);
            }
            EXPECT_EQ(transport->last().request.maximumBodySize, kMaximum);
            transport->respondLast(200, "text/plain", replyOf(bytes));
            drain();
            ASSERT_EQ(delegate->reports.size(), 2u);
            const auto& report = delegate->reports[1];
            if (bytes <= kMaximum) {
                EXPECT_EQ(report.kind, captcha ? "captchaSuccess" : "success");
                // The message must have its full length, the body less the 21 bytes of the frame,
                // which shows that a reply at the limit is not cut short.
                EXPECT_EQ(kit::Value(report.reply)["msg"].json()->get_ref<const std::string&>().size(),
                          bytes - frame.size());
                continue;
            }
            EXPECT_EQ(report.kind, captcha ? "captchaFailure" : "failure");
            EXPECT_EQ(report.error, kit::Error::bodyTooLarge());
            if (!captcha) {
                EXPECT_TRUE(report.task && report.task->hasTag(10));
            }
        }
    }
    // The clock the signatures asked for, and the client's own.
    transport->enqueueSynchronous(ScriptedTransport::reply(200, "application/json", replyOf(kMaximum + 1)));
    // The oversized answer has a content type that getSysTime() reads, so the type is not what
    // leaves it without a time.
    EXPECT_EQ(client->getSysTime(), std::nullopt);
    // Without this, the loop below would pass when no clock request had been recorded at all.
    ASSERT_FALSE(transport->synchronousRequests().empty());
    // The clock's answer is a few dozen bytes: it is held far shorter.
    for (const auto& sent : transport->synchronousRequests())
        EXPECT_EQ(sent.request.maximumBodySize, CorvaneGeneralRestGateway::kServerTimeMaximumBytes)
            << sent.address;
}

// The same over the network: against a loopback server whose service sends
// a reply without end, or of 50 MB, the signed request (its clock asked on
// the way) fails with bodyTooLarge through the libcurl transport as soon as
// the reply passes the maximum, and the delegate hears the failure.
TEST_F(NetWorkClientTest, AnEndlessOrHugeReplyOverTheNetworkReachesTheDelegateAsAFailure) {
    // Read by the server's threads and set by the test's, hence atomic. It is declared before the
    // server, whose handlers refer to it.
    std::atomic<bool> stopping{false};
    httplib::Server server;
    server.Get("/getDateTime", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(R"({"time":"2024-01-02 03:04:05"})", "text/plain");
    });
    // "OPT" 1: without end, undeclared; 2: 50 MB, declared; 3: 50 MB, undeclared.
    server.Get("/app/services", [&stopping](const httplib::Request& request, httplib::Response& response) {
        static const std::string block(256 * 1024, ' ');
        const std::string kind = request.get_param_value("OPT");
        // For the endless reply the size is the largest value a size_t holds, so the offset never
        // reaches it and the provider keeps writing.
        const std::size_t bytes = kind == "1" ? std::string::npos : 50'000'000;
        // The provider runs after the handler has returned, so it takes its own copy of the size;
        // only the flag, which outlives the server, is held by reference.
        const auto provide = [&stopping, bytes](std::size_t offset, httplib::DataSink& sink) {
            if (offset >= bytes) {
                sink.done();
                return true;
            }
            // The last block is shortened to what remains: 190 full blocks of 262144 bytes make
            // 49807360, which leaves 192640 of the 50000000. Returning false, on stopping or when
            // the client has hung up, ends the reply.
            return !stopping && sink.write(block.data(), std::min(block.size(), bytes - offset));
        };
        // With a declared length the client can tell from the header that the reply is too big.
        // Sent in chunks it carries no length, and only counting the bytes as they arrive can stop
        // it.
        if (kind == "2") {
            response.set_content_provider(
                bytes, "text/plain", [provide](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                    return provide(offset, sink);
                });
        } else {
            response.set_chunked_content_provider("text/plain", provide);
        }
    });
    server.set_tcp_nodelay(true);
    // Any free port will do, so runs side by side do not collide. Binding comes before the thread
    // starts, so the port is known here for the address below.
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&server] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();
    kit::Bundle::main().overrideSetting("serverBaseAddress", "http://127.0.0.1:" + std::to_string(port));
    auto curl = std::make_shared<kit::CurlTransport>();
    // The transport is shared by the whole process; the one that stood there is kept and put back
    // at the end.
    const auto previous = kit::HttpTransport::setShared(curl);
    auto overNetwork = makeClient();

    for (const char* kind : {"1", "2", "3"}) {
        SCOPED_TRACE(std::string("OPT ") + kind);
        delegate->reports.clear();
        const auto started = std::chrono::steady_clock::now();
        const auto task = overNetwork->requestGet(kServicePath, {{"OPT", kind}}, 10);
        // These replies come from real threads at their own pace, so the main loop is run until
        // both the start and the outcome are in, for at most 20 seconds.
        ASSERT_TRUE(kit::RunLoop::main().runUntil([&] { return delegate->reports.size() == 2; }, 20.0));
        // The request's time-out is a minute: only the maximum ends it this soon.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
        ASSERT_EQ(delegate->kinds(), (Kinds{"start", "failure"}));
        EXPECT_EQ(delegate->reports[1].task, task);
        // The same error as from the scripted transport, so a screen need not know whether the
        // length was declared or counted.
        EXPECT_EQ(delegate->reports[1].error, kit::Error::bodyTooLarge());
    }

    curl->shutdown();
    kit::HttpTransport::setShared(previous);
    // Set before the server is stopped, so that a provider still writing the endless reply returns
    // false and its worker can finish.
    stopping = true;
    server.stop();
    // A std::thread destroyed while still joinable ends the process, and the thread uses the
    // server, which goes out of scope here.
    serving.join();
}

// getSysTime() reads JSON and HTML types but not text/plain, the type the signing's own time fetch
// is answered with elsewhere in these tests. The two reads ask the same address and judge the
// answer differently.
TEST_F(NetWorkClientTest, ItsOwnServerTimeReadsOnlyItsContentTypes) {
    struct Case {
        kit::HttpResult reply;
        std::optional<std::string> time;
    };
    // The time is handed on as the text it is: "T" is no date and still comes back. A null time, a
    // bad status and a failed transport all give no value, with no error to tell them apart.
    const Case cases[] = {
        {ScriptedTransport::reply(200, "application/json", R"({"time":"T"})"), "T"},
        {ScriptedTransport::reply(200, "text/html", R"({"time":"T"})"), "T"},
        {ScriptedTransport::reply(200, "text/plain", R"({"time":"T"})"), std::nullopt},
        {ScriptedTransport::reply(200, "application/json", R"({"time":null})"), std::nullopt},
        {ScriptedTransport::reply(500, "application/json", R"({"time":"T"})"), std::nullopt},
        {kit::HttpResult::failure(kit::Error::timedOut()), std::nullopt},
    };
    for (const auto& c : cases) {
        // One answer is queued for each call, so every round meets its own case.
        transport->enqueueSynchronous(c.reply);
        EXPECT_EQ(client->getSysTime(), c.time);
        EXPECT_EQ(transport->synchronousRequests().back().request.url, "http://server.test/getDateTime");
    }
}

}  // namespace
}  // namespace net_work_client_test
}  // namespace mw

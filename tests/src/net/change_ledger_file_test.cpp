#include "net/change_ledger_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fake_disk.h"
#include "kit/foundation/clock.h"
#include "kit/foundation/files.h"
#include "kit/foundation/sandbox.h"
#include "net/change_entry.h"
#include "net/change_kind.h"
#include "net/change_ledger.h"
#include "net/net_work_client.h"
#include "net/server_settings.h"
#include "net_fixture.h"
#include "src/test_roles.h"

namespace mw {
namespace change_ledger_file_test {
namespace {

using kit::testing::ScriptedTransport;
using testing::FakeDisk;
using Reading = ChangeLedgerFile::Reading;

constexpr const char* kTime = R"({"time":"2024-05-06 07:08:09"})";
constexpr const char* kAccepted = R"({"error":"-1","msg":"提现申请已提交，请等待审核"})";
constexpr const char* kRefused = R"({"error":"1","msg":"可用余额不足"})";
// 9999-12-31 23:59:59 UTC.
constexpr double kYear9999 = 253402300799;

// A withdrawal as the ledger writes it down once it has left.
ChangeEntry sentWithdrawal(std::uint64_t id) {
    ChangeEntry entry;
    entry.id = id;
    entry.operation = "144";
    entry.conflict = kBalanceGroup;
    entry.userId = "10086";
    entry.amount = "100";
    entry.sentAt = kit::Clock::current().now();
    entry.deviceSentAt = entry.sentAt;
    entry.sent = true;
    return entry;
}

// The first line, holding `entries` as the file keeps them.
std::string firstLineHolding(const std::vector<kit::Json>& entries, bool damaged = false) {
    kit::Json root{{"entries", kit::Json::array()}};
    for (const auto& entry : entries) root["entries"].push_back(entry);
    if (damaged) root["damaged"] = true;
    return root.dump() + "\n";
}

std::string firstLine(const std::vector<ChangeEntry>& entries) {
    std::vector<kit::Json> members;
    for (const auto& entry : entries) members.push_back(changeEntryJson(entry));
    return firstLineHolding(members);
}

std::string putLine(const kit::Json& entry) {
    return kit::Json{{"put", entry}}.dump() + "\n";
}

std::string putLine(const ChangeEntry& entry) {
    return putLine(changeEntryJson(entry));
}

std::vector<std::uint64_t> idsOf(const std::vector<ChangeEntry>& entries) {
    std::vector<std::uint64_t> ids;
    for (const auto& entry : entries) ids.push_back(entry.id);
    return ids;
}

kit::Parameters withdrawal() {
    return {{"OPT", "144"}, {"userId", "10086"}, {"amount", "100"}, {"bankNo", "6222"}, {"card_id", "7"}};
}

// A call to the disk as the tests name it: "fdatasync ChangesOut.json",
// "fsync Library/", "rename ChangesOut.json"; a file written aside is named
// "….tmp".
std::string described(const FakeDisk::Call& call) {
    using Kind = FakeDisk::Call::Kind;
    std::string name = call.path.filename().string();
    if (const auto aside = name.find(".tmp-"); aside != std::string::npos) name = name.substr(0, aside + 4);
    switch (call.kind) {
        case Kind::Write:
            return "write " + name;
        case Kind::FileSync:
            return "fsync " + name;
        case Kind::DataSync:
            return "fdatasync " + name;
        case Kind::FolderSync:
            return "fsync " + name + "/";
        case Kind::Truncate:
            return "ftruncate " + name;
        case Kind::Rename:
            break;
    }
    return "rename " + name;
}

class ChangeLedgerFileTest : public testing::NetTestCase {
  protected:
    // What the disk was told up to a moment, and what a power cut then
    // would have left.
    struct Moment {
        std::vector<FakeDisk::Call> calls;
        FakeDisk::Image image;
    };

    ChangeLedgerFileTest() { serveTime(kTime); }

    std::filesystem::path ledgerFile() const {
        return kit::Sandbox::current().library() / ChangeLedger::kFileName;
    }
    std::filesystem::path asidePath() const {
        std::filesystem::path aside = ledgerFile();
        aside += ".damaged-1";
        return aside;
    }
    // The folder as a launch on a new phone finds it, with `text` for the
    // ledger's file (flushed).
    void startWith(const std::string& text) {
        for (const auto& name : kit::files::list(ledgerFile().parent_path())) {
            if (name.starts_with(ChangeLedger::kFileName))
                kit::files::remove(ledgerFile().parent_path() / name);
        }
        ASSERT_TRUE(kit::files::writeFileDurably(ledgerFile(), text));
    }
    // The file read as a launch reads it.
    ChangeLedgerFile::Loaded reopen() const {
        ChangeLedgerFile file(ledgerFile());
        return file.load();
    }
    Moment now() const { return {disk.calls(), disk.image()}; }
    // Whether the call is made for the ledger's file: on it, on a file
    // written aside to replace it, or on its folder.
    bool ledgers(const FakeDisk::Call& call) const {
        if (call.kind == FakeDisk::Call::Kind::FolderSync)
            return call.path.filename() == ledgerFile().parent_path().filename();
        return call.path.filename().string().starts_with(ChangeLedger::kFileName);
    }

    // A launch of the ledger, listening for the confirmation it asks.
    void launch() {
        transport->abandonPending();
        asked.clear();
        confirm = nullptr;
        ChangeLedger::forgetInMemory();
        ChangeLedger::shared().voice.confirm = [this](const std::string& title, const std::string&,
                                                      const std::string&, std::function<void()> again,
                                                      std::function<void()>) {
            asked.push_back(title);
            confirm = std::move(again);
        };
        drain();
    }
    void withdraw() {
        kit::Parameters parameters = withdrawal();
        client->requestGet(kServicePath, parameters);
        drain();
    }
    std::optional<std::size_t> out() const {
        for (std::size_t i = transport->count(); i-- > 0;) {
            if (transport->isPending(i) && transport->request(i).parameter("OPT") == "144") return i;
        }
        return std::nullopt;
    }
    void answer(const char* reply) {
        const auto request = out();
        ASSERT_TRUE(request.has_value());
        transport->respond(*request, 200, "text/plain", reply);
        drain();
    }

    const std::shared_ptr<testing::TestSession> session = testing::installTestSession();
    std::shared_ptr<NetWorkClient> client = makeClient();
    FakeDisk disk{kit::Sandbox::current().library()};
    std::vector<std::string> asked;
    std::function<void()> confirm;
};

// A kill or a power cut as a line was appended leaves the start of it, and
// maybe NUL bytes where the rest was to be: that line's change never went,
// and every line before it stands. The file is written anew without it by
// persist(), and until then the next line is never appended after it. A bad
// line anywhere else, or one the last write could not have left, is still
// damage, set aside.
TEST_F(ChangeLedgerFileTest, ACutLastLineIsLeftOutAndEveryLineBeforeItKept) {
    const std::string whole = firstLine({sentWithdrawal(1)}) + putLine(sentWithdrawal(2));
    const std::string third = putLine(sentWithdrawal(3));
    const std::string half = third.substr(0, third.size() / 2);
    const std::string noBreak = third.substr(0, third.size() - 1);
    struct Tail {
        const char* how;
        std::string text;
        std::vector<std::uint64_t> kept;
    };
    const Tail tails[] = {
        {"cut in its middle", whole + half, {1, 2}},
        {"cut, with a line break after it", whole + half + "\n", {1, 2}},
        {"cut at its last brace", whole + noBreak.substr(0, noBreak.size() - 1), {1, 2}},
        {"NUL bytes in its place", whole + std::string(third.size(), '\0'), {1, 2}},
        {"cut, and NUL bytes after it", whole + half + std::string(40, '\0'), {1, 2}},
        {"NUL bytes and a line break", whole + std::string(8, '\0') + "\n", {1, 2}},
        // Whole but for its break: the line stands, the NUL bytes go.
        {"whole, and NUL bytes for its break", whole + noBreak + std::string(8, '\0'), {1, 2, 3}},
    };
    for (const auto& tail : tails) {
        SCOPED_TRACE(tail.how);
        startWith(tail.text);
        ChangeLedgerFile file(ledgerFile());
        const auto loaded = file.load();
        EXPECT_EQ(loaded.reading, Reading::Read);
        EXPECT_EQ(idsOf(loaded.entries), tail.kept);
        EXPECT_TRUE(loaded.dropTailNow);
        EXPECT_FALSE(loaded.setAsideNow);
        EXPECT_FALSE(kit::files::exists(asidePath()));

        // Not written anew yet: the next line still follows whole ones.
        ASSERT_TRUE(file.put(sentWithdrawal(4)));
        auto next = reopen();
        EXPECT_EQ(next.reading, Reading::Read);
        auto withFourth = tail.kept;
        withFourth.push_back(4);
        EXPECT_EQ(idsOf(next.entries), withFourth);
        EXPECT_FALSE(next.dropTailNow);

        startWith(tail.text);
        ChangeLedgerFile again(ledgerFile());
        again.load();
        ASSERT_TRUE(again.persist());
        const auto text = kit::files::readFile(ledgerFile());
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(text->find('\0'), std::string::npos);
        next = reopen();
        EXPECT_EQ(next.reading, Reading::Read);
        EXPECT_EQ(idsOf(next.entries), tail.kept);
        EXPECT_FALSE(next.dropTailNow);
    }

    const std::string first = firstLine({sentWithdrawal(1)});
    struct Damage {
        const char* how;
        std::string text;
    };
    const Damage damages[] = {
        {"a cut line before a whole one", whole + half + "\n" + putLine(sentWithdrawal(4))},
        {"the first line cut", first.substr(0, first.size() / 2)},
        {"the first line cut, a whole one after it",
         first.substr(0, first.size() / 2) + "\n" + putLine(sentWithdrawal(2))},
        {"a last line with a byte that is no text", whole + "{\"erase\":\xff\n"},
        {"a last line with a number out of range", whole + "{\"erase\":1e999}\n"},
        {"a last line whose entry is none", whole + "{\"put\":{\"id\":\"x\"}}\n"},
        {"a last line that is a list", whole + "[]"},
    };
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.how);
        startWith(damage.text);
        const auto loaded = reopen();
        EXPECT_EQ(loaded.reading, Reading::Damaged);
        EXPECT_TRUE(loaded.setAsideNow);
        EXPECT_TRUE(loaded.entries.empty());
        EXPECT_TRUE(kit::files::readFile(asidePath()) == damage.text) << "kept as it stood";
    }
}

// An append that fails (the disk full in the middle of the line, its flush
// refused) takes back what it wrote, so the next line is appended after a
// whole one; where even that fails, the next write writes the file anew.
// Either way the failed line's change, which never went, is not read back.
TEST_F(ChangeLedgerFileTest, AFailedAppendIsTakenBackAndTheNextLineFollowsAWholeOne) {
    struct Fault {
        const char* how;
        std::function<void(FakeDisk&)> set;
        bool takenBack;
    };
    const Fault faults[] = {
        {"the disk full in the middle of the line", [](FakeDisk& disk) { disk.limitWrites(20); }, true},
        {"its flush refused", [](FakeDisk& disk) { disk.failSyncs(true); }, true},
        {"the disk full, and the file cannot be cut back",
         [](FakeDisk& disk) {
             disk.limitWrites(20);
             disk.failTruncates(true);
         },
         false},
    };
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.how);
        startWith(firstLine({sentWithdrawal(1)}));
        ChangeLedgerFile file(ledgerFile());
        file.load();
        ASSERT_TRUE(file.put(sentWithdrawal(2)));
        const auto before = kit::files::readFile(ledgerFile());

        fault.set(disk);
        EXPECT_FALSE(file.put(sentWithdrawal(3)));
        disk.limitWrites(std::nullopt);
        disk.failSyncs(false);
        disk.failTruncates(false);
        if (fault.takenBack) {
            EXPECT_EQ(kit::files::readFile(ledgerFile()), before);
        }

        ASSERT_TRUE(file.put(sentWithdrawal(4)));
        const auto loaded = reopen();
        EXPECT_EQ(loaded.reading, Reading::Read);
        EXPECT_EQ(idsOf(loaded.entries), (std::vector<std::uint64_t>{1, 2, 4}));
    }
}

// An entry whose times no send could have had is damage, set aside, never
// read as a change to settle by arithmetic: wherever it stands in the
// journal, the last line too (it is whole: no cut left it). An amount is read
// as the text that was sent, whatever it is.
TEST_F(ChangeLedgerFileTest, AnEntryNoSendCouldHaveHadIsDamage) {
    const double deviceNow = clock().now();
    const auto with = [](const char* member, kit::Json value) {
        return [member, value](kit::Json& entry) { entry[member] = value; };
    };
    struct Value {
        const char* what;
        std::function<void(kit::Json&)> change;
        bool damage;
    };
    const Value values[] = {
        // An amount is kept as the screen sent it, whatever it is: the
        // journal reads what it writes (it is never compared with a record).
        {"an amount with an exponent", with("amount", "1e308"), false},
        {"a negative amount", with("amount", "-1e308"), false},
        {"an amount with a minus", with("amount", "-100"), false},
        {"an amount with a plus", with("amount", "+100"), false},
        {"an amount with a space before", with("amount", " 100"), false},
        {"an amount with a space after", with("amount", "100 "), false},
        {"an amount in hex", with("amount", "0x64"), false},
        {"an infinite amount", with("amount", "inf"), false},
        {"an amount that is no number", with("amount", "nan"), false},
        {"an amount with a comma", with("amount", "1,000"), false},
        {"an amount of three hundred digits", with("amount", std::string(300, '9')), false},
        {"an amount of only a point", with("amount", "."), false},
        {"an amount with two points, as typed", with("amount", "100.5.5"), false},
        {"an amount with nine decimals, as typed", with("amount", "100.123456789"), false},
        {"no amount for a withdrawal", with("amount", ""), false},
        {"a send in the year 9999", with("sentAt", kYear9999), true},
        {"a send at 1970", with("sentAt", 0), true},
        {"a send a second before the application existed", with("sentAt", kEarliestChangeTime - 1), true},
        {"a send past tomorrow by the device's clock", with("sentAt", deviceNow + 86401), true},
        {"a device's time in the year 9999", with("deviceSentAt", kYear9999), true},
        {"a device's time far below zero", with("deviceSentAt", -1e308), true},
        {"a device's time past tomorrow", with("deviceSentAt", deviceNow + 86401), true},
        {"a server's time in the year 9999",
         [](kit::Json& entry) {
             entry["onServerClock"] = true;
             entry["sentAt"] = kYear9999;
         },
         true},
        {"an amount in yuan and fen", with("amount", "100.50"), false},
        {"an amount of a fen", with("amount", "0.01"), false},
        // As typed on a decimal pad: what the screen sent.
        {"an amount ending in its point", with("amount", "100."), false},
        {"an amount starting with its point", with("amount", ".5"), false},
        {"a send as the application began", with("sentAt", kEarliestChangeTime), false},
        {"a send tomorrow by the device's clock", with("sentAt", deviceNow + 86400), false},
        // A phone whose clock runs months behind the server's.
        {"a server's time months ahead of the device's",
         [deviceNow](kit::Json& entry) {
             entry["onServerClock"] = true;
             entry["sentAt"] = deviceNow + 172 * 86400.0;
         },
         false},
        {"no amount for a change that carries none",
         [](kit::Json& entry) {
             entry["operation"] = "21";
             entry["conflict"] = "21|";
             entry["amount"] = "";
         },
         false},
    };
    for (const auto& value : values) {
        SCOPED_TRACE(value.what);
        kit::Json entry = changeEntryJson(sentWithdrawal(2));
        value.change(entry);
        const std::string placements[] = {
            firstLineHolding({changeEntryJson(sentWithdrawal(1)), entry}),
            firstLine({sentWithdrawal(1)}) + putLine(entry) + putLine(sentWithdrawal(3)),
            firstLine({sentWithdrawal(1)}) + putLine(entry),
        };
        for (const auto& text : placements) {
            startWith(text);
            const auto loaded = reopen();
            EXPECT_EQ(loaded.reading, value.damage ? Reading::Damaged : Reading::Read) << text;
            EXPECT_EQ(loaded.setAsideNow, value.damage);
            const auto ids = idsOf(loaded.entries);
            EXPECT_EQ(std::count(ids.begin(), ids.end(), 2u), value.damage ? 0 : 1);
            for (const auto& read : loaded.entries) {
                if (read.id == 2) {
                    EXPECT_EQ(read.amount, entry["amount"].get<std::string>());
                }
            }
        }
    }
}

// The ledger holds such an entry as it holds any damage: nothing is settled
// by it, it is kept aside, and a change of money asks first. An amount as it
// was typed is no damage: its entry is read whole, and the next change of
// money asks about it by name.
TEST_F(ChangeLedgerFileTest, ALedgerHoldingAnEntryNoSendHadAsksBeforeAChangeOfMoney) {
    const auto with = [](const char* member, kit::Json value) {
        kit::Json entry = changeEntryJson(sentWithdrawal(1));
        entry[member] = value;
        return entry;
    };
    const struct {
        kit::Json entry;
        bool damage;
    } entries[] = {{with("amount", "1e308"), false},
                   {with("amount", "-1e308"), false},
                   {with("deviceSentAt", kYear9999), true}};
    for (const auto& each : entries) {
        SCOPED_TRACE(each.entry.dump());
        startWith(firstLineHolding({each.entry}));
        launch();
        auto& ledger = ChangeLedger::shared();
        EXPECT_EQ(ledger.damaged(), each.damage);
        EXPECT_EQ(ledger.entries().size(), each.damage ? 0u : 1u);
        EXPECT_EQ(kit::files::exists(asidePath()), each.damage);
        EXPECT_EQ(ledger.admit(
                      *changeKindOf("144"), withdrawal(), [] {}, [] {}),
                  ChangeLedger::Admission::Asked);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0] == change_words::kDamagedTitle, each.damage) << asked[0];
    }
}

// What each line of the journal costs the disk, made by the thread that
// writes it and never the main loop, and what a power cut just after it
// leaves: a line whose change has gone (sent, the damage gone past) is
// flushed, once, with its file's data; a line that only saves work later (an
// entry that never left, an erase, an accepted change kept) is not, and a cut
// brings back what came before it, which is safe. The file written anew is
// flushed before its rename, and its folder after.
TEST_F(ChangeLedgerFileTest, ALineIsFlushedWhereItMustOutliveAPowerCutAndNeverOnTheMainLoop) {
    using Loaded = ChangeLedgerFile::Loaded;
    const auto oneSent = [](const Loaded& loaded) {
        EXPECT_EQ(loaded.reading, Reading::Read);
        ASSERT_EQ(loaded.entries.size(), 1u);
        EXPECT_TRUE(loaded.entries[0].sent);
        EXPECT_EQ(loaded.entries[0].amount, "100");
    };
    std::string fullJournal = firstLine({});
    for (int i = 0; i < ChangeLedgerFile::kJournalLines; ++i) fullJournal += "{\"damaged\":false}\n";
    struct Line {
        const char* kind;
        std::string journal;
        std::function<void()> before;
        std::function<Moment()> write;
        // A piece of what the line writes.
        std::string written;
        // The flushes and renames it makes, in order.
        std::vector<std::string> flushes;
        std::function<void(const Loaded&)> outlives;
    };
    const Line lines[] = {
        {"entered, before the server's clock is asked",
         firstLine({}),
         nullptr,
         [this] {
             Moment atTheClock;
             transport->setSynchronousResponder(
                 [this, &atTheClock](const kit::testing::SentRequest& request) {
                     if (request.path != "/getDateTime") return std::optional<kit::HttpResult>();
                     atTheClock = now();
                     return std::optional(ScriptedTransport::reply(200, "text/plain", kTime));
                 });
             withdraw();
             serveTime(kTime);
             return atTheClock;
         },
         "\"sent\":false",
         {},
         [](const Loaded& loaded) {
             EXPECT_EQ(loaded.reading, Reading::Read);
             EXPECT_TRUE(std::none_of(loaded.entries.begin(), loaded.entries.end(),
                                      [](const ChangeEntry& entry) { return entry.sent; }));
         }},
        {"sent, as it leaves",
         firstLine({}),
         nullptr,
         [this] {
             withdraw();
             return now();
         },
         "\"sent\":true",
         {"fdatasync ChangesOut.json"},
         oneSent},
        {"erased, once refused",
         firstLine({}),
         [this] { withdraw(); },
         [this] {
             answer(kRefused);
             return now();
         },
         "\"erase\"",
         {},
         oneSent},
        {"the damage gone past",
         firstLineHolding({}, true),
         nullptr,
         [this] {
             EXPECT_EQ(ChangeLedger::shared().admit(
                           *changeKindOf("144"), withdrawal(), [] {}, [] {}),
                       ChangeLedger::Admission::Asked);
             if (confirm) confirm();
             drain();
             return now();
         },
         "\"damaged\":false",
         {"fdatasync ChangesOut.json"},
         [](const Loaded& loaded) { EXPECT_EQ(loaded.reading, Reading::Read); }},
        {"the whole written anew, its journal full",
         fullJournal,
         nullptr,
         [this] {
             withdraw();
             return now();
         },
         "\"entries\"",
         {"fsync ChangesOut.json.tmp", "rename ChangesOut.json", "fsync Library/",
          "fdatasync ChangesOut.json"},
         oneSent},
        {"accepted, and kept for the margin",
         firstLine({}),
         [this] { withdraw(); },
         [this] {
             answer(kAccepted);
             return now();
         },
         "\"accepted\"",
         {},
         oneSent},
    };
    for (const auto& line : lines) {
        SCOPED_TRACE(line.kind);
        startWith(line.journal);
        launch();
        if (line.before) line.before();
        disk.forgetCalls();
        const Moment moment = line.write();

        std::vector<std::string> flushes;
        bool wrote = false;
        for (const auto& call : moment.calls) {
            if (!ledgers(call)) continue;
            EXPECT_FALSE(call.onMainThread) << described(call) << " on the main loop";
            if (call.kind != FakeDisk::Call::Kind::Write) flushes.push_back(described(call));
            wrote = wrote || call.bytes.find(line.written) != std::string::npos;
        }
        EXPECT_TRUE(wrote) << "nothing of " << line.written << " was written";
        EXPECT_EQ(flushes, line.flushes);

        launch();
        disk.cutPowerAt(moment.image);
        line.outlives(reopen());
    }
}

}  // namespace
}  // namespace change_ledger_file_test
}  // namespace mw

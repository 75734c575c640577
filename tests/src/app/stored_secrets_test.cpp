#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/left_menu_view_controller.h"
#include "common/encrypt_des.h"
#include "kit/foundation/bundle.h"
#include "kit/foundation/encoding.h"
#include "kit/foundation/files.h"
#include "kit/foundation/json.h"
#include "kit/foundation/secure_store.h"
#include "kit/foundation/user_defaults.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/ui/alert_view.h"
#include "kit/widgets/side_menu_controller.h"
#include "security/accuont_safe_view_controller.h"
#include "security/change_login_password_view_controller.h"
#include "signin/gesture_setup_view_controller.h"
#include "signin/login_form_view_controller.h"
#include "signin/unlock_view_controller.h"
#include "src/common/text_entry.h"
#include "src/signin/gesture_strokes.h"
#include "start_up_fixture.h"

namespace mw {
namespace stored_secrets_test {
namespace {

using Tags = std::vector<int>;
using Texts = std::vector<std::string>;

constexpr const char* kPassword = "pa55word";
constexpr const char* kNewPassword = "n3wPass88";
// A "Z" across the pad, and a second code for the setups after the lock-out.
const Tags kGesture{0, 1, 2, 4, 6, 7, 8};
const Tags kSecondGesture{2, 5, 8, 7, 6};
const Tags kWrong{3, 4, 5};

constexpr const char* kLoggedIn = R"({
    "error": "-1", "msg": "登录成功", "username": "alice_server", "headImg": "/upload/h/9.png",
    "id": "1024", "accountAmount": "100.50", "availableBalance": "20", "hasEmail": "1",
    "hasMobile": "1", "mobile": "13800138000"})";

// The code as the pad reports it ("0,1,2,4,6,7,8"), and the same without its commas.
std::string codeText(const Tags& tags, const char* separator = ",") {
    std::string text;
    for (const int tag : tags) text += (text.empty() ? "" : separator) + std::to_string(tag);
    return text;
}

// Every setting that could serve as a key of the wire cipher: whoever holds
// the client holds these.
Texts shippedKeys() {
    Texts keys{cipherKey()};
    const auto settings = kit::Bundle::main().propertyList("settings");
    if (!settings) return keys;
    for (const auto& [name, value] : settings->items()) {
        if (!value.is_string()) continue;
        const auto text = value.get<std::string>();
        if (text.size() >= kCipherKeyLength && text.find("://") == std::string::npos) keys.push_back(text);
    }
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

// What must never be found: each secret as typed or drawn, its hex and
// Base64, and its wire cipher under every shipped key as hex and as Base64.
Texts forbiddenForms(const Texts& secrets, const Texts& keys) {
    Texts forms;
    for (const auto& secret : secrets) {
        for (const auto& form :
             {secret, kit::hexUpper(secret), kit::hexLower(secret), kit::base64Encode(secret)})
            forms.push_back(form);
        for (const auto& key : keys) {
            const auto cipher = encryptDES::encrypt3DES(secret, key);
            const auto bytes = kit::fromHex(cipher).value_or("");
            forms.push_back(cipher);
            forms.push_back(kit::hexLower(bytes));
            forms.push_back(kit::base64Encode(bytes));
        }
    }
    return forms;
}

// Text such as the secrets here are. Any text of the cipher's character set
// would be too wide: a block of chance bytes often reads as some of its
// characters (the key "NameList" taken as a cipher text does).
bool printable(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
}

// The texts a file holds: the whole content, every string and key of it
// at any depth when it is JSON, and every run of hex or Base64 digits in any
// of those (a cipher text inside a longer text or a binary file).
Texts valuesIn(const std::string& content) {
    Texts values{content};
    std::function<void(const kit::Json&)> walk = [&](const kit::Json& json) {
        if (json.is_string()) values.push_back(json.get<std::string>());
        if (json.is_object()) {
            for (const auto& [key, value] : json.items()) {
                values.push_back(key);
                walk(value);
            }
        }
        if (json.is_array()) {
            for (const auto& value : json) walk(value);
        }
    };
    walk(kit::Json::parse(content, nullptr, false));
    const std::size_t whole = values.size();
    for (std::size_t i = 0; i < whole; ++i) {
        for (const auto inRun : {+[](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; },
                                 +[](char c) {
                                     return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '+' ||
                                            c == '/' || c == '=';
                                 }}) {
            // A copy: the runs found are added to the same list.
            const std::string text = values[i];
            for (auto start = text.begin(); start != text.end();) {
                auto end = std::find_if_not(start, text.end(), inRun);
                // One cipher block is 16 hex digits; a run that is the whole text is listed already.
                if (end - start >= 16 && end - start < static_cast<long>(text.size()))
                    values.emplace_back(start, end);
                start = end == text.end() ? end : std::next(end);
            }
        }
    }
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

// A value as a failure names it: a whole file is too long to read.
std::string quoted(const std::string& value) {
    constexpr std::size_t kShown = 100;
    return "\"" + value.substr(0, kShown) + (value.size() > kShown ? "…" : "") + "\"";
}

// Whatever a value may be taken for: as it is, Base64-decoded, hex-decoded.
Texts readings(const std::string& value) {
    Texts ways{value};
    if (const auto bytes = kit::base64Decode(value); bytes && !bytes->empty()) ways.push_back(*bytes);
    if (const auto bytes = kit::fromHex(value); bytes && !bytes->empty()) ways.push_back(*bytes);
    return ways;
}

// What the wire cipher's decipher may take a value for: the hex it reads
// (the value itself) and the bytes of the value's Base64 as hex.
Texts cipherTexts(const std::string& value) {
    Texts ways{value};
    if (const auto bytes = kit::base64Decode(value); bytes && !bytes->empty())
        ways.push_back(kit::hexUpper(*bytes));
    return ways;
}

// The client as its user meets it, from a first login to a changed password,
// with the application's files read after each step as someone holding a
// copy of them would read them.
class StoredSecretsTest : public testing::StartUpTest {
  protected:
    StoredSecretsTest() {
        kit::Reachability::setNetworkAvailable(true);
        transport->setSynchronousResponder([](const kit::testing::SentRequest& request) {
            return request.path == "/getDateTime"
                       ? std::optional(kit::testing::ScriptedTransport::reply(
                             200, "text/plain", R"({"time":"2024-05-06 07:08:09"})"))
                       : std::nullopt;
        });
        rememberLaunched();
    }
    ~StoredSecretsTest() override { transport->abandonPending(); }

    void settle() { advance(1); }
    void restart() {
        app.reset();
        TabViewController::resetShared();
        kit::UserDefaults::standard().reload();
        launch();
        settle();
    }

    // The screen the user sees, looking into the main container's content.
    template <class T>
    std::shared_ptr<T> shown() const {
        auto top = topScreen();
        if (auto container = std::dynamic_pointer_cast<kit::SideMenuController>(top)) {
            auto navigation =
                std::dynamic_pointer_cast<kit::NavigationController>(container->contentViewController());
            top = navigation ? navigation->topViewController() : nullptr;
        }
        return std::dynamic_pointer_cast<T>(top);
    }
    // Answers the latest request of operation `opt`; answers what was sent.
    std::optional<kit::testing::SentRequest> answerLast(const std::string& opt, const std::string& body) {
        for (auto i = transport->count(); i-- > 0;) {
            const auto request = transport->request(i);
            if (request.path != "/app/services" || request.parameter("OPT") != opt) continue;
            transport->respond(i, 200, "text/plain", body);
            drain();
            settle();
            return request;
        }
        ADD_FAILURE() << "no request of operation " << opt;
        return std::nullopt;
    }

    void logIn(const std::string& password) {
        auto login = shown<LoginFormViewController>();
        ASSERT_NE(login, nullptr);
        // The lock screens' login comes with the remembered name filled in.
        ASSERT_TRUE(testing::enterText(driver, login->nameWindow, "alice")) << driver.lastRefusal();
        ASSERT_TRUE(testing::enterText(driver, login->passWindow, password)) << driver.lastRefusal();
        ASSERT_TRUE(driver.tapButton("登录")) << driver.lastRefusal();
        const auto sent = answerLast("1", kLoggedIn);
        ASSERT_TRUE(sent.has_value());
        // The wire cipher of the password, which ships with its key: the scan
        // looks for this in every file.
        EXPECT_EQ(sent->parameter("pwd"), encryptDES::encrypt3DES(password, cipherKey()));
    }
    void setUpGesture(const Tags& code) {
        auto setup = shown<GestureSetupViewController>();
        ASSERT_NE(setup, nullptr);
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(testing::drawGesture(driver, setup->lockView, code)) << driver.lastRefusal();
            settle();
        }
        ASSERT_NE(std::dynamic_pointer_cast<kit::SideMenuController>(root()), nullptr);
    }
    std::shared_ptr<LeftMenuViewController> openMenu() {
        EXPECT_TRUE(driver.tap(driver.findByImage("ic_account_hight"))) << driver.lastRefusal();
        settle();
        auto container = std::dynamic_pointer_cast<kit::SideMenuController>(root());
        return std::dynamic_pointer_cast<LeftMenuViewController>(container ? container->menuViewController()
                                                                           : nullptr);
    }

    // Fails for every value in the sandbox that gives a secret away, naming
    // the file; answers the files read.
    std::vector<std::filesystem::path> expectNothingGivenAway(const Texts& secrets) {
        const Texts keys = shippedKeys();
        const Texts forms = forbiddenForms(secrets, keys);
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(environment().sandboxRoot())) {
            if (!entry.is_regular_file()) continue;
            files.push_back(entry.path());
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string content{std::istreambuf_iterator<char>(in), {}};
            for (const auto& value : valuesIn(content)) {
                for (const auto& reading : readings(value)) {
                    for (const auto& form : forms) {
                        EXPECT_EQ(reading.find(form), std::string::npos)
                            << entry.path() << " holds \"" << form << "\" in the value " << quoted(value);
                    }
                }
                for (const auto& cipher : cipherTexts(value)) {
                    for (const auto& key : keys) {
                        const auto opened = encryptDES::decrypt3DES(cipher, key);
                        EXPECT_FALSE(printable(opened))
                            << entry.path() << ": the value " << quoted(value)
                            << " opens under the shipped key \"" << key << "\" to \"" << opened << "\"";
                    }
                }
            }
        }
        return files;
    }

    kit::testing::Driver driver;
};

TEST_F(StoredSecretsTest, NoFileTheClientLeavesGivesAPasswordOrAGestureCodeAway) {
    const std::string wireCipher = encryptDES::encrypt3DES(kPassword, cipherKey());
    const Texts secrets{kPassword,
                        kNewPassword,
                        codeText(kGesture),
                        codeText(kGesture, ""),
                        codeText(kSecondGesture),
                        codeText(kSecondGesture, "")};
    // The key that opens the secure store is not among the files scanned.
    const auto keyPath = kit::SecureStore::standard().keyPath();
    const auto& sandbox = environment().sandboxRoot();
    EXPECT_NE(std::mismatch(sandbox.begin(), sandbox.end(), keyPath.begin(), keyPath.end()).first,
              sandbox.end())
        << keyPath << " is in the sandbox";

    struct Moment {
        const char* name;
        std::function<void()> reach;
    };
    const Moment moments[] = {
        {"a password login and the gesture setup",
         [&] {
             launch();
             settle();
             ASSERT_TRUE(driver.tap(driver.findByImage("ic_account_normal"))) << driver.lastRefusal();
             settle();
             logIn(kPassword);
             setUpGesture(kGesture);
             // The secrets are stored, so the scan below reads them.
             EXPECT_TRUE(defaults->isGestureUnlockOffered());
             EXPECT_EQ(defaults->getDefaultUserPassword(), wireCipher);
             EXPECT_TRUE(defaults->gesturesPasswordMatches(codeText(kGesture)));
         }},
        {"the side menu's log-out",
         [&] {
             auto menu = openMenu();
             ASSERT_NE(menu, nullptr);
             ASSERT_TRUE(driver.tapRow(menu->tableView, 8)) << driver.lastRefusal();
             settle();
             EXPECT_EQ(delegate->userInfo, nullptr);
             ASSERT_NE(shown<LoginFormViewController>(), nullptr);
         }},
        {"the gesture lock-out at a relaunch",
         [&] {
             logIn(kPassword);
             setUpGesture(kGesture);
             restart();
             auto unlock = shown<UnlockViewController>();
             ASSERT_NE(unlock, nullptr);
             for (int i = 0; i < 5; ++i) {
                 ASSERT_TRUE(testing::drawGesture(driver, unlock->lockView, kWrong)) << driver.lastRefusal();
             }
             ASSERT_NE(driver.topAlert(), nullptr);
             EXPECT_FALSE(defaults->isGestureUnlockOffered());
         }},
        {"the login-password change",
         [&] {
             ASSERT_TRUE(driver.tapAlertButton("确定"));
             settle();
             logIn(kPassword);
             setUpGesture(kSecondGesture);
             EXPECT_EQ(defaults->getDefaultUserPassword(), wireCipher);
             auto menu = openMenu();
             ASSERT_NE(menu, nullptr);
             ASSERT_TRUE(driver.tapRow(menu->tableView, 6)) << driver.lastRefusal();
             settle();
             auto centre = shown<AccuontSafeViewController>();
             ASSERT_NE(centre, nullptr);
             ASSERT_TRUE(driver.tapRow(centre->tableView, 1)) << driver.lastRefusal();
             settle();
             auto change = shown<ChangeLoginPasswordViewController>();
             ASSERT_NE(change, nullptr);
             answerLast("111", R"({"error": "-1", "msg": "", "phoneNum": "13800138000", "status": "1"})");
             ASSERT_TRUE(driver.tap(change->verifyBtn)) << driver.lastRefusal();
             answerLast("4", R"({"error": "-1", "msg": "发送成功"})");
             ASSERT_TRUE(driver.type(change->oldPass, kPassword)) << driver.lastRefusal();
             ASSERT_TRUE(driver.type(change->nPassWord, kNewPassword)) << driver.lastRefusal();
             ASSERT_TRUE(driver.type(change->verificationPassword, kNewPassword)) << driver.lastRefusal();
             ASSERT_TRUE(driver.type(change->verificationPCode, "246810")) << driver.lastRefusal();
             ASSERT_TRUE(driver.tap(change->submitBtn)) << driver.lastRefusal();
             answerLast("105", R"({"error": "-1", "msg": "修改成功"})");
             advance(1.5);
             ASSERT_NE(shown<LoginFormViewController>(), nullptr);
             EXPECT_FALSE(defaults->isGestureUnlockOffered());
         }},
        {"a login with the new password and its gesture setup",
         [&] {
             logIn(kNewPassword);
             setUpGesture(kSecondGesture);
             EXPECT_EQ(defaults->getDefaultUserPassword(),
                       encryptDES::encrypt3DES(kNewPassword, cipherKey()));
         }},
    };
    for (const Moment& moment : moments) {
        SCOPED_TRACE(moment.name);
        moment.reach();
        if (HasFatalFailure()) return;
        const auto files = expectNothingGivenAway(secrets);
        // The scan read the files the secrets went to.
        for (const auto& file :
             {kit::SecureStore::standard().itemsPath(), kit::UserDefaults::standard().filePath()}) {
            EXPECT_NE(std::find(files.begin(), files.end(), file), files.end()) << file << " was not read";
        }
    }
}

// A store that no longer opens as this install's latest (edited member by
// member, put back from an older copy, damaged) is used no more: the launch
// that finds it says so once, in the phone's words, over a client that asks
// for the password; the launch after it says nothing more. One that opens
// says nothing.
TEST_F(StoredSecretsTest, AStoreRefusedWholeIsToldOnceAtLaunch) {
    auto& store = kit::SecureStore::standard();
    const struct {
        const char* what;
        std::function<kit::Json(const kit::Json& older, kit::Json current)> edit;
        bool refused;
    } cases[] = {
        {"as it was written", [](const kit::Json&, kit::Json current) { return current; }, false},
        {"the gesture record removed",
         [](const kit::Json&, kit::Json current) {
             current.erase("GesturesPassword");
             return current;
         },
         true},
        {"an older copy put back", [](const kit::Json& older, kit::Json) { return older; }, true},
        {"damaged", [](const kit::Json&, kit::Json) { return kit::Json("{ damaged"); }, true},
        {"emptied", [](const kit::Json&, kit::Json) { return kit::Json(""); }, true},
        // Not a plain file: read as nothing, never waited on.
        {"a pipe in its place", [](const kit::Json&, kit::Json) { return kit::Json(); }, true},
        // Gone while the key's keeper counts the writes that made it.
        {"removed", [](const kit::Json&, kit::Json) { return kit::Json(false); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rememberLogin(false);
        const kit::Json older = kit::parseJson(kit::files::readFile(store.itemsPath()).value_or("{}"));
        rememberLogin(true);
        const kit::Json current = kit::parseJson(kit::files::readFile(store.itemsPath()).value_or("{}"));
        const kit::Json edited = c.edit(older, current);
        if (edited.is_null()) {
            ASSERT_TRUE(kit::files::remove(store.itemsPath()));
            ASSERT_EQ(::mkfifo(store.itemsPath().c_str(), 0600), 0);
        } else if (edited.is_boolean()) {
            ASSERT_TRUE(kit::files::remove(store.itemsPath()));
        } else {
            ASSERT_TRUE(kit::files::writeFile(store.itemsPath(),
                                              edited.is_string() ? edited.get<std::string>() : edited.dump(),
                                              kit::files::kOwnerOnly));
        }
        kit::AlertView::reset();
        restart();
        const auto alert = driver.topAlert();
        if (!c.refused) {
            EXPECT_EQ(alert, nullptr);
            EXPECT_TRUE(defaults->isGestureUnlockOffered());
            continue;
        }
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->title, AppDelegate::kStoreRefusedTitle);
        EXPECT_FALSE(defaults->isGestureUnlockOffered());
        kit::AlertView::reset();
        restart();
        EXPECT_EQ(driver.topAlert(), nullptr);
    }
}

// A store whose key cannot be had at launch (a key folder or key file others
// could reach, as a locked keyring is on a desktop) is neither read nor
// started afresh: each such launch says why the remembered login is not
// offered, and once the key can be had again the login is there as it was.
TEST_F(StoredSecretsTest, AStoreWhoseKeyIsOutOfReachIsKeptAndSaidSoAtEachLaunch) {
    auto& store = kit::SecureStore::standard();
    const struct {
        const char* what;
        std::filesystem::path (*target)(const kit::SecureStore&);
        mode_t shut;
        mode_t open;
    } cases[] = {
        {"the key file readable by others", [](const kit::SecureStore& s) { return s.keyPath(); }, 0644,
         0600},
        {"the key folder writable by others",
         [](const kit::SecureStore& s) { return s.keyPath().parent_path(); }, 0777, 0700},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rememberLogin(true);
        const auto items = kit::files::readFile(store.itemsPath());
        ASSERT_TRUE(items.has_value());
        const auto target = c.target(store);
        ASSERT_EQ(::chmod(target.c_str(), c.shut), 0);
        for (int launch = 0; launch < 2; ++launch) {
            SCOPED_TRACE("launch " + std::to_string(launch + 1));
            kit::AlertView::reset();
            restart();
            const auto alert = driver.topAlert();
            ASSERT_NE(alert, nullptr);
            EXPECT_EQ(alert->title, AppDelegate::kStoreShutTitle);
            EXPECT_EQ(alert->message, AppDelegate::kStoreShut);
            EXPECT_FALSE(defaults->isGestureUnlockOffered());
            EXPECT_EQ(kit::files::readFile(store.itemsPath()), items);
        }
        ASSERT_EQ(::chmod(target.c_str(), c.open), 0);
        kit::AlertView::reset();
        restart();
        EXPECT_EQ(driver.topAlert(), nullptr);
        EXPECT_TRUE(defaults->isGestureUnlockOffered());
    }
}

}  // namespace
}  // namespace stored_secrets_test
}  // namespace mw

// The client as a program: started against a loopback server, it asks for
// the home list, and SIGTERM ends it cleanly, as the end of the process that
// started it does when asked to.
#include <elf.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "kit/testing/environment.h"
#include "user/app_default_util.h"

extern char** environ;

namespace mw {
namespace marrowell_process_test {
namespace {

using namespace std::chrono_literals;

// Answers the server clock and the service path, and writes down the
// operation of every service request.
class LoopbackServer {
  public:
    LoopbackServer() {
        server_.set_tcp_nodelay(true);
        server_.Get("/getDateTime", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(R"({"time":"2024-05-06 07:08:09"})", "text/plain");
        });
        server_.Get("/app/services", [this](const httplib::Request& request, httplib::Response& response) {
            {
                std::unique_lock lock(mutex_);
                operations_.push_back(request.get_param_value("OPT"));
                changed_.notify_all();
                changed_.wait(lock, [this] { return !holding_; });
            }
            response.set_content(R"({"error":"-1","msg":"","homeAds":[],"qualityBids":[]})", "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~LoopbackServer() {
        release();
        server_.stop();
        thread_.join();
    }

    // Service replies wait from now until release() (or the server's end).
    void hold() {
        std::lock_guard lock(mutex_);
        holding_ = true;
    }
    void release() {
        {
            std::lock_guard lock(mutex_);
            holding_ = false;
        }
        changed_.notify_all();
    }

    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }

    // Waits until an operation arrives, at most `timeout`.
    bool waitForOperation(const std::string& operation, std::chrono::seconds timeout) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] {
            return std::find(operations_.begin(), operations_.end(), operation) != operations_.end();
        });
    }

  private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> operations_;
    bool holding_ = false;
};

// The program (or `command`), started with extra environment variables and
// its standard output on `output` when one is given; killed and reaped if the
// test leaves it running.
class Program {
  public:
    explicit Program(const std::vector<std::string>& settings,
                     std::vector<std::string> command = {MW_MARROWELL_PATH}, int output = -1) {
        std::vector<std::string> environment;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string variable = *entry;
            const bool overridden =
                std::any_of(settings.begin(), settings.end(), [&](const std::string& setting) {
                    return variable.compare(0, setting.find('=') + 1, setting, 0, setting.find('=') + 1) == 0;
                });
            if (!overridden) environment.push_back(variable);
        }
        environment.insert(environment.end(), settings.begin(), settings.end());
        std::vector<char*> envp;
        for (auto& variable : environment) envp.push_back(variable.data());
        envp.push_back(nullptr);
        std::vector<char*> argv;
        for (auto& word : command) argv.push_back(word.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (output >= 0) posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
        started_ = ::posix_spawn(&pid_, command[0].c_str(), &actions, nullptr, argv.data(), envp.data()) == 0;
        posix_spawn_file_actions_destroy(&actions);
        if (started_)
            exit_ = std::async(std::launch::async, [pid = pid_] {
                int status = 0;
                return ::waitpid(pid, &status, 0) == pid ? status : -1;
            });
    }
    ~Program() {
        if (started_ && exit_.valid() && exit_.wait_for(0s) != std::future_status::ready) {
            ::kill(pid_, SIGKILL);
            exit_.wait();
        }
    }

    bool started() const { return started_; }
    void signal(int number) const { ::kill(pid_, number); }
    // Whether the program now holds `number` blocked for its watcher to take,
    // as it does from before its launch on; false once it has ended.
    bool blocks(int number) const {
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("SigBlk:", 0) != 0) continue;
            const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
            return (mask >> (number - 1) & 1) != 0;
        }
        return false;
    }
    // The wait status once the program has ended within `timeout`; nullopt otherwise.
    std::optional<int> waitForExit(std::chrono::seconds timeout) {
        if (exit_.wait_for(timeout) != std::future_status::ready) return std::nullopt;
        return exit_.get();
    }

  private:
    pid_t pid_ = 0;
    bool started_ = false;
    std::future<int> exit_;
};

class MarrowellProcessTest : public kit::testing::TestCase {
  protected:
    // How a run that should end of itself ended (nothing: still running after
    // 30 s, and killed), and what it said on its standard output and error.
    struct Ended {
        std::optional<int> status;
        std::string said;
    };
    // The program started with `settings` beside a server's address and no
    // launch pause, run until it ends.
    static Ended runToItsEnd(std::vector<std::string> settings) {
        LoopbackServer server;
        settings.push_back("MW_SERVER_BASE_ADDRESS=" + server.address());
        settings.push_back("MW_LAUNCH_PAUSE_SECONDS=0");
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0) return {};
        Program program(settings, {"/bin/sh", "-c", R"(exec "$0" 2>&1)", MW_MARROWELL_PATH}, pipeEnds[1]);
        ::close(pipeEnds[1]);
        Ended ended;
        if (program.started()) ended.status = program.waitForExit(30s);
        if (!ended.status) program.signal(SIGKILL);
        char letter = 0;
        while (::read(pipeEnds[0], &letter, 1) == 1) ended.said += letter;
        ::close(pipeEnds[0]);
        return ended;
    }
};

TEST_F(MarrowellProcessTest, AsksForTheHomeListAndEndsCleanlyOnSigterm) {
    // A later launch (the guide was shown), so the main container and its
    // Home tab come up; the program shares this test's sandbox.
    AppDefaultUtil::sharedInstance()->setFirstLancher(true);
    LoopbackServer server;
    Program program({"MW_SERVER_BASE_ADDRESS=" + server.address(), "MW_LAUNCH_PAUSE_SECONDS=0.01",
                     "MW_SANDBOX=" + environment().sandboxRoot().string(),
                     "MW_KEYCHAIN=" + environment().keychainRoot().string()});
    ASSERT_TRUE(program.started());

    ASSERT_TRUE(server.waitForOperation("122", 30s)) << "the home list was never asked for";
    program.signal(SIGTERM);
    const std::optional<int> status = program.waitForExit(30s);
    ASSERT_TRUE(status.has_value()) << "still running after SIGTERM";
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << (WIFSIGNALED(*status) ? WTERMSIG(*status) : 0);
    EXPECT_EQ(WEXITSTATUS(*status), 0);
}

TEST_F(MarrowellProcessTest, EndsCleanlyOnSigintAndRefusesToStartWithoutItsKeys) {
    AppDefaultUtil::sharedInstance()->setFirstLancher(true);
    LoopbackServer server;
    {
        Program program({"MW_SERVER_BASE_ADDRESS=" + server.address(), "MW_LAUNCH_PAUSE_SECONDS=0",
                         "MW_SANDBOX=" + environment().sandboxRoot().string(),
                         "MW_KEYCHAIN=" + environment().keychainRoot().string()});
        ASSERT_TRUE(program.started());
        ASSERT_TRUE(server.waitForOperation("122", 30s));
        program.signal(SIGINT);
        const std::optional<int> status = program.waitForExit(30s);
        ASSERT_TRUE(status.has_value());
        ASSERT_TRUE(WIFEXITED(*status));
        EXPECT_EQ(WEXITSTATUS(*status), 0);
    }
    Program keyless({"MW_SERVER_BASE_ADDRESS=" + server.address(),
                     "MW_SIGNING_KEY=", "MW_SANDBOX=" + environment().sandboxRoot().string(),
                     "MW_KEYCHAIN=" + environment().keychainRoot().string()});
    ASSERT_TRUE(keyless.started());
    const std::optional<int> status = keyless.waitForExit(30s);
    ASSERT_TRUE(status.has_value());
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 1);
}

// A FIFO in the secure store's place holds nothing up: the launch reads past
// it (as a store with nothing in it) and asks for the home list, and SIGTERM
// ends the program the ordinary way.
TEST_F(MarrowellProcessTest, AFifoInTheStoresPlaceNeitherHoldsTheLaunchNorOutlivesSigterm) {
    AppDefaultUtil::sharedInstance()->setFirstLancher(true);
    // A remembered login: the launch reads the store, under its key, for the password.
    AppDefaultUtil::sharedInstance()->setDefaultAccount("13800000000");
    AppDefaultUtil::sharedInstance()->setDefaultUserPassword("sealed password");
    const auto items = environment().sandboxRoot() / "Library" / "Keychain" / "items.json";
    ASSERT_TRUE(std::filesystem::remove(items));
    ASSERT_EQ(::mkfifo(items.c_str(), 0600), 0);
    LoopbackServer server;
    Program program({"MW_SERVER_BASE_ADDRESS=" + server.address(), "MW_LAUNCH_PAUSE_SECONDS=0",
                     "MW_SANDBOX=" + environment().sandboxRoot().string(),
                     "MW_KEYCHAIN=" + environment().keychainRoot().string()});
    ASSERT_TRUE(program.started());
    const bool asked = server.waitForOperation("122", 30s);
    program.signal(SIGTERM);
    const std::optional<int> status = program.waitForExit(30s);
    EXPECT_TRUE(asked) << "the launch never asked for the home list";
    ASSERT_TRUE(status.has_value()) << "still running after SIGTERM";
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << (WIFSIGNALED(*status) ? WTERMSIG(*status) : 0);
    EXPECT_EQ(WEXITSTATUS(*status), 0);
}

// A stop asked for while the launch is still going (here, in its pause
// before the window) is not lost: the program ends the ordinary way as soon
// as the launch is done, neither running the client nor waiting for the
// replies its first screen asked for.
TEST_F(MarrowellProcessTest, SigtermDuringTheLaunchEndsItTheOrdinaryWay) {
    AppDefaultUtil::sharedInstance()->setFirstLancher(true);
    LoopbackServer server;
    server.hold();
    Program program({"MW_SERVER_BASE_ADDRESS=" + server.address(), "MW_LAUNCH_PAUSE_SECONDS=3",
                     "MW_SANDBOX=" + environment().sandboxRoot().string(),
                     "MW_KEYCHAIN=" + environment().keychainRoot().string()});
    ASSERT_TRUE(program.started());
    // The stop signals are the watcher's from just before the launch.
    const auto giveUp = std::chrono::steady_clock::now() + 30s;
    while (!program.blocks(SIGTERM) && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
    ASSERT_TRUE(program.blocks(SIGTERM)) << "the program never came to its launch";
    program.signal(SIGTERM);
    const std::optional<int> status = program.waitForExit(30s);
    ASSERT_TRUE(status.has_value()) << "still running after SIGTERM";
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << (WIFSIGNALED(*status) ? WTERMSIG(*status) : 0);
    EXPECT_EQ(WEXITSTATUS(*status), 0);
}

// With no folder of its own named (neither MW_SANDBOX nor HOME), the program
// refuses to start, saying why, rather than keep the user's files in a
// shared folder another user could have made first.
TEST_F(MarrowellProcessTest, WithoutAHomeFolderItRefusesToStartAndSaysWhy) {
    const auto [status, said] =
        runToItsEnd({"MW_SANDBOX=", "HOME=", "MW_KEYCHAIN=" + environment().keychainRoot().string()});
    ASSERT_TRUE(status.has_value()) << "it started with no folder of its own";
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 1);
    EXPECT_NE(said.find("HOME"), std::string::npos) << said;
}

// A folder for the user's files that others could write to is refused at
// the start, naming it and saying why: another user could replace the
// secure store's files or the ledger of changes in it.
TEST_F(MarrowellProcessTest, AFolderOthersCanWriteToIsRefusedAndSaidSo) {
    const auto shared = environment().sandboxRoot().parent_path() / "shared-files";
    std::filesystem::create_directories(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 0777), 0);
    const auto [status, said] = runToItsEnd(
        {"MW_SANDBOX=" + shared.string(), "MW_KEYCHAIN=" + environment().keychainRoot().string()});
    std::filesystem::remove_all(shared);
    ASSERT_TRUE(status.has_value()) << "it started in a folder others can write to";
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 1);
    EXPECT_NE(said.find(shared.string()), std::string::npos) << said;
    EXPECT_NE(said.find("can be written to by other users"), std::string::npos) << said;
}

// A test run that started the program and is then killed outright (as CTest
// kills one past its time) stops nothing itself: MW_STOP_WITH_PARENT, naming
// it, makes its end stop the program the ordinary way.
TEST_F(MarrowellProcessTest, EndsWithTheProcessThatStartedItWhenThatIsKilled) {
    AppDefaultUtil::sharedInstance()->setFirstLancher(true);
    LoopbackServer server;
    // The orphaned program comes to this process, so its end can be awaited.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    // The shell stands for the run: it starts the program, names itself to it
    // and says the program's id.
    Program shell(
        {"MW_SERVER_BASE_ADDRESS=" + server.address(), "MW_LAUNCH_PAUSE_SECONDS=0",
         "MW_SANDBOX=" + environment().sandboxRoot().string(),
         "MW_KEYCHAIN=" + environment().keychainRoot().string()},
        {"/bin/sh", "-c", R"(MW_STOP_WITH_PARENT=$$ "$0" >/dev/null & echo $!; wait)", MW_MARROWELL_PATH},
        pipeEnds[1]);
    ::close(pipeEnds[1]);
    std::string said;
    char letter = 0;
    while (said.find('\n') == std::string::npos && ::read(pipeEnds[0], &letter, 1) == 1) said += letter;
    ::close(pipeEnds[0]);
    const pid_t program = said.empty() ? -1 : std::stoi(said);
    const bool asked = program > 0 && server.waitForOperation("122", 30s);

    shell.signal(SIGKILL);
    const std::optional<int> shellStatus = shell.waitForExit(30s);
    std::future<int> exit = std::async(std::launch::async, [program] {
        int status = 0;
        return program > 0 && ::waitpid(program, &status, 0) == program ? status : -1;
    });
    const bool ended = exit.wait_for(30s) == std::future_status::ready;
    if (!ended && program > 0) ::kill(program, SIGKILL);
    const int status = exit.get();
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);

    ASSERT_TRUE(shell.started());
    ASSERT_TRUE(shellStatus.has_value());
    ASSERT_TRUE(asked) << "the program (" << said << ") never asked for the home list";
    ASSERT_TRUE(ended) << "the program outlived the process that started it";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The program's own pages resident after launch: the relocation records
// the loader reads are among them, unless those of the program's own
// pointers (most of them) are packed.
TEST(MarrowellProgramTest, ItsLoadTimeRelocationsArePacked) {
    std::ifstream file(MW_MARROWELL_PATH, std::ios::binary);
    Elf64_Ehdr header{};
    ASSERT_TRUE(file.read(reinterpret_cast<char*>(&header), sizeof header));
    ASSERT_EQ(std::string(reinterpret_cast<const char*>(header.e_ident), 4), std::string(ELFMAG, SELFMAG));
    ASSERT_EQ(header.e_shentsize, sizeof(Elf64_Shdr));
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    file.seekg(static_cast<std::streamoff>(header.e_shoff));
    ASSERT_TRUE(file.read(reinterpret_cast<char*>(sections.data()),
                          static_cast<std::streamsize>(sections.size() * sizeof(Elf64_Shdr))));
    bool packed = false;
    std::size_t unpacked = 0;
    for (const auto& section : sections) {
        if (section.sh_type == SHT_RELR) packed = packed || section.sh_size > 0;
        if (section.sh_type != SHT_RELA || section.sh_entsize != sizeof(Elf64_Rela)) continue;
        std::vector<Elf64_Rela> records(section.sh_size / sizeof(Elf64_Rela));
        file.seekg(static_cast<std::streamoff>(section.sh_offset));
        ASSERT_TRUE(file.read(reinterpret_cast<char*>(records.data()),
                              static_cast<std::streamsize>(records.size() * sizeof(Elf64_Rela))));
        unpacked += static_cast<std::size_t>(std::count_if(
            records.begin(), records.end(),
            [](const Elf64_Rela& each) { return ELF64_R_TYPE(each.r_info) == R_X86_64_RELATIVE; }));
    }
    EXPECT_TRUE(packed) << "no packed relocations";
    // Unpacked, some 60,000 of 24 bytes each.
    EXPECT_LT(unpacked, 1000u) << unpacked << " of the program's own pointers relocated one record each";
}

}  // namespace
}  // namespace marrowell_process_test
}  // namespace mw

// The program a person runs: it says where it listens, answers, and stops
// cleanly on SIGINT and SIGTERM, and with the process that started it when
// asked to.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>
#include <string>

extern char** environ;

namespace standin {
namespace stand_in_process_test {
namespace {

// The program's output until `pattern` shows in it, or what came within
// `seconds` (waiting on the pipe, never sleeping).
std::string readUntil(int fd, const std::regex& pattern, int seconds) {
    std::string output;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!std::regex_search(output, pattern)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) break;
        char buffer[512];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0) break;
        output.append(buffer, static_cast<std::size_t>(got));
    }
    return output;
}

// The exit status of `pid`, waiting at most `seconds`; -1 when it has not ended.
int waitForExit(pid_t pid, int seconds) {
    const int handle = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (handle >= 0) {
        pollfd ended{handle, POLLIN, 0};
        const int ready = poll(&ended, 1, seconds * 1000);
        close(handle);
        if (ready <= 0) return -1;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return status;
}

// Starts `arguments[0]` with its output into a pipe; answers the pipe's
// reading end, or -1 when it could not start.
int spawnReadingOutput(char* const arguments[], pid_t& pid) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    const int spawned = posix_spawn(&pid, arguments[0], &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned == 0) return pipeEnds[0];
    close(pipeEnds[0]);
    return -1;
}

TEST(StandInProcess, AnswersAndStopsCleanlyOnSigintAndSigterm) {
    for (const int signal : {SIGINT, SIGTERM}) {
        std::string program = STAND_IN_SERVER_BINARY;
        std::string portOption = "--port";
        std::string anyPort = "0";
        char* arguments[] = {program.data(), portOption.data(), anyPort.data(), nullptr};
        pid_t pid = 0;
        const int output = spawnReadingOutput(arguments, pid);
        ASSERT_NE(output, -1);

        const std::string banner = readUntil(output, std::regex(R"(127\.0\.0\.1:(\d+))"), 20);
        std::smatch port;
        const bool listening = std::regex_search(banner, port, std::regex(R"(127\.0\.0\.1:(\d+))"));
        if (listening) {
            EXPECT_NE(banner.find("demo / demo1234"), std::string::npos) << banner;
            httplib::Client client("127.0.0.1", std::stoi(port[1]));
            const auto time = client.Get("/getDateTime");
            ASSERT_TRUE(time);
            EXPECT_EQ(time->status, 200);
        }
        kill(pid, signal);
        const std::string rest = readUntil(output, std::regex("stopped"), 10);
        const int status = waitForExit(pid, 10);
        close(output);
        if (status == -1) kill(pid, SIGKILL), waitpid(pid, nullptr, 0);

        ASSERT_TRUE(listening) << banner;
        EXPECT_NE(rest.find("GET /getDateTime"), std::string::npos) << rest;
        EXPECT_NE(rest.find("stopped"), std::string::npos) << rest;
        ASSERT_NE(status, -1) << "still running after signal " << signal;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
}

// A test run that started the server and is then killed outright (as CTest
// kills one past its time) stops nothing itself: MW_STOP_WITH_PARENT, naming
// it, makes its end stop the server the ordinary way.
TEST(StandInProcess, StopsWithTheProcessThatStartedItWhenThatIsKilled) {
    // The orphaned server comes to this process, so its end can be awaited.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    // The shell stands for the run: it starts the server, names itself to it
    // and says the server's id.
    std::string shell = "/bin/sh";
    std::string command = "-c";
    std::string script = R"(MW_STOP_WITH_PARENT=$$ "$0" --port 0 & echo "server $!"; wait)";
    std::string program = STAND_IN_SERVER_BINARY;
    char* arguments[] = {shell.data(), command.data(), script.data(), program.data(), nullptr};
    pid_t parent = 0;
    const int shellOutput = spawnReadingOutput(arguments, parent);
    ASSERT_NE(shellOutput, -1);

    const std::regex both(R"(server \d+[\s\S]*127\.0\.0\.1:\d+|127\.0\.0\.1:\d+[\s\S]*server \d+)");
    const std::string output = readUntil(shellOutput, both, 20);
    std::smatch id;
    const bool started =
        std::regex_search(output, both) && std::regex_search(output, id, std::regex(R"(server (\d+))"));
    kill(parent, SIGKILL);
    waitpid(parent, nullptr, 0);
    const pid_t server = started ? std::stoi(id[1]) : -1;
    const int status = started ? waitForExit(server, 20) : -1;
    if (started && status == -1) kill(server, SIGKILL), waitpid(server, nullptr, 0);
    close(shellOutput);
    prctl(PR_SET_CHILD_SUBREAPER, 0);

    ASSERT_TRUE(started) << output;
    ASSERT_NE(status, -1) << "the server outlived the process that started it";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(StandInProcess, RefusesANonLoopbackHostAndBrokenData) {
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
    };
    const Case cases[] = {{{"--host", "0.0.0.0"}, 2}, {{"--data", "/nonexistent"}, 1}, {{"--bogus"}, 2}};
    for (const auto& c : cases) {
        std::vector<std::string> words{STAND_IN_SERVER_BINARY};
        words.insert(words.end(), c.arguments.begin(), c.arguments.end());
        std::vector<char*> arguments;
        for (auto& word : words) arguments.push_back(word.data());
        arguments.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, words[0].c_str(), &actions, nullptr, arguments.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        const int status = waitForExit(pid, 10);
        if (status == -1) kill(pid, SIGKILL), waitpid(pid, nullptr, 0);
        ASSERT_NE(status, -1) << c.arguments[0];
        EXPECT_TRUE(WIFEXITED(status)) << c.arguments[0];
        EXPECT_EQ(WEXITSTATUS(status), c.exitCode) << c.arguments[0];
    }
}

}  // namespace
}  // namespace stand_in_process_test
}  // namespace standin

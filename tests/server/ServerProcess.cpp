/*
 * Forks and execs the server binary with both output streams sent to files, then learns the port
 * by polling the error file for the address the server prints. With `listen` unset the constructor
 * returns right after the fork and port_ stays 0; waitForExit then tells how the run ended. ended_
 * records that the child has been reaped, which keeps the destructor from killing a pid the system
 * may have given to another process.
 */
#include "ServerProcess.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace orbit::test {
namespace {

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

ServerProcess::ServerProcess(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                             bool listen) {
    static std::atomic<int> started{0};
    // The counter gives each instance in this test process its own pair of files, so servers
    // sharing a folder do not overwrite each other's output.
    const std::string name = "server-" + std::to_string(started++);
    errorFile_ = folder / (name + ".err");
    outputFile_ = folder / (name + ".out");
    std::vector<std::string> all = {ORBIT_SERVER_PATH};
    all.insert(all.end(), arguments.begin(), arguments.end());
    if (listen) {
        all.insert(all.end(), {"--port", "0"});
    }
    std::vector<char*> argv;
    for (std::string& argument : all) {
        // These pointers lead into the strings of `all`, which must not change from here on.
        // Building the list before the fork leaves the child little more than system calls to
        // make.
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    pid_ = fork();
    if (pid_ < 0) {
        throw std::runtime_error("fork failed");
    }
    if (pid_ == 0) {
        const int err = open(errorFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int out = open(outputFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(err, STDERR_FILENO);
        dup2(out, STDOUT_FILENO);
        execv(argv[0], argv.data());
        // Reached only when execv fails; _exit skips the exit handlers and stdio buffers copied
        // from the test process.
        _exit(127);
    }
    if (!listen) {
        return;
    }
    const std::regex address(R"(listening on https?://[^ ]*:(\d+))");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        std::smatch match;
        const std::string text = readFile(errorFile_);
        if (std::regex_search(text, match, address)) {
            port_ = std::stoi(match[1]);
            return;
        }
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            ended_ = true;
            throw std::runtime_error("the server ended at start: " + text);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    throw std::runtime_error("the server did not start listening: " + readFile(errorFile_));
}

ServerProcess::~ServerProcess() {
    if (!ended_ && pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

void ServerProcess::signal(int number) const {
    kill(pid_, number);
}

std::optional<int> ServerProcess::waitForExit(double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            ended_ = true;
            // A death by signal gives nullopt at once, the same answer as a timeout, though the
            // child is reaped by then.
            return WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::nullopt;
}

long ServerProcess::residentKib() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            // From "VmRSS:   5120 kB" the text after the first six characters is parsed; stol
            // skips the blanks and stops before the unit, giving 5120.
            return std::stol(line.substr(6));
        }
    }
    return 0;
}

std::string ServerProcess::standardError() const {
    return readFile(errorFile_);
}

std::string ServerProcess::standardOutput() const {
    return readFile(outputFile_);
}

} // namespace orbit::test

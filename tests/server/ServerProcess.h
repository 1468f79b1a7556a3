#pragma once
// The built orbitsling-server as a child process on a free loopback port, its standard error in a file.

#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace orbit::test {

class ServerProcess {
public:
    /// Starts the server with the arguments (plus "--port 0" when `listen` is set) and, when it listens,
    /// waits until it prints its address.
    ServerProcess(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                  bool listen = true);
    /// Kills the process if it still runs.
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int port() const { return port_; }
    pid_t pid() const { return pid_; }
    /// The process's resident memory in KiB (from /proc), 0 when it cannot be read.
    long residentKib() const;
    void signal(int number) const;
    /// The exit code once the process has ended within the time, nullopt if it has not (or died of a signal).
    std::optional<int> waitForExit(double seconds);
    std::string standardError() const;
    std::string standardOutput() const;

private:
    pid_t pid_ = -1;
    int port_ = 0;
    bool ended_ = false;
    std::filesystem::path errorFile_;
    std::filesystem::path outputFile_;
};

} // namespace orbit::test

// The built server as players' devices meet it: its command line, a clean stop on SIGTERM with a
// request in flight, HTTPS, and no acknowledged score lost when the process is killed outright.

#include "LiveServer.h"
#include "ServerProcess.h"
#include "StorageKinds.h"

#include <arpa/inet.h>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <nlohmann/json.hpp>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace orbit::test {
namespace {

using nlohmann::json;

// In these tests, a process expected to end by itself is created with false as the last argument,
// and one that will be contacted leaves it out.
TEST(ServerCommandLine, HelpListsEveryOptionAndBadOptionsAreRefused) {
    TempDir dir;
    ServerProcess help({"--help"}, dir.path(), false);
    // A process that has ended writes nothing more, so the output is read after this wait.
    EXPECT_EQ(help.waitForExit(10), 0);
    for (const char* option : {"--host",
                               "--port",
                               "--db",
                               "--postgres",
                               "--cert",
                               "--key",
                               "--threads",
                               "--session-hours",
                               "--submit-rate",
                               "--submit-burst",
                               "--sync",
                               "--web",
                               "--allow-test-clock",
                               "--help",
                               "--io-threads",
                               "--storage-queue",
                               "--storage-deadline",
                               "--max-header-bytes",
                               "--max-headers",
                               "--max-body-bytes",
                               "--head-timeout",
                               "--body-timeout",
                               "--idle-timeout",
                               "--max-requests-per-connection",
                               "--max-connections",
                               "--max-connections-per-address",
                               "--backlog",
                               "--drain-timeout"}) {
        EXPECT_NE(help.standardOutput().find(option), std::string::npos) << option;
    }
    // A command line the server must refuse, and a fragment its standard error must contain.
    struct Bad {
        std::vector<std::string> arguments;
        const char* said;
    };
    // Each row breaks one rule. 70000 is above 65535, the highest TCP port; 1.5 is not a whole
    // number; --port and --storage-deadline stand last with no value after them; and two rows
    // combine options wrongly, either both storages at once or a certificate without its key.
    const Bad bad[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"--port", "70000"}, "bad value for --port"},
        {{"--port"}, "--port needs a value"},
        {{"--sync", "sometimes"}, "bad value for --sync"},
        {{"--db", "a.db", "--postgres", "dbname=x"}, "exclude each other"},
        {{"--cert", "c.pem"}, "--cert and --key go together"},
        {{"--max-body-bytes", "10"}, "bad value for --max-body-bytes: 10"},
        {{"--max-connections", "1.5"}, "bad value for --max-connections"},
        {{"--head-timeout", "0"}, "bad value for --head-timeout"},
        {{"--drain-timeout", "soon"}, "bad value for --drain-timeout"},
        {{"--storage-deadline"}, "--storage-deadline needs a value"},
    };
    for (const Bad& refused : bad) {
        ServerProcess server(refused.arguments, dir.path(), false);
        // Exit code 2 stands for a refused command line. A server that accepts its options but
        // cannot open its storage or web folder ends with 1, as the tests further down expect.
        EXPECT_EQ(server.waitForExit(10), 2) << refused.said;
        EXPECT_NE(server.standardError().find(refused.said), std::string::npos) << server.standardError();
    }
}

/// The seeder's exit code and standard output for a command line.
std::pair<int, std::string> runSeeder(const std::string& arguments) {
    // popen hands the line to a shell, which splits the arguments at spaces, so a value with
    // spaces would need its own quotes. Standard error is dropped and only standard output is
    // returned.
    FILE* pipe = popen((std::string(ORBIT_SEED_PATH) + " " + arguments + " 2>/dev/null").c_str(), "r");
    std::string output;
    char buffer[4096];
    // Reads until the seeder closes its end. Closing the pipe earlier could kill a seeder that is
    // still writing with SIGPIPE and change its exit status.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        output.append(buffer, n);
    }
    const int status = pclose(pipe);
    // A seeder ended by a signal has no exit code; -1 matches neither the 0 nor the 2 the callers
    // expect.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(ServerCommandLine, TheSeederPrintsItsUsageAndRefusesBadValues) {
    const auto [helpCode, help] = runSeeder("--help");
    EXPECT_EQ(helpCode, 0);
    for (const char* option : {"--db", "--players", "--sessions", "--tokens", "--seed", "--max-score"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
    // The second line asks for 9 sessions with only 5 players, so each value is fine alone and the
    // pair is refused.
    for (const char* bad : {"--db x.db --players many", "--db x.db --players 5 --sessions 9",
                            "--db x.db --players", "--bogus 1"}) {
        EXPECT_EQ(runSeeder(bad).first, 2) << bad;
    }
}

TEST(ServerCommandLine, AStorageThatCannotOpenEndsTheServerWithAnError) {
    TempDir dir;
    // The file's content does not matter; it is written so that the folder around it exists.
    // SQLite cannot open a folder as a database.
    dir.write("folder/placeholder", "");
    // A folder where the database file should be.
    ServerProcess server({"--db", (dir.path() / "folder").string()}, dir.path(), false);
    EXPECT_EQ(server.waitForExit(10), 1);
    EXPECT_NE(server.standardError().find("sqlite"), std::string::npos) << server.standardError();
}

TEST(ServerCommandLine, TheGivenWebFolderIsServedAndAMissingOneEndsTheServer) {
    TempDir dir;
    dir.write("dist/index.html", "<!doctype html>");
    ServerProcess server({"--db", (dir.path() / "game.db").string(), "--web", (dir.path() / "dist").string()},
                         dir.path());
    httplib::Client client("127.0.0.1", server.port());
    const auto head = client.Head("/");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->status, 200);
    // A HEAD answer states the length a GET would send, here the 15 bytes of <!doctype html>,
    // while its own body stays empty.
    EXPECT_EQ(head->get_header_value("Content-Length"), "15");
    EXPECT_EQ(head->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_TRUE(head->body.empty());
    const auto page = client.Get("/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->body, "<!doctype html>");

    // The first server is still running, so this one gets a database of its own and the web folder
    // is the only thing wrong with it.
    ServerProcess missing(
        {"--db", (dir.path() / "other.db").string(), "--web", (dir.path() / "nowhere").string()}, dir.path(),
        false);
    EXPECT_EQ(missing.waitForExit(10), 1);
    EXPECT_NE(missing.standardError().find("is not a folder"), std::string::npos) << missing.standardError();
}

// Opens a plain TCP connection to the loopback address. The caller closes the returned socket; on
// failure it is closed here and -1 is returned, which the stop test also uses to see that nothing
// listens any more.
int connectTo(int port) {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(socket);
        return -1;
    }
    return socket;
}

// send may take only part of the text, so the loop goes on from what was accepted. MSG_NOSIGNAL
// turns a write to a closed connection into an error instead of a SIGPIPE that would end the test
// process. A failed ASSERT here leaves this function only; the calling test runs on.
void sendAll(int socket, const std::string& text) {
    for (std::size_t sent = 0; sent < text.size();) {
        const ssize_t n = send(socket, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        ASSERT_GT(n, 0);
        sent += static_cast<std::size_t>(n);
    }
}

// Reads until the peer closes or an error occurs, so it suits only requests sent with Connection:
// close. On a connection that is kept open it would block until the server gave up on it.
std::string receiveAll(int socket) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = recv(socket, buffer, sizeof buffer, 0)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

TEST(ServerStop, SigtermFinishesTheRequestInFlightAndExitsCleanly) {
    TempDir dir;
    ServerProcess server({"--db", (dir.path() / "server.db").string()}, dir.path());
    const int socket = connectTo(server.port());
    ASSERT_GE(socket, 0);
    const std::string body = sessionBody("device-in-flight");
    // Content-Length announces the whole body but only its first five bytes follow, so the server
    // has to keep waiting for the rest. That is what makes the request still in flight when the
    // signal comes.
    sendAll(socket, "POST /v1/session HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                    "Content-Type: application/json\r\nContent-Length: " +
                        std::to_string(body.size()) + "\r\n\r\n" + body.substr(0, 5));
    // Gives the server time to read the head before the signal. The second pause lets the stop
    // begin before the rest of the body arrives; without them the request could be finished before
    // the stop, or not yet seen.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    server.signal(SIGTERM);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    sendAll(socket, body.substr(5));
    const std::string answer = receiveAll(socket);
    close(socket);
    EXPECT_NE(answer.find("HTTP/1.1 200"), std::string::npos) << answer;
    EXPECT_NE(answer.find("\"player_id\""), std::string::npos) << answer;
    EXPECT_EQ(server.waitForExit(10), 0);
    EXPECT_NE(server.standardError().find("stopping on SIGTERM"), std::string::npos);
    EXPECT_NE(server.standardError().find("stopped"), std::string::npos);
    // The port number is still known after the exit, and a connection to it must now be refused.
    EXPECT_EQ(connectTo(server.port()), -1);
}

TEST(ServerTls, ServesHttpsWithTheGivenCertificate) {
    TempDir dir;
    const std::string cert = (dir.path() / "cert.pem").string();
    const std::string key = (dir.path() / "key.pem").string();
    // Makes a self-signed certificate valid for one day. -nodes leaves the key without a
    // passphrase, so the server can load it unattended, and the subjectAltName entry carries the
    // IP address because the client below connects by address and checks it.
    const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1"
                             " -addext subjectAltName=IP:127.0.0.1 -keyout '" +
                             key + "' -out '" + cert + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0) << "openssl could not make a test certificate";
    ServerProcess server({"--db", (dir.path() / "server.db").string(), "--cert", cert, "--key", key},
                         dir.path());
    EXPECT_NE(server.standardError().find("listening on https://"), std::string::npos);

    httplib::SSLClient verified("127.0.0.1", server.port());
    // A self-signed certificate is its own issuer, so giving it as the CA lets full verification
    // succeed.
    verified.set_ca_cert_path(cert.c_str());
    verified.enable_server_certificate_verification(true);
    const auto health = verified.Get("/health");
    ASSERT_TRUE(health) << httplib::to_string(health.error());
    EXPECT_EQ(health->status, 200);

    EXPECT_EQ(health->get_header_value("Strict-Transport-Security"), "max-age=63072000");
    // An answer that carries a token is never compressed, whatever the client would take.
    const auto session = verified.Post("/v1/session", {{"Accept-Encoding", "gzip, deflate, br"}},
                                       sessionBody("device-over-tls"), "application/json");
    ASSERT_TRUE(session);
    EXPECT_EQ(session->status, 200);
    EXPECT_FALSE(session->has_header("Content-Encoding"));
    EXPECT_EQ(session->get_header_value("Strict-Transport-Security"), "max-age=63072000");

    httplib::Client plain("127.0.0.1", server.port());
    // Keeps the test from hanging for long if the TLS port does not answer plain HTTP.
    plain.set_read_timeout(2, 0);
    const auto refused = plain.Get("/health");
    ASSERT_TRUE(refused) << "plain HTTP must get an answer before the connection closes";
    EXPECT_EQ(refused->status, 400);
    EXPECT_NE(refused->body.find("bad_request"), std::string::npos) << refused->body;

    // One TLS handshake to try: the single protocol version offered, the suites offered with it,
    // and whether the server must accept.
    struct Offer {
        const char* what;
        int version;
        const char* ciphers; ///< TLS 1.2 suites offered; null: the library's defaults
        bool taken;
    };
    // Each refused row differs from an accepted one in a single respect: an old version, no
    // forward secrecy, or CBC in place of an authenticated cipher. The accepted suites name RSA
    // because the test certificate has an RSA key. TLS 1.3 has no list, since
    // SSL_CTX_set_cipher_list does not govern its suites.
    const Offer offers[] = {
        {"TLS 1.0", TLS1_VERSION, nullptr, false},
        {"TLS 1.1", TLS1_1_VERSION, nullptr, false},
        {"static RSA key exchange", TLS1_2_VERSION, "AES256-SHA256:AES128-GCM-SHA256", false},
        {"a CBC suite, even forward secret", TLS1_2_VERSION, "ECDHE-RSA-AES128-SHA256:ECDHE-RSA-AES256-SHA",
         false},
        {"TLS 1.2 with ECDHE and AES-GCM", TLS1_2_VERSION, "ECDHE-RSA-AES128-GCM-SHA256", true},
        {"TLS 1.2 with ECDHE and ChaCha20", TLS1_2_VERSION, "ECDHE-RSA-CHACHA20-POLY1305", true},
        {"TLS 1.3", TLS1_3_VERSION, nullptr, true},
    };
    for (const Offer& offer : offers) {
        SSL_CTX* context = SSL_CTX_new(TLS_client_method());
        // Level 0 lets this client offer what current defaults would not, to see the server refuse it.
        SSL_CTX_set_security_level(context, 0);
        // With minimum and maximum the same, the client cannot fall back to another version, so
        // the outcome speaks for that version alone.
        SSL_CTX_set_min_proto_version(context, offer.version);
        SSL_CTX_set_max_proto_version(context, offer.version);
        if (offer.ciphers != nullptr) {
            SSL_CTX_set_cipher_list(context, offer.ciphers);
        }
        // Chains a TLS layer over a connecting socket, so the handshake call below first connects
        // and then negotiates. The context does not ask for peer verification, so the self-signed
        // certificate cannot be the cause of a failure.
        BIO* connection = BIO_new_ssl_connect(context);
        BIO_set_conn_hostname(connection, ("127.0.0.1:" + std::to_string(server.port())).c_str());
        EXPECT_EQ(BIO_do_handshake(connection) == 1, offer.taken) << offer.what;
        // Frees the whole chain, the TLS layer and the socket beneath it.
        BIO_free_all(connection);
        SSL_CTX_free(context);
    }
}

// Adds nothing to the base class; it carries the storage kind, so the test body runs once for
// SQLite and once for Postgres.
class ServerCrashTest : public ::testing::TestWithParam<StorageKind> {};

// Players submit rising scores as fast as they can; the server is killed with SIGKILL in the middle.
// Restarted on the same data, every player holds at least the last score the server acknowledged.
TEST_P(ServerCrashTest, NoAcknowledgedScoreIsLostWhenTheServerIsKilled) {
    StorageUnderTest subject(GetParam());
    if (!subject.available()) {
        GTEST_SKIP() << kNoPostgresMessage;
    }
    TempDir dir;
    std::vector<std::string> arguments = subject.serverArguments();
    // Lifts the rate limits out of the way. Refused submissions are not acknowledged, so with
    // tighter limits the players might not reach the 200 acknowledgements needed before the kill.
    arguments.insert(arguments.end(),
                     {"--submit-rate", "100000", "--submit-burst", "100000", "--device-session-burst",
                      "100000", "--address-session-burst", "100000"});
    constexpr int kPlayers = 4;
    // One slot for each player, with -1 until a score is acknowledged. Each thread writes only its
    // own slot, the vector never grows, and the slots are read after the joins, so no lock is
    // needed.
    std::vector<std::int32_t> acknowledged(kPlayers, -1);
    std::atomic<int> acknowledgements{0};
    {
        ServerProcess server(arguments, dir.path());
        std::atomic<bool> killed{false};
        std::vector<std::thread> players;
        for (int p = 0; p < kPlayers; ++p) {
            // p is captured by value because the loop changes it while the threads run. The rest
            // is captured by reference and outlives the threads, which are joined before the scope
            // ends.
            players.emplace_back([&, p] {
                httplib::Client client("127.0.0.1", server.port());
                client.set_read_timeout(5, 0);
                const auto session = client.Post(
                    "/v1/session", sessionBody("crash-device-" + std::to_string(p)), "application/json");
                if (!session || session->status != 200) {
                    return;
                }
                const httplib::Headers auth = {
                    {"Authorization", "Bearer " + json::parse(session->body)["token"].get<std::string>()}};
                // Scores rise by one with each try, so a player's latest acknowledged score is
                // also the highest.
                for (std::int32_t score = 1; !killed; ++score) {
                    const auto answer =
                        client.Post("/v1/leaderboards/9904/scores", auth,
                                    json{{"score", score}, {"member_id", ""}}.dump(), "application/json");
                    if (!answer) {
                        break;
                    }
                    // Only an answer that arrived counts. A score the server stored just before
                    // the kill, whose answer was lost, goes unrecorded, which is why the check
                    // after the restart asks for at least this score and not for equality.
                    if (answer->status == 200) {
                        acknowledged[static_cast<std::size_t>(p)] =
                            json::parse(answer->body)["score"].get<std::int32_t>();
                        ++acknowledgements;
                    }
                }
            });
        }
        // Waits for 200 acknowledgements over all players together, or 20 seconds, whichever comes
        // first.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (acknowledgements < 200 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The signal goes out before the flag is set, so the players are still submitting when the
        // server dies. Setting the flag first would let them fall idle and make the kill harmless.
        server.signal(SIGKILL);
        killed = true;
        for (std::thread& player : players) {
            player.join();
        }
        // No value means there was no exit code, as for a process ended by a signal.
        EXPECT_FALSE(server.waitForExit(10).has_value()) << "the server must have died of the signal";
    }
    // Without enough acknowledged scores the comparison below would prove little, so a slow run
    // fails here.
    ASSERT_GE(acknowledgements.load(), 200);

    // Starts over the same data with the storage arguments alone; the lifted limits are not needed
    // for a few requests.
    ServerProcess restarted(subject.serverArguments(), dir.path());
    httplib::Client client("127.0.0.1", restarted.port());
    for (int p = 0; p < kPlayers; ++p) {
        // The device id is a digest of the name, so the same name leads back to the same player
        // with a new token.
        const auto session =
            client.Post("/v1/session", sessionBody("crash-device-" + std::to_string(p)), "application/json");
        ASSERT_TRUE(session && session->status == 200);
        const httplib::Headers auth = {
            {"Authorization", "Bearer " + json::parse(session->body)["token"].get<std::string>()}};
        const auto held = client.Get("/v1/leaderboards/9904/me", auth);
        ASSERT_TRUE(held && held->status == 200);
        EXPECT_GE(json::parse(held->body)["score"].get<std::int32_t>(),
                  acknowledged[static_cast<std::size_t>(p)])
            << "player " << p;
    }
}

INSTANTIATE_TEST_SUITE_P(BothStorages, ServerCrashTest,
                         ::testing::Values(StorageKind::Sqlite, StorageKind::Postgres), storageName);

TEST(ServerLimits, ThreeServersOnOnePostgresGiveAPlayerTheAllowanceOfOne) {
    StorageUnderTest database(StorageKind::Postgres);
    if (!database.available()) {
        GTEST_SKIP() << kNoPostgresMessage;
    }
    TempDir dir;
    std::vector<std::string> arguments = database.serverArguments();
    // The refill rates are so small that no allowance comes back during the test, leaving just the
    // bursts: 6 submissions for a player and 5 sessions for an address.
    arguments.insert(arguments.end(), {"--submit-burst", "6", "--submit-rate", "0.000001",
                                       "--address-session-burst", "5", "--address-session-rate", "0.000001"});
    std::vector<std::unique_ptr<ServerProcess>> servers;
    for (int i = 0; i < 3; ++i) {
        servers.push_back(std::make_unique<ServerProcess>(arguments, dir.path()));
    }
    int accepted = 0;
    int limited = 0;
    for (const auto& server : servers) {
        httplib::Client client("127.0.0.1", server->port());
        // The same device signs in on each server, so all the submissions count against one
        // player.
        const auto session = client.Post("/v1/session", sessionBody("device-of-ann"), "application/json");
        ASSERT_TRUE(session);
        ASSERT_EQ(session->status, 200) << session->body;
        const httplib::Headers auth = {
            {"Authorization", "Bearer " + json::parse(session->body)["token"].get<std::string>()}};
        for (int i = 0; i < 4; ++i) {
            const auto answer = client.Post("/v1/leaderboards/9904/scores", auth,
                                            R"({"score":5,"member_id":""})", "application/json");
            ASSERT_TRUE(answer);
            accepted += answer->status == 200 ? 1 : 0;
            limited += answer->status == 429 ? 1 : 0;
        }
    }
    // Three servers get 4 submissions each, 12 in all. With one shared allowance of 6, the first
    // server accepts 4, the second accepts 2 and refuses 2, and the third refuses 4. If each
    // server counted by itself, all 12 would pass.
    EXPECT_EQ(accepted, 6);
    EXPECT_EQ(limited, 6);
    // Three sessions are taken from the address's five: two more on any server, then none.
    httplib::Client second("127.0.0.1", servers[1]->port());
    httplib::Client third("127.0.0.1", servers[2]->port());
    EXPECT_EQ(second.Post("/v1/session", sessionBody("device-of-bob"), "application/json")->status, 200);
    EXPECT_EQ(third.Post("/v1/session", sessionBody("device-of-carl"), "application/json")->status, 200);
    // This is the sixth session from the address. The second server has granted only two itself,
    // so the refusal has to come from the shared count.
    EXPECT_EQ(second.Post("/v1/session", sessionBody("device-of-dora"), "application/json")->status, 429);
}

/// A small filesystem of its own (tmpfs), for filling; needs the right to mount.
class SmallDisk {
public:
    // A failed mount is not an error here: mounted() then returns false and the test can skip
    // itself. The folder is put between single quotes for the shell, so its path must not contain
    // one.
    SmallDisk(const std::filesystem::path& folder, int megabytes) : folder_(folder) {
        std::filesystem::create_directories(folder_);
        const std::string command = "mount -t tmpfs -o size=" + std::to_string(megabytes) + "m tmpfs '" +
                                    folder_.string() + "' 2>/dev/null";
        mounted_ = std::system(command.c_str()) == 0;
    }
    ~SmallDisk() {
        if (mounted_) {
            // The lazy form detaches the filesystem at once, even while a process still has a file
            // open on it.
            const std::string command = "umount -l '" + folder_.string() + "'";
            [[maybe_unused]] const int ignored = std::system(command.c_str());
        }
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool mounted() const { return mounted_; }

    /// Writes a file until the disk is full.
    void fill() const {
        std::FILE* out = std::fopen((folder_ / "filler").c_str(), "wb");
        const std::string block(64 * 1024, 'f');
        // A short write means the space has run out. On 8 MB that comes after at most 128 blocks
        // of 64 KiB, and a file that could not be opened skips the loop.
        while (out != nullptr && std::fwrite(block.data(), 1, block.size(), out) == block.size()) {
        }
        if (out != nullptr) {
            std::fclose(out);
        }
    }
    // Removes only the filler, so a database on the same disk stays as it was.
    void empty() const { std::filesystem::remove(folder_ / "filler"); }

private:
    std::filesystem::path folder_;
    bool mounted_ = false;
};

TEST(ServerHealth, AFullDiskMakesHealthUnavailableUntilSpaceReturns) {
    TempDir dir;
    // Declared after dir and before the server, so it is unmounted once the server object is gone
    // and before the folder around it is removed.
    const SmallDisk disk(dir.path() / "disk", 8);
    if (!disk.mounted()) {
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root); the full-disk case did not run";
    }
    ServerProcess server({"--db", (dir.path() / "disk" / "server.db").string(), "--min-free-mb", "1"},
                         dir.path());
    httplib::Client client("127.0.0.1", server.port());
    // Gives 0 when no answer comes, which no expected status matches.
    const auto healthStatus = [&] {
        const auto answer = client.Get("/health");
        return answer ? answer->status : 0;
    };
    EXPECT_EQ(healthStatus(), 200);

    disk.fill();
    const auto full = client.Get("/health");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->status, 503);
    EXPECT_NE(full->body.find("storage_unavailable"), std::string::npos) << full->body;
    EXPECT_NE(full->body.find("cannot be written"), std::string::npos) << full->body;
    // Only success is ruled out; which error a write on a full disk gets is left open.
    const auto refused = client.Post("/v1/session", sessionBody("device-of-a-full-disk"), "application/json");
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->status, 200);

    disk.empty();
    EXPECT_EQ(healthStatus(), 200);
    // The device refused a moment ago now gets its session from the same process, so the server
    // recovers without a restart.
    const auto session = client.Post("/v1/session", sessionBody("device-of-a-full-disk"), "application/json");
    ASSERT_TRUE(session);
    EXPECT_EQ(session->status, 200) << session->body;
}

} // namespace
} // namespace orbit::test

// Serving the web build: a table of requests against a small build folder, each with the file, type,
// encoding and cache rule it must get, or the refusal; then the same files beside the API over HTTP.

#include "server/WebFiles.h"

#include "LiveServer.h"
#include "StorageKinds.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <httplib.h>

namespace orbit::test {
namespace {

namespace fs = std::filesystem;
using server::FileAnswer;
using server::WebFiles;

constexpr const char* kHtml = "text/html; charset=utf-8";
// The max-age is 365 days in seconds (365 × 86400). The table expects this rule where the name
// carries ten lower-case hex digits between dots, as in `style.abcdef0123.css`: changed content
// would get a new name, so a cached copy can never go stale.
constexpr const char* kImmutable = "public, max-age=31536000, immutable";
// Lets a cache keep the file but makes it ask again before each reuse, which is what the ETag and
// 304 test below relies on.
constexpr const char* kNoCache = "no-cache";

/// A build folder `dist/` with precompressed copies beside some files, and things outside it that links
/// and tricks try to reach.
class WebFolder {
public:
    // Nearly every file gets a text of its own, so comparing a body also tells which copy was
    // sent. The files are written before the links, because create_symlink needs `dist/` to exist
    // already.
    WebFolder() {
        temp_.write("secret.txt", "secret");
        for (const char* name : {"index.html", "orbitsling.3fa2c91b0d.wasm"}) {
            temp_.write(fs::path("dist") / name, name);
            temp_.write(fs::path("dist") / (std::string(name) + ".br"), std::string(name) + " in br");
            temp_.write(fs::path("dist") / (std::string(name) + ".gz"), std::string(name) + " in gzip");
        }
        // Has a gzip copy but no brotli one, so a request that takes both must fall back to gzip.
        temp_.write("dist/orbitsling.0123456789.js", "script");
        temp_.write("dist/orbitsling.0123456789.js.gz", "script in gzip");
        temp_.write("dist/style.abcdef0123.css", "style");
        temp_.write("dist/Fallback.0a1b2c3d4e.ttf", "font");
        temp_.write("dist/Fallback.0a1b2c3d4e.ttf.br", "font in br");
        // The brotli copy is there on purpose: only then does a plain answer show that images are
        // left uncompressed by type, and not because no copy was found.
        temp_.write("dist/icon-192.0a1b2c3d4e.png", "png");
        temp_.write("dist/icon-192.0a1b2c3d4e.png.br", "png in br");
        temp_.write("dist/sw.js", "worker");
        temp_.write("dist/manifest.webmanifest", "manifest");
        // This name and the next each miss the hash pattern in one way: ten characters but in
        // capitals, then lower case but only nine. Both must fall back to revalidation.
        temp_.write("dist/upper.ABCDEF0123.js", "upper");
        temp_.write("dist/short.abcdef012.js", "short");
        temp_.write("dist/notes", "notes");
        // The file really exists, so its 404 row tests the rule for dot names and not a missing
        // file.
        temp_.write("dist/.hidden", "hidden");
        temp_.write("dist/assets/level.data", "level");
        // A relative link target is resolved from the link's own folder, so this one points at the
        // `secret.txt` beside `dist/`.
        fs::create_symlink("../secret.txt", root() / "leak.txt");
        // Makes `/up/secret.txt` lead outside although the request holds no `..`; a check on the
        // request's text alone would let it through.
        fs::create_symlink("..", root() / "up");
        fs::create_symlink("sw.js", root() / "alias.js");
    }

    fs::path root() const { return temp_.path() / "dist"; }

private:
    TempDir temp_;
};

// An aggregate whose last four members have defaults, so refusal rows stop after the status. The
// test reads those four for status 200 only.
struct FileCase {
    const char* what;
    const char* method;
    const char* target;
    const char* acceptEncoding;
    int status;
    const char* body = ""; ///< for 200: the content sent
    const char* contentType = "";
    // Empty means that the answer must carry no Content-Encoding, that is, the plain file was
    // sent.
    const char* encoding = "";
    const char* cacheControl = "";
};

// Brotli wins wherever it is accepted, whatever the order in the header. A weight of zero rules a
// coding out, and a coding named outright overrides `*`: in `*;q=0.5, br;q=0` the star still
// admits gzip while brotli is out, so the gzip copy is expected. Among the refusals, 400 is for
// escapes that can't be decoded, 405 for a wrong method even on an existing file, and 404 for the
// rest, so a forbidden path looks just like a missing one.
const FileCase kFileCases[] = {
    // types, encodings, cache rules
    {"root is the entry page", "GET", "/", "", 200, "index.html", kHtml, "", kNoCache},
    {"brotli first", "GET", "/", "gzip, deflate, br", 200, "index.html in br", kHtml, "br", kNoCache},
    {"gzip when brotli is not taken", "GET", "/index.html", "gzip", 200, "index.html in gzip", kHtml, "gzip",
     kNoCache},
    {"brotli refused by weight", "GET", "/index.html", "gzip, br;q=0", 200, "index.html in gzip", kHtml,
     "gzip", kNoCache},
    {"both refused by weight", "GET", "/index.html", "br;q=0, gzip;q=0.000", 200, "index.html", kHtml, "",
     kNoCache},
    {"any coding", "GET", "/index.html", "*", 200, "index.html in br", kHtml, "br", kNoCache},
    {"any coding but brotli", "GET", "/index.html", "*;q=0.5, br;q=0", 200, "index.html in gzip", kHtml,
     "gzip", kNoCache},
    {"no coding at all", "GET", "/index.html", "*;q=0", 200, "index.html", kHtml, "", kNoCache},
    {"coding names without case", "GET", "/index.html", "GZIP", 200, "index.html in gzip", kHtml, "gzip",
     kNoCache},
    {"old gzip name", "GET", "/index.html", "x-gzip", 200, "index.html in gzip", kHtml, "gzip", kNoCache},
    {"unreadable weight leaves the entry out", "GET", "/index.html", "br;q=high, gzip", 200,
     "index.html in gzip", kHtml, "gzip", kNoCache},
    {"only identity", "GET", "/index.html", "identity", 200, "index.html", kHtml, "", kNoCache},
    {"hashed wasm", "GET", "/orbitsling.3fa2c91b0d.wasm", "br", 200, "orbitsling.3fa2c91b0d.wasm in br",
     "application/wasm", "br", kImmutable},
    {"plain wasm", "GET", "/orbitsling.3fa2c91b0d.wasm", "", 200, "orbitsling.3fa2c91b0d.wasm",
     "application/wasm", "", kImmutable},
    {"gzip when no brotli copy exists", "GET", "/orbitsling.0123456789.js", "br, gzip", 200, "script in gzip",
     "text/javascript", "gzip", kImmutable},
    {"plain when no copy exists", "GET", "/style.abcdef0123.css", "br, gzip", 200, "style", "text/css", "",
     kImmutable},
    {"hashed font, compressed", "GET", "/Fallback.0a1b2c3d4e.ttf", "gzip, br", 200, "font in br", "font/ttf",
     "br", kImmutable},
    {"images are never sent compressed", "GET", "/icon-192.0a1b2c3d4e.png", "br", 200, "png", "image/png", "",
     kImmutable},
    {"worker is revalidated", "GET", "/sw.js", "", 200, "worker", "text/javascript", "", kNoCache},
    {"manifest", "GET", "/manifest.webmanifest", "", 200, "manifest", "application/manifest+json", "",
     kNoCache},
    {"upper-case hash is no content hash", "GET", "/upper.ABCDEF0123.js", "", 200, "upper", "text/javascript",
     "", kNoCache},
    {"nine digits are no content hash", "GET", "/short.abcdef012.js", "", 200, "short", "text/javascript", "",
     kNoCache},
    {"file in a folder", "GET", "/assets/level.data", "", 200, "level", "application/octet-stream", "",
     kNoCache},
    {"unknown type", "GET", "/notes", "", 200, "notes", "application/octet-stream", "", kNoCache},
    {"query is not part of the name", "GET", "/index.html?v=3", "", 200, "index.html", kHtml, "", kNoCache},
    {"escapes of ordinary letters", "GET", "/%73w.js", "", 200, "worker", "text/javascript", "", kNoCache},
    {"link inside the folder", "GET", "/alias.js", "", 200, "worker", "text/javascript", "", kNoCache},
    {"head has no body", "HEAD", "/", "br", 200, "", kHtml, "br", kNoCache},
    // refusals
    {"missing file", "GET", "/missing.js", "", 404},
    {"folder", "GET", "/assets", "", 404},
    {"folder with a slash", "GET", "/assets/", "", 404},
    {"parent", "GET", "/../secret.txt", "", 404},
    {"parent that comes back", "GET", "/assets/../index.html", "", 404},
    {"encoded parent", "GET", "/%2e%2e/secret.txt", "", 404},
    {"encoded parent in capitals", "GET", "/%2E%2E/secret.txt", "", 404},
    {"encoded slash", "GET", "/assets%2flevel.data", "", 404},
    {"encoded slash in capitals", "GET", "/assets%2Flevel.data", "", 404},
    {"encoded backslash", "GET", "/..%5csecret.txt", "", 404},
    {"backslash", "GET", "/assets\\level.data", "", 404},
    {"NUL", "GET", "/index.html%00.png", "", 404},
    {"double slash", "GET", "//etc/passwd", "", 404},
    {"absolute form", "GET", "http://example.com/index.html", "", 404},
    {"link that leads out", "GET", "/leak.txt", "", 404},
    {"folder link that leads out", "GET", "/up/secret.txt", "", 404},
    {"dot file", "GET", "/.hidden", "", 404},
    {"malformed escape", "GET", "/%zz", "", 400},
    {"escape cut short", "GET", "/index%2", "", 400},
    {"other methods", "POST", "/index.html", "", 405},
};

class WebFilesTest : public ::testing::Test {
protected:
    // Must stay declared before `files_`, whose initializer calls `folder_.root()`: members are
    // built in the order of their declaration.
    WebFolder folder_;
    WebFiles files_{folder_.root()};
};

TEST_F(WebFilesTest, RequestsGetTheirFilesOrRefusals) {
    for (const FileCase& row : kFileCases) {
        // The checks in the loop don't stop at a failure, so each message needs the row's
        // description to show where it came from.
        SCOPED_TRACE(row.what);
        // The last field is the tag the client already holds; left empty, it asks for the full
        // answer and never for a 304.
        const FileAnswer answer = files_.serve({row.method, row.target, row.acceptEncoding, ""});
        EXPECT_EQ(answer.status, row.status);
        // These four headers are checked before the split on status, so refusals must carry them
        // as well.
        EXPECT_EQ(answer.header("X-Content-Type-Options"), "nosniff");
        EXPECT_EQ(answer.header("Referrer-Policy"), "no-referrer");
        EXPECT_EQ(answer.header("Cross-Origin-Opener-Policy"), "same-origin");
        // Only the start of the policy is fixed here; directives may be added after it without
        // breaking the test.
        EXPECT_TRUE(answer.header("Content-Security-Policy")
                        .starts_with("default-src 'self'; script-src 'self' "
                                     "'wasm-unsafe-eval';"));
        if (row.status != 200) {
            // A refusal names no file, lists nothing and says nothing of what lies outside.
            EXPECT_EQ(answer.header("Content-Type"), "application/json");
            // The words are parts of names used in the requests, so an error text that echoes the
            // path it was asked for fails here too.
            for (const char* word : {"index", "level", "secret", "assets", "sw.js"}) {
                EXPECT_EQ(answer.body.find(word), std::string::npos) << word << " in " << answer.body;
            }
            continue;
        }
        EXPECT_EQ(answer.body, row.body);
        // Asks again with GET because a HEAD answer has no body to measure. For the HEAD row the
        // body is empty, yet the length must be 16, the size of "index.html in br".
        const std::size_t fullSize = files_.serve({"GET", row.target, row.acceptEncoding, ""}).body.size();
        EXPECT_EQ(answer.contentLength, fullSize);
        EXPECT_EQ(answer.header("Content-Type"), row.contentType);
        EXPECT_EQ(answer.header("Content-Encoding"), row.encoding);
        EXPECT_EQ(answer.header("Cache-Control"), row.cacheControl);
        // Images and files of unknown type are never precompressed, so their answer does not vary.
        const bool compressible =
            std::string_view(row.contentType) != "image/png" && std::string_view(row.target) != "/notes";
        // Vary depends on whether the type can be compressed, not on whether a copy exists:
        // `style.abcdef0123.css` has none and still varies. `/notes` is told apart by its target
        // because `level.data` has the same content type but does vary.
        EXPECT_EQ(answer.header("Vary"), compressible ? "Accept-Encoding" : "");
    }
}

TEST_F(WebFilesTest, RevalidationAnswersNotModifiedForTheEncodingSent) {
    const FileAnswer brotli = files_.serve({"GET", "/", "br", ""});
    const FileAnswer plain = files_.serve({"GET", "/", "", ""});
    // Stops the test here if there is no tag, since the requests below would then send an empty
    // one and prove nothing about revalidation.
    ASSERT_FALSE(brotli.header("ETag").empty());
    // The two answers differ in their bytes, so a shared tag would let a cache confirm one
    // encoding with the other.
    EXPECT_NE(brotli.header("ETag"), plain.header("ETag"));

    const FileAnswer again = files_.serve({"GET", "/", "br", brotli.header("ETag")});
    EXPECT_EQ(again.status, 304);
    EXPECT_TRUE(again.body.empty());
    // The 304 has to repeat the cache rule and the tag, from which the client refreshes its stored
    // copy.
    EXPECT_EQ(again.header("Cache-Control"), kNoCache);
    EXPECT_EQ(again.header("ETag"), brotli.header("ETag"));

    // The tag comes with its own quotes, so the header reads `"other", W/"..."`. This covers both
    // a list of tags and the weak form, which If-None-Match compares as equal to the strong one.
    const std::string listed = "\"other\", W/" + brotli.header("ETag");
    EXPECT_EQ(files_.serve({"GET", "/", "br", listed}).status, 304);
    // The plain copy's tag does not stand for the brotli copy.
    EXPECT_EQ(files_.serve({"GET", "/", "br", plain.header("ETag")}).status, 200);
}

TEST(WebFolderTest, NotAFolderIsRefusedAtStart) {
    TempDir temp;
    temp.write("file", "x");
    // EXPECT_THROW also accepts types derived from runtime_error, among them the errors
    // std::filesystem throws.
    EXPECT_THROW(WebFiles(temp.path() / "file"), std::runtime_error);
    EXPECT_THROW(WebFiles(temp.path() / "missing"), std::runtime_error);
}

TEST(WebFolderTest, TheDefaultIsTheBuildsWebFolderWhenItExists) {
    TempDir temp;
    // The executable itself is never created; only its path counts. Three steps up from it lie
    // `server`, `debug` and then `build`, under which `web/dist` is looked for.
    const fs::path executable = temp.path() / "build" / "debug" / "server" / "orbitsling-server";
    EXPECT_EQ(server::defaultWebFolder(executable), std::nullopt);
    temp.write("build/web/dist/index.html", "index");
    EXPECT_EQ(server::defaultWebFolder(executable), temp.path() / "build" / "web" / "dist");
}

/// The web folder beside the API over real HTTP.
class WebBesideApiTest : public ::testing::Test {
protected:
    // The server is given the address of `files_`, not a copy, so `files_` has to outlive it.
    void SetUp() override {
        storage_ = std::make_unique<StorageUnderTest>(StorageKind::Sqlite);
        server::HttpSettings http;
        http.files = &files_;
        server_ = std::make_unique<LiveServer>(storage_->storage(), server::ApiSettings{}, http);
    }

    // Uses a new client for each call. The result converts to false when no response arrived, so
    // tests must check it before using `->`.
    httplib::Result get(const std::string& path, const std::string& acceptEncoding) const {
        httplib::Client client("127.0.0.1", server_->port());
        // The raw bytes are what is checked, not what a client makes of them.
        client.set_decompress(false);
        httplib::Headers headers;
        if (!acceptEncoding.empty()) {
            headers.emplace("Accept-Encoding", acceptEncoding);
        }
        return client.Get(path, headers);
    }

    WebFolder folder_;
    WebFiles files_{folder_.root()};
    // The storage and the server come after the files so that they are destroyed first: the server
    // ends while everything it was given still exists.
    std::unique_ptr<StorageUnderTest> storage_;
    std::unique_ptr<LiveServer> server_;
};

TEST_F(WebBesideApiTest, FilesAreServedAndTheApiKeepsItsRoutes) {
    const auto page = get("/", "br, gzip");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->body, "index.html in br");
    EXPECT_EQ(page->get_header_value("Content-Encoding"), "br");
    EXPECT_EQ(page->get_header_value("Content-Type"), kHtml);
    EXPECT_EQ(page->get_header_value("Cache-Control"), kNoCache);

    // A file with no precompressed copy goes out as it is, not compressed on the way.
    const auto style = get("/style.abcdef0123.css", "gzip, br");
    ASSERT_TRUE(style);
    EXPECT_EQ(style->body, "style");
    EXPECT_EQ(style->get_header_value("Content-Encoding"), "");

    // The refusals are repeated over HTTP because here the path also passes through the HTTP
    // library before WebFiles sees it.
    const auto missing = get("/assets/", "");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
    const auto out = get("/%2e%2e/secret.txt", "");
    ASSERT_TRUE(out);
    EXPECT_EQ(out->status, 404);
    EXPECT_EQ(out->body.find("secret"), std::string::npos);

    // With files served from `/`, the API's paths must still reach the API: an unknown `/v1` path
    // gets the API's own error code, not a file refusal, and a wrong method on a known route is
    // still told apart from an unknown route.
    EXPECT_EQ(server_->request("GET", "/health").json()["status"], "ok");
    EXPECT_EQ(server_->request("GET", "/Time.php").contentType, "text/plain");
    EXPECT_EQ(server_->request("GET", "/v1/nothing").errorCode(), "not_found");
    EXPECT_EQ(server_->request("GET", "/v1/session").errorCode(), "method_not_allowed");
    EXPECT_NO_THROW(server_->session("a-device-of-sixteen"));
}

} // namespace
} // namespace orbit::test

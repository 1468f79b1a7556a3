#pragma once
/// Serves the game's web build (a folder of files) beside the API, apart from the HTTP transport: a
/// request's method, raw target and the headers that matter in, a complete answer out.
///
/// Every name is resolved inside the folder only: `..`, encoded slashes, backslashes, NUL, dot-files and
/// symbolic links that lead out answer 404, a malformed percent escape 400; a folder is never listed.
/// Precompressed copies (`FILE.br`, `FILE.gz`) are served when the request's Accept-Encoding takes them;
/// content-hashed names (`NAME.0123456789.EXT`) are cached for a year, every other file is revalidated.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orbit::server {

struct FileRequest {
    std::string_view method;
    std::string_view target; ///< the request target as sent: path and query, still percent-encoded
    std::string_view acceptEncoding;
    std::string_view ifNoneMatch;
};

struct FileAnswer {
    int status = 200;
    /// Every header of the answer but Content-Length, Content-Type included.
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body; ///< empty for HEAD and 304
    /// The Content-Length to send: the body's size, or for HEAD the size a GET would get.
    std::size_t contentLength = 0;

    /// The value of a header (names compared without case), empty when absent.
    std::string header(std::string_view name) const;
};

class WebFiles {
public:
    /// Throws std::runtime_error when `root` is not a folder.
    explicit WebFiles(const std::filesystem::path& root);

    /// Safe to call from many threads at once.
    FileAnswer serve(const FileRequest& request) const;

    const std::filesystem::path& root() const { return root_; }

private:
    std::optional<std::filesystem::path> resolve(const std::string& relative) const;

    std::filesystem::path root_; ///< canonical
};

/// The folder served when none is given: `web/dist` two levels above the folder of the server's own
/// executable (a build puts the server in `build/<preset>/server/` and the site in `build/web/dist/`),
/// when it exists.
std::optional<std::filesystem::path> defaultWebFolder(const std::filesystem::path& executable);

} // namespace orbit::server

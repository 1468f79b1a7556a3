/*
 * Answers one request for a file of the web build in a single pass. serve cuts the query off the
 * target, percent-decodes the path, checks its segments and resolves the name on disk; only then
 * does it choose a precompressed copy, read the file whole and build the headers. The order
 * matters: segments are checked on the decoded text, and links are followed after that. A request
 * that fails a step ends in a JSON refusal. Nothing is kept between calls but the canonical root,
 * which is fixed at construction.
 */
#include "server/WebFiles.h"

#include "server/GameApi.h"
#include "server/HexDigit.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace orbit::server {
namespace {

namespace fs = std::filesystem;

// 'wasm-unsafe-eval' lets WebAssembly compile without allowing eval of JavaScript. An inline
// script, or a resource from another host, is blocked by the browser until its directive here is
// widened.
constexpr std::string_view kContentSecurityPolicy =
    "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; img-src 'self' data: blob:; "
    "connect-src 'self'; media-src 'self' blob:; worker-src 'self'; manifest-src 'self'; object-src 'none'; "
    "base-uri 'none'; frame-ancestors 'none'; form-action 'none'";
constexpr std::string_view kImmutable = "public, max-age=31536000, immutable";
// The browser may keep its copy but must ask before each use, which a matching ETag answers with a
// 304 and no body.
constexpr std::string_view kRevalidate = "no-cache";
constexpr std::size_t kHashDigits = 10;

struct FileType {
    std::string_view extension;
    std::string_view contentType;
    // True when .br and .gz copies are looked for beside the file; nothing is compressed while
    // serving.
    bool compressible;
};

constexpr std::array kFileTypes = {
    FileType{"wasm", "application/wasm", true},
    FileType{"js", "text/javascript", true},
    FileType{"html", "text/html; charset=utf-8", true},
    FileType{"webmanifest", "application/manifest+json", true},
    FileType{"json", "application/json", true},
    FileType{"data", "application/octet-stream", true},
    FileType{"css", "text/css", true},
    FileType{"svg", "image/svg+xml", true},
    FileType{"ttf", "font/ttf", true},
    FileType{"png", "image/png", false},
    FileType{"ico", "image/x-icon", false},
};
constexpr FileType kOtherType{"", "application/octet-stream", false};

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    // The size test comes first because std::equal reads as many characters of b as a has. The
    // casts keep bytes above 127 from reaching std::tolower as negative values, which would be
    // undefined.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// Goes by the text after the last dot: "app.JS" finds the js entry, while "app.js.br" asked for
// directly gets kOtherType. The reference is to a constant and stays valid.
const FileType& typeOf(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) {
        return kOtherType;
    }
    const std::string_view extension = name.substr(dot + 1);
    for (const FileType& type : kFileTypes) {
        if (equalsIgnoringCase(type.extension, extension)) {
            return type;
        }
    }
    return kOtherType;
}

/// NAME.HASH.EXT with HASH ten lowercase hex digits: the build gives such a file a new name whenever its
/// content changes, so a browser may keep it for good.
bool contentHashed(std::string_view name) {
    const std::size_t last = name.rfind('.');
    // A last dot at 12 or later leaves room for one character of NAME, a dot and ten digits. In
    // "app.0123456789.js" it is at 14, so hashStart is 4 and name[3] must be the other dot.
    if (last == std::string_view::npos || last + 1 == name.size() || last < kHashDigits + 2) {
        return false;
    }
    const std::size_t hashStart = last - kHashDigits;
    if (name[hashStart - 1] != '.') {
        return false;
    }
    const std::string_view hash = name.substr(hashStart, kHashDigits);
    return std::all_of(hash.begin(), hash.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

/// The weight Accept-Encoding gives a coding: its own entry, else the `*` entry, else 0.
double acceptWeight(std::string_view acceptEncoding, std::string_view coding) {
    // Kept apart because a coding's own entry beats the wildcard in whatever order they come:
    // "gzip;q=0, *" gives gzip 0 and br 1. When a coding is listed twice, the last readable entry
    // counts.
    std::optional<double> own;
    std::optional<double> any;
    while (!acceptEncoding.empty()) {
        const std::size_t comma = acceptEncoding.find(',');
        std::string_view entry = acceptEncoding.substr(0, comma);
        // The entry is cut off the list before it is examined, so the continue statements below
        // still move on.
        acceptEncoding =
            comma == std::string_view::npos ? std::string_view() : acceptEncoding.substr(comma + 1);
        const std::size_t semicolon = entry.find(';');
        const std::string_view name = trim(entry.substr(0, semicolon));
        double weight = 1.0;
        if (semicolon != std::string_view::npos) {
            const std::string_view parameter = trim(entry.substr(semicolon + 1));
            if (parameter.size() < 2 || std::tolower(static_cast<unsigned char>(parameter[0])) != 'q' ||
                parameter[1] != '=') {
                continue;
            }
            const std::string_view number = trim(parameter.substr(2));
            const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), weight);
            // An unreadable weight leaves the entry out rather than guessing.
            if (error != std::errc() || end != number.data() + number.size() || weight < 0 || weight > 1) {
                continue;
            }
        }
        if (equalsIgnoringCase(name, coding) || (coding == "gzip" && equalsIgnoringCase(name, "x-gzip"))) {
            own = weight;
        } else if (name == "*") {
            any = weight;
        }
    }
    return own ? *own : any.value_or(0.0);
}

enum class Decoded { Good, Malformed, Refused };

/// Percent-decodes a path. An escape that makes a slash, a backslash or a NUL is refused: each is a way to
/// say a different path than the one the slashes show.
Decoded percentDecode(std::string_view path, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < path.size(); ++i) {
        char c = path[i];
        if (c == '%') {
            // Both digits must lie inside the path: "%4" fails, while "%41" passes and gives 4 *
            // 16 + 1 = 65, the letter A.
            if (i + 2 >= path.size()) {
                return Decoded::Malformed;
            }
            const int high = hexDigitValue(path[i + 1]);
            const int low = hexDigitValue(path[i + 2]);
            if (high < 0 || low < 0) {
                return Decoded::Malformed;
            }
            c = static_cast<char>(high * 16 + low);
            if (c == '/') {
                return Decoded::Refused;
            }
            // With the loop's own step this passes all three characters. The result is not decoded
            // again, so "%252F" becomes the literal text "%2F".
            i += 2;
        }
        // Tested outside the escape branch, so a raw backslash or NUL is refused like an escaped
        // one.
        if (c == '\\' || c == '\0') {
            return Decoded::Refused;
        }
        out += c;
    }
    return Decoded::Good;
}

/// The file's name inside the folder, or nothing when the path may not name a file there: an empty segment
/// (`//`, a trailing slash: a folder), or one that starts with a dot (`.`, `..`, hidden files).
std::optional<std::string> relativeName(const std::string& decoded) {
    if (decoded.empty() || decoded.front() != '/') {
        return std::nullopt;
    }
    if (decoded == "/") {
        return "index.html";
    }
    std::string_view rest = std::string_view(decoded).substr(1);
    // Takes one segment a turn: "/img/a.png" passes "img", then "a.png"; "/img/" fails on the
    // empty segment after its last slash.
    while (true) {
        const std::size_t slash = rest.find('/');
        const std::string_view segment = rest.substr(0, slash);
        if (segment.empty() || segment.front() == '.') {
            return std::nullopt;
        }
        if (slash == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(slash + 1);
    }
    return decoded.substr(1);
}

std::optional<std::string> readWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string content;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // tellg reports failure as -1, which the cast below would turn into a huge size. An empty file
    // passes and yields an empty string, not nothing.
    if (size < 0) {
        return std::nullopt;
    }
    content.resize(static_cast<std::size_t>(size));
    in.seekg(0, std::ios::beg);
    // read fails when fewer than size bytes arrive, so a file that shrank since it was measured is
    // not sent padded with zeros.
    if (!in.read(content.data(), size)) {
        return std::nullopt;
    }
    return content;
}

std::string hex(std::uint64_t value) {
    // 64 bits need at most 16 hex digits, so to_chars cannot run out of room and its error is not
    // looked at.
    std::array<char, 20> digits{};
    const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), value, 16);
    return {digits.data(), end};
}

/// A strong validator from the size and time of the file sent, so each encoding has its own.
std::string entityTag(const fs::path& file, std::size_t size) {
    std::error_code error;
    const auto written = fs::last_write_time(file, error);
    // Without a readable time the tag rests on the size alone: 255 bytes give "ff-0", quotes
    // included.
    const auto ticks = error ? 0 : written.time_since_epoch().count();
    return "\"" + hex(size) + "-" + hex(static_cast<std::uint64_t>(ticks)) + "\"";
}

// A W/ prefix is ignored, as If-None-Match compares weakly. Splitting at commas is enough because
// the tags made here hold only quotes, hex digits and a hyphen.
bool tagListed(std::string_view ifNoneMatch, std::string_view tag) {
    while (!ifNoneMatch.empty()) {
        const std::size_t comma = ifNoneMatch.find(',');
        std::string_view entry = trim(ifNoneMatch.substr(0, comma));
        ifNoneMatch = comma == std::string_view::npos ? std::string_view() : ifNoneMatch.substr(comma + 1);
        if (entry.starts_with("W/")) {
            entry.remove_prefix(2);
        }
        if (entry == "*" || entry == tag) {
            return true;
        }
    }
    return false;
}

// Each answer of serve passes here exactly once, refusals and 304 included; a second pass would
// append every header again.
FileAnswer withSafetyHeaders(FileAnswer answer) {
    answer.headers.emplace_back("Content-Security-Policy", kContentSecurityPolicy);
    answer.headers.emplace_back("X-Content-Type-Options", "nosniff");
    answer.headers.emplace_back("Referrer-Policy", "no-referrer");
    answer.headers.emplace_back("Cross-Origin-Opener-Policy", "same-origin");
    return answer;
}

FileAnswer refusal(int status, std::string_view code, std::string_view message) {
    FileAnswer answer;
    answer.status = status;
    answer.headers.emplace_back("Content-Type", "application/json");
    answer.headers.emplace_back("Cache-Control", kRevalidate);
    answer.body = errorBody(code, message);
    answer.contentLength = answer.body.size();
    return withSafetyHeaders(std::move(answer));
}

// A missing file, a hidden one and a name that leads out of the folder get this same answer, so
// the reply does not tell them apart.
FileAnswer notFound() {
    return refusal(404, "not_found", "there is no such file");
}

} // namespace

std::string FileAnswer::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (equalsIgnoringCase(key, name)) {
            return value;
        }
    }
    return {};
}

WebFiles::WebFiles(const fs::path& root) {
    std::error_code error;
    // canonical follows links and needs an existing path. resolve compares real paths with this
    // one, so a root kept with a link in it would match no file.
    root_ = fs::canonical(root, error);
    if (error || !fs::is_directory(root_, error)) {
        throw std::runtime_error("the web folder " + root.string() + " is not a folder");
    }
}

std::optional<fs::path> WebFiles::resolve(const std::string& relative) const {
    std::error_code error;
    // The real path, links followed, must still lie inside the folder.
    const fs::path file = fs::canonical(root_ / relative, error);
    if (error) {
        return std::nullopt;
    }
    // Compares whole path components, not characters: with the root /srv/web, the file
    // /srv/web2/a.js already differs at web2.
    const auto [rootEnd, fileAt] = std::mismatch(root_.begin(), root_.end(), file.begin(), file.end());
    if (rootEnd != root_.end() || !fs::is_regular_file(file, error)) {
        return std::nullopt;
    }
    return file;
}

FileAnswer WebFiles::serve(const FileRequest& request) const {
    const bool head = request.method == "HEAD";
    if (request.method != "GET" && !head) {
        FileAnswer refused =
            refusal(405, "method_not_allowed", "files take GET or HEAD, not " + std::string(request.method));
        refused.headers.emplace_back("Allow", "GET, HEAD");
        return refused;
    }
    // Cut before decoding, so an escaped question mark stays part of the name: "/a%3Fb?v=1" asks
    // for the file "a?b".
    const std::string_view path = request.target.substr(0, request.target.find_first_of("?#"));
    std::string decoded;
    switch (percentDecode(path, decoded)) {
    case Decoded::Malformed:
        return refusal(400, "bad_request", "the request path holds a malformed percent escape");
    case Decoded::Refused:
        return notFound();
    case Decoded::Good:
        break;
    }
    const std::optional<std::string> relative = relativeName(decoded);
    if (!relative) {
        return notFound();
    }
    const std::optional<fs::path> file = resolve(*relative);
    if (!file) {
        return notFound();
    }

    // Without a slash rfind gives npos, and npos + 1 wraps to 0, which keeps the whole name. Type
    // and cache rule follow this requested name, not that of the compressed copy.
    const std::string_view name = std::string_view(*relative).substr(relative->rfind('/') + 1);
    const FileType& type = typeOf(name);
    fs::path sent = *file;
    std::string_view encoding;
    if (type.compressible) {
        // Brotli is tried first and any weight above 0 will do: "gzip, br;q=0.1" gets br if that
        // copy exists. With no usable copy the plain file is sent. Copies pass through resolve
        // too, so they must also lie inside the folder.
        for (const auto& [coding, suffix] : {std::pair{"br", ".br"}, std::pair{"gzip", ".gz"}}) {
            if (acceptWeight(request.acceptEncoding, coding) <= 0) {
                continue;
            }
            if (const auto compressed = resolve(*relative + suffix)) {
                sent = *compressed;
                encoding = coding;
                break;
            }
        }
    }
    std::optional<std::string> content = readWhole(sent);
    if (!content) {
        return notFound();
    }

    FileAnswer answer;
    const std::string tag = entityTag(sent, content->size());
    answer.headers.emplace_back("Cache-Control", contentHashed(name) ? kImmutable : kRevalidate);
    answer.headers.emplace_back("ETag", tag);
    // Added even when the plain file is sent, and before the 304 returns, so that a shared cache
    // keeps the encodings apart.
    if (type.compressible) {
        answer.headers.emplace_back("Vary", "Accept-Encoding");
    }
    if (!request.ifNoneMatch.empty() && tagListed(request.ifNoneMatch, tag)) {
        answer.status = 304;
        return withSafetyHeaders(std::move(answer));
    }
    answer.headers.emplace_back("Content-Type", type.contentType);
    if (!encoding.empty()) {
        answer.headers.emplace_back("Content-Encoding", encoding);
    }
    // Must be read before the content is moved out below. HEAD reads the file too, to learn this
    // size.
    answer.contentLength = content->size();
    if (!head) {
        answer.body = std::move(*content);
    }
    return withSafetyHeaders(std::move(answer));
}

std::optional<fs::path> defaultWebFolder(const fs::path& executable) {
    // Works on the path's text: build/release/server/orbitsling-server becomes build after three
    // steps, giving build/web/dist.
    const fs::path folder = executable.parent_path().parent_path().parent_path() / "web" / "dist";
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        return std::nullopt;
    }
    return folder;
}

} // namespace orbit::server

#include "platform/PreferenceStore.h"

#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>
#include <unistd.h>

// File format, version 1:
//   {"format":"orbitsling-prefs","version":1,"values":{"<key>":{"<kind>":<value>}, ...}}
// with exactly one member per value:
//   "float":  a JSON number, or "inf", "-inf", "nan" for the values JSON numbers cannot hold
//             (NaN is stored without its sign and payload). Finite floats are written in their
//             shortest form that reads back as the very same float (see floatAsDouble).
//   "int":    a JSON integer within 32 bits.
//   "string": a JSON string, for text that is valid UTF-8.
//   "bytes":  lowercase hex of the raw bytes, for text that is not valid UTF-8 (read back as text);
//             JSON strings can only carry UTF-8, and server replies are stored as they arrived.
// Anything else, including a float out of range, makes the whole file damaged.

namespace orbit {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

constexpr std::string_view kFormatName = "orbitsling-prefs";
constexpr int kFormatVersion = 1;
constexpr int kMaxAsideNames = 1000;
constexpr double kFloatMax = std::numeric_limits<float>::max();
/// Halfway between the largest float and 2^128: from here on a double rounds to infinity as a float.
constexpr double kFloatRoundsToInfinity = kFloatMax + 0x1p103;

/// Strict UTF-8 check (no overlong forms, no surrogates, nothing above U+10FFFF), the same rule the JSON
/// writer applies, so a string that passes can always be written.
bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t minimum = 0;
        std::uint32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            minimum = 0x80;
            code = lead & 0x1Fu;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            minimum = 0x800;
            code = lead & 0x0Fu;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            minimum = 0x10000;
            code = lead & 0x07u;
        } else {
            return false;
        }
        if (text.size() - i < length) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3Fu);
        }
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

/// A key as it can be shown in a log line: bytes outside printable ASCII as \xNN.
std::string printable(std::string_view text) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            out += c;
        } else {
            out += "\\x";
            out += kDigits[byte >> 4];
            out += kDigits[byte & 0x0F];
        }
    }
    return out;
}

std::string toHex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        out += kDigits[byte >> 4];
        out += kDigits[byte & 0x0F];
    }
    return out;
}

std::optional<std::string> fromHex(std::string_view hex) {
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        if (c >= 'a' && c <= 'f') {
            return c - 'a' + 10;
        }
        return -1;
    };
    if (hex.size() % 2 != 0) {
        return std::nullopt;
    }
    std::string out;
    out.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = digit(hex[i]);
        const int low = digit(hex[i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        out += static_cast<char>((high << 4) | low);
    }
    return out;
}

bool sameValue(const PreferenceStore::Value& a, const PreferenceStore::Value& b) {
    if (a.index() != b.index()) {
        return false;
    }
    if (const float* fa = std::get_if<float>(&a)) {
        return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    }
    return a == b;
}

PreferenceStore::Kind kindOf(const PreferenceStore::Value& value) {
    return static_cast<PreferenceStore::Kind>(value.index());
}

/// The double to write for a finite float: the shortest decimal that reads back as this float, so the file
/// shows 0.1 rather than 0.10000000149011612. Reading goes decimal -> double -> float, which could round
/// twice, so the short form is used only when that path is checked to give the float back; otherwise the
/// float's exact double value is written, which always reads back exactly.
double floatAsDouble(float value) {
    char text[32];
    const auto printed = std::to_chars(std::begin(text), std::end(text), value);
    double shortest = 0.0;
    if (printed.ec == std::errc() &&
        std::from_chars(std::begin(text), printed.ptr, shortest).ec == std::errc() &&
        std::fabs(shortest) <= kFloatMax &&
        std::bit_cast<std::uint32_t>(static_cast<float>(shortest)) == std::bit_cast<std::uint32_t>(value)) {
        return shortest;
    }
    return static_cast<double>(value);
}

json encodeValue(const PreferenceStore::Value& value) {
    if (const float* f = std::get_if<float>(&value)) {
        if (std::isnan(*f)) {
            return {{"float", "nan"}};
        }
        if (std::isinf(*f)) {
            return {{"float", *f > 0 ? "inf" : "-inf"}};
        }
        return {{"float", floatAsDouble(*f)}};
    }
    if (const std::int32_t* i = std::get_if<std::int32_t>(&value)) {
        return {{"int", *i}};
    }
    const std::string& text = std::get<std::string>(value);
    if (isValidUtf8(text)) {
        return {{"string", text}};
    }
    return {{"bytes", toHex(text)}};
}

/// Reads one value; on failure fills `problem` with what is wrong (without the key).
std::optional<PreferenceStore::Value> decodeValue(const json& item, std::string& problem) {
    if (!item.is_object() || item.size() != 1) {
        problem = "is not an object with exactly one of \"float\", \"int\", \"string\", \"bytes\"";
        return std::nullopt;
    }
    const std::string& kind = item.begin().key();
    const json& raw = item.begin().value();
    if (kind == "float") {
        if (raw.is_number()) {
            const double number = raw.get<double>();
            if (std::fabs(number) <= kFloatMax) {
                return static_cast<float>(number);
            }
            // The shortest text of the largest float ("3.4028235e+38") reads as a double just above it.
            if (std::fabs(number) < kFloatRoundsToInfinity) {
                return number > 0 ? std::numeric_limits<float>::max() : std::numeric_limits<float>::lowest();
            }
            problem = "holds a float out of range";
            return std::nullopt;
        }
        if (raw.is_string()) {
            const auto& word = raw.get_ref<const std::string&>();
            if (word == "nan") {
                return std::numeric_limits<float>::quiet_NaN();
            }
            if (word == "inf") {
                return std::numeric_limits<float>::infinity();
            }
            if (word == "-inf") {
                return -std::numeric_limits<float>::infinity();
            }
        }
        problem = "has a \"float\" that is not a number";
        return std::nullopt;
    }
    if (kind == "int") {
        if (raw.is_number_unsigned()) {
            const auto number = raw.get<std::uint64_t>();
            if (number <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
                return static_cast<std::int32_t>(number);
            }
        } else if (raw.is_number_integer()) {
            const auto number = raw.get<std::int64_t>();
            if (number >= std::numeric_limits<std::int32_t>::min() &&
                number <= std::numeric_limits<std::int32_t>::max()) {
                return static_cast<std::int32_t>(number);
            }
        }
        problem = "has an \"int\" that is not a 32-bit whole number";
        return std::nullopt;
    }
    if (kind == "string") {
        if (raw.is_string()) {
            return raw.get<std::string>();
        }
        problem = "has a \"string\" that is not text";
        return std::nullopt;
    }
    if (kind == "bytes") {
        if (raw.is_string()) {
            if (auto bytes = fromHex(raw.get_ref<const std::string&>())) {
                return std::move(*bytes);
            }
        }
        problem = "has \"bytes\" that are not lowercase hex pairs";
        return std::nullopt;
    }
    problem = "has the unknown kind \"" + printable(kind) + "\"";
    return std::nullopt;
}

using ValueMap = std::map<std::string, PreferenceStore::Value, std::less<>>;

/// Parses a whole file; on failure fills `problem` with what is wrong.
std::optional<ValueMap> decodeFile(const std::string& text, std::string& problem) {
    json document;
    try {
        document = json::parse(text);
    } catch (const json::exception& e) {
        problem = std::string("not valid JSON: ") + e.what();
        return std::nullopt;
    }
    if (!document.is_object()) {
        problem = "the top level is not an object";
        return std::nullopt;
    }
    const auto format = document.find("format");
    if (format == document.end() || !format->is_string() ||
        format->get_ref<const std::string&>() != kFormatName) {
        problem = "\"format\" is not \"" + std::string(kFormatName) + "\"";
        return std::nullopt;
    }
    const auto version = document.find("version");
    if (version == document.end() || !version->is_number_integer() ||
        version->get<std::int64_t>() != kFormatVersion) {
        problem = "\"version\" is not " + std::to_string(kFormatVersion);
        return std::nullopt;
    }
    const auto values = document.find("values");
    if (values == document.end() || !values->is_object()) {
        problem = "\"values\" is not an object";
        return std::nullopt;
    }
    ValueMap result;
    for (const auto& [key, item] : values->items()) {
        std::string itemProblem;
        auto value = decodeValue(item, itemProblem);
        if (!value) {
            problem = "value \"" + printable(key) + "\" " + itemProblem;
            return std::nullopt;
        }
        result.emplace(key, std::move(*value));
    }
    return result;
}

std::string quoted(const fs::path& path) {
    return "\"" + path.string() + "\"";
}

std::string errnoText(int error) {
    return std::generic_category().message(error);
}

/// Owns a POSIX file descriptor.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    /// Closes now, reporting the result (a write error can first show up here); returns 0 or an errno.
    int close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int fd_; ///< the descriptor, or -1 once closed
};

/// Writes `text` so that `file` holds either its old or its new contents whatever happens; returns an
/// empty string on success, else what failed.
std::string writeFileAtomically(const fs::path& file, std::string_view text) {
    std::error_code ec;
    const fs::path parent = file.parent_path();
    if (!parent.empty()) {
        fs::create_directories(parent, ec);
        if (ec) {
            return "cannot create the folder " + quoted(parent) + ": " + ec.message();
        }
    }
    fs::path temporary = file;
    temporary += ".tmp";
    FileDescriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!fd) {
        return "cannot create " + quoted(temporary) + ": " + errnoText(errno);
    }
    auto failWith = [&](std::string what, int error) {
        fs::remove(temporary, ec);
        return what + " " + quoted(temporary) + ": " + errnoText(error);
    };
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t result = ::write(fd.get(), text.data() + written, text.size() - written);
        if (result < 0) {
            if (errno == EINTR) {
                continue;
            }
            return failWith("cannot write", errno);
        }
        written += static_cast<std::size_t>(result);
    }
    if (::fsync(fd.get()) != 0) {
        return failWith("cannot sync", errno);
    }
    if (const int error = fd.close(); error != 0) {
        return failWith("cannot close", error);
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        return failWith("cannot rename over " + quoted(file) + " from", errno);
    }
    // Syncing the folder makes the rename itself survive a power cut; if that is not possible the file
    // is still complete, so this is best effort.
    FileDescriptor folder(::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder) {
        ::fsync(folder.get());
    }
    return {};
}

/// Reads the file at `file`; on failure fills `problem`.
std::optional<std::string> readFile(const fs::path& file, std::string& problem) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        problem = "it is not a regular file";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        problem = "it cannot be opened for reading";
        return std::nullopt;
    }
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        problem = "it cannot be read";
        return std::nullopt;
    }
    return text;
}

/// First free name of "<file>.damaged", "<file>.damaged.1", ...; nullopt if none is free.
std::optional<fs::path> asideName(const fs::path& file) {
    for (int n = 0; n < kMaxAsideNames; ++n) {
        fs::path candidate = file;
        candidate += ".damaged";
        if (n > 0) {
            candidate += "." + std::to_string(n);
        }
        std::error_code ec;
        const fs::file_status status = fs::symlink_status(candidate, ec);
        if (status.type() == fs::file_type::not_found) {
            return candidate;
        }
    }
    return std::nullopt;
}

} // namespace

PreferenceStore::PreferenceStore(Log& log) : log_(log) {}

const PreferenceStore::Value* PreferenceStore::find(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

float PreferenceStore::getFloat(std::string_view key) const {
    const Value* value = find(key);
    const float* f = value ? std::get_if<float>(value) : nullptr;
    return f ? *f : 0.0f;
}

std::int32_t PreferenceStore::getInt(std::string_view key) const {
    const Value* value = find(key);
    const std::int32_t* i = value ? std::get_if<std::int32_t>(value) : nullptr;
    return i ? *i : 0;
}

std::string PreferenceStore::getString(std::string_view key) const {
    const Value* value = find(key);
    const std::string* s = value ? std::get_if<std::string>(value) : nullptr;
    return s ? *s : std::string();
}

void PreferenceStore::setFloat(std::string_view key, float value) {
    set(key, value);
}

void PreferenceStore::setInt(std::string_view key, std::int32_t value) {
    set(key, value);
}

void PreferenceStore::setString(std::string_view key, std::string value) {
    set(key, std::move(value));
}

void PreferenceStore::set(std::string_view key, Value value) {
    if (!isValidUtf8(key)) {
        log_.error("Preference key \"" + printable(key) + "\" is not UTF-8 text; the value is not stored");
        return;
    }
    const auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
        changed_ = true;
    } else if (!sameValue(it->second, value)) {
        it->second = std::move(value);
        changed_ = true;
    }
}

std::vector<PreferenceStore::Entry> PreferenceStore::entries() const {
    std::vector<Entry> result;
    result.reserve(values_.size());
    for (const auto& [key, value] : values_) {
        result.push_back(Entry{key, kindOf(value), value});
    }
    return result;
}

bool PreferenceStore::open(std::filesystem::path file) {
    flush();
    values_.clear();
    changed_ = false;
    lastWriteError_.clear();
    file_ = std::move(file);
    if (file_.empty()) {
        return true;
    }

    std::error_code ec;
    const fs::file_status status = fs::symlink_status(file_, ec);
    if (status.type() == fs::file_type::not_found) {
        return true;
    }

    std::string problem;
    std::optional<ValueMap> loaded;
    if (status.type() == fs::file_type::none) {
        problem = "its state cannot be read: " + ec.message();
    } else if (const auto text = readFile(file_, problem)) {
        loaded = decodeFile(*text, problem);
    }
    if (loaded) {
        values_ = std::move(*loaded);
        return true;
    }

    const std::string what = "Preferences file " + quoted(file_) + " is damaged (" + problem + ")";
    if (const auto aside = asideName(file_)) {
        fs::rename(file_, *aside, ec);
        if (!ec) {
            log_.error(what + "; moved aside to " + quoted(*aside) + ", starting with empty preferences");
            return false;
        }
        log_.error(what + "; cannot move it aside to " + quoted(*aside) + " (" + ec.message() +
                   "), so preferences are not saved in this run");
    } else {
        log_.error(what + "; no free name to move it aside, so preferences are not saved in this run");
    }
    file_.clear();
    return false;
}

void PreferenceStore::tick(double realSeconds) {
    lastClock_ = realSeconds;
    if (!changed_ || file_.empty()) {
        return;
    }
    if (lastSaveAt_) {
        const double elapsed = realSeconds - *lastSaveAt_;
        // A clock that went backwards is not trusted to hold saves back.
        if (elapsed >= 0.0 && elapsed < kMinSaveInterval) {
            return;
        }
    }
    save();
}

void PreferenceStore::flush() {
    if (changed_) {
        save();
    }
}

bool PreferenceStore::save() {
    if (file_.empty()) {
        return false;
    }
    lastSaveAt_ = lastClock_;

    std::string error;
    std::string text;
    try {
        json values = json::object();
        for (const auto& [key, value] : values_) {
            values[key] = encodeValue(value);
        }
        const json document = {
            {"format", kFormatName}, {"version", kFormatVersion}, {"values", std::move(values)}};
        text = document.dump(1) + "\n";
    } catch (const json::exception& e) {
        error = std::string("cannot encode the values: ") + e.what();
    }
    if (error.empty()) {
        error = writeFileAtomically(file_, text);
    }

    if (!error.empty()) {
        // A lasting failure (a full disk, a read-only folder) would otherwise add a line every half second.
        if (error != lastWriteError_) {
            log_.error("Cannot save preferences to " + quoted(file_) + ": " + error);
            lastWriteError_ = std::move(error);
        }
        return false;
    }
    if (!lastWriteError_.empty()) {
        log_.info("Saved preferences to " + quoted(file_) + " again");
        lastWriteError_.clear();
    }
    changed_ = false;
    ++saveCount_;
    return true;
}

} // namespace orbit

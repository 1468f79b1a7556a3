/*
 * Holds typed values in a sorted map and mirrors them to one backing file. The setters go through
 * set(), which raises changed_ for a real difference; tick() and flush() look at that flag and
 * call save(), which encodes the whole map and replaces the file. open() must flush to the old
 * path before it resets the state, locks the new file and loads it. An empty file_ means memory
 * alone: tick() and save() then write nothing, and open() empties it to protect a path it must not
 * overwrite.
 */
#include "platform/PreferenceStore.h"

#include "platform/AtomicFile.h"

#include <bit>
#include <fstream>
#include <iterator>
#include <system_error>

namespace orbit {
namespace {

namespace fs = std::filesystem;

// Bounds the search in asideName(): the names run from ".damaged" and ".damaged.1" up to
// ".damaged.999".
constexpr int kMaxAsideNames = 1000;

// Decides whether a write counts as a change. Floats are compared by bits because == finds NaN
// unequal to itself, so a NaN written every frame would cause a save every half second; == would
// also lose a change from 0 to -0.
bool sameValue(const PreferenceStore::Value& a, const PreferenceStore::Value& b) {
    if (a.index() != b.index()) {
        return false;
    }
    if (const float* fa = std::get_if<float>(&a)) {
        return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    }
    return a == b;
}

// Index 1 becomes Kind::Int, for example. Reordering the variant or the enum alone would still
// compile but mislabel the entries.
PreferenceStore::Kind kindOf(const PreferenceStore::Value& value) {
    return static_cast<PreferenceStore::Kind>(value.index());
}

std::string quoted(const fs::path& path) {
    return "\"" + path.string() + "\"";
}

/// Reads the file at `file`; on failure fills `problem`.
std::optional<std::string> readFile(const fs::path& file, std::string& problem) {
    std::error_code ec;
    // This follows links, and an error while asking also gives false, so both cases end with the
    // same message.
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
        // symlink_status does not follow links, so a dangling link counts as a taken name. A
        // candidate whose state cannot be read has type none and is skipped as well.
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
        log_.error("Preference key \"" + printableText(key) +
                   "\" is not UTF-8 text; the value is not stored");
        return;
    }
    // The map's transparent comparison looks the view up directly; a std::string is built just for
    // a new key.
    const auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
        changed_ = true;
    } else if (!sameValue(it->second, value)) {
        // Assigning the whole variant also replaces the kind, so an int written over a float reads
        // as 0 through getFloat() from then on.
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
    // Must come before file_ changes, or pending values would miss the file they belong to.
    flush();
    values_.clear();
    changed_ = false;
    // Otherwise a first failure on the new file with the same text as the old one would go
    // unlogged.
    lastWriteError_.clear();
    lock_.release();
    file_ = std::move(file);
    if (file_.empty()) {
        return true;
    }

    // Saves replace the end of a chain of links, so that is the file read, locked and kept aside.
    const fs::path target = writeTarget(file_);
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(target, ec);
    // A missing file goes on as a fresh start. Type none, a state that could not be read, goes on
    // to the damage handling below, where ec still holds the reason.
    if (status.type() != fs::file_type::not_found && status.type() != fs::file_type::regular &&
        status.type() != fs::file_type::none) {
        // A folder, a pipe or a device is no save of ours: leave it where it is, untouched.
        log_.error("Preferences file " + quoted(file_) +
                   " is not a regular file; preferences are not saved in " + "this run");
        file_.clear();
        return false;
    }
    fs::path lockFile = target;
    lockFile += ".lock";
    // The lock does not keep this store from saving: when another holder has it, the warning is
    // logged and loading continues.
    if (lock_.tryAcquire(lockFile) == FileLock::Outcome::HeldByOther) {
        log_.warning("Preferences file " + quoted(file_) + " is in use by another copy of the game; both " +
                     "copies save to it and the last complete save wins");
    }
    removeAbandonedTemporaries(target);
    // file_ and the lock are kept, so the first save creates the file.
    if (status.type() == fs::file_type::not_found) {
        return true;
    }

    std::string problem;
    std::optional<PreferenceValues> loaded;
    if (status.type() == fs::file_type::none) {
        problem = "its state cannot be read: " + ec.message();
    } else if (const auto text = readFile(target, problem)) {
        if (Result<PreferenceValues> decoded = decodePreferenceFile(*text)) {
            loaded = std::move(decoded.value());
        } else {
            problem = decoded.error();
        }
    }
    // changed_ is still false here, so loading alone does not cause a write.
    if (loaded) {
        values_ = std::move(*loaded);
        return true;
    }

    const std::string what = "Preferences file " + quoted(file_) + " is damaged (" + problem + ")";
    if (const auto aside = asideName(target)) {
        // Renames the end of the link chain, so a link at file_ stays in place. After success
        // file_ and the lock are kept, and the next save writes a new file there although open()
        // returns false.
        fs::rename(target, *aside, ec);
        if (!ec) {
            log_.error(what + "; moved aside to " + quoted(*aside) + ", starting with empty preferences");
            return false;
        }
        log_.error(what + "; cannot move it aside to " + quoted(*aside) + " (" + ec.message() +
                   "), so preferences are not saved in this run");
    } else {
        log_.error(what + "; no free name to move it aside, so preferences are not saved in this run");
    }
    // With no path, tick() and save() leave the unreadable file as it is, so the lock has nothing
    // left to guard.
    file_.clear();
    lock_.release();
    return false;
}

void PreferenceStore::tick(double realSeconds) {
    // Recorded before the early return, so that a later flush() has a recent time to stamp its
    // save with.
    lastClock_ = realSeconds;
    if (!changed_ || file_.empty()) {
        return;
    }
    // With a save at 10.0, a tick at 10.3 returns and one at 10.5 saves. Changes held back stay
    // marked and go out together.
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
    // Ignores the interval, but the save still restarts it for tick().
    if (changed_) {
        save();
    }
}

bool PreferenceStore::save() {
    if (file_.empty()) {
        return false;
    }
    // Stamped before the attempt, so failed saves are spaced out too; otherwise a full disk would
    // be tried again each frame. Before the first tick this stays empty and the next tick may save
    // at once.
    lastSaveAt_ = lastClock_;

    std::string error;
    // text stays in scope in the else branch, so the file is touched only once encoding has
    // succeeded. An empty error afterwards means success.
    if (Result<std::string> text = encodePreferenceFile(values_); !text) {
        error = text.error();
    } else if (Status written = writeFileAtomically(file_, text.value()); !written) {
        error = written.error();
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
    // Cleared on success alone; after a failure the flag keeps its value, so tick() and flush()
    // retry pending changes.
    changed_ = false;
    ++saveCount_;
    return true;
}

} // namespace orbit

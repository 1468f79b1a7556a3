/*
 * Holds preference values in a sorted map with a hash index over it, and saves by merging the keys
 * changed here into whatever the file holds at that moment. The setters record changed keys in
 * changedKeys_; tick() and flush() look at that set and call save(), which empties it once the
 * write succeeds. Nothing reaches disk until open() has set file_, because an empty file_ makes
 * save() return at once. The index points into the map, so code that replaces values_ as a whole
 * must call reindex() afterwards.
 */
#include "platform/PreferenceStore.h"

#include "platform/AtomicFile.h"
#include "platform/KeptAside.h"
#include "platform/compat/BitCast.h"

#include <bit>
#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace orbit {
namespace {

namespace fs = std::filesystem;

/// How long a save waits for another copy's save to end; saves take milliseconds, so running out means
/// that copy is stopped mid-save.
constexpr std::chrono::milliseconds kLockPatience{2000};

// The kinds are compared first because std::get<float>(b) throws when b holds another kind. Floats
// compare by bits: with ==, a NaN would differ from itself, so writing the same NaN each frame
// would keep the store changed and cause a save every half second.
bool sameValue(const PreferenceStore::Value& a, const PreferenceStore::Value& b) {
    if (a.index() != b.index()) {
        return false;
    }
    if (const float* fa = std::get_if<float>(&a)) {
        return BitCast<std::uint32_t>(*fa) == BitCast<std::uint32_t>(std::get<float>(b));
    }
    return a == b;
}

// The cast holds only while Kind and the variant list their alternatives in the same order: index
// 1 is the integer and Kind::Int. Reordering one without the other mislabels entries without a
// compile error.
PreferenceStore::Kind kindOf(const PreferenceStore::Value& value) {
    return static_cast<PreferenceStore::Kind>(value.index());
}

std::string quoted(const fs::path& path) {
    return "\"" + path.string() + "\"";
}

/// What reading the save found.
struct SaveText {
    // Missing is an ordinary first start and may be written over; Unreadable means data may be
    // there, so callers must not write.
    enum class State { Missing, Unreadable, Read };
    State state = State::Missing;
    std::string text;    ///< the bytes, when read
    std::string problem; ///< why it cannot be read, when unreadable
};

SaveText readSave(const fs::path& file) {
    SaveText result;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Only ENOENT counts as no file. Any other failure, such as a denied permission, must not
        // pass for an empty store, or the next save would replace data that could not be seen.
        if (errno == ENOENT) {
            return result;
        }
        result.state = SaveText::State::Unreadable;
        result.problem = "it cannot be opened for reading: " + std::generic_category().message(errno);
        return result;
    }
    char block[16 * 1024];
    for (;;) {
        // A read may return less than a full block, so the loop runs until 0 marks the end. A
        // 40000-byte file can arrive as 16384, 16384 and 7232 bytes, then 0. A read interrupted by
        // a signal (EINTR) matches no branch and is tried again.
        const ssize_t got = ::read(fd, block, sizeof block);
        if (got > 0) {
            result.text.append(block, static_cast<std::size_t>(got));
        } else if (got == 0) {
            break;
        } else if (errno != EINTR) {
            result.state = SaveText::State::Unreadable;
            // The message is built before close(), which may change errno.
            result.problem = "it cannot be read: " + std::generic_category().message(errno);
            result.text.clear();
            ::close(fd);
            return result;
        }
    }
    ::close(fd);
    result.state = SaveText::State::Read;
    return result;
}

// The suffix is added to the whole name, so "prefs.json" gives "prefs.json.lock". Callers pass the
// resolved target, so copies that reach one file through different links agree on one lock.
fs::path lockFileOf(const fs::path& target) {
    fs::path lockFile = target;
    lockFile += ".lock";
    return lockFile;
}

} // namespace

PreferenceStore::PreferenceStore(Log& log) : log_(log) {}

const PreferenceStore::Value* PreferenceStore::find(std::string_view key) const {
    const auto it = index_.find(key);
    return it == index_.end() ? nullptr : it->second;
}

// The index keys are views into the map's own strings and its values are addresses of map nodes.
// Once values_ is assigned anew, the old entries dangle and must not be looked up before this has
// run.
void PreferenceStore::reindex() {
    index_.clear();
    index_.reserve(values_.size());
    for (const auto& [key, value] : values_) {
        index_.emplace(key, &value);
    }
}

float PreferenceStore::getFloat(std::string_view key) const {
    const Value* value = find(key);
    // get_if gives null when the variant holds another kind, so a wrong kind and a missing key end
    // in the same default.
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
    const auto it = values_.find(key);
    if (it == values_.end()) {
        const auto added = values_.emplace(std::string(key), std::move(value)).first;
        // The view is taken from the map's key, not from the parameter, whose buffer belongs to
        // the caller and may be gone after this call. Map nodes keep their address when others are
        // inserted, so earlier index entries stay valid.
        index_.emplace(added->first, &added->second);
    } else if (!sameValue(it->second, value)) {
        // Assigning in place keeps the node's address, so the index needs no update even when the
        // kind changes.
        it->second = std::move(value);
    } else {
        return;
    }
    // Looking up by view first avoids building a string for a key that is already listed, as when
    // a value changes each frame.
    if (changedKeys_.find(key) == changedKeys_.end()) {
        changedKeys_.emplace(key);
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

void PreferenceStore::tellIfOthersPresent() {
    if (!toldOthers_ && lock_.othersPresent()) {
        toldOthers_ = true;
        log_.warning("Preferences file " + quoted(file_) + " is in use by another copy of the game; each " +
                     "copy saves only the keys it changed, so neither loses the other's");
    }
}

// With file_ empty, tick() and save() return early, so values and changed keys stay in memory
// until another open(). Callers build the message before the call because it quotes file_, which
// is cleared here.
void PreferenceStore::stopSaving(const std::string& why) {
    log_.error(why + ", so preferences are not saved in this run");
    file_.clear();
    lock_.leave();
}

// Called by save() after it has dealt with the lock. An empty map and no value mean opposite
// things: the first lets the save write a new file, the second stops it.
std::optional<PreferenceValues> PreferenceStore::readForMerge(const fs::path& target, std::string& error) {
    SaveText found = readSave(target);
    if (found.state == SaveText::State::Missing) {
        return PreferenceValues{};
    }
    if (found.state == SaveText::State::Unreadable) {
        error = found.problem;
        return std::nullopt;
    }
    Result<DecodedPreferences> decoded = decodePreferenceFile(found.text);
    if (!decoded) {
        const std::string what =
            "Preferences file " + quoted(file_) + " is damaged (" + decoded.error() + ")";
        Result<fs::path> aside = moveAside(target);
        if (!aside) {
            error = "it is damaged (" + decoded.error() + ") and cannot be kept aside: " + aside.error();
            return std::nullopt;
        }
        log_.error(what + "; moved aside to " + quoted(aside.value()));
        return PreferenceValues{};
    }
    if (!decoded.value().unreadableKeys.empty()) {
        for (const std::string& problem : decoded.value().unreadableKeys) {
            log_.error("Preferences file " + quoted(file_) + ": " + problem + "; that key is not loaded");
        }
        // The damaged file is copied, not moved, so the target stays in place until the save
        // replaces it. The bytes kept are those just decoded. The values returned lack the
        // unreadable keys, so the coming write drops them from the file.
        Result<fs::path> aside = copyAside(target, found.text);
        if (!aside) {
            error = "values in it do not read and the file cannot be kept aside: " + aside.error();
            return std::nullopt;
        }
        log_.error("Preferences file " + quoted(file_) + " as it was is kept as " + quoted(aside.value()));
    }
    return std::move(decoded.value().values);
}

bool PreferenceStore::open(std::filesystem::path file) {
    // Must run before anything is cleared: it saves pending changes to the old file_ while the
    // values, changed keys and old lock are still in place.
    flush();
    values_.clear();
    index_.clear();
    changedKeys_.clear();
    lastWriteError_.clear();
    lock_.leave();
    toldOthers_ = false;
    file_ = std::move(file);
    if (file_.empty()) {
        return true;
    }

    // Saves replace the end of a chain of links, so that is the file read, locked and kept aside.
    const fs::path target = writeTarget(file_);
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(target, ec);
    // The type none means the status query itself failed; it passes on so that readSave() can
    // report the system's reason. A target that is still a symbolic link has its own type here and
    // is refused.
    if (status.type() != fs::file_type::not_found && status.type() != fs::file_type::regular &&
        status.type() != fs::file_type::none) {
        // A folder, a pipe or a device is no save of ours: leave it where it is, untouched.
        log_.error("Preferences file " + quoted(file_) +
                   " is not a regular file; preferences are not saved in " + "this run");
        file_.clear();
        return false;
    }
    lock_.join(lockFileOf(target));
    tellIfOthersPresent();
    removeAbandonedTemporaries(target);
    if (status.type() == fs::file_type::not_found) {
        // file_ stays set, so the first changed value creates the file.
        return true;
    }
    SaveText found = readSave(target);
    // The file can vanish between the status query and this read, for instance when another copy
    // moves it aside.
    if (found.state == SaveText::State::Missing) {
        return true;
    }
    if (found.state == SaveText::State::Unreadable) {
        // Permissions, a lock or a failing disk say nothing about the contents: the file stays as it is.
        stopSaving("Preferences file " + quoted(file_) + " cannot be read (" + found.problem +
                   "); it is left as it is and the game starts with empty preferences");
        return false;
    }
    Result<DecodedPreferences> decoded = decodePreferenceFile(found.text);
    // Saves replace the file whole, so a file that reads is complete; only damage needs the lock, and
    // then the file is read again under it: the damaged file seen may already be another copy's good save.
    SaveLock::Guard guard;
    // The guard is declared outside this block so that the lock lasts until open() returns,
    // covering the second read, the setting aside and the rewrite.
    if (!decoded || !decoded.value().unreadableKeys.empty()) {
        guard = lock_.lockForSave(kLockPatience);
        // An empty guard counts as a timeout only when the lock was joined. Without a lock file,
        // as in a read-only folder, loading goes on unlocked.
        if (lock_.joined() && !guard) {
            stopSaving("Preferences file " + quoted(file_) +
                       " looks damaged while another copy saves it and " + "does not finish");
            return false;
        }
        found = readSave(target);
        if (found.state == SaveText::State::Missing) {
            return true;
        }
        if (found.state == SaveText::State::Unreadable) {
            stopSaving("Preferences file " + quoted(file_) + " cannot be read (" + found.problem +
                       "); it is left as it is and the game starts with empty preferences");
            return false;
        }
        decoded = decodePreferenceFile(found.text);
    }
    if (!decoded) {
        const std::string what =
            "Preferences file " + quoted(file_) + " is damaged (" + decoded.error() + ")";
        Result<fs::path> aside = moveAside(target);
        if (!aside) {
            stopSaving(what + "; it cannot be kept aside (" + aside.error() + ")");
            return false;
        }
        // Unlike the stopSaving() paths, file_ is kept: the damaged file is out of the way, so
        // later saves may create a new one although open() returns false.
        log_.error(what + "; moved aside to " + quoted(aside.value()) + ", starting with empty preferences");
        return false;
    }
    values_ = std::move(decoded.value().values);
    reindex();
    if (decoded.value().unreadableKeys.empty()) {
        return true;
    }
    for (const std::string& problem : decoded.value().unreadableKeys) {
        log_.error("Preferences file " + quoted(file_) + ": " + problem + "; that key starts empty");
    }
    Result<fs::path> aside = copyAside(target, found.text);
    if (!aside) {
        // The values that did read are already in values_ and stay usable for this run; only
        // saving stops.
        stopSaving("Preferences file " + quoted(file_) + " cannot be kept aside (" + aside.error() + ")");
        return false;
    }
    log_.error("Preferences file " + quoted(file_) + " as it was is kept as " + quoted(aside.value()) +
               "; every other key is loaded");
    // Rewritten now, under the lock, so the values that did not read are not met (and kept) again.
    if (Result<std::string> text = encodePreferenceFile(values_); text) {
        // Written directly instead of through save(), which would ask for the lock that guard
        // already holds here. A failure is only logged, since the original is already kept aside.
        if (Status written = writeFileAtomically(file_, text.value()); !written) {
            log_.error("Cannot save preferences to " + quoted(file_) + ": " + written.error());
        }
    }
    return false;
}

void PreferenceStore::tick(double realSeconds) {
    lastClock_ = realSeconds;
    // Looks for other copies at most every half second, and no longer once one has been reported.
    // After a look at 10.0 the next comes at 10.5, or at once if the clock falls back to 3.0.
    if (!toldOthers_ && lock_.joined() &&
        (!lastPresenceCheck_ || realSeconds - *lastPresenceCheck_ >= kMinSaveInterval ||
         realSeconds < *lastPresenceCheck_)) {
        lastPresenceCheck_ = realSeconds;
        tellIfOthersPresent();
    }
    if (changedKeys_.empty() || file_.empty()) {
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
    if (!changedKeys_.empty()) {
        save();
    }
}

bool PreferenceStore::save() {
    if (file_.empty()) {
        return false;
    }
    // Set before the outcome is known, so a failing save is retried by tick() every half second
    // rather than each frame. Before the first tick lastClock_ is empty, which leaves the next
    // tick free to save without delay.
    lastSaveAt_ = lastClock_;
    const fs::path target = writeTarget(file_);
    if (!lock_.joined()) {
        // The folder may not have existed at open; the first save makes it.
        std::error_code ec;
        if (target.has_parent_path()) {
            // The error code is there to prevent an exception; a folder that could not be made
            // shows up as a failed write below.
            fs::create_directories(target.parent_path(), ec);
        }
        lock_.join(lockFileOf(target));
    }
    tellIfOthersPresent();

    std::string error;
    // Held until save() returns, so no copy that takes the lock can write between the read and the
    // replacement. If the lock cannot be joined at all, the save goes ahead without it.
    const SaveLock::Guard guard = lock_.lockForSave(kLockPatience);
    if (lock_.joined() && !guard) {
        error = "another copy of the game holds the save's lock and does not finish";
    } else if (std::optional<PreferenceValues> merged = readForMerge(target, error)) {
        // Suppose this copy loaded a=1, b=2 and set b=5 while another copy saved a=9. The file
        // gives a=9, b=2, and applying only b leaves a=9, b=5; writing all of values_ would bring
        // back a=1.
        for (const std::string& key : changedKeys_) {
            if (const auto mine = values_.find(key); mine != values_.end()) {
                (*merged)[key] = mine->second;
            }
        }
        if (Result<std::string> text = encodePreferenceFile(*merged); !text) {
            error = text.error();
        } else if (Status written = writeFileAtomically(file_, text.value()); !written) {
            error = written.error();
        } else {
            // Memory takes the merged result only after the write succeeded. Keys from other
            // copies appear here, and a key that is gone from the file and was not changed here
            // disappears.
            values_ = std::move(*merged);
            reindex();
        }
    }

    if (!error.empty()) {
        // A lasting failure (a full disk, a read-only folder) would otherwise add a line every half second.
        if (error != lastWriteError_) {
            log_.error("Cannot save preferences to " + quoted(file_) + ": " + error);
            lastWriteError_ = std::move(error);
        }
        // changedKeys_ is left as it was, so the next attempt applies the same keys again.
        return false;
    }
    // A non-empty lastWriteError_ means a failure was logged; this line closes it, and clearing
    // the text lets the same failure be logged anew later.
    if (!lastWriteError_.empty()) {
        log_.info("Saved preferences to " + quoted(file_) + " again");
        lastWriteError_.clear();
    }
    changedKeys_.clear();
    ++saveCount_;
    return true;
}

} // namespace orbit

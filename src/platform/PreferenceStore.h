#pragma once
/// The preference store: float, 32-bit integer and text values by key, kept across scene loads and
/// restarts in one file. Game-thread only. A key never written reads as 0 or the empty text, and a key
/// read with another kind than it was written with reads as the default of the kind asked for, so every
/// reader sees "nothing has happened yet" rather than a converted value.
///
/// Persistence: after open() the store saves itself, but only when a value really changed, at most every
/// half second (tick) and whenever flush() is called (scene loads, quit). A save takes the save's lock,
/// reads the file as it is now, applies only the keys this store changed since its last save, and writes a
/// temporary file of this process's own, synced and renamed over the file: a crash mid-save leaves the
/// previous file whole, and several copies of the game on one save keep every copy's keys (a key two
/// copies both change holds the later save's value). After a save the store holds what the file holds.
/// Every copy is told, in the log, once another copy uses the same save. A symbolic link as the file is
/// written through to its target.
///
/// Damage: a value that does not read (out of range, of an unknown kind) costs that key alone: it is
/// logged with its key, the file as it was is kept aside under a fresh numbered name ("<file>.damaged",
/// then ".damaged.1", ...), and every other key loads. A file that is not a preference file at all is
/// moved aside under a fresh numbered name and the store starts empty. Both decisions are made under the
/// save's lock, so a copy never sets aside a good file another copy just wrote. A file that exists but
/// cannot be opened or read (permissions, a lock, an I/O error), a folder, pipe or other non-file at the
/// path, is left exactly as it is, logged, and nothing is saved in that run. A failed save is logged,
/// loses nothing in memory and is retried later.
/// Destroying the store does not save: its owner flushes at quit.

#include "platform/Log.h"
#include "platform/PreferenceFile.h"
#include "platform/SaveLock.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace orbit {

class PreferenceStore {
public:
    enum class Kind { Float, Int, String };
    using Value = PreferenceValue; ///< alternatives in the order of Kind

    struct Entry {
        std::string key; ///< the key as written
        Kind kind;       ///< the kind it was last written with
        Value value;     ///< the value, holding the alternative that matches kind
    };

    /// Shortest time between two saves made by tick(), in seconds of the clock given to tick().
    static constexpr double kMinSaveInterval = 0.5;

    /// The store starts empty with no backing file; `log` must outlive the store.
    explicit PreferenceStore(Log& log);
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    /// The float under `key`; 0 when missing or written with another kind.
    float getFloat(std::string_view key) const;
    /// The integer under `key`; 0 when missing or written with another kind.
    std::int32_t getInt(std::string_view key) const;
    /// The text under `key` (bytes as written); empty when missing or written with another kind.
    std::string getString(std::string_view key) const;

    /// Writes value and kind. Marks the store changed only when the key was missing, the kind differs or
    /// the bits differ (so 0 and -0 differ, and writing the same NaN again is no change).
    /// A key that is not valid UTF-8 is refused with an error line (the file could not hold it).
    void setFloat(std::string_view key, float value);
    /// As setFloat, for the integer kind.
    void setInt(std::string_view key, std::int32_t value);
    /// As setFloat, for the text kind; any bytes are kept, including ones that are not UTF-8.
    void setString(std::string_view key, std::string value);

    /// Every key with its kind and value, sorted by key (byte order); for the state dump.
    std::vector<Entry> entries() const;

    /// Saves pending changes to the current file, then makes `file` the backing file and replaces the
    /// values in memory with its contents. A missing file gives an empty store. Damage is handled as the
    /// class comment says; whenever something cannot be kept aside or read, the store is left without a
    /// backing file so the data there is never overwritten. An empty path just drops the backing file
    /// (values stay in memory only). Never throws on file contents.
    /// Returns false when any of the file's values did not load or it is not a file the store can use.
    bool open(std::filesystem::path file);
    /// The backing file; empty when there is none.
    const std::filesystem::path& file() const { return file_; }

    /// Called once per frame with a monotonic clock in seconds: saves when something changed and at least
    /// kMinSaveInterval has passed since the last save (the first save is not delayed).
    void tick(double realSeconds);
    /// Saves now if something changed (scene loads and quit).
    void flush();
    /// Saves now whether or not something changed. Returns true when the file was written; false when
    /// there is no backing file or the save failed (logged; the store stays changed so a later save
    /// retries).
    bool save();

    /// True when some write since the last successful save changed the values.
    bool changed() const { return !changedKeys_.empty(); }
    /// Number of successful writes of the backing file since construction.
    std::size_t saveCount() const { return saveCount_; }

private:
    void set(std::string_view key, Value value);
    const Value* find(std::string_view key) const;
    /// Makes the lookup index name every value again, after values_ was replaced as a whole.
    void reindex();
    /// Logs, once per open, that another copy uses the save.
    void tellIfOthersPresent();
    /// Logs `why` and drops the backing file, leaving what is there untouched.
    void stopSaving(const std::string& why);
    /// The values in the file now, for a save to apply its changes to; damage is kept aside and logged.
    /// Nothing, with `error` set, when the file must not be written over.
    std::optional<PreferenceValues> readForMerge(const std::filesystem::path& target, std::string& error);

    Log& log_;                ///< where load and save failures go
    PreferenceValues values_; ///< the values, sorted by key
    /// Every value of values_ by its key (viewing the map's own key): components read some keys every
    /// frame, and a hash lookup costs a fraction of a walk down the sorted map comparing keys.
    std::unordered_map<std::string_view, const Value*> index_;
    std::filesystem::path file_;                     ///< the backing file; empty for none
    SaveLock lock_;                                  ///< joined while this store uses file_
    std::set<std::string, std::less<>> changedKeys_; ///< keys written with a new value since the last save
    bool toldOthers_ = false;                        ///< another copy's use of the save has been logged
    std::optional<double> lastPresenceCheck_;        ///< tick clock of the latest look for other copies
    std::size_t saveCount_ = 0;                      ///< successful writes of the backing file
    std::optional<double> lastClock_;  ///< time of the latest tick, for saves made outside tick()
    std::optional<double> lastSaveAt_; ///< clock time of the latest save attempt
    std::string lastWriteError_;       ///< failure text last logged, so a lasting failure is logged once
};

} // namespace orbit

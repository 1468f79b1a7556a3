/*
 * Keeps one random id in a text file and gives the same id back on later runs.
 * LoadOrCreateDeviceId() reads the file, drops trailing line ends and tests the rest with
 * IsUsableDeviceId(). If that fails, or there is no file, it takes a new id from MakeDeviceId()
 * and stores it through saveId(). A failed save costs only persistence: the caller still gets an
 * id.
 */
#include "services/GuestIdentity.h"

#include "platform/Log.h"

#include <array>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

namespace orbit {
namespace {

constexpr std::size_t kShortest = 10;
constexpr std::size_t kLongest = 128;

/// Writes the id to a temporary file and renames it over the old one, so a crash never leaves half an id.
bool saveId(const std::filesystem::path& file, const std::string& id, std::string& why) {
    std::error_code error;
    // A failure to create the folder is not tested here; it shows when the temporary file cannot
    // be written.
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), error);
    }
    // Placed beside the target so that the rename stays within one file system.
    const std::filesystem::path temporary = file.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << id << "\n";
        // Brings buffered write errors out before the check; the end of the block then closes the
        // file before it is renamed.
        out.flush();
        if (!out) {
            why = "cannot write " + temporary.string();
            return false;
        }
    }
    std::filesystem::rename(temporary, file, error);
    if (error) {
        why = "cannot rename " + temporary.string() + ": " + error.message();
        return false;
    }
    return true;
}

} // namespace

std::string MakeDeviceId() {
    std::random_device source;
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string id;
    for (int word = 0; word < 4; ++word) {
        // Each 32-bit word gives eight digits, lowest four bits first: 0x1A becomes "a1000000".
        // Four words make 32 digits.
        std::uint32_t bits = source();
        for (int nibble = 0; nibble < 8; ++nibble) {
            id += kDigits[bits & 0xF];
            bits >>= 4;
        }
    }
    return id;
}

bool IsUsableDeviceId(const std::string& id) {
    if (id.size() < kShortest || id.size() > kLongest) {
        return false;
    }
    for (char c : id) {
        // Rejects spaces, control characters and bytes above 127, whether char is signed (they are
        // negative) or unsigned (they are past '~').
        if (c <= ' ' || c > '~') {
            return false;
        }
    }
    return true;
}

std::string LoadOrCreateDeviceId(const std::filesystem::path& file, Log& log) {
    if (file.empty()) {
        return MakeDeviceId();
    }
    std::error_code error;
    if (std::filesystem::exists(file, error)) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string id = text.str();
        // Removes the newline saveId() adds, which would otherwise make every saved id unusable.
        while (!id.empty() && (id.back() == '\n' || id.back() == '\r')) {
            id.pop_back();
        }
        if (in && IsUsableDeviceId(id)) {
            return id;
        }
        const std::filesystem::path aside = file.string() + ".damaged";
        std::filesystem::rename(file, aside, error);
        log.warning("the guest identity in " + file.string() + " is damaged; kept as " + aside.string() +
                    ", a new guest identity is made");
    }
    std::string id = MakeDeviceId();
    if (std::string why; !saveId(file, id, why)) {
        log.warning("the guest identity cannot be kept (" + why + "); it lasts until the game closes");
    }
    return id;
}

} // namespace orbit

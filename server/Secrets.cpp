/*
 * Both functions fill a byte buffer through OpenSSL and share one hex encoder; a failed call
 * throws, so a caller never gets a partial result.
 */
#include "server/Secrets.h"

#include <array>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <stdexcept>
#include <vector>

namespace orbit::server {
namespace {

std::string hex(const unsigned char* data, std::size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        // The high half goes first: byte 0x1f becomes "1f".
        out.push_back(kDigits[data[i] >> 4]);
        out.push_back(kDigits[data[i] & 0x0f]);
    }
    return out;
}

} // namespace

std::string randomHex(int bytes) {
    std::vector<unsigned char> buffer(static_cast<std::size_t>(bytes));
    if (RAND_bytes(buffer.data(), bytes) != 1) {
        throw std::runtime_error("no random bytes from the system");
    }
    return hex(buffer.data(), buffer.size());
}

std::string digestHex(std::string_view text) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    if (EVP_Digest(text.data(), text.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1) {
        throw std::runtime_error("SHA-256 failed");
    }
    // The buffer fits the longest digest OpenSSL supports; only the first size bytes, 32 here, are
    // filled.
    return hex(digest.data(), size);
}

} // namespace orbit::server

#pragma once
/// Tokens and the digests the storage keeps in their place: a session token and a device id are as good
/// as a password for the player, so only their SHA-256 digests are ever written down.

#include <string>
#include <string_view>

namespace orbit::server {

/// `bytes` bytes from the system's cryptographic random source, as lower-case hex. Throws on failure.
std::string randomHex(int bytes);

/// SHA-256 of the text, as lower-case hex.
std::string digestHex(std::string_view text);

} // namespace orbit::server

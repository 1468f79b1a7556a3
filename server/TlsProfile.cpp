/*
 * Builds the server's TLS context in one pass: protocol range and suites first, then the
 * certificate chain and key, then a check that these two match. A failed load, suite setup or
 * match throws std::runtime_error, so the caller gets no context then.
 */
#include "server/TlsProfile.h"

#include <openssl/ssl.h>
#include <stdexcept>

namespace orbit::server {
namespace {

// TLS 1.2: ECDHE key exchange with AES-GCM or ChaCha20-Poly1305, nothing else. TLS 1.3 suites are all
// AEAD and forward secret.
constexpr const char* kTls12Ciphers = "ECDHE-ECDSA-AES128-GCM-SHA256:ECDHE-RSA-AES128-GCM-SHA256:"
                                      "ECDHE-ECDSA-AES256-GCM-SHA384:ECDHE-RSA-AES256-GCM-SHA384:"
                                      "ECDHE-ECDSA-CHACHA20-POLY1305:ECDHE-RSA-CHACHA20-POLY1305";
// OpenSSL keeps TLS 1.3 suites apart from the older cipher list, so they need their own string and
// call.
constexpr const char* kTls13Suites =
    "TLS_AES_128_GCM_SHA256:TLS_AES_256_GCM_SHA384:TLS_CHACHA20_POLY1305_SHA256";
constexpr const char* kGroups = "X25519:prime256v1:secp384r1";

} // namespace

boost::asio::ssl::context makeServerTlsContext(const std::string& certFile, const std::string& keyFile) {
    namespace ssl = boost::asio::ssl;
    ssl::context context(ssl::context::tls_server);
    // Borrowed pointer: context still owns it and frees it, also when a throw below leaves the
    // function.
    SSL_CTX* native = context.native_handle();
    SSL_CTX_set_min_proto_version(native, TLS1_2_VERSION);
    SSL_CTX_set_max_proto_version(native, TLS1_3_VERSION);
    // With server preference our list order decides: a TLS 1.2 client offering ECDHE-RSA with
    // AES256 and AES128 gets AES128 under an RSA certificate.
    SSL_CTX_set_options(native,
                        SSL_OP_NO_COMPRESSION | SSL_OP_NO_RENEGOTIATION | SSL_OP_CIPHER_SERVER_PREFERENCE);
    if (SSL_CTX_set_cipher_list(native, kTls12Ciphers) != 1 ||
        SSL_CTX_set_ciphersuites(native, kTls13Suites) != 1 ||
        SSL_CTX_set1_groups_list(native, kGroups) != 1) {
        throw std::runtime_error("the TLS library does not offer the server's cipher suites");
    }
    boost::system::error_code error;
    context.use_certificate_chain_file(certFile, error);
    if (error) {
        throw std::runtime_error("cannot load the TLS certificate " + certFile + ": " + error.message());
    }
    context.use_private_key_file(keyFile, ssl::context::pem, error);
    if (error) {
        throw std::runtime_error("cannot load the TLS key " + keyFile + ": " + error.message());
    }
    // Needs both files loaded, as it compares the key with the certificate's public key.
    if (SSL_CTX_check_private_key(native) != 1) {
        throw std::runtime_error("the TLS key " + keyFile + " does not belong to the certificate " +
                                 certFile);
    }
    return context;
}

} // namespace orbit::server

#pragma once
/// The server's TLS settings: TLS 1.2 and 1.3 only, forward-secret AEAD cipher suites only (the common
/// "intermediate" server profile), no TLS compression, no renegotiation. Unlike that profile the server's
/// cipher order wins, so that an old client cannot steer a connection to the weakest suite on the list.

#include <boost/asio/ssl/context.hpp>
#include <string>

namespace orbit::server {

/// Throws std::runtime_error naming the file when the certificate chain or the key cannot be loaded or
/// do not belong together.
boost::asio::ssl::context makeServerTlsContext(const std::string& certFile, const std::string& keyFile);

} // namespace orbit::server

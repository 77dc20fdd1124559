// URL helpers for addresses that come from outside (a catalogue, a setting): scheme checks and the percent
// encoding that keeps a value from changing a URL's shape.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::net {

// True for an absolute http:// or https:// URL with a host (scheme case-insensitive).
bool isHttpUrl(std::string_view url);
// Percent-encodes everything but the unreserved characters A-Z a-z 0-9 - . _ ~ (upper-case hex).
std::string percentEncode(std::string_view text);
// Decodes %XX escapes ('+' stays '+'); a malformed escape is kept as it stands.
std::string percentDecode(std::string_view text);
// The decoded value of `key` in the URL's query (before any '#'); nothing if the key is absent.
std::optional<std::string> queryValue(std::string_view url, std::string_view key);

}  // namespace platform::net

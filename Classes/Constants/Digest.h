#pragma once
#include <string>

// The MD5 digest (RFC 1321) of the bytes of `text` as 32 lower-case
// hexadecimal digits; "" only if the crypto library refuses the digest.
std::string md5(const std::string& text);

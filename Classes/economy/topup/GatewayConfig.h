#pragma once
#include <optional>
#include <string>

// Where and as whom the card-charge request goes: read from "gateway.xml" in
// the data directory, never from the shipped assets, so no credential is part
// of the game. One root element `gateway` whose attributes are the fields
// below; `caFile`, `connectTimeoutSeconds` and `timeoutSeconds` may be left
// out.
//
// A missing or unreadable file, an empty required value, a host that is more
// than "name[:port]" (so it cannot change the request's path) or a time-out
// that is not a whole number from 1 to 600 gives no configuration and one log
// line with the reason. No value read here is ever logged.
struct GatewayConfig {
    static constexpr const char* kFileName = "gateway.xml";

    std::string gatewayHost;  // "host" or "host:port"
    std::string merchantId;
    std::string merchantAccount;
    std::string merchantPassword;
    std::string payerFullName;
    std::string payerEmail;
    std::string payerMobile;
    std::string caFile;  // a PEM bundle that replaces the system's roots; "" for the system's
    long connectTimeoutSeconds = 15;
    long timeoutSeconds = 60;

    static std::optional<GatewayConfig> load(const std::string& path);
    // The file of that name in the stage's writable directory.
    static std::optional<GatewayConfig> loadFromDataDir();
    // Letters, digits, '-' and '.', optionally ":" and a port 1..65535.
    static bool validHost(const std::string& host);
};

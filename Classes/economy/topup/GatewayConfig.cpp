#include "economy/topup/GatewayConfig.h"

#include <pugixml.hpp>

#include <charconv>
#include <cstring>

#include "engine/Stage.h"

namespace {

bool wholeSeconds(const char* text, long& out) {
    const char* end = text + std::strlen(text);
    long v = 0;
    auto [p, ec] = std::from_chars(text, end, v);
    if (ec != std::errc() || p != end || v < 1 || v > 600) return false;
    out = v;
    return true;
}

}  // namespace

bool GatewayConfig::validHost(const std::string& host) {
    size_t colon = host.find(':');
    std::string name = host.substr(0, colon);
    if (name.empty() || name.size() > 253 || name.front() == '.' || name.front() == '-') return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
        if (!ok) return false;
    }
    if (colon == std::string::npos) return true;
    std::string port = host.substr(colon + 1);
    if (port.empty() || port.size() > 5) return false;
    int v = 0;
    auto [p, ec] = std::from_chars(port.data(), port.data() + port.size(), v);
    return ec == std::errc() && p == port.data() + port.size() && v >= 1 && v <= 65535;
}

std::optional<GatewayConfig> GatewayConfig::load(const std::string& path) {
    auto refuse = [](const char* why) -> std::optional<GatewayConfig> {
        eng::logf("%s: %s; the top-up is not set up", kFileName, why);
        return std::nullopt;
    };
    std::optional<std::vector<char>> bytes = eng::files().read(path);
    if (!bytes) return refuse("not found");
    pugi::xml_document doc;
    if (!doc.load_buffer(bytes->data(), bytes->size())) return refuse("not readable XML");
    pugi::xml_node root = doc.child("gateway");
    if (!root) return refuse("no gateway element");

    GatewayConfig c;
    struct Field { const char* name; std::string* value; } required[] = {
        {"gatewayHost", &c.gatewayHost},         {"merchantId", &c.merchantId},
        {"merchantAccount", &c.merchantAccount}, {"merchantPassword", &c.merchantPassword},
        {"payerFullName", &c.payerFullName},     {"payerEmail", &c.payerEmail},
        {"payerMobile", &c.payerMobile},
    };
    for (const Field& f : required) {
        *f.value = root.attribute(f.name).as_string();
        if (f.value->empty()) {
            eng::logf("%s: %s is missing; the top-up is not set up", kFileName, f.name);
            return std::nullopt;
        }
    }
    if (!validHost(c.gatewayHost)) return refuse("gatewayHost is not a host name with an optional port");
    c.caFile = root.attribute("caFile").as_string();
    if (pugi::xml_attribute a = root.attribute("connectTimeoutSeconds"); a && !wholeSeconds(a.value(), c.connectTimeoutSeconds))
        return refuse("connectTimeoutSeconds is not a whole number from 1 to 600");
    if (pugi::xml_attribute a = root.attribute("timeoutSeconds"); a && !wholeSeconds(a.value(), c.timeoutSeconds))
        return refuse("timeoutSeconds is not a whole number from 1 to 600");
    return c;
}

std::optional<GatewayConfig> GatewayConfig::loadFromDataDir() {
    return load(eng::files().writableDir() + kFileName);
}

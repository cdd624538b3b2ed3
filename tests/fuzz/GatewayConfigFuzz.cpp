// The gateway settings of the data directory replaced by the input. A
// configuration that loads has a host that cannot change the request's path
// and time-outs from 1 to 600 seconds.
#include <string>

#include "economy/topup/GatewayConfig.h"
#include "engine/Stage.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Sandbox& box = fuzz::Sandbox::get();
    box.reset();
    box.writeWritable(GatewayConfig::kFileName, std::string_view(reinterpret_cast<const char*>(data), size));
    fuzz::bootStage(fuzz::kNow);
    const std::optional<GatewayConfig> c = GatewayConfig::loadFromDataDir();
    if (c) {
        if (!GatewayConfig::validHost(c->gatewayHost)) fuzz::fail("a host that is not a host");
        if (c->gatewayHost.find_first_of("/?#@ ") != std::string::npos) fuzz::fail("a host that changes the path");
        for (long t : {c->connectTimeoutSeconds, c->timeoutSeconds})
            if (t < 1 || t > 600) fuzz::fail("a time-out out of range");
    }
    eng::Stage::get().shutdown();
    return 0;
}

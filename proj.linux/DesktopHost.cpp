/*
 * Keeps the method name of each call, logs the call and turns "addExit" into a quit request.
 */
#include "DesktopHost.h"

#include "engine/Stage.h"

void DesktopHost::callStatic(const std::string& className, const std::string& method, const std::string& signature) {
    calls_.push_back(method);
    eng::logf("host: %s.%s%s", className.c_str(), method.c_str(), signature.c_str());
    if (method == "addExit") eng::Stage::get().requestQuit();
}

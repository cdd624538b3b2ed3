#pragma once
#include <string>
#include <vector>

#include "engine/Services.h"

// The desktop stands in for the host application: it has no advertisements
// and no rating page, so it only records and logs each call; leaving the game
// ends the main loop, after which the desktop entry releases the scene.
class DesktopHost : public eng::HostBridge {
public:
    void callStatic(const std::string& className, const std::string& method, const std::string& signature) override;
    bool hasRatingPage() const override { return false; }
    const std::vector<std::string>& calls() const { return calls_; }  // method names in order

private:
    std::vector<std::string> calls_;
};

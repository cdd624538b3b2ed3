#pragma once
#include "engine/Stage.h"

// The application's hooks into the engine's life cycle.
class AppDelegate : public eng::App {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

#pragma once
#include "engine/Stage.h"

// The application's hooks into the engine's life cycle. The launch installs
// the game's parts (app/GameParts.h) and runs one scene with the controller.
class AppDelegate : public eng::App {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

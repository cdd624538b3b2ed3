/*
 * Starts the game's single scene, and halts or resumes the frame loop and the music as the
 * application leaves and regains the foreground.
 */
#include "app/AppDelegate.h"

#include "app/GameParts.h"
#include "engine/Layer.h"
#include "frame/control/GameControl.h"

bool AppDelegate::applicationDidFinishLaunching() {
    installGameParts();
    eng::Stage& stage = eng::Stage::get();
    stage.setFrameInterval(1.0 / 60.0);
    eng::Ptr<eng::Scene> scene = eng::Scene::create();
    eng::Ptr<GameControl> control = GameControl::create();
    // Leaves before run, so a half-built scene is not started.
    if (!scene || !control) return false;
    scene->addChild(control.get());
    stage.run(scene);
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    eng::Stage::get().stopLoop();
    eng::audio().pauseMusic();
}

void AppDelegate::applicationWillEnterForeground() {
    eng::Stage::get().startLoop();
    eng::audio().resumeMusic();
}

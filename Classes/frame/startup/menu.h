#pragma once
#include <string>

#include "engine/Menu.h"
#include "frame/control/ActionDelegate.h"
#include "frame/control/GameLayer.h"

// The title menu (model 1): the game logo in the current language, two
// animated armatures, a credit line, and the buttons start (to the save-slot
// screen), sound on and off, language (the chooser) and close (leaves the
// application through the host); the Back key acts as close.
class menu : public GameLayer, public ActionDelegate {
public:
    static constexpr int kBackgroundTag = 30;
    static constexpr int kLogoTag = 234;
    static constexpr int kMenuTag = 6;
    static constexpr int kMenuZ = 20;
    static constexpr int kCreditTag = 5;
    static constexpr const char* kCredit = "Zendra - Orbel Studio";

    static eng::Ptr<menu> create();
    bool init() override;
    ~menu() override;

    void setPlayer(PlayerClass* p) override;
    // Switches the main menu and the Back key; advertisements stay as they are.
    void setEnable(bool on) override;
    void onKeyReleased(int keyCode) override;

    // ---- ActionDelegate ----------------------------------------------------
    // Only the chooser's answer (code 99) is handled.
    void actionDelegate(int code, int value) override;
    std::string getText(int id) override;

    void menuStartCallback(eng::Node* sender);
    void menuSoundCallback(eng::Node* sender);
    void menuLangCallback(eng::Node* sender);
    void menuCloseCallback(eng::Node* sender);

    std::string className() const override { return "menu"; }

    eng::MenuItem* startButton = nullptr;
    eng::MenuItem* soundButton = nullptr;
    eng::MenuItem* languageButton = nullptr;
};

#pragma once
#include <string>

#include "engine/Menu.h"
#include "engine/Sprite.h"

class ActionDelegate;
class PlayerClass;

// The language chooser: a popup over the screen that opens it (the loading
// screen on the first run, the title menu on request). It reloads the text
// table in the chosen language and answers its owner with action code 99:
// value 1 English, 2 Vietnamese, 0 closed without a choice. The owner removes
// it (tag 555) inside that answer; the answer is the popup's last act.
class LangClass : public eng::Sprite {
public:
    static constexpr int kTag = 555;
    static constexpr int kZOrder = 2000;
    static constexpr int kAnswerCode = 99;
    static constexpr const char* kTitle = "Ngôn ngữ-Language";
    // The width the title may take on its plate (the plate's face less a margin).
    static constexpr float kTitleRoom = 156;

    // Children by tag: the mask and the panel; inside the panel the title
    // plate and the menu.
    static constexpr int kMaskTag = 0;
    static constexpr int kPanelTag = 1;
    static constexpr int kTitlePlateTag = 5;
    static constexpr int kMenuTag = 2;

    static eng::Ptr<LangClass> create();
    bool init() override;
    ~LangClass() override;

    void setDelegate(ActionDelegate* d) { delegate = d; }
    // Builds the popup for the player's current language and slides it in.
    void setPlayer(PlayerClass* p);

    void menuEnCallback(eng::Node* sender);
    void menuViCallback(eng::Node* sender);
    void menuCloseCallback(eng::Node* sender);
    // Fills the player's text table from the shipped table in `language` and
    // answers the owner.
    void loadText(int language);

    eng::MenuItem* englishButton() const { return english_; }
    eng::MenuItem* vietnameseButton() const { return vietnamese_; }
    eng::MenuItem* closeButton() const { return close_; }

    std::string className() const override { return "LangClass"; }

    ActionDelegate* delegate = nullptr;  // the owner, not owned
    PlayerClass* player = nullptr;       // not owned

private:
    void LangClassfinish(eng::Node* panel);

    eng::MenuItem* english_ = nullptr;
    eng::MenuItem* vietnamese_ = nullptr;
    eng::MenuItem* close_ = nullptr;  // only while a language is set
};

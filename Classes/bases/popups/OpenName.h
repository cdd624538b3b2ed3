#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "bases/popups/SpringPanel.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"

class ActionDelegate;
class PlayerClass;
namespace eng { class TextBox; }

// The name popup: a text box with the character's name, a confirm button, a
// shortcut to the card top-up and a close item. A name is taken when it is 4
// to 8 bytes of valid, printable UTF-8 that an XML file can hold and no
// opponent carries it; a longer name is refused, not cut. The box stops only
// a pathological paste, at kBoxBytes (whole characters). Answers the
// owner (334, 1) once the name is stored in the character, (334, 0) when closed
// and (200, 1) for the top-up; the owner removes it (tag 334) and saves.
class OpenName : public eng::Sprite {
public:
    static constexpr int kAnswerCode = 334;
    static constexpr int kTopUpCode = 200;
    static constexpr int kHeadingTag = 70;
    static constexpr int kEditBoxTag = 71;
    static constexpr int kErrorTag = 72;
    static constexpr int kMinBytes = 4;
    static constexpr int kMaxBytes = 8;
    static constexpr int kBoxBytes = 64;

    static eng::Ptr<OpenName> create();
    bool init() override;

    void setDelegate(ActionDelegate* owner) { delegate = owner; }
    void setPlayer(PlayerClass* p);
    void openList();
    void setEnable(bool on);
    // The name rule; a refused name empties the box and shows the error line.
    bool checkName(const char* text);
    // The rule alone: byte length, UTF-8 without control characters, U+FFFE
    // or U+FFFF, and no byte-for-byte match among `taken`.
    static bool nameAllowed(std::string_view text, const std::vector<std::string>& taken);

    void menuNap1Callback(eng::Node* sender);
    void menuNap2Callback(eng::Node* sender);
    void menuCloseCallback(eng::Node* sender);
    void movefinish(eng::Node* node);
    void closefinish(eng::Node* panel);
    eng::Ptr<eng::Sprite> getSprite(int tag, const std::string& frame, float x, float y);

    eng::TextBox* editBox() const;
    std::string className() const override { return "OpenName"; }

    bool enabled = true;
    spring::Parts parts;  // the panel is `parts.panel`
    PlayerClass* player = nullptr;       // not owned
    ActionDelegate* delegate = nullptr;  // the owner; not owned
    eng::MenuItem* confirmItem = nullptr;
    eng::MenuItem* topUpItem = nullptr;

protected:
    ~OpenName() override;

private:
    std::string text(int id) const;
};

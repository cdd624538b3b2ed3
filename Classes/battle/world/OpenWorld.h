#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Sprite.h"

class ActionDelegate;
class ControlObject;
class PlayerClass;
class WorldObject;

// The world list: the world map picture with one button per world of the
// character, placed at the world's position, dimmed while the character's
// level is below the world's entry level. Worlds whose day and night time has
// come change between sun and moon, in memory only (the owner saves them).
//
// Call order: create, setDelegate, setPlayer, openList(the world the player
// is in; the city passes 0, the home). A world button answers the owner
// (222, world id), the close item and Back (222, -1); both disable the popup's menus
// first. The owner removes it (tag 222).
class OpenWorld : public eng::Sprite {
public:
    static constexpr int kAnswerCode = 222;
    static constexpr int kClosedValue = -1;
    static constexpr int kTitlePlateTag = 5;
    static constexpr int kCloseMenuTag = 110;
    static constexpr int kWorldMenuTag = 111;
    static constexpr int kRingZ = 50;

    static eng::Ptr<OpenWorld> create();
    bool init() override;
    ~OpenWorld() override;

    void setDelegate(ActionDelegate* owner) { delegate = owner; }
    void setPlayer(PlayerClass* p);
    void openList(int worldId);
    void setEnable(bool on);
    void updateSecond(float dt);
    void menuItemCallback(ControlObject* button);
    void menuCloseCallback(eng::Node* sender);

    std::string className() const override { return "OpenWorld"; }

    ActionDelegate* delegate = nullptr;  // the owner; not owned
    PlayerClass* player = nullptr;       // not owned
    std::string frameName;
    int currentWorldId = 0;
    uint32_t now = 0;
    std::vector<ControlObject*> worldButtons;  // children of the world menu; entry i is world i

private:
    // The next change time and, for the list's first look, a random type for
    // a world that is neither sun nor moon; in the per-second refresh it
    // becomes a sun.
    void changeDayNight(WorldObject& w, bool randomOther);
    // The character's level: its main hero's (the first owned hero), or the
    // slot's when it owns none.
    int characterLevel() const;
    bool locked(const WorldObject& w) const;
    const std::string& chooseFrame(const WorldObject& w, bool isLocked);
};

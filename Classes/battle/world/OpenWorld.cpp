/*
 * Shows the world map as a popup with a button for each of the player's worlds and reports the
 * pressed one to the owner. setPlayer puts up the title, the map and the close item; openList then
 * reads the clock, turns the worlds whose time is over, makes the buttons and starts a refresh
 * that repeats the check every second. Both passes take the time from `now` and the level from
 * characterLevel, so they judge a world the same way. A press first shuts both menus and then
 * calls the delegate, which decides what follows.
 */
#include "battle/world/OpenWorld.h"

#include <cmath>

#include "engine/Armature.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/Stage.h"
#include "frame/control/ActionDelegate.h"
#include "frame/records/HeroObject.h"
#include "frame/records/PlayerClass.h"
#include "frame/widgets/ControlObject.h"

namespace {
constexpr int kTitleText = 155;
constexpr int kLevelWordText = 5;
constexpr int kSun = 1;
constexpr int kMoon = 2;
// The random part of a phase, added to a fixed 3000 seconds, so a new sun or moon is set to last
// about 3000 to 6000 seconds.
constexpr float kChangeSeconds = 3000;
constexpr float kMapHeight = 480;
}  // namespace

eng::Ptr<OpenWorld> OpenWorld::create() { return eng::createNode<OpenWorld>(); }

bool OpenWorld::init() {
    if (!eng::Sprite::init()) return false;
    currentWorldId = 0;
    return true;
}

OpenWorld::~OpenWorld() {
    unscheduleAll();
    worldButtons.clear();
    eng::logf("remove OpenWorld");
}

// Call setDelegate first: without a delegate the title stays empty. The player's worlds are not
// read here but in openList.
void OpenWorld::setPlayer(PlayerClass* p) {
    player = p;
    eng::Ptr<eng::Sprite> plate = eng::Sprite::fromFrame("mvtitle.png");
    plate->setPosition(155, 450);
    addChild(plate, 10, kTitlePlateTag);
    eng::Ptr<eng::Label> title = eng::Label::create(delegate ? delegate->getText(kTitleText) : std::string());
    title->setPosition(102, 32);
    plate->addChild(title, 100, 1);

    setFrame("mapworld.png");
    setPosition(400, 240);

    eng::Ptr<eng::MenuItem> close =
        eng::MenuItem::fromFrames("close.png", "", "", [this](eng::Node* s) { menuCloseCallback(s); });
    close->setPosition(760, 440);
    eng::Ptr<eng::Menu> menu = eng::Menu::create();
    menu->addChild(close);
    addChild(menu, 110, kCloseMenuTag);
    // Back closes like the close item, and only while the list's buttons answer.
    addChild(eng::KeyListener::create([this, m = menu.get()](int key) {
        if (key == static_cast<int>(eng::Key::Back) && m->enabled()) menuCloseCallback(nullptr);
    }));
}

// Counts from `now`, so both callers read the clock first. Floats between 2^30 and 2^31 lie 128
// apart, so a time stored in that range is a multiple of 128 seconds.
void OpenWorld::changeDayNight(WorldObject& w, bool randomOther) {
    // The sum is formed in single precision, as the stored times always were.
    const float next = static_cast<float>(now + 3000u) + eng::random().next01() * kChangeSeconds;
    w.timetype = static_cast<uint32_t>(next);
    if (w.type == kSun) {
        w.type = kMoon;
    } else if (w.type == kMoon || !randomOther) {
        w.type = kSun;
    } else {
        // Rounding a value from 1 up to 2 gives sun or moon with equal chance: a draw of 0.3 makes
        // 1.3 and then 1, a draw of 0.5 makes 1.5 and then 2.
        w.type = static_cast<int>(std::lround(eng::random().next01() + 1));
    }
}

int OpenWorld::characterLevel() const {
    if (!player) return 0;
    // The slot's copy of the level is written only when the slot is saved;
    // a level gained since (in a world fight) is the main hero's alone.
    if (const HeroObject* main = player->ownedHeroes.front()) return main->lv;
    return player->currentData ? player->currentData->lv : 0;
}

// Reaching the entry level is enough: with lvr 10, level 9 is locked and level 10 is not. Without
// a player nothing is locked.
bool OpenWorld::locked(const WorldObject& w) const { return player && characterLevel() < w.lvr; }

// The later choice wins: an open world 0 shows the home picture even when it is the current one,
// while a locked world keeps its dimmed sun, moon or star. The result refers to the member
// `frameName`, which the next call overwrites, so callers copy it.
const std::string& OpenWorld::chooseFrame(const WorldObject& w, bool isLocked) {
    const char* base = w.type == kSun ? "sun" : w.type == kMoon ? "moon" : "star";
    frameName = std::string(base) + (isLocked ? "_dis.png" : ".png");
    if (!isLocked) {
        if (w.id == currentWorldId) frameName = "self_local.png";
        if (w.id == 0) frameName = "home.png";
    }
    return frameName;
}

void OpenWorld::openList(int worldId) {
    currentWorldId = worldId;
    now = eng::clock().unixSeconds();
    eng::Ptr<eng::Menu> menu = eng::Menu::create();
    if (player) {
        int i = 0;
        for (WorldObject* w : player->worlds) {
            eng::Ptr<ControlObject> b = ControlObject::create();
            b->value2 = w->id;
            b->value3 = w->lvr;
            // Done before the frame is chosen, so the button opens with the new type.
            if (now >= w->timetype) changeDayNight(*w, true);
            const bool isLocked = locked(*w);
            // World positions count y down from the top of the 480-high map, the scene counts it
            // upwards: a stored 100 becomes 380.
            const eng::Vec2 at{static_cast<float>(w->__x), kMapHeight - static_cast<float>(w->__y)};

            eng::Ptr<eng::Armature> ring = eng::Armature::create("guangquan");
            ring->setPosition(at);
            addChild(ring, kRingZ);
            if (isLocked) {
                // Still on its first picture: a ring that never played shows none.
                ring->playIndex(0);
                ring->stop();
                ring->setScale(0.45f, 0.27f);
            } else {
                ring->playIndex(0);
                if (w->id == currentWorldId)
                    ring->setScale(0.7f, 0.4f);
                else
                    ring->setScale(0.45f, 0.27f);
            }
            const std::string frame = chooseFrame(*w, isLocked);
            // The first number is the place in the list, from 1; the answer to the owner uses
            // value2, the world's id.
            b->setPro(i + 1, frame, frame, this, [this](ControlObject* c) { menuItemCallback(c); },
                      w->__x, static_cast<int>(at.y));
            b->setContentSize({80, 80});
            b->setAnchor({0.5f, 0.25f});
            b->setScale(0.8f);
            b->setEnabled(!isLocked);

            const std::string word = delegate ? delegate->getText(kLevelWordText) : std::string();
            b->label = eng::Label::create(word + " " + std::to_string(w->lvr) + "-" + std::to_string(w->lvr + 5));
            b->label->setScale(0.875f);  // 14 px on a button drawn at 0.8: white on the land reads at that size
            b->label->setPosition(40, -10);
            b->addChild(b->label.get(), 10);

            menu->addChild(b);
            // Pushed for every world in list order, because updateSecond pairs button i with world
            // i; a world left out here would shift all later pairs.
            worldButtons.push_back(b.get());
            ++i;
        }
    }
    addChild(menu, 100, kWorldMenuTag);
    schedule([this](float dt) { updateSecond(dt); }, 1.0f, "updateSecond");
}

void OpenWorld::updateSecond(float) {
    if (!player) return;
    now = eng::clock().unixSeconds();
    for (size_t i = 0; i < worldButtons.size(); ++i) {
        WorldObject* w = player->worlds.atInt(static_cast<int>(i));
        // Only a world that turns in this tick has its button redrawn; its lock is judged again at
        // that moment with the level the character has by then.
        if (!w || now < w->timetype) continue;
        changeDayNight(*w, false);
        ControlObject* b = worldButtons[i];
        const bool isLocked = b->value3 > characterLevel();
        b->setEnabled(!isLocked);
        const std::string frame = chooseFrame(*w, isLocked);
        b->setNormal(frame);
        b->setSelected(frame);
        b->setContentSize({80, 80});
    }
}

void OpenWorld::setEnable(bool on) {
    // The menus are found by tag, so a call before openList passes over the world menu that does
    // not exist yet.
    for (int tag : {kCloseMenuTag, kWorldMenuTag})
        if (auto* menu = dynamic_cast<eng::Menu*>(childByTag(tag))) menu->setEnabled(on);
}

void OpenWorld::menuItemCallback(ControlObject* button) {
    // Shut before the answer, so a second press cannot send another one. The owner may remove the
    // popup while it handles the call, so the call stays last.
    setEnable(false);
    if (delegate) delegate->actionDelegate(kAnswerCode, button->value2);
}

void OpenWorld::menuCloseCallback(eng::Node*) {
    setEnable(false);
    if (delegate) delegate->actionDelegate(kAnswerCode, kClosedValue);
}

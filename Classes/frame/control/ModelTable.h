#pragma once
#include <functional>
#include <map>

#include "engine/Ref.h"
#include "frame/control/GameLayer.h"
#include "frame/control/Models.h"

class GameplayDelegate;
class PlayerClass;

// Creates the screen of a model: create(), tag, delegate, player and, where
// the screen takes one, the argument call. The controller adds and places it.
using ScreenFactory =
    std::function<eng::Ptr<GameLayer>(int model, int argument, GameplayDelegate* delegate, PlayerClass* player)>;

// Model number -> screen. A number without a row names no screen. The frame
// knows no screen of its own: the program's assembly (app/GameParts) installs
// the game's rows before the controller opens its first screen.
class ModelTable {
public:
    static const ScreenFactory* find(int model);

    // Replaces the game's rows.
    static void setRows(std::map<int, ScreenFactory> rows);

    // Tests put a screen of their own under a model number; such a row wins
    // over the table's own.
    static void setTestRow(int model, ScreenFactory factory);
    static void clearTestRows();
};

// Row of a screen without argument.
template <class T>
eng::Ptr<GameLayer> screenRow(int model, int /*argument*/, GameplayDelegate* delegate, PlayerClass* player) {
    eng::Ptr<T> screen = T::create();
    if (!screen) return nullptr;
    screen->setTag(model);
    screen->setDelegate(delegate);
    screen->setPlayer(player);
    return screen;
}

// Row of a screen that takes the argument through `Call` after setPlayer.
template <class T, void (T::*Call)(int)>
eng::Ptr<GameLayer> screenRowWith(int model, int argument, GameplayDelegate* delegate, PlayerClass* player) {
    eng::Ptr<T> screen = T::create();
    if (!screen) return nullptr;
    screen->setTag(model);
    screen->setDelegate(delegate);
    screen->setPlayer(player);
    (screen.get()->*Call)(argument);
    return screen;
}

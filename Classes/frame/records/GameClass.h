#pragma once
#include "engine/Node.h"
#include "engine/Ref.h"
#include "frame/records/FireObject.h"

// Counters and lists of one map screen. A plain object owned by its screen.
class GameClass {
public:
    GameClass() = default;
    GameClass(const GameClass&) = delete;
    GameClass& operator=(const GameClass&) = delete;
    ~GameClass();  // each list lets its elements go once

    int spawnTimer = 0;
    int monsterTimer = 0;
    int wave = 0;
    int waveCount = 0;
    int damage = 0;
    int mp = 0;
    int pp = 0;
    eng::RefList<eng::Node> removals;
    eng::RefList<FireObject> playerShots;
    eng::RefList<FireObject> foeShots;
};

/*
 * Empties the three lists explicitly, removals first, then the shots.
 */
#include "frame/records/GameClass.h"

GameClass::~GameClass() {
    removals.clear();
    playerShots.clear();
    foeShots.clear();
}

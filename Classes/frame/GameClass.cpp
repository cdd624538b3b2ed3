#include "frame/GameClass.h"

GameClass::~GameClass() {
    removals.clear();
    playerShots.clear();
    foeShots.clear();
}

#pragma once
// Private to the MapClassPlay sources (MapClassPlay*.cpp): what both of them
// use. Nothing else includes this.
#include "engine/Stage.h"

namespace playfield {

inline constexpr const char* kHeroFrame = "mvnpcstand.png";

inline int depth(int base, float y) { return static_cast<int>(static_cast<float>(base) - y); }

// A drawn number in [0, n); a product that rounds up to n counts as 0.
inline int pick(int n) {
    const int k = static_cast<int>(eng::random().next01() * static_cast<float>(n));
    return k >= n || k < 0 ? 0 : k;
}

}  // namespace playfield

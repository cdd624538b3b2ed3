#pragma once
#include <climits>
#include <cmath>

// Arithmetic on numbers that came from a file (a save file or a catalogue a
// player may have edited): taken in a wider type and brought back into the
// int range, so that no value, however absurd, overflows.

constexpr int saturateInt(long long v) { return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v); }

// int(x) toward zero, the ends of the range for what lies past them, 0 for nan.
inline int saturateInt(double x) {
    if (std::isnan(x)) return 0;
    if (x >= 2147483647.0) return INT_MAX;
    if (x <= -2147483648.0) return INT_MIN;
    return static_cast<int>(x);
}

constexpr int addCapped(int a, long long b) { return saturateInt(static_cast<long long>(a) + b); }

// One more, staying at the top of the range.
constexpr void stepUp(int& v) {
    if (v < INT_MAX) ++v;
}

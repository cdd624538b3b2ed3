/*
 * Small value types for positions, sizes, boxes, colours and 2D transforms. Transforms combine by
 * multiplication, map points with apply and boxes with applyRect, and inverse leads back from the
 * outer space to the inner one. Equality compares floats exactly, with no tolerance.
 */
#pragma once
#include <cmath>
#include <cstdint>

namespace eng {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float k) const { return {x * k, y * k}; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Size {
    float w = 0, h = 0;
    constexpr Size() = default;
    constexpr Size(float w_, float h_) : w(w_), h(h_) {}
    constexpr bool operator==(const Size&) const = default;
};

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), w(w_), h(h_) {}
    // Edges inclusive.
    constexpr bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    // Touching edges count, as in contains: a box from 0 to 10 meets one that starts at 10.
    constexpr bool intersects(const Rect& o) const {
        return !(o.x > x + w || o.x + o.w < x || o.y > y + h || o.y + o.h < y);
    }
    constexpr float minX() const { return x; }
    constexpr float maxX() const { return x + w; }
    constexpr float minY() const { return y; }
    constexpr float maxY() const { return y + h; }
    constexpr float midX() const { return x + w / 2; }
    constexpr float midY() const { return y + h / 2; }
    constexpr bool operator==(const Rect&) const = default;
};

struct Rgb {
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Rgb&) const = default;
};

// 2D affine transform: [a c tx; b d ty].
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this * o: apply o first, then this.
    constexpr Affine operator*(const Affine& o) const {
        // The translation of o passes through this matrix before this translation is added: a
        // scale by 2 times a move by 3 moves by 6.
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Affine inverse() const {
        float det = a * d - b * c;
        // A transform that flattens the plane, such as a scale of 0, has no inverse. The all-zero
        // result sends every point to the origin and avoids dividing by zero.
        if (det == 0) return Affine{0, 0, 0, 0, 0, 0};
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        // The translation is undone through the inverted matrix: for scale 2 and tx 10 the result
        // is scale 0.5 and tx -5, so 20 goes back to 5.
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    Rect applyRect(const Rect& r) const;
};

// Gives the upright box around the four moved corners, which is larger than the shape itself when
// that is tilted. A quarter turn (a 0, b 1, c -1, d 0) takes {0, 0, 10, 4} to {-4, 0, 4, 10}.
// Width and height come out non-negative even for a mirroring transform.
inline Rect Affine::applyRect(const Rect& r) const {
    Vec2 p[4] = {apply({r.x, r.y}), apply({r.x + r.w, r.y}), apply({r.x, r.y + r.h}), apply({r.x + r.w, r.y + r.h})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) {
        x0 = std::fmin(x0, q.x); x1 = std::fmax(x1, q.x);
        y0 = std::fmin(y0, q.y); y1 = std::fmax(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace eng

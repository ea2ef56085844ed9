/*
 * Small float value types for points, sizes, rectangles and affine transforms, used for node
 * positions and movement among other things. A Rect is an origin plus a size, and its maximum
 * edges are computed on demand. AffineTransform maps these types and can be chained or inverted.
 * The == operators compare floats exactly, so computed points and sizes are better compared with
 * equals().
 */
#pragma once

#include <cmath>

namespace eng {

struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;

    float length() const { return std::sqrt(x * x + y * y); }
    // Avoids the square root, which is enough when lengths are only compared with each other.
    float lengthSquared() const { return x * x + y * y; }
    float distance(Vec2 o) const { return (*this - o).length(); }
    float dot(Vec2 o) const { return x * o.x + y * o.y; }
    Vec2 normalized() const {
        float l = length();
        // A zero vector has no direction and comes back as zero, which avoids a division by zero.
        return l > 0 ? Vec2{x / l, y / l} : Vec2{};
    }
    // Angle of the vector in radians, counter-clockwise from the x axis.
    float angle() const { return std::atan2(y, x); }
    // The tolerance is absolute and applies to each axis separately, so it does not scale with
    // large coordinates.
    bool equals(Vec2 o, float epsilon = 1e-4f) const {
        return std::fabs(x - o.x) <= epsilon && std::fabs(y - o.y) <= epsilon;
    }
};

using Point = Vec2;

struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
    constexpr bool operator==(const Size&) const = default;
    bool equals(Size o, float epsilon = 1e-4f) const {
        return std::fabs(width - o.width) <= epsilon && std::fabs(height - o.height) <= epsilon;
    }
};

// The accessors take origin as the minimum corner, which assumes a non-negative size. With a
// negative width getMaxX() is below getMinX() and containsPoint() is false for any point.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
    constexpr bool operator==(const Rect&) const = default;

    float getMinX() const { return origin.x; }
    float getMaxX() const { return origin.x + size.width; }
    float getMidX() const { return origin.x + size.width / 2; }
    float getMinY() const { return origin.y; }
    float getMaxY() const { return origin.y + size.height; }
    float getMidY() const { return origin.y + size.height / 2; }

    // Edges count as inside.
    bool containsPoint(Vec2 p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    bool intersectsRect(const Rect& r) const {
        // True unless one rectangle lies wholly beyond the other on some axis. Touching edges
        // count as an intersection: {0, 0, 10, 10} and {10, 0, 5, 5} intersect.
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    Rect unionWith(const Rect& r) const;
};

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    // The defaults form the identity, which is why identity() can return an empty initialiser.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static AffineTransform identity() { return {}; }
    static AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static AffineTransform scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }

    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Leaves out the translation, since a size has no position. The result is signed: a quarter
    // turn with b = 1 and c = -1 maps (10, 5) to (-5, 10). Use applyRect() when a bounding box is
    // wanted.
    Size applySize(Size s) const { return {a * s.width + c * s.height, b * s.width + d * s.height}; }
    // Axis-aligned bounding box of the transformed rectangle.
    Rect applyRect(const Rect& r) const;
    // this applied after `first`: result(p) == this->apply(first.apply(p)).
    AffineTransform after(const AffineTransform& first) const;
    // Gives the identity when the determinant is exactly zero, so a caller that must detect this
    // case has to test the determinant itself.
    AffineTransform inverted() const;
    bool operator==(const AffineTransform&) const = default;
};

// The angle is not reduced to one turn, so 720 degrees gives about 12.57 radians.
constexpr float degreesToRadians(float degrees) {
    return degrees * 3.14159265358979323846f / 180.0f;
}
constexpr float radiansToDegrees(float radians) {
    return radians * 180.0f / 3.14159265358979323846f;
}

}  // namespace eng

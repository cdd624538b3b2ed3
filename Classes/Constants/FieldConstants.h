#pragma once

// Numbers shared by the tiled fields (battle, world, city) and their scenes.
namespace field {

// Physics bodies live in metres; the map is in pixels.
constexpr float kPixelsPerMetre = 32.0f;
// Objects read from tile layers sit on this grid whatever the tile size of
// the map file.
constexpr int kGrid = 50;
// The design screen the camera limits keep covered.
constexpr int kScreenW = 800;
constexpr int kScreenH = 480;

// Depth of actors and objects on a map is kActorDepth - y; hit effects use
// kHitDepth - y.
constexpr int kActorDepth = 1500;
constexpr int kHitDepth = 2000;

constexpr int kTiledMapTag = 1111;

// A unit's body: a small circle without friction, bounce or damping.
constexpr float kUnitRadiusMetres = 0.15625f;

// Impulses of the movement operations (kg m/s on a body of density 1).
constexpr float kWalkImpulse = 0.2f;
constexpr float kPadImpulse = 0.3f;

// Children of a unit.
constexpr int kGaugeTag = 11;
constexpr int kNameTag = 88;
constexpr int kArmatureTag = 0;

// Stat caps applied when a unit is placed.
constexpr int kMaxDefence = 400;   // upc4, upc5
constexpr int kMinRange = 90;      // upc6
constexpr int kMaxCritical = 300;  // upc7
constexpr int kMaxSpeed = 150;     // upc8

// The field's report to its owner when the controlled unit changes hands.
constexpr int kActionMainUnitChanged = 77;

}  // namespace field

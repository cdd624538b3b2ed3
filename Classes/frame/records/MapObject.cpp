/*
 * Creates a map object's sprite, centred on its position, and can give it a circle body in a Box2D
 * world.
 */
#include "frame/records/MapObject.h"

#include <cstdint>

#include <box2d/box2d.h>

eng::Ptr<MapObject> MapObject::create() { return eng::createNode<MapObject>(); }

bool MapObject::init() { return eng::Sprite::init(); }

void MapObject::setPro(const std::string& frameName, int x, int y) {
    setFrame(frameName);
    setAnchor({0.5f, 0.5f});
    setPosition(static_cast<float>(x), static_cast<float>(y));
}

void MapObject::setPhysic(b2World* world, eng::Vec2 position, float radius, float pixelsPerMetre, bool isStatic) {
    // Written as a negated comparison so that a NaN scale is refused too.
    if (!world || !(pixelsPerMetre > 0)) return;
    b2BodyDef def;
    def.type = isStatic ? b2_staticBody : b2_dynamicBody;
    def.position.Set(position.x / pixelsPerMetre, position.y / pixelsPerMetre);
    // Leads from the body back to this object, so the body must not be used for that after the
    // object is gone.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    b2Body* made = world->CreateBody(&def);

    b2CircleShape circle;
    circle.m_radius = radius / pixelsPerMetre;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.density = 1.0f;
    fixture.friction = 0.0f;
    fixture.restitution = 0.0f;
    // Box2D copies the shape, so the local circle may go out of scope.
    made->CreateFixture(&fixture);
    body = made;
}

void MapObject::setIcon(const std::string& frameName) {
    if (icon) icon->setFrame(frameName);
}

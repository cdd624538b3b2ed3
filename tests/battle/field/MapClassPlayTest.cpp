#include <cmath>
#include <string>
#include <vector>

#include "battle/field/FieldFixture.h"
#include "engine/TileMap.h"

namespace {

// The four wall edges of the field's static body, as ((x0, y0), (x1, y1)) in metres.
std::vector<std::vector<float>> wallsOf(b2World& world) {
    std::vector<std::vector<float>> out;
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
        if (b->GetType() != b2_staticBody) continue;
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            auto* e = static_cast<b2EdgeShape*>(f->GetShape());
            out.push_back({e->m_vertex1.x, e->m_vertex1.y, e->m_vertex2.x, e->m_vertex2.y});
        }
    }
    return out;
}

using MapClassPlayTest = FieldTest;

// Posts and foe places by the corner rule, decor by the centre rule, all in
// row order from the top.
TEST_F(MapClassPlayTest, TilesBecomePostsPlacesAndDecorAtTheirPositions) {
    auto main = grid(6, 4), unmain = grid(6, 4), object = grid(6, 4);
    main[3][0] = 7;   // bottom-left
    main[0][5] = 2;   // top-right
    main[1][2] = 9;
    unmain[3][0] = 3;
    unmain[2][4] = 5;
    object[3][0] = 4;  // decor frame mapobj3.png
    object[0][1] = 1;
    build(writeMap("tiles", fixtureTmx(6, 4, 50, {{"Main", main}, {"Unmain", unmain}, {"Object", object}})));

    struct Want {
        int id;
        float x, y;
    };
    auto check = [](const eng::RefList<MapObject>& list, std::vector<Want> want, const char* what) {
        ASSERT_EQ(list.size(), want.size()) << what;
        for (size_t i = 0; i < want.size(); ++i) {
            MapObject* o = list.at(i);
            EXPECT_EQ(o->objectId, want[i].id) << what << " " << i;
            EXPECT_EQ(o->position(), (eng::Vec2{want[i].x, want[i].y})) << what << " " << i;
            EXPECT_EQ(o->closed, 0);
            EXPECT_EQ(o->localZ(), 0);
        }
    };
    check(field->places, {{2, 300, 200}, {9, 150, 150}, {7, 50, 50}}, "posts");
    check(field->foePlaces, {{5, 250, 100}, {3, 50, 50}}, "foe places");
    EXPECT_EQ(field->places.front()->frameName(), "mvattack.png");
    EXPECT_EQ(field->places.front()->contentSize(), (eng::Size{80, 80}));
    EXPECT_EQ(field->foePlaces.front()->frameName(), "mvnpcstand.png");
    EXPECT_EQ(field->foePlaces.front()->contentSize(), (eng::Size{80, 120}));
    EXPECT_EQ(field->foePlaces.front()->anchor(), (eng::Vec2{0.5f, 0.2f}));
    EXPECT_EQ(field->getPlaceById(9), field->places.at(1));
    EXPECT_EQ(field->getPlaceById(4), nullptr);

    std::vector<MapObject*> decor;
    for (const auto& child : field->container->children())
        if (auto* o = dynamic_cast<MapObject*>(child.get()); o && o->closed == 1) decor.push_back(o);
    ASSERT_EQ(decor.size(), 2u);
    EXPECT_EQ(decor[0]->objectId, 0);
    EXPECT_EQ(decor[0]->position(), (eng::Vec2{75, 175}));
    EXPECT_EQ(decor[1]->objectId, 3);
    EXPECT_EQ(decor[1]->frameName(), "mapobj3.png");
    EXPECT_EQ(decor[1]->position(), (eng::Vec2{25, 25}));
    EXPECT_EQ(decor[1]->anchor(), (eng::Vec2{0.5f, 0.3f}));
    EXPECT_EQ(decor[1]->localZ(), 1475);
    EXPECT_TRUE(eng::logger().contains("kt1=3"));

    // The map sits in the container, which is centred on the screen.
    EXPECT_EQ(field->container->childByTag(1111), field->tiledMap);
    EXPECT_EQ(field->container->contentSize(), (eng::Size{300, 200}));
    EXPECT_EQ(field->container->position(), (eng::Vec2{400, 240}));
}

// The grid is 50 px whatever the file's tile size; walls lie on whole metres.
TEST_F(MapClassPlayTest, WallsAndCameraLimitsFollowTheMapSize) {
    struct Case {
        int w, h, tile;
        float wallW, wallH;
        int maxX, maxY, minX, minY;
    };
    const Case cases[] = {
        {50, 30, 32, 50, 30, 800, 480, 0, 0},       // 1600 x 960
        {20, 12, 50, 31, 18, 500, 300, 300, 180},   // 1000 x 600: 992 px and 576 px walls
        {32, 20, 50, 50, 31, 800, 500, 0, -20},     // the shipped size, 1600 x 1000
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w * c.tile) + " x " + std::to_string(c.h * c.tile));
        auto main = grid(c.w, c.h);
        main[0][0] = 1;
        build(writeMap("size" + std::to_string(n++), fixtureTmx(c.w, c.h, c.tile, {{"Main", main}})));
        ASSERT_TRUE(field->physics);
        EXPECT_EQ(field->physics->GetGravity(), b2Vec2(0, 0));
        const std::vector<std::vector<float>> want = {
            {0, 0, 0, c.wallH}, {c.wallW, 0, c.wallW, c.wallH}, {0, 0, c.wallW, 0}, {0, c.wallH, c.wallW, c.wallH}};
        auto got = wallsOf(*field->physics);
        std::sort(got.begin(), got.end());
        auto sorted = want;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(got, sorted);
        EXPECT_EQ(field->maxX, c.maxX);
        EXPECT_EQ(field->maxY, c.maxY);
        EXPECT_EQ(field->minX, c.minX);
        EXPECT_EQ(field->minY, c.minY);
    }
}

// Missing layers count as empty; "Unmain" is read only inside its own size.
TEST_F(MapClassPlayTest, MissingLayersAndUnequalSizesPlaceOnlyWhatIsThere) {
    auto main = grid(6, 4);
    main[3][5] = 1;
    auto unmain = grid(2, 2);  // smaller than "Main"
    unmain[1][1] = 4;
    build(writeMap("small", fixtureTmx(6, 4, 50, {{"Main", main}, {"Unmain", unmain}})));
    ASSERT_EQ(field->places.size(), 1u);
    ASSERT_EQ(field->foePlaces.size(), 1u);
    EXPECT_EQ(field->foePlaces.front()->position(), (eng::Vec2{100, 50}));  // its own height of 2

    build(writeMap("bare", fixtureTmx(6, 4, 50, {{"Ground", grid(6, 4)}})));
    EXPECT_TRUE(field->places.empty());
    EXPECT_TRUE(field->foePlaces.empty());
    EXPECT_EQ(field->container->childCount(), 1);  // the map only

    // A missing file: an empty field that still builds, and one log line.
    eng::logger().clear();
    build("map/nothing_here.tmx");
    EXPECT_EQ(field->container->contentSize(), (eng::Size{0, 0}));
    EXPECT_TRUE(field->places.empty());
    EXPECT_TRUE(eng::logger().contains("tmx: map/nothing_here.tmx not found"));
    ASSERT_TRUE(field->physics);
    EXPECT_TRUE(wallsOf(*field->physics).empty());
    EXPECT_EQ(field->addMonterEp(MonterObject::create().get()), nullptr);
}

TEST_F(MapClassPlayTest, PressCountsAtTheRadiusAndNotPastIt) {
    MapClassPlay f;
    f.touchStart = {100, 100};
    struct Case {
        eng::Vec2 point;
        int radius;
        bool pressed;
    };
    const Case cases[] = {
        {{120, 100}, 20, true},    {{120.01f, 100}, 20, false}, {{112, 116}, 20, true},
        {{100, 100}, 0, true},     {{100, 79.9f}, 20, false},   {{88, 84}, 20, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.checkPress(c.point, c.radius), c.pressed) << c.point.x << "," << c.point.y << " r " << c.radius;
}

// The pool: one name drawn empties it, an empty pool answers 0 and stays
// empty, a returned id refills it; draws are uniform over the free ids.
TEST_F(MapClassPlayTest, NamePoolDrawsReturnsAndNeverUnderflows) {
    player.opponentNames = {"Only name"};
    MapClassPlay f;
    f.setPlayer(&player);
    EXPECT_EQ(f.nameIds, (std::vector<int>{1}));
    random->push(0.4f);
    EXPECT_EQ(f.getNameId(), 1);
    EXPECT_TRUE(f.nameIds.empty());
    EXPECT_EQ(f.getNameId(), 0);
    EXPECT_TRUE(f.nameIds.empty());
    f.setNameId(1);
    EXPECT_EQ(f.getNameId(), 1);

    player.opponentNames = {"a", "b", "c", "d"};
    f.addNameId();
    random->push({0.99f, 0.0f, 0.5f});
    EXPECT_EQ(f.getNameId(), 4);
    EXPECT_EQ(f.getNameId(), 1);
    EXPECT_EQ(f.getNameId(), 3);  // k = int(0.5 * 2) of {2, 3}
    EXPECT_EQ(f.nameIds, (std::vector<int>{2}));

    // A unit's id goes back when it leaves; a unit without one changes nothing.
    eng::Ptr<MonterObject> named = MonterObject::create();
    named->nameId = 3;
    f.setHeroEpId(named.get());
    f.setHeroEpId(MonterObject::create().get());
    EXPECT_EQ(f.nameIds, (std::vector<int>{2, 3}));
}

TEST_F(MapClassPlayTest, EffectsPlayTheirArmatureAndLeaveWhenDone) {
    build(writeMap("fx", fixtureTmx(16, 10, 50, {{"Main", grid(16, 10)}})));
    struct Case {
        bool hit;
        int kind;
        const char* armature;
    };
    const Case cases[] = {
        {false, 1, "ui_dachenggong"}, {false, 2, "role_death"}, {false, 3, "addSpeed"}, {false, 7, "role_death"},
        {true, 1, "NZ5"},  {true, 2, "FLJ5"}, {true, 3, "QBT2"}, {true, 4, "YNE4"},  {true, 10, "YNE4"},
        {true, 28, "HY1"}, {true, 29, "HY1"}, {true, 31, "ZK2"}, {true, 32, "YNE4"}, {true, 34, "ABL4"},
        {true, 35, "SP4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.hit ? "hit " : "skill ") + std::to_string(c.kind));
        const int before = field->container->childCount();
        if (c.hit) field->addHeroSkill(c.kind, {200, 120});
        else field->addSkill(c.kind, {200, 120});
        ASSERT_EQ(field->container->childCount(), before + 1);
        auto* a = dynamic_cast<eng::Armature*>(field->container->children().back().get());
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->name(), c.armature);
        EXPECT_EQ(a->localZ(), c.hit ? 1880 : 1380);
        EXPECT_EQ(a->position(), (eng::Vec2{200, 120}));
        if (!c.hit) {
            EXPECT_EQ(a->anchor(), (eng::Vec2{0.5f, 0.1f}));
        }
        EXPECT_TRUE(a->playing());
        EXPECT_EQ(a->movementIndex(), 0);
    }
    EXPECT_TRUE(eng::logger().contains("skill 1=28"));
    EXPECT_TRUE(eng::logger().contains("skill 2=28"));
    // Every effect's movement lasts 0.5 s: then they are all gone.
    eng::Stage::get().advanceTime(0.6);
    EXPECT_EQ(field->container->childCount(), 1);
    EXPECT_TRUE(eng::logger().contains("remove skill"));
}

// Only rivals (kind 2) answer a tap; every unit looked at becomes pickedUnit.
TEST_F(MapClassPlayTest, CheckHeroFindsATappedRivalOnly) {
    build(writeMap("tap", fixtureTmx(16, 10, 50, {{"Main", grid(16, 10)}})));
    MonterObject* character = field->addHero(player.currentData, nullptr, nullptr, {100, 100});
    MonterObject* rival = field->addHero(player.currentData, nullptr, nullptr, {400, 300});
    rival->unitKind = 2;
    EXPECT_FALSE(field->checkHero({100, 110}));  // on the character, which is no rival
    EXPECT_EQ(field->pickedUnit, rival);
    EXPECT_TRUE(field->checkHero({400, 310}));
    EXPECT_EQ(field->pickedUnit, rival);
    EXPECT_FALSE(field->checkHero({700, 450}));
    (void)character;
}

// The field owns its world: destroyed with it, and no unit keeps a body of it.
TEST_F(MapClassPlayTest, DestroyingTheFieldDestroysItsWorld) {
    auto main = grid(16, 10);
    main[5][5] = 1;
    build(writeMap("own", fixtureTmx(16, 10, 50, {{"Main", main}})));
    eng::Ptr<MonterObject> unit(field->addHero(player.currentData, nullptr, nullptr, {100, 100}));
    ASSERT_NE(unit->body, nullptr);
    EXPECT_EQ(field->physics->GetBodyCount(), 2);
    field.reset();
    EXPECT_EQ(unit->body, nullptr);
    EXPECT_TRUE(eng::logger().contains("REMOVE LEVEL CLASS ALL"));
    // The nodes stay in the scene's tree until the scene goes.
    EXPECT_NE(unit->parent(), nullptr);
}

}  // namespace

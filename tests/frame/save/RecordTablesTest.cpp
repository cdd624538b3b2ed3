#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/Stage.h"
#include "frame/save/RecordTables.h"

namespace {

class RecordTablesTest : public ::testing::Test {
protected:
    void SetUp() override { eng::Stage::get().reset({800, 480}); }
    void TearDown() override { eng::Stage::get().shutdown(); }
};

// Gives field i a value of its own inside its range (a flag: every other one set).
template <class R>
void fill(R& r, records::Table<R> table) {
    long long i = 0;
    for (const records::Field<R>& f : table) {
        ++i;
        const long long v = f.low + i <= f.high ? f.low + i : f.high;
        if (f.number) r.*(f.number) = static_cast<int>(v);
        else if (f.stamp) r.*(f.stamp) = static_cast<std::uint32_t>(1'700'000'000 + i);
        else r.*(f.flag) = i % 2 == 1;
    }
}

template <class R>
long long valueOf(const R& r, const records::Field<R>& f) {
    if (f.number) return r.*(f.number);
    if (f.stamp) return r.*(f.stamp);
    return r.*(f.flag);
}

// A table a newcomer extends by a line: each key and each member once, each
// line with its meaning; what the writer puts in a row, both forms, the
// reader takes back, and a field that is not written comes back as 0.
template <class R>
void checkTable(const char* name, records::Table<R> table) {
    SCOPED_TRACE(name);
    std::set<std::string> keys;
    for (const records::Field<R>& f : table) {
        EXPECT_TRUE(keys.insert(f.key).second) << f.key << " twice";
        EXPECT_EQ((f.number != nullptr) + (f.stamp != nullptr) + (f.flag != nullptr), 1) << f.key;
        EXPECT_LE(f.low, f.high) << f.key;
        EXPECT_STRNE(f.meaning, "") << f.key;
    }
    for (auto f = table.begin(); f != table.end(); ++f) {
        for (auto g = f + 1; g != table.end(); ++g) {
            const bool same = (f->number && f->number == g->number) || (f->stamp && f->stamp == g->stamp) ||
                              (f->flag && f->flag == g->flag);
            EXPECT_FALSE(same) << f->key << " and " << g->key << " fill one member";
        }
    }
    eng::Ptr<R> made = R::create();
    fill(*made, table);

    pugi::xml_document doc;
    pugi::xml_node whole = doc.append_child("a");
    records::append(whole, *made, table);
    pugi::xml_node updated = doc.append_child("a");
    for (const records::Field<R>& f : table) updated.append_attribute(f.key).set_value(0);
    records::update(updated, *made, table);

    for (pugi::xml_node row : {whole, updated}) {
        eng::Ptr<R> back = R::create();
        records::read(row, *back, table);
        for (const records::Field<R>& f : table) {
            const long long expected = f.use == records::Use::Kept ? valueOf(*made, f) : 0;
            EXPECT_EQ(valueOf(*back, f), expected) << f.key;
        }
    }
}

TEST_F(RecordTablesTest, EveryFieldIsWrittenAndReadByItsOwnKey) {
    checkTable("slot", records::kSlotRow);
    checkTable("hero", records::kHeroRow);
    checkTable("item", records::kItemRow);
    checkTable("level", records::kLevelRow);
    checkTable("quest", records::kQuestRow);
    checkTable("world", records::kWorldRow);
    checkTable("rank", records::kRankRow);
    checkTable("hero entry", records::kHeroEntry);
    checkTable("item entry", records::kItemEntry);
    checkTable("skill entry", records::kSkillEntry);
}

// A range may end where the load time says (a stamp no further ahead than
// its longest wait): the clamp asks the clock only then, and a stamp past it
// is brought back to the load time.
TEST_F(RecordTablesTest, ARangeCanEndAtTheLoadTime) {
    constexpr std::uint32_t kNow = 1'800'000'000u;
    eng::Stage::get().setClock(std::make_unique<eng::FakeClock>(kNow));
    records::Field<LevelObject> waits{"timegift", &LevelObject::timegift, "next egg"};
    waits.highAt = [](std::uint32_t now) { return static_cast<long long>(now) + 60; };
    const records::Field<LevelObject> table[] = {waits};
    struct Case {
        std::uint32_t read;
        std::uint32_t kept;
    };
    for (const Case c : {Case{kNow + 60, kNow + 60}, Case{kNow + 61, kNow}, Case{UINT32_MAX, kNow}, Case{5, 5}}) {
        eng::Ptr<LevelObject> l = LevelObject::create();
        l->timegift = c.read;
        EXPECT_EQ(records::clamp<LevelObject>(*l, table), c.read == c.kept ? 0 : 1) << c.read;
        EXPECT_EQ(l->timegift, c.kept) << c.read;
    }
}

}  // namespace

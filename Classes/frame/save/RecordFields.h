#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include <pugixml.hpp>

#include "engine/Stage.h"
#include "frame/save/SaveDocument.h"

// The numbers of a record as one table of fields: each field's XML attribute,
// the record's member it fills, its valid range, what it means and whether the
// writer puts it back. The reader, the writer and the clamp all walk the same
// table (the tables are in RecordTables.h), so a new field is one line there.
//
// A missing or non-numeric attribute reads 0 (false for a flag). Texts (names,
// descriptions) are not fields: each reader takes them on its own.
namespace records {

enum class Use {
    Kept,      // read, and written back by the record's writer
    ReadOnly,  // read, never written (it comes from the shipped template or catalogue)
    NotRead,   // the file holds it, but the record keeps its own value (only the range applies)
};

// A line of a table: {key, member, low, high, meaning} for a number,
// {key, member, meaning} for a time stamp (any value) or a flag; a use other
// than Kept comes last.
template <class R>
struct Field {
    constexpr Field(const char* k, int R::*f, long long lo, long long hi, const char* m, Use u = Use::Kept)
        : key(k), number(f), low(lo), high(hi), meaning(m), use(u) {}
    constexpr Field(const char* k, std::uint32_t R::*f, const char* m, Use u = Use::Kept)
        : key(k), stamp(f), low(0), high(UINT32_MAX), meaning(m), use(u) {}
    // A time stamp that is never further ahead than `at` says.
    constexpr Field(const char* k, std::uint32_t R::*f, long long (*at)(std::uint32_t now), const char* m,
                    Use u = Use::Kept)
        : key(k), stamp(f), low(0), high(UINT32_MAX), meaning(m), use(u), highAt(at) {}
    constexpr Field(const char* k, bool R::*f, const char* m, Use u = Use::Kept)
        : key(k), flag(f), low(0), high(1), meaning(m), use(u) {}

    const char* key;
    // Exactly one of the three is set.
    int R::*number = nullptr;
    std::uint32_t R::*stamp = nullptr;  // a Unix time in seconds
    bool R::*flag = nullptr;
    long long low;
    long long high;
    const char* meaning;
    Use use;
    // When set, the highest valid value at the moment the file is read (a time
    // stamp no further ahead than its longest wait): it replaces `high`, and a
    // stamp past it is brought back to that moment, since the wait it holds
    // cannot be told from a damaged one.
    long long (*highAt)(std::uint32_t now) = nullptr;
};

// `highAt` of a stamp whose longest wait is `seconds`.
template <long long seconds>
long long waitsAtMost(std::uint32_t now) {
    return static_cast<long long>(now) + seconds;
}

template <class R>
using Table = std::span<const Field<R>>;

// Every field but the NotRead ones, from `row` into `r`.
template <class R>
void read(pugi::xml_node row, R& r, Table<R> table) {
    for (const Field<R>& f : table) {
        if (f.use == Use::NotRead) continue;
        const pugi::xml_attribute a = row.attribute(f.key);
        if (f.number) r.*(f.number) = a.as_int();
        else if (f.stamp) r.*(f.stamp) = a.as_uint();
        else r.*(f.flag) = a.as_bool();
    }
}

// Update form: every Kept field the row already has is set.
template <class R>
void update(pugi::xml_node row, const R& r, Table<R> table) {
    for (const Field<R>& f : table) {
        if (f.use != Use::Kept) continue;
        if (f.number) SaveDocument::update(row, f.key, r.*(f.number));
        else if (f.stamp) SaveDocument::update(row, f.key, r.*(f.stamp));
        else SaveDocument::update(row, f.key, r.*(f.flag));
    }
}

// Whole-row form: every Kept field is appended, in the table's order.
template <class R>
void append(pugi::xml_node row, const R& r, Table<R> table) {
    for (const Field<R>& f : table) {
        if (f.use != Use::Kept) continue;
        pugi::xml_attribute a = row.append_attribute(f.key);
        if (f.number) a.set_value(r.*(f.number));
        else if (f.stamp) a.set_value(static_cast<unsigned int>(r.*(f.stamp)));
        else a.set_value(r.*(f.flag));
    }
}

// Brings every number and stamp to the nearer end of its range (a stamp too
// far ahead to the clock's now); answers how many it changed.
template <class R>
int clamp(R& r, Table<R> table) {
    int changed = 0;
    for (const Field<R>& f : table) {
        if (f.flag) continue;
        const std::uint32_t now = f.highAt ? eng::clock().unixSeconds() : 0;
        const long long high = f.highAt ? f.highAt(now) : f.high;
        const long long v = f.number ? static_cast<long long>(r.*(f.number)) : static_cast<long long>(r.*(f.stamp));
        const long long to = v < f.low ? f.low : v > high ? (f.highAt ? now : high) : v;
        if (to == v) continue;
        if (f.number) r.*(f.number) = static_cast<int>(to);
        else r.*(f.stamp) = static_cast<std::uint32_t>(to);
        ++changed;
    }
    return changed;
}

}  // namespace records

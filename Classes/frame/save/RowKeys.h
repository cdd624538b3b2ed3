#pragma once
#include <cstddef>
#include <cstdint>

#include <pugixml.hpp>

// Key tables of the XML rows: an attribute and the record's field it holds,
// shared by the save files and the shipped catalogues. A missing or
// non-numeric attribute reads 0.
template <class R>
struct IntKey {
    const char* key;
    int R::*field;
};
template <class R>
struct UintKey {
    const char* key;
    uint32_t R::*field;
};

template <class R, std::size_t N>
void readInts(pugi::xml_node row, R& r, const IntKey<R> (&keys)[N]) {
    for (const auto& k : keys) r.*(k.field) = row.attribute(k.key).as_int();
}
template <class R, std::size_t N>
void readUints(pugi::xml_node row, R& r, const UintKey<R> (&keys)[N]) {
    for (const auto& k : keys) r.*(k.field) = row.attribute(k.key).as_uint();
}

#pragma once
// The renderer's fingerprints of what a frame draws: FNV-1a over the bytes
// of each part added, from the offset basis or from another fingerprint.
#include <cstddef>
#include <cstdint>
#include <string>

namespace eng {

struct Signature {
    uint64_t h = 1469598103934665603ull;
    Signature() = default;
    explicit Signature(uint64_t from) : h(from) {}
    void add(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    template <class T>
    void add(const T& v) {
        add(&v, sizeof v);
    }
    void add(const std::string& s) {
        add(s.data(), s.size());
        add(s.size());
    }
};

}  // namespace eng

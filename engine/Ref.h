#pragma once
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace eng {

// Intrusive reference count. An object whose count drops to zero while the
// engine is dispatching (a frame, a touch, a key) is destroyed only when that
// dispatch ends, so an object that removes itself inside its own call-back
// stays valid until the call-back has returned.
class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain() { ++refs_; }
    void release();
    int refs() const { return refs_; }

protected:
    virtual ~Ref() = default;

private:
    friend class DispatchScope;
    int refs_ = 0;
    bool queued_ = false;
};

// While at least one scope is alive, objects released to zero wait in a queue.
class DispatchScope {
public:
    DispatchScope();
    ~DispatchScope();
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;
    static bool active();
    static size_t pending();
    static void enqueue(Ref*);
    static void drain();
};

// Owning pointer; holds one reference.
template <class T>
class Ptr {
public:
    Ptr() = default;
    Ptr(std::nullptr_t) {}
    Ptr(T* p) : p_(p) { if (p_) p_->retain(); }
    Ptr(const Ptr& o) : p_(o.p_) { if (p_) p_->retain(); }
    Ptr(Ptr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    template <class U>
    Ptr(const Ptr<U>& o) : p_(o.get()) { if (p_) p_->retain(); }
    ~Ptr() { if (p_) p_->release(); }
    Ptr& operator=(const Ptr& o) { Ptr(o).swap(*this); return *this; }
    Ptr& operator=(Ptr&& o) noexcept { Ptr(std::move(o)).swap(*this); return *this; }
    Ptr& operator=(T* p) { Ptr(p).swap(*this); return *this; }
    void swap(Ptr& o) noexcept { std::swap(p_, o.p_); }
    void reset() { Ptr().swap(*this); }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    operator T*() const { return p_; }

private:
    T* p_ = nullptr;
};

template <class T, class... A>
Ptr<T> make(A&&... a) { return Ptr<T>(new T(std::forward<A>(a)...)); }

// Ordered list that holds one reference per element.
template <class T>
class RefList {
public:
    RefList() = default;
    RefList(const RefList&) = default;
    RefList& operator=(const RefList&) = default;

    void push(T* p) { items_.emplace_back(p); }
    void insert(size_t i, T* p) { items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(i), Ptr<T>(p)); }
    void removeAt(size_t i) { if (i < items_.size()) items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i)); }
    bool remove(const T* p) {
        for (size_t i = 0; i < items_.size(); ++i)
            if (items_[i].get() == p) { items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i)); return true; }
        return false;
    }
    void clear() { items_.clear(); }
    size_t size() const { return items_.size(); }
    int count() const { return static_cast<int>(items_.size()); }
    bool empty() const { return items_.empty(); }
    // Null when out of range.
    T* at(size_t i) const { return i < items_.size() ? items_[i].get() : nullptr; }
    T* atInt(int i) const { return i >= 0 ? at(static_cast<size_t>(i)) : nullptr; }
    T* front() const { return at(0); }
    T* back() const { return items_.empty() ? nullptr : items_.back().get(); }
    int indexOf(const T* p) const {
        for (size_t i = 0; i < items_.size(); ++i) if (items_[i].get() == p) return static_cast<int>(i);
        return -1;
    }
    bool contains(const T* p) const { return indexOf(p) >= 0; }

    struct iterator {
        using iterator_category = std::forward_iterator_tag;
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        using pointer = T* const*;
        using reference = T*;
        typename std::vector<Ptr<T>>::const_iterator it;
        T* operator*() const { return it->get(); }
        iterator& operator++() { ++it; return *this; }
        bool operator!=(const iterator& o) const { return it != o.it; }
        bool operator==(const iterator& o) const { return it == o.it; }
    };
    iterator begin() const { return {items_.begin()}; }
    iterator end() const { return {items_.end()}; }
    std::vector<Ptr<T>>& raw() { return items_; }
    const std::vector<Ptr<T>>& raw() const { return items_; }

private:
    std::vector<Ptr<T>> items_;
};

}  // namespace eng

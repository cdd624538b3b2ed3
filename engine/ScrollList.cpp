/*
 * Scrolls a row or column of equal cells by moving one container node inside a fixed view,
 * attaching only the cells that overlap it. reloadData reads the count and cell size from the data
 * source; layoutCells then turns the container's position into an index range, retires cells
 * outside it to free_ and asks the source for the missing ones. Nothing appears before the first
 * reloadData, since count_ starts at 0. Touches, setOffset and move actions all work on that same
 * position.
 */
#include "engine/ScrollList.h"

#include <algorithm>
#include <cmath>

#include "engine/Action.h"

namespace eng {
namespace {
constexpr float kScrollThreshold = 10;  // window points
constexpr float kBounceSeconds = 0.2f;
}  // namespace

Ptr<ListCell> ListCell::create() { return createNode<ListCell>(); }

Ptr<ScrollList> ScrollList::create(DataSource* source, Size view) {
    Ptr<ScrollList> l = createNode<ScrollList>();
    l->source_ = source;
    l->view_ = view;
    l->Node::setContentSize(view);
    return l;
}

bool ScrollList::init() {
    setAnchor({0.5f, 0.5f});
    setCornerPositioned(true);
    container_ = Node::create();
    addChild(container_, 0, kNoTag);
    return true;
}

void ScrollList::onEnter() { scheduleUpdate(); }

Size ScrollList::totalSize() const {
    float n = static_cast<float>(count_);
    if (direction_ == Direction::Vertical) return {std::max(view_.w, cell_.w), cell_.h * n};
    return {cell_.w * n, std::max(view_.h, cell_.h)};
}

// Vertically this offset puts the content's top edge on the view's: with a view 300 high and ten
// cells of 50, y is 300 - 500 = -200. Two cells give +200, which maxOffset then matches, so short
// content stays pinned to the top.
Vec2 ScrollList::minOffset() const {
    Size c = totalSize();
    if (direction_ == Direction::Vertical) return {0, view_.h - c.h};
    return {std::min(0.0f, view_.w - c.w), 0};
}

Vec2 ScrollList::maxOffset() const {
    Vec2 mn = minOffset();
    if (direction_ == Direction::Vertical) return {0, std::max(mn.y, 0.0f)};
    return {0, 0};
}

Vec2 ScrollList::clamp(Vec2 o) const {
    Vec2 mn = minOffset(), mx = maxOffset();
    return {std::clamp(o.x, mn.x, mx.x), std::clamp(o.y, mn.y, mx.y)};
}

Vec2 ScrollList::offset() const { return container_->position(); }

// The offset is taken unclamped. Running actions are stopped first, or an unfinished move would
// overwrite the new position; when animated, layoutCells still sees the old position here and
// update follows the motion.
void ScrollList::setOffset(Vec2 o, bool animated) {
    container_->stopAllActions();
    if (animated) container_->runAction(act::moveTo(kBounceSeconds, o));
    else container_->setPosition(o);
    layoutCells();
}

void ScrollList::reloadData() {
    count_ = source_ ? std::max(0, source_->numberOfCells(*this)) : 0;
    cell_ = source_ ? source_->cellSize(*this) : Size{};
    for (auto& c : used_) {
        c->removeFromParent(false);
        free_.push_back(c);
    }
    used_.clear();
    container_->stopAllActions();
    container_->setContentSize(totalSize());
    if (!loaded_) {
        container_->setPosition(direction_ == Direction::Vertical ? minOffset() : Vec2{0, 0});
        loaded_ = true;
    } else {
        container_->setPosition(clamp(container_->position()));
    }
    // layoutCells returns early without a source or a cell size; this far-off offset then makes
    // update try again each frame.
    lastLayoutOffset_ = {1e9f, 1e9f};
    layoutCells();
}

Ptr<ListCell> ScrollList::dequeueCell() {
    if (free_.empty()) return nullptr;
    Ptr<ListCell> c = free_.back();
    free_.pop_back();
    return c;
}

void ScrollList::layoutCells() {
    if (!source_ || cell_.w <= 0 || cell_.h <= 0) return;
    Vec2 o = container_->position();
    lastLayoutOffset_ = o;
    Size c = totalSize();
    int first, last;
    if (direction_ == Direction::Vertical) {
        // Cell i spans [o.y + c.h - (i+1)h, o.y + c.h - i h] in view space.
        float top = o.y + c.h;
        // With a view 300 high, ten cells of 50 and o.y = -180, top is 320: first = floor(20 / 50)
        // = 0 and last = ceil(6.4) - 1 = 6, so cells cut by either edge count as visible.
        first = static_cast<int>(std::floor((top - view_.h) / cell_.h));
        last = static_cast<int>(std::ceil(top / cell_.h)) - 1;
    } else {
        first = static_cast<int>(std::floor(-o.x / cell_.w));
        last = static_cast<int>(std::ceil((view_.w - o.x) / cell_.w)) - 1;
    }
    // A bounce past either end yields indices outside the data; with no cells last is at most -1
    // and the loop that fetches cells does nothing.
    first = std::max(first, 0);
    last = std::min(last, count_ - 1);
    // Cells that left the view wait for reuse.
    for (size_t i = 0; i < used_.size();) {
        int idx = used_[i]->index();
        if (idx < first || idx > last) {
            used_[i]->removeFromParent(false);
            free_.push_back(used_[i]);
            used_.erase(used_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    for (int idx = first; idx <= last; ++idx) {
        if (cellAtIndex(idx)) continue;
        Ptr<ListCell> cell = source_->cellAtIndex(*this, idx);
        if (!cell) continue;
        cell->setIndex(idx);
        cell->setAnchor({0, 0});
        cell->setContentSize(cell_);
        if (direction_ == Direction::Vertical)
            cell->setPosition(0, c.h - static_cast<float>(idx + 1) * cell_.h);
        else
            cell->setPosition(static_cast<float>(idx) * cell_.w, 0);
        if (cell->parent() != container_.get()) container_->addChild(cell);
        // The source may hand back a waiting cell without dequeueCell; it must leave free_, or it
        // could be given out again while on show.
        std::erase_if(free_, [&](const Ptr<ListCell>& f) { return f == cell; });
        used_.push_back(cell);
    }
}

ListCell* ScrollList::cellAtIndex(int index) const {
    for (auto& c : used_)
        if (c->index() == index) return c.get();
    return nullptr;
}

std::vector<ListCell*> ScrollList::visibleCells() const {
    std::vector<ListCell*> out;
    for (auto& c : used_) out.push_back(c.get());
    std::sort(out.begin(), out.end(), [](ListCell* a, ListCell* b) { return a->index() < b->index(); });
    return out;
}

bool ScrollList::clipRectWorld(Rect& out) const {
    out = worldTransform().applyRect({0, 0, view_.w, view_.h});
    return true;
}

ListCell* ScrollList::cellAtWorld(Vec2 p) const {
    for (auto& c : used_)
        if (c->worldBoundingBox().contains(p)) return c.get();
    return nullptr;
}

bool ScrollList::touchBegan(const Touch& t) {
    if (!touchEnabled_ || tracking_ || !visibleInTree()) return false;
    Rect r;
    clipRectWorld(r);
    if (!r.contains(t.location) || !insideAncestorClips(t.location)) return false;
    tracking_ = true;
    dragging_ = false;
    touchId_ = t.id;
    touchStart_ = touchLast_ = t.location;
    container_->stopAllActions();
    return true;
}

void ScrollList::touchMoved(const Touch& t) {
    if (!tracking_ || t.id != touchId_) return;
    if (!touchEnabled_) return;
    // touchLast_ stays at the start point until the threshold is passed, so the first scrolling
    // step covers the whole distance: a finger 12 points away moves the content by all 12, not by
    // 2.
    if (!dragging_ && (t.location - touchStart_).length() > kScrollThreshold) dragging_ = true;
    if (!dragging_) {
        return;
    }
    Vec2 a = toLocal(touchLast_), b = toLocal(t.location);
    touchLast_ = t.location;
    Vec2 d = b - a;
    Vec2 o = container_->position();
    if (direction_ == Direction::Vertical) o.y += d.y; else o.x += d.x;
    if (!bounce_) o = clamp(o);
    container_->setPosition(o);
    layoutCells();
    if (delegate_) delegate_->scrolled(*this);
}

void ScrollList::touchEnded(const Touch& t) {
    if (!tracking_ || t.id != touchId_) return;
    tracking_ = false;
    bool wasDrag = dragging_;
    dragging_ = false;
    Vec2 o = container_->position(), c = clamp(o);
    if (!(o == c)) container_->runAction(act::moveTo(kBounceSeconds, c));
    if (wasDrag || !touchEnabled_) return;
    // The call-back may drop the last other reference to the list or the cell, so both are held
    // until it returns.
    Ptr<ScrollList> keep(this);
    if (ListCell* cell = cellAtWorld(t.location)) {
        Ptr<ListCell> k(cell);
        if (delegate_) delegate_->cellTouched(*this, *cell);
    }
}

void ScrollList::touchCancelled(const Touch& t) {
    if (!tracking_ || t.id != touchId_) return;
    tracking_ = false;
    dragging_ = false;
    Vec2 o = container_->position(), c = clamp(o);
    if (!(o == c)) container_->runAction(act::moveTo(kBounceSeconds, c));
}

// Move actions shift the container without calling layoutCells, so each scheduled frame compares
// its position with the last one laid out.
void ScrollList::update(float) {
    if (!(container_->position() == lastLayoutOffset_)) layoutCells();
}

}  // namespace eng

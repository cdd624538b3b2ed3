#pragma once
#include <vector>

#include "engine/Node.h"

namespace eng {

class ScrollList;

class ListCell : public Node {
public:
    static Ptr<ListCell> create();
    int index() const { return index_; }
    void setIndex(int i) { index_ = i; }
    std::string className() const override { return "ListCell"; }

private:
    int index_ = -1;
};

// A scrolling table view: cells of one size, laid out top-down (vertical) or
// left to right (horizontal), created on demand by the data source and reused.
// Corner-positioned like a layer; it clips to (0, 0, view size) of its own space.
// A touch that moves more than 10 window points scrolls; a touch that does not
// reports the cell under it.
class ScrollList : public Node {
public:
    enum class Direction { Vertical, Horizontal };
    struct DataSource {
        virtual ~DataSource() = default;
        virtual int numberOfCells(ScrollList& list) = 0;
        virtual Size cellSize(ScrollList& list) = 0;
        virtual Ptr<ListCell> cellAtIndex(ScrollList& list, int index) = 0;
    };
    struct Delegate {
        virtual ~Delegate() = default;
        virtual void cellTouched(ScrollList& /*list*/, ListCell& /*cell*/) {}
        virtual void scrolled(ScrollList& /*list*/) {}
    };

    static Ptr<ScrollList> create(DataSource* source, Size viewSize);
    bool init() override;

    void setDataSource(DataSource* s) { source_ = s; }
    void setDelegate(Delegate* d) { delegate_ = d; }
    void setDirection(Direction d) { direction_ = d; }
    Direction direction() const { return direction_; }
    void setBounce(bool on) { bounce_ = on; }
    bool bounce() const { return bounce_; }
    void setViewSize(Size s) { view_ = s; }
    Size viewSize() const { return view_; }
    void setTouchEnabled(bool on) { touchEnabled_ = on; }
    bool touchEnabled() const { return touchEnabled_; }

    // Asks the data source again. The first load shows cell 0 at the top (or
    // left); later loads keep the offset, clamped to the new content.
    void reloadData();
    // A cell that left the view, for the data source to fill again; null when none.
    Ptr<ListCell> dequeueCell();
    ListCell* cellAtIndex(int index) const;  // a visible cell, or null
    std::vector<ListCell*> visibleCells() const;
    int cellCount() const { return count_; }

    // Offset of the content: (0, 0) puts the content's lower-left corner on the view's.
    Vec2 offset() const;
    void setOffset(Vec2 o, bool animated = false);
    Vec2 minOffset() const;
    Vec2 maxOffset() const;
    bool dragging() const { return dragging_; }

    bool clipRectWorld(Rect& out) const override;
    bool claimsTouches() const override { return touchEnabled_; }
    bool touchBegan(const Touch& t) override;
    void touchMoved(const Touch& t) override;
    void touchEnded(const Touch& t) override;
    void touchCancelled(const Touch& t) override;
    void update(float dt) override;
    std::string className() const override { return "ScrollList"; }

protected:
    void onEnter() override;

private:
    Size totalSize() const;
    void layoutCells();
    Vec2 clamp(Vec2 o) const;
    ListCell* cellAtWorld(Vec2 p) const;

    DataSource* source_ = nullptr;
    Delegate* delegate_ = nullptr;
    Direction direction_ = Direction::Vertical;
    bool bounce_ = true;
    bool touchEnabled_ = true;
    bool loaded_ = false;
    Size view_;
    Size cell_;
    int count_ = 0;
    Ptr<Node> container_;
    std::vector<Ptr<ListCell>> used_;
    std::vector<Ptr<ListCell>> free_;
    Vec2 lastLayoutOffset_{1e9f, 1e9f};
    // touch
    bool tracking_ = false, dragging_ = false;
    int touchId_ = -1;
    Vec2 touchStart_, touchLast_;
};

}  // namespace eng

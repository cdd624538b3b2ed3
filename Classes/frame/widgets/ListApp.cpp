/*
 * Shows the owner's items in a scrolling table and reports the chosen one to the delegate.
 * setTable builds the view, and setPro makes it reload, upon which it asks back for the cell
 * count, size and contents. The items list is the shared state: cell indexes point straight into
 * it, so a change to it needs another setPro. Touches and the optional first selection both record
 * the item in selected before reporting its value.
 */
#include "frame/widgets/ListApp.h"

#include "engine/Stage.h"
#include "frame/control/ActionDelegate.h"

eng::Ptr<ListApp> ListApp::create() { return eng::createNode<ListApp>(); }

bool ListApp::init() {
    if (!eng::Sprite::init()) return false;
    items.clear();
    enabled = true;
    return true;
}

ListApp::~ListApp() {
    if (tableView) {
        // The view refers to this object as source and delegate, so both links are cut before
        // anything is torn down.
        tableView->setDataSource(nullptr);
        tableView->setDelegate(nullptr);
    }
    items.clear();
    selected.reset();
    removeAllChildren(true);
    eng::logf("REMOVE LIST APP INFO");
}

void ListApp::setTable(int viewWidth, int viewHeight, int x, int y, int cw, int ch, bool vertical, int code,
                       bool locked) {
    actionCode = code;
    touchLocked = locked;
    cellWidth = cw;
    cellHeight = ch;

    // The holder cancels the screen scale and the table view carries it, so
    // that the view's clipping rectangle is exactly what is shown: the design
    // rectangle (x, y, viewWidth, viewHeight) of this list on any window.
    const eng::Size window = eng::Stage::get().windowSize();
    const float sx = window.w / 800.0f;
    const float sy = window.h / 480.0f;
    const float vw = static_cast<float>(viewWidth);
    const float vh = static_cast<float>(viewHeight);

    // A repeated setTable replaces the earlier view instead of stacking a second one.
    if (holder_) removeChild(holder_, true);
    holder_ = eng::Node::create();
    holder_->setScale(1 / sx, 1 / sy);
    holder_->setPosition(0, 0);

    tableView = eng::ScrollList::create(this, {vw, vh});
    tableView->setScale(sx, sy);
    // The first term makes up for scaling about the middle. In a 1600 x 960 window sx is 2, so a
    // view 400 wide at x = 100 is placed at (800 - 400) / 2 + 200 = 400; growing moves its left
    // edge back to 200, which the holder's scale of 1/2 shows at 100.
    tableView->setPosition((vw * sx - vw) / 2 + static_cast<float>(x) * sx,
                           (vh * sy - vh) / 2 + static_cast<float>(y) * sy);
    tableView->setAnchor({0.5f, 0.5f});
    tableView->setDirection(vertical ? eng::ScrollList::Direction::Vertical : eng::ScrollList::Direction::Horizontal);
    tableView->setDelegate(this);
    tableView->setBounce(true);
    // A list disabled before setTable stays disabled in the new view.
    tableView->setTouchEnabled(enabled);

    holder_->addChild(tableView, 200, 0);
    addChild(holder_, 200, 0);
}

void ListApp::setPro(bool selectFirst) {
    if (tableView) tableView->reloadData();
    // The first item is reported even when touchLocked is set; a disabled or empty list reports
    // nothing.
    if (selectFirst && enabled && !items.empty()) {
        selected = items.front();
        if (delegate) delegate->actionDelegate(actionCode, selected->value);
    }
}

void ListApp::setEnable(bool on) {
    enabled = on;
    if (tableView) tableView->setTouchEnabled(on);
    // Items appended later are not covered and keep the button state they come with.
    for (AppObject* item : items) item->setEnable(on);
}

void ListApp::scrollViewDidScroll(eng::ScrollList&) {}
void ListApp::scrollViewDidZoom(eng::ScrollList&) {}
void ListApp::tableCellHighlight(eng::ScrollList&, eng::ListCell&) {}
void ListApp::tableCellUnhighlight(eng::ScrollList&, eng::ListCell&) {}

eng::Size ListApp::cellSizeForTable(eng::ScrollList&) {
    return {static_cast<float>(cellWidth), static_cast<float>(cellHeight)};
}

int ListApp::numberOfCellsInTableView(eng::ScrollList&) { return items.count(); }

eng::Ptr<eng::ListCell> ListApp::tableCellAtIndex(eng::ScrollList& view, int index) {
    eng::Ptr<eng::ListCell> cell = view.dequeueCell();
    // A reused cell still holds the item it showed before; that item is detached without cleanup
    // because it will be shown again.
    if (cell) cell->removeAllChildren(false);
    else cell = eng::ListCell::create();
    // An index the items no longer have (the owner emptied `items` without
    // reloading) gets an empty cell.
    if (AppObject* item = items.atInt(index)) {
        // The item may still hang in another cell and must leave it before it is added here; keep
        // holds it alive during the move.
        eng::Ptr<AppObject> keep(item);
        item->removeFromParent(false);
        cell->addChild(item);
    }
    return cell;
}

void ListApp::tableCellTouched(eng::ScrollList&, eng::ListCell& cell) {
    if (!enabled || touchLocked) return;
    AppObject* item = items.atInt(cell.index());
    // The index can be out of date if the owner changed items without a reload; such a touch is
    // ignored.
    if (!item) return;
    selected = item;
    if (delegate) delegate->actionDelegate(actionCode, item->value);
}

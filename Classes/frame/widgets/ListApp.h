#pragma once
#include <string>

#include "engine/ScrollList.h"
#include "engine/Sprite.h"
#include "frame/widgets/AppObject.h"

class ActionDelegate;

// The scrolling table list. The owner fills `items` with prepared cells; a
// touched cell reports actionDelegate(actionCode, that item's value).
//
// Use: create, setDelegate, setTable, add as a child, fill `items`, setPro;
// to refill: clear `items`, append, setPro again.
class ListApp : public eng::Sprite, public eng::ScrollList::DataSource, public eng::ScrollList::Delegate {
public:
    static eng::Ptr<ListApp> create();
    bool init() override;
    ~ListApp() override;

    void setDelegate(ActionDelegate* d) { delegate = d; }
    // (x, y) is the lower-left corner of the visible rectangle in the list's
    // own design coordinates; vertical lists scroll up and down.
    void setTable(int viewWidth, int viewHeight, int x, int y, int cellWidth, int cellHeight, bool vertical,
                  int actionCode, bool touchLocked);
    // Reloads the table from `items`; with selectFirst, reports the first item.
    void setPro(bool selectFirst);
    // Switches touch reports, scrolling and every item's button.
    void setEnable(bool on);

    // ---- table view data source and delegate -------------------------------
    virtual void scrollViewDidScroll(eng::ScrollList& view);
    virtual void scrollViewDidZoom(eng::ScrollList& view);
    virtual void tableCellTouched(eng::ScrollList& view, eng::ListCell& cell);
    virtual eng::Size cellSizeForTable(eng::ScrollList& view);
    virtual eng::Ptr<eng::ListCell> tableCellAtIndex(eng::ScrollList& view, int index);
    virtual int numberOfCellsInTableView(eng::ScrollList& view);
    virtual void tableCellHighlight(eng::ScrollList& view, eng::ListCell& cell);
    virtual void tableCellUnhighlight(eng::ScrollList& view, eng::ListCell& cell);

    std::string className() const override { return "ListApp"; }

    eng::Ptr<eng::ScrollList> tableView;  // child of the holder node
    ActionDelegate* delegate = nullptr;   // not owned
    bool enabled = true;
    bool touchLocked = false;
    int actionCode = 0;
    int cellWidth = 0;
    int cellHeight = 0;
    eng::RefList<AppObject> items;  // index = cell index
    eng::Ptr<AppObject> selected;   // the item last reported

private:
    // eng::ScrollList::DataSource / Delegate
    int numberOfCells(eng::ScrollList& view) override { return numberOfCellsInTableView(view); }
    eng::Size cellSize(eng::ScrollList& view) override { return cellSizeForTable(view); }
    eng::Ptr<eng::ListCell> cellAtIndex(eng::ScrollList& view, int index) override {
        return tableCellAtIndex(view, index);
    }
    void cellTouched(eng::ScrollList& view, eng::ListCell& cell) override { tableCellTouched(view, cell); }
    void scrolled(eng::ScrollList& view) override { scrollViewDidScroll(view); }

    eng::Ptr<eng::Node> holder_;
};

#pragma once
#include <string>
#include <vector>

#include "bases/popups/SpringPanel.h"
#include "engine/Sprite.h"

class ActionDelegate;
class ControlObject;
class PlayerClass;

// The item picker of the city's item bar: one cell per owned battle
// consumable (catalogue type 10), six to a row. A cell answers the owner
// (88, its itid) at once; the close item answers (88, 0) after the panel has
// sunk away. The owner disables itself while the picker stands and removes
// it (tag 88) on either answer. Owned items whose catalogue id names no
// entry are left out.
class OpenSelectItem : public eng::Sprite {
public:
    static constexpr int kAnswerCode = 88;
    static constexpr int kConsumableType = 10;
    static constexpr int kCellMenuTag = 111;
    static constexpr int kEmptyLabelTag = 1;

    static eng::Ptr<OpenSelectItem> create();
    bool init() override;
    ~OpenSelectItem() override;

    void setDelegate(ActionDelegate* owner) { delegate = owner; }
    // Builds the title, the close item and the grid, then springs open.
    void setPlayer(PlayerClass* p);
    void openList();
    void setEnable(bool on);
    void menuItemCallback(ControlObject* cell);
    void menuCloseCallback(eng::Node* sender);
    void movefinish(eng::Node* node);
    void closefinish(eng::Node* panel);
    eng::Ptr<eng::Sprite> getSprite(int tag, const std::string& frame, float x, float y);

    std::string className() const override { return "OpenSelectItem"; }

    std::string textBuffer;
    PlayerClass* player = nullptr;       // not owned
    ActionDelegate* delegate = nullptr;  // the owner; not owned
    spring::Parts parts;
    std::vector<ControlObject*> cells;   // children of the cell menu

private:
    std::string text(int id) const;
};

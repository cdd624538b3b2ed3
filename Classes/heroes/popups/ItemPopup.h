#pragma once
#include <initializer_list>
#include <string>

#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "frame/widgets/AppObject.h"
#include "frame/widgets/ListApp.h"

class ActionDelegate;
class ItemObjectOpen;
class PlayerClass;

// What the two item detail popups share: the full-screen backdrop (the popup
// itself), the "formview.png" panel with the item's icon and name coloured by
// star, the list of detail rows, the opening and closing animations and the
// close button.
//
// The owner disables itself, creates the popup, calls setDelegate, setPlayer
// and setItem, and adds it at z-order 1000 with tag 55. Every answer goes to
// the owner's actionDelegate with code 100; the popup never removes itself and
// changes no game data. Close disables the buttons, plays the 0.4 s closing
// animation and then answers (100, 0); the other buttons answer at once, also
// while the popup opens, and stay live until the owner removes or closes it.
// The delegate and the player must outlive the popup.
class ItemPopup : public eng::Sprite {
public:
    static constexpr int kPopupTag = 55;
    static constexpr int kPopupZ = 1000;
    static constexpr int kAnswerCode = 100;
    static constexpr int kClosed = 0;
    static constexpr int kListCode = 3;
    static constexpr int kPanelTag = 552;
    static constexpr int kIconTag = 5;
    static constexpr int kNameTag = 1;
    static constexpr int kLineTag = 2;
    static constexpr int kListTag = 5;
    static constexpr int kMenuTag = 22;
    static constexpr int kRowLabelTag = 10;
    // Row numbers (a row's `value`); skipped rows leave gaps in the numbering only.
    static constexpr int kClassRow = 8;
    static constexpr int kTypeRow = 9;
    static constexpr int kFirstStatRow = 10;  // stat k is row 9 + k
    static constexpr int kPriceRow = 18;
    static constexpr int kGoodsDescriptionRow = 10;
    static constexpr int kGoodsPriceRow = 11;

    ~ItemPopup() override;

    void setDelegate(ActionDelegate* d) { delegate = d; }
    void setPlayer(PlayerClass* p) { player = p; }
    // Starts the closing animation, which ends with the answer (100, 0). The
    // owner may call it itself; the sender is not used and may be null.
    void menuCloseCallback(eng::Node* sender);
    // End of the closing animation.
    void closefinish(eng::Node* sender);
    // A sprite of the named frame with that tag and position; not added.
    static eng::Ptr<eng::Sprite> getSprite(int tag, const std::string& frame, float x, float y);
    // The name colour of a catalogue star.
    static eng::Rgb starColour(int star);
    static bool isEquipment(const ItemObjectOpen* entry);

    eng::Sprite* panel = nullptr;  // child
    ListApp* list = nullptr;       // child of the panel; null until setItem
    ActionDelegate* delegate = nullptr;  // not owned
    PlayerClass* player = nullptr;       // not owned

protected:
    std::string text(int id) const;
    // The backdrop, the panel and, for a known entry, its icon and name.
    void buildFrame(const ItemObjectOpen* entry);
    void addLine(const std::string& line);
    void makeList(bool touchLocked);
    AppObject* addRow(int row, int amount);
    eng::Label* rowLabel(AppObject* row, const std::string& s, eng::Rgb colour);
    void addClassRow(const ItemObjectOpen& entry);
    void addTypeRow(const ItemObjectOpen& entry, bool equipment);
    // Stat row 9 + k: its name left, `valueText` right.
    void addStatRow(int k, int value, const std::string& valueText, eng::Rgb colour, bool greyName);
    void addPriceRow(int row, int captionId, int amount, const std::string& icon);
    void addDescriptionRow(const ItemObjectOpen& entry);
    // A button of "btsmall.png" with its caption centred at (60, 33).
    eng::Ptr<eng::MenuItem> makeButton(const std::string& disabledFrame, int textId, float x, float y,
                                       eng::NodeFn press);
    // The buttons and the close button in one menu on the panel, then the
    // opening animation.
    void finish(std::initializer_list<eng::MenuItem*> buttons);
    void answer(int value);

private:
    bool closing_ = false;
};

/*
 * Fills a panel with cells for the player's owned items of one catalogue type and passes the
 * pressed cell's value to the owner. setPlayer builds the title and the close menu, then openList
 * filters the items, lays out the grid and opens the panel. Cells and close item sit in two
 * separate menus, which setEnable switches together. The delegate must be set before setPlayer, or
 * the texts come out empty.
 */
#include "bases/popups/OpenSelectItem.h"

#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Stage.h"
#include "frame/control/ActionDelegate.h"
#include "frame/control/InterfaceJNI.h"
#include "frame/records/Catalogue.h"
#include "frame/records/PlayerClass.h"
#include "frame/widgets/ControlObject.h"

namespace {
constexpr int kTitleText = 169;
constexpr int kNothingText = 170;
constexpr int kPerRow = 6;
constexpr int kPitch = 60;
}  // namespace

eng::Ptr<OpenSelectItem> OpenSelectItem::create() { return eng::createNode<OpenSelectItem>(); }

bool OpenSelectItem::init() {
    if (!eng::Sprite::init()) return false;
    parts = spring::build(this);
    return true;
}

OpenSelectItem::~OpenSelectItem() { cells.clear(); }

std::string OpenSelectItem::text(int id) const { return delegate ? delegate->getText(id) : std::string(); }

void OpenSelectItem::setPlayer(PlayerClass* p) {
    player = p;
    spring::addTitle(parts.panel, text(kTitleText));
    eng::Ptr<eng::Menu> menu = eng::Menu::create();
    menu->addChild(spring::closeItem([this](eng::Node* s) { menuCloseCallback(s); }));
    parts.panel->addChild(menu, 110, spring::kMenuTag);
    openList();
}

void OpenSelectItem::openList() {
    eng::Ptr<eng::Menu> menu = eng::Menu::create();
    // Counts accepted items only, so skipped ones leave no gap in the grid, and 0 after the loop
    // means the empty notice is needed.
    int i = 0;
    if (player) {
        for (ItemObject* item : player->ownedItems) {
            const ItemObjectOpen* entry = Catalogue::item(*player, item->id);
            if (!entry || entry->type != kConsumableType) continue;
            eng::Ptr<ControlObject> cell = ControlObject::create();
            textBuffer = "mvitem" + std::to_string(entry->star) + ".png";
            // The eighth accepted item (i = 7) lands in column 1 of row 1: x = 7 % 6 * 60 + 50 =
            // 110, y = 300 - 7 / 6 * 60 = 240.
            cell->setPro(i + 1, textBuffer, "mvitem0.png", this, [this](ControlObject* c) { menuItemCallback(c); },
                         i % kPerRow * kPitch + 50, 300 - i / kPerRow * kPitch);
            cell->setContentSize({75, 75});
            cell->setAnchor({0.5f, 0.5f});
            cell->setScale(0.7f);
            cell->setEnabled(true);
            // The answer to the owner is the owned item's itid, while the lookup uses its id and
            // the icon the entry's id; the three must not be swapped.
            cell->value1 = item->itid;
            textBuffer = "itemicon" + std::to_string(entry->id) + ".png";
            cell->icon = getSprite(0, textBuffer, 37.5f, 37.5f);
            cell->addChild(cell->icon.get(), -5);
            menu->addChild(cell);
            cells.push_back(cell.get());
            ++i;
        }
    }
    parts.panel->addChild(menu, 0, kCellMenuTag);
    if (i == 0) {
        eng::Ptr<eng::Label> none = eng::Label::create(text(kNothingText), eng::Label::kDefaultFont, 300);
        none->setPosition(190, 150);
        parts.panel->addChild(none, 100, kEmptyLabelTag);
    }
    spring::open(parts);
}

void OpenSelectItem::setEnable(bool on) {
    // A menu that has not been added yet is skipped.
    for (int tag : {spring::kMenuTag, kCellMenuTag})
        if (auto* menu = dynamic_cast<eng::Menu*>(parts.panel->childByTag(tag))) menu->setEnabled(on);
}

void OpenSelectItem::menuItemCallback(ControlObject* cell) {
    // The panel neither closes nor disables itself here; what follows a pick is up to the owner.
    if (delegate) delegate->actionDelegate(kAnswerCode, cell->value1);
}

void OpenSelectItem::menuCloseCallback(eng::Node*) {
    // Both menus go off before the panel sinks, so no cell can be pressed between the close press
    // and the final answer of 0.
    setEnable(false);
    spring::close(parts, [this](eng::Node* panel) { closefinish(panel); });
}

void OpenSelectItem::movefinish(eng::Node* node) { node->stopAllActions(); }

void OpenSelectItem::closefinish(eng::Node* panel) {
    panel->stopAllActions();
    InterfaceJNI::removeAds();
    if (delegate) delegate->actionDelegate(kAnswerCode, 0);
}

eng::Ptr<eng::Sprite> OpenSelectItem::getSprite(int tag, const std::string& frame, float x, float y) {
    return spring::sprite(tag, frame, x, y);
}

/*
 * Turns a character record into the portrait frame, name, level line and talk button frame that
 * the inherited build puts on the bubble.
 */
#include "frame/widgets/OpenChar.h"

#include <cstdio>

#include "engine/Stage.h"
#include "frame/records/MonterObject.h"
#include "frame/records/PlayerClass.h"

eng::Ptr<OpenChar> OpenChar::create() { return eng::createNode<OpenChar>(); }

OpenChar::~OpenChar() {
    removeAllChildren(true);
    eng::logf("remove OpenChar");
}

// A null unit counts as type 0, level 0, nameless and not hostile. player must be set beforehand
// for a name to appear.
void OpenChar::setOpenChar(MonterObject* unit, int code, int value, int iconBase) {
    const int typeId = unit ? unit->typeId : 0;
    const int lv = unit ? unit->lv : 0;
    const int nameId = unit ? unit->nameId : 0;
    char buf[32];
    // The base shifts the portrait number: iconBase 100 with type 7 gives heroicon107.png.
    std::snprintf(buf, sizeof buf, "heroicon%d.png", iconBase + typeId);
    const std::string iconFrame = buf;
    // Name id n is entry n - 1 of the list; anything outside gives no name.
    std::string name;
    if (player && nameId >= 1 && static_cast<size_t>(nameId) <= player->opponentNames.size())
        name = player->opponentNames[static_cast<size_t>(nameId) - 1];
    scratch = text(5) + ": " + std::to_string(lv);  // "%s: %d"
    const bool hostile = unit && unit->hostile;
    build(code, value, iconFrame, name, scratch, hostile ? "tiemnangicon4.png" : "tiemnangicon1.png");
}

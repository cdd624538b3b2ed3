/*
 * Turns a service character's record into the portrait, service name and level line that the
 * inherited build puts on the bubble.
 */
#include "frame/widgets/OpenNPC.h"

#include <cstdio>

#include "engine/Stage.h"
#include "frame/records/MonterObject.h"

eng::Ptr<OpenNPC> OpenNPC::create() { return eng::createNode<OpenNPC>(); }

OpenNPC::~OpenNPC() {
    removeAllChildren(true);
    eng::logf("remove OpenNPC");
}

// The text ids do not follow the order of the kinds: kind 4 is text 27, kind 5 is text 25.
int OpenNPC::serviceText(int kind) {
    switch (kind) {
        case 1: return 21;
        case 2: return 23;
        case 3: return 24;
        case 4: return 27;
        case 5: return 25;
        case 6: return 10;
        default: return 0;
    }
}

void OpenNPC::setOpenNPC(MonterObject* npc, int code, int value) {
    // A null npc becomes kind 0 and level 0, which gives npcicon0.png and an empty name.
    const int kind = npc ? npc->typeId : 0;
    const int lv = npc ? npc->lv : 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "npcicon%d.png", kind);
    const std::string iconFrame = buf;
    const int nameText = serviceText(kind);
    const std::string name = nameText > 0 ? text(nameText) : std::string();
    scratch = "NPC " + text(5) + ": " + std::to_string(lv);  // "NPC %s: %d"
    build(code, value, iconFrame, name, scratch, "mvtalk.png");
}

#pragma once
#include <string>

#include "frame/widgets/TalkBubble.h"

class MonterObject;

// The talk bubble of a service character of the city: names the service
// (kind 1..6 in the character's typeId) and offers talk and close.
class OpenNPC : public TalkBubble {
public:
    static eng::Ptr<OpenNPC> create();
    ~OpenNPC() override;

    // Text id of the name of a service kind; 0 for a kind outside 1..6.
    static int serviceText(int kind);

    void setOpenNPC(MonterObject* npc, int code, int value);

    std::string className() const override { return "OpenNPC"; }
};

#pragma once
#include <string>

#include "frame/widgets/TalkBubble.h"

class MonterObject;

// The talk bubble of a named character (a city walker, a rival hero): its
// portrait, its name from the opponent name list and its level; the talk
// button shows whether the character is hostile.
class OpenChar : public TalkBubble {
public:
    static eng::Ptr<OpenChar> create();
    ~OpenChar() override;

    void setOpenChar(MonterObject* unit, int code, int value, int iconBase);

    std::string className() const override { return "OpenChar"; }
};

#pragma once
#include <string>

// A screen's answer channel for its popups, lists, widgets, map classes and
// battle controls.
class ActionDelegate {
public:
    virtual ~ActionDelegate() = default;
    virtual void actionDelegate(int code, int value) = 0;
    virtual std::string getText(int id) = 0;
};

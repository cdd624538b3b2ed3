#pragma once
#include <string>
#include <vector>

#include "engine/Node.h"

namespace eng {

// An action changes its target over time. Interval actions land on their
// exact end value in the frame where their elapsed time reaches the duration;
// unused time carries into the next action of a sequence.
class Action : public Ref {
public:
    virtual void start(Node* target) { target_ = target; cancelled_ = false; }
    // Advances by dt. Returns the unused part of dt when the action has
    // finished in this step, or a negative number while it is still running.
    virtual double step(double dt) = 0;
    virtual double duration() const { return 0; }
    Node* target() const { return target_; }
    bool cancelled() const { return cancelled_; }
    void cancel() { cancelled_ = true; }

protected:
    Node* target_ = nullptr;
    bool cancelled_ = false;
};

class IntervalAction : public Action {
public:
    explicit IntervalAction(double duration) : duration_(duration) {}
    void start(Node* target) override;
    double step(double dt) override;
    double duration() const override { return duration_; }
    double elapsed() const { return elapsed_; }

protected:
    virtual void begin() {}
    virtual void apply(float t) = 0;  // t in [0, 1]; 1 is the exact end

    double duration_;
    double elapsed_ = 0;
};

namespace act {
Ptr<Action> fadeTo(float seconds, uint8_t opacity);
Ptr<Action> moveTo(float seconds, Vec2 to);
Ptr<Action> moveBy(float seconds, Vec2 by);
Ptr<Action> scaleTo(float seconds, float s);
Ptr<Action> scaleTo(float seconds, float sx, float sy);
Ptr<Action> rotateBy(float seconds, float degreesClockwise);
Ptr<Action> rotateTo(float seconds, float degreesClockwise);
Ptr<Action> delay(float seconds);
Ptr<Action> call(NodeFn fn);  // instant; receives the target
// Shows the frames one after the other on a Sprite target, each for secondsPerFrame.
Ptr<Action> frames(std::vector<std::string> frameNames, float secondsPerFrame);
Ptr<Action> sequence(std::vector<Ptr<Action>> steps);
Ptr<Action> repeatForever(Ptr<Action> inner);
Ptr<Action> repeat(Ptr<Action> inner, int times);
}  // namespace act

// Runs every action of every node, in the order they were started.
class ActionManager {
public:
    void add(Node* target, Ptr<Action> action);
    void removeAllFor(Node* target);
    void remove(Node* target, Action* action);
    int countFor(const Node* target) const;
    void step(double dt);
    void clear();
    size_t size() const;

private:
    struct Entry {
        Node* target;
        Ptr<Action> action;
        bool started = false;
        bool dead = false;
    };
    std::vector<Entry> entries_;
    std::vector<Entry> incoming_;
    bool stepping_ = false;
};

}  // namespace eng

#pragma once

// What the ranking generator asks of its screen.
class RankDelegate {
public:
    virtual ~RankDelegate() = default;
    virtual int getExp(int level) = 0;
    virtual int getCountHero() = 0;
};

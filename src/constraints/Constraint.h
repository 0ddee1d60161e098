#pragma once

// One rule of the rope, corrected a little every time it is satisfied.
class Constraint {
public:
    virtual ~Constraint() {}
    virtual void satisfy() = 0;
};

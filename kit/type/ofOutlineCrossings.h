#pragma once
#include <vector>

#include "ofPolyline.h"

// Where the edges of these closed rings cross one another, counted up to limit (the count stops there).
// Edge i of a ring runs from its point i to point (i + 1) % size. A pair counts when each edge's
// ends lie strictly on opposite sides of the other's line: edges that touch, overlap along a line
// or share an end do not cross. Costs O((n + k) log n) for n edges and k <= limit crossings found.
int ofCountCrossings(const std::vector<ofPolyline>& rings, int limit);

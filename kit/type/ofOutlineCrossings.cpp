#include "ofOutlineCrossings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

// A sweep line runs left to right over the edges (Bentley-Ottmann). The edges it meets are kept
// in order from bottom to top in a balanced tree, and two edges can only cross once they are
// neighbours there, so only neighbours are ever tried: each event (an edge's end, or a crossing,
// where the two swap places) makes at most two new neighbour pairs. The ends come in order from
// the rings themselves, cut into chains that run left to right, and where a chain goes on from
// one edge to the next, the next mostly takes the first's place in the tree without a search.
//
// Whether a pair counts is decided by the very float test the glyphs have always been judged by,
// in the same argument order, so on any input the count is never above the every-pair count;
// the sweep's own geometry is in double. Points are ordered by x, then y, which turns a vertical
// edge into one leaning ever so slightly right. Nothing in the sweep trusts that its arithmetic
// agrees with itself: each unordered pair swaps at most once (see mayMeet), every event is handled
// once, and the tree's search only follows links, so rounding on degenerate input can cost a
// crossing but never a loop or a bad read.

namespace {

struct SweepEdge {
    float lx, ly, rx, ry;   // left and right ends in sweep order
    bool reversed;          // whether the ring runs from the right end to the left
    int ringPrev, ringNext; // the edges before and after it in its ring
    int node;               // where it stands in the status, or -1 while the sweep is not over it
};

enum EndKind { END_REMOVE = 0, END_INSERT = 1 };

// The count by chains may try this many times n log2 n pairs of edges before the sweep takes over.
static const long MERGE_BUDGET = 4;

// A run of edges that follow one another left to right, along their ring or against it. The
// sweep walks each chain in order, so the ends need no sorting: a heap of the chains, one entry
// each, hands out the next end, as a sort of all of them would.
struct ChainCursor {
    uint64_t order;   // the point of the next end, as a number that sorts as the point does
    int kind;         // whether edge comes in or leaves there
    int edge;         // chains[at]
    int at, end;      // where the cursor and its chain's end stand in Sweep::chains
};

// A chain's edges in Sweep::chains, and the box around them.
struct ChainBox {
    int at, end;
    float minX, maxX, minY, maxY;
};

// Two neighbours, `low` just below `high`, meet at (x, y).
struct CrossEvent {
    double x, y;
    int low, high;
};

// A node of the status tree (AVL), threaded in order so that neighbours cost nothing to find.
struct StatusNode {
    int child[2];   // below, above
    int parent, height;
    int prev, next;
    int edge;
};

struct Sweep {
    std::vector<SweepEdge> edges;
    std::vector<int> chains;             // the edges, chain after chain, each left to right
    std::vector<ChainCursor> cursors;    // a binary heap, the chain whose next end is soonest on top
    uint64_t lastEnd = 0;                // the point of the end last handled
    std::vector<CrossEvent> crossings;   // a binary heap, soonest on top
    std::vector<StatusNode> nodes;       // one for each edge, taken as it comes in
    int usedNodes = 0;
    int root = -1;
    std::vector<ChainBox> boxes;         // the chains' boxes, for the count by chains
    double x = 0, y = 0;                 // the event being handled
    int found = 0;
};

}  // namespace

static bool edgesCross(const ofVec3f& a, const ofVec3f& b, const ofVec3f& c, const ofVec3f& d) {
    // Most pairs of a glyph's edges lie apart: their spans on x or y do not even meet.
    if (std::max(a.x, b.x) < std::min(c.x, d.x) || std::max(c.x, d.x) < std::min(a.x, b.x) ||
        std::max(a.y, b.y) < std::min(c.y, d.y) || std::max(c.y, d.y) < std::min(a.y, b.y)) {
        return false;
    }
    auto side = [](const ofVec3f& p, const ofVec3f& q, const ofVec3f& r) {
        return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
    };
    const float abc = side(a, b, c), abd = side(a, b, d);
    const float cda = side(c, d, a), cdb = side(c, d, b);
    return ((abc > 0 && abd < 0) || (abc < 0 && abd > 0)) &&
           ((cda > 0 && cdb < 0) || (cda < 0 && cdb > 0));
}

static bool pointBefore(double ax, double ay, double bx, double by) {
    return ax < bx || (ax == bx && ay < by);
}

static bool isFinite(const ofVec3f& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// A float's bits, turned so that they sort as the float does (-0 is taken as 0).
static uint32_t sortingBits(float f) {
    f += 0.0f;
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return (u & 0x80000000u) ? ~u : u | 0x80000000u;
}

static uint64_t pointOrder(float x, float y) {
    return ((uint64_t)sortingBits(x) << 32) | sortingBits(y);
}

// Whether edge b, after edge a in their ring, goes on the same way from where a stops.
static bool runsOn(const SweepEdge& a, const SweepEdge& b) {
    if (a.reversed != b.reversed) {
        return false;
    }
    return a.reversed ? a.lx == b.rx && a.ly == b.ry : a.rx == b.lx && a.ry == b.ly;
}

// Closes the chain whose edges, in ring order, stand from `start` to the end of the chains, and
// sets a cursor at its left end.
static void addChain(Sweep& s, size_t start) {
    const int first = s.chains[start];
    if (s.edges[first].reversed) {
        std::reverse(s.chains.begin() + (long)start, s.chains.end());
    }
    const int e = s.chains[start];
    s.cursors.push_back(ChainCursor{pointOrder(s.edges[e].lx, s.edges[e].ly), END_INSERT, e,
                                    (int)start, (int)s.chains.size()});
}

// Cuts the ring whose edges are first..last into chains, from a place where one begins.
static void addChains(Sweep& s, int first, int last) {
    int begin = first;
    for (int e = first; e <= last; ++e) {
        if (!runsOn(s.edges[s.edges[e].ringPrev], s.edges[e])) {
            begin = e;
            break;
        }
    }
    size_t start = s.chains.size();
    int e = begin;
    do {
        if (s.chains.size() > start && !runsOn(s.edges[s.edges[e].ringPrev], s.edges[e])) {
            addChain(s, start);
            start = s.chains.size();
        }
        s.chains.push_back(e);
        e = s.edges[e].ringNext;
    } while (e != begin);
    addChain(s, start);
}

// Edges of no length, or not all on the plane, can cross nothing: they never enter the sweep.
static void collectEdges(const std::vector<ofPolyline>& rings, Sweep& s) {
    size_t points = 0;
    for (const ofPolyline& ring : rings) {
        points += ring.size();
    }
    s.edges.reserve(points);
    for (const ofPolyline& ring : rings) {
        const int first = (int)s.edges.size();
        const std::vector<ofVec3f>& corners = ring.getVertices();
        bool aFinite = !corners.empty() && isFinite(corners[0]);
        for (size_t i = 0; i < corners.size(); ++i) {
            const ofVec3f& a = corners[i];
            const ofVec3f& b = corners[i + 1 < corners.size() ? i + 1 : 0];
            const bool bFinite = isFinite(b);
            const bool skip = !aFinite || !bFinite || (a.x == b.x && a.y == b.y);
            aFinite = bFinite;
            if (skip) {
                continue;
            }
            SweepEdge e;
            e.reversed = pointBefore(b.x, b.y, a.x, a.y);
            const ofVec3f& l = e.reversed ? b : a;
            const ofVec3f& r = e.reversed ? a : b;
            e.lx = l.x;
            e.ly = l.y;
            e.rx = r.x;
            e.ry = r.y;
            e.node = -1;
            const int k = (int)s.edges.size();
            e.ringPrev = k - 1;   // the ring's first edge gets its last once that is known
            e.ringNext = -1;
            if (k > first) {
                s.edges[k - 1].ringNext = k;
            }
            s.edges.push_back(e);
        }
        const int last = (int)s.edges.size() - 1;
        if (last >= first) {
            s.edges[first].ringPrev = last;
            s.edges[last].ringNext = first;
            addChains(s, first, last);
        }
    }
}

// For the heaps: the later event sinks. Lambdas, where a function's address would not be inlined.
static const auto cursorLater = [](const ChainCursor& a, const ChainCursor& b) {
    if (a.order != b.order) return a.order > b.order;
    // An edge that ends here leaves before one that starts here comes in: edges that only share
    // a point are never neighbours for it.
    if (a.kind != b.kind) return a.kind > b.kind;
    return a.edge > b.edge;
};

static const auto crossLater = [](const CrossEvent& a, const CrossEvent& b) {
    return pointBefore(b.x, b.y, a.x, a.y);
};

// A crossing at a point is handled before the ends there, so that edges meeting right at the end
// of one of them still swap.
static bool crossComesFirst(const CrossEvent& c, const ofVec3f& end) {
    return c.x < end.x || (c.x == end.x && c.y <= end.y);
}

static double turn(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

// An edge's direction, left end to right, exact in double for a float glyph's points.
static double dxOf(const SweepEdge& e) { return (double)e.rx - e.lx; }
static double dyOf(const SweepEdge& e) { return (double)e.ry - e.ly; }

// ---- The status: edges over the sweep line, bottom to top ----

static int heightOf(const Sweep& s, int n) { return n < 0 ? 0 : s.nodes[n].height; }

static void updateHeight(Sweep& s, int n) {
    StatusNode& node = s.nodes[n];
    node.height = 1 + std::max(heightOf(s, node.child[0]), heightOf(s, node.child[1]));
}

static void replaceChild(Sweep& s, int parent, int child, int replacement) {
    if (parent < 0) {
        s.root = replacement;
    } else {
        StatusNode& p = s.nodes[parent];
        p.child[p.child[0] == child ? 0 : 1] = replacement;
    }
    if (replacement >= 0) {
        s.nodes[replacement].parent = parent;
    }
}

// n's child on `side` (0 below, 1 above) takes its place, and n becomes its child on the other.
static int rotate(Sweep& s, int n, int side) {
    const int up = s.nodes[n].child[side];
    const int inner = s.nodes[up].child[1 - side];
    replaceChild(s, s.nodes[n].parent, n, up);
    s.nodes[n].child[side] = inner;
    if (inner >= 0) {
        s.nodes[inner].parent = n;
    }
    s.nodes[up].child[1 - side] = n;
    s.nodes[n].parent = up;
    updateHeight(s, n);
    updateHeight(s, up);
    return up;
}

// Restores the AVL balance on the way from n up, as far as a subtree's height has changed.
static void rebalanceUp(Sweep& s, int n) {
    while (n >= 0) {
        const int before = s.nodes[n].height;
        const int lean = heightOf(s, s.nodes[n].child[1]) - heightOf(s, s.nodes[n].child[0]);
        if (lean > 1 || lean < -1) {
            const int heavy = lean > 0 ? 1 : 0;
            const int c = s.nodes[n].child[heavy];
            if (heightOf(s, s.nodes[c].child[1 - heavy]) > heightOf(s, s.nodes[c].child[heavy])) {
                rotate(s, c, 1 - heavy);
            }
            n = rotate(s, n, heavy);
        } else {
            updateHeight(s, n);
        }
        if (s.nodes[n].height == before) {
            return;
        }
        n = s.nodes[n].parent;
    }
}

// Whether edge e, coming in at its left end (the sweep's point), goes below edge f already there.
static bool comesInBelow(const Sweep& s, int e, int f) {
    const SweepEdge& in = s.edges[e];
    const SweepEdge& on = s.edges[f];
    const double side = turn(dxOf(on), dyOf(on), (double)in.lx - on.lx, (double)in.ly - on.ly);
    if (side != 0) {
        return side < 0;
    }
    // It starts on f: it goes where its direction takes it.
    const double bend = turn(dxOf(on), dyOf(on), dxOf(in), dyOf(in));
    if (bend != 0) {
        return bend < 0;
    }
    return e < f;
}

static void insertEdge(Sweep& s, int e) {
    const int n = s.usedNodes++;
    StatusNode& node = s.nodes[n];
    node.child[0] = node.child[1] = -1;
    node.height = 1;
    node.edge = e;
    s.edges[e].node = n;
    if (s.root < 0) {
        node.parent = node.prev = node.next = -1;
        s.root = n;
        return;
    }
    int parent = s.root;
    int side;
    for (;;) {
        side = comesInBelow(s, e, s.nodes[parent].edge) ? 0 : 1;
        const int child = s.nodes[parent].child[side];
        if (child < 0) {
            break;
        }
        parent = child;
    }
    node.parent = parent;
    s.nodes[parent].child[side] = n;
    if (side == 0) {
        node.next = parent;
        node.prev = s.nodes[parent].prev;
    } else {
        node.prev = parent;
        node.next = s.nodes[parent].next;
    }
    if (node.prev >= 0) {
        s.nodes[node.prev].next = n;
    }
    if (node.next >= 0) {
        s.nodes[node.next].prev = n;
    }
    rebalanceUp(s, parent);
}

static void removeEdge(Sweep& s, int e) {
    int n = s.edges[e].node;
    s.edges[e].node = -1;
    if (s.nodes[n].child[0] >= 0 && s.nodes[n].child[1] >= 0) {
        // The next edge up moves into this node, and its own node, which has no left child, goes.
        const int next = s.nodes[n].next;
        s.nodes[n].edge = s.nodes[next].edge;
        s.edges[s.nodes[n].edge].node = n;
        n = next;
    }
    const StatusNode node = s.nodes[n];
    replaceChild(s, node.parent, n, node.child[0] >= 0 ? node.child[0] : node.child[1]);
    if (node.prev >= 0) {
        s.nodes[node.prev].next = node.next;
    }
    if (node.next >= 0) {
        s.nodes[node.next].prev = node.prev;
    }
    rebalanceUp(s, node.parent);
}

static int edgeAt(const Sweep& s, int n) { return n < 0 ? -1 : s.nodes[n].edge; }

// ---- Crossings ----

// Whether low, just below high, climbs towards it. Only such a pair can meet ahead, and as the
// test gives the opposite answer for the pair the other way up, a pair that has swapped is never
// taken for another swap: each pair counts once at most.
static bool mayMeet(const SweepEdge& low, const SweepEdge& high) {
    return turn(dxOf(high), dyOf(high), dxOf(low), dyOf(low)) > 0;
}

// Where two edges that cross meet. Rounding can put the point a hair past where one of them
// ends; it is kept to the nearer right end so that the pair still swaps before that edge leaves.
// A point a hair behind the sweep is simply the next event.
static void meetingPoint(const Sweep& s, const SweepEdge& low, const SweepEdge& high, double& x,
                         double& y) {
    const double t = turn((double)high.lx - low.lx, (double)high.ly - low.ly, dxOf(high), dyOf(high)) /
                     turn(dxOf(low), dyOf(low), dxOf(high), dyOf(high));
    x = low.lx + t * dxOf(low);
    y = low.ly + t * dyOf(low);
    if (!std::isfinite(x) || !std::isfinite(y)) {
        x = s.x;
        y = s.y;
    }
    if (pointBefore(low.rx, low.ry, x, y)) {
        x = low.rx;
        y = low.ry;
    }
    if (pointBefore(high.rx, high.ry, x, y)) {
        x = high.rx;
        y = high.ry;
    }
}

// The ends as the ring runs: the float test takes them in this order.
static ofVec3f fromOf(const SweepEdge& e) {
    return e.reversed ? ofVec3f(e.rx, e.ry) : ofVec3f(e.lx, e.ly);
}
static ofVec3f toOf(const SweepEdge& e) {
    return e.reversed ? ofVec3f(e.lx, e.ly) : ofVec3f(e.rx, e.ry);
}

// The float test on two edges, the one earlier in the rings first, as the every-pair loop took them.
static bool pairCrosses(const Sweep& s, int e, int f) {
    const SweepEdge& first = s.edges[std::min(e, f)];
    const SweepEdge& second = s.edges[std::max(e, f)];
    return edgesCross(fromOf(first), toOf(first), fromOf(second), toOf(second));
}

// Two edges have just become neighbours: if they cross ahead, the sweep will swap them there.
static void tryPair(Sweep& s, int low, int high) {
    if (low < 0 || high < 0) {
        return;
    }
    const SweepEdge& l = s.edges[low];
    const SweepEdge& h = s.edges[high];
    if (!mayMeet(l, h)) {
        return;
    }
    if (!pairCrosses(s, low, high)) {
        return;
    }
    CrossEvent c;
    meetingPoint(s, l, h, c.x, c.y);
    c.low = low;
    c.high = high;
    s.crossings.push_back(c);
    std::push_heap(s.crossings.begin(), s.crossings.end(), crossLater);
}

// A crossing whose edges are still neighbours in the order it was found in swaps them; one that
// has gone stale (an edge came between, or left) is dropped, and found again if they meet anew.
static void handleCrossing(Sweep& s, const CrossEvent& c) {
    const int nl = s.edges[c.low].node;
    const int nh = s.edges[c.high].node;
    if (nl < 0 || nh < 0 || s.nodes[nl].next != nh) {
        return;
    }
    s.nodes[nl].edge = c.high;
    s.nodes[nh].edge = c.low;
    s.edges[c.high].node = nl;
    s.edges[c.low].node = nh;
    s.found++;
    tryPair(s, edgeAt(s, s.nodes[nl].prev), c.high);
    tryPair(s, c.low, edgeAt(s, s.nodes[nh].next));
}

static ofVec3f pointOf(const Sweep& s, const ChainCursor& c) {
    const SweepEdge& e = s.edges[c.edge];
    return c.kind == END_INSERT ? ofVec3f(e.lx, e.ly) : ofVec3f(e.rx, e.ry);
}

// Where an edge leaves, its chain mostly goes on in the edge that starts there. That edge can
// take the leaving one's node as it is, with no search, when nothing else is at the point: no
// other edge ends or starts there, and the neighbours pass strictly below and above it. The
// node is then where a search would put it. Only where a ring turns back, or edges meet, do
// they come in and leave by search.
static bool handOn(const Sweep& s, const ChainCursor& c, int below, int above) {
    if (s.lastEnd == c.order || (!s.cursors.empty() && s.cursors.front().order == c.order)) {
        return false;
    }
    const SweepEdge& leaving = s.edges[c.edge];
    auto sideOf = [&](int e) {
        const SweepEdge& edge = s.edges[e];
        return turn(dxOf(edge), dyOf(edge), (double)leaving.rx - edge.lx,
                    (double)leaving.ry - edge.ly);
    };
    return (below < 0 || sideOf(below) > 0) && (above < 0 || sideOf(above) < 0);
}

static void pushCursor(Sweep& s, const ChainCursor& c) {
    s.cursors.push_back(c);
    std::push_heap(s.cursors.begin(), s.cursors.end(), cursorLater);
}

static void insertEnd(Sweep& s, ChainCursor c) {
    insertEdge(s, c.edge);
    const int n = s.edges[c.edge].node;
    tryPair(s, edgeAt(s, s.nodes[n].prev), c.edge);
    tryPair(s, c.edge, edgeAt(s, s.nodes[n].next));
    const SweepEdge& e = s.edges[c.edge];
    c.order = pointOrder(e.rx, e.ry);
    c.kind = END_REMOVE;
    pushCursor(s, c);
}

static void removeEnd(Sweep& s, ChainCursor c) {
    const int n = s.edges[c.edge].node;
    const int below = edgeAt(s, s.nodes[n].prev);
    const int above = edgeAt(s, s.nodes[n].next);
    const int next = c.at + 1 < c.end ? s.chains[c.at + 1] : -1;
    if (next >= 0 && handOn(s, c, below, above)) {
        s.nodes[n].edge = next;
        s.edges[next].node = n;
        s.edges[c.edge].node = -1;
        tryPair(s, below, next);
        tryPair(s, next, above);
        const SweepEdge& e = s.edges[next];
        pushCursor(s, ChainCursor{pointOrder(e.rx, e.ry), END_REMOVE, next, c.at + 1, c.end});
        return;
    }
    removeEdge(s, c.edge);
    tryPair(s, below, above);
    if (next >= 0) {
        // Comes in by search, after whatever else leaves here.
        pushCursor(s, ChainCursor{c.order, END_INSERT, next, c.at + 1, c.end});
    }
}

// ---- The usual glyph: a few chains, taken two by two ----
//
// Two edges of one chain lie apart on x but where one ends and the next begins, or on both sides
// of an upright run. So only edges of two chains whose boxes meet can cross, and along x both
// chains are in order: walked together, each edge of one is tried against the run of the other's
// edges that overlap it on x, which is next to nothing over the sweep on the few chains of a
// letter. Its work is held to a budget of n log2 n: a drawing of many chains, or of chains whose
// boxes nearly all meet, goes to the sweep instead, whose bound holds on any input. Every pair
// the float test could take for a crossing is tried, so this count is the every-pair count.

static bool upright(const Sweep& s, int at) {
    const SweepEdge& e = s.edges[s.chains[at]];
    return e.lx == e.rx;
}

static int log2Ceil(size_t n) {
    int bits = 0;
    while (((size_t)1 << bits) < n) {
        ++bits;
    }
    return bits;
}

// The cursors are set one at each chain's left end, before they are made a heap.
static void boxChains(Sweep& s) {
    s.boxes.clear();
    for (const ChainCursor& c : s.cursors) {
        ChainBox b{c.at, c.end, s.edges[s.chains[c.at]].lx, s.edges[s.chains[c.end - 1]].rx, 0, 0};
        b.minY = b.maxY = s.edges[s.chains[c.at]].ly;
        for (int at = c.at; at < c.end; ++at) {
            b.minY = std::min(b.minY, s.edges[s.chains[at]].ry);
            b.maxY = std::max(b.maxY, s.edges[s.chains[at]].ry);
        }
        s.boxes.push_back(b);
    }
}

// As the float test's own first look: boxes that only touch still meet.
static bool boxesMeet(const ChainBox& a, const ChainBox& b) {
    return !(a.maxX < b.minX || b.maxX < a.minX || a.maxY < b.minY || b.maxY < a.minY);
}

static void countPair(Sweep& s, int e, int f) {
    if (pairCrosses(s, e, f)) {
        s.found++;
    }
}

// The edges on either side of an upright run meet on x at the run, and rounding can take them to
// cross there. An upright edge itself has all its neighbours' ends at its x on the line through
// it, and a plain join shares a point: neither can count.
static void countAcrossUprights(Sweep& s, const ChainBox& b) {
    for (int at = b.at; at < b.end;) {
        if (!upright(s, at)) {
            ++at;
            continue;
        }
        int past = at;
        while (past < b.end && upright(s, past)) {
            ++past;
        }
        if (at > b.at && past < b.end) {
            countPair(s, s.chains[at - 1], s.chains[past]);
        }
        at = past;
    }
}

// Tries each edge of p against the edges of q that overlap it on x, as long as the work lasts.
// Edges apart on y fail the float test's first look, and two upright edges at one x are passed
// over: their four ends lie on one vertical line, where the float test finds no side at all.
static bool countAcrossChains(Sweep& s, const ChainBox& p, const ChainBox& q, long& work,
                              int limit) {
    work -= (p.end - p.at) + (q.end - q.at);
    int from = q.at;
    for (int i = p.at; i < p.end && work >= 0; ++i) {
        const SweepEdge& e = s.edges[s.chains[i]];
        if (e.rx < q.minX) {
            continue;
        }
        if (e.lx > q.maxX) {
            break;
        }
        while (from < q.end && s.edges[s.chains[from]].rx < e.lx) {
            ++from;
        }
        const float low = std::min(e.ly, e.ry), high = std::max(e.ly, e.ry);
        if (high < q.minY || q.maxY < low) {
            continue;
        }
        for (int j = from; j < q.end && s.edges[s.chains[j]].lx <= e.rx; ++j) {
            --work;
            const SweepEdge& f = s.edges[s.chains[j]];
            if (std::max(f.ly, f.ry) < low || high < std::min(f.ly, f.ry) ||
                (e.lx == e.rx && f.lx == f.rx)) {
                continue;
            }
            countPair(s, s.chains[i], s.chains[j]);
            if (s.found >= limit) {
                return true;
            }
        }
    }
    return work >= 0;
}

// Counts by chains, or says that the drawing is one for the sweep.
static bool countByChains(Sweep& s, int limit) {
    const size_t chains = s.cursors.size();
    const long budget = (long)s.edges.size() * log2Ceil(s.edges.size());
    if ((long)(chains * (chains - 1) / 2) > budget) {
        return false;
    }
    boxChains(s);
    long work = MERGE_BUDGET * budget;
    for (size_t i = 0; i < chains && s.found < limit; ++i) {
        countAcrossUprights(s, s.boxes[i]);
        for (size_t j = i + 1; j < chains && s.found < limit; ++j) {
            if (boxesMeet(s.boxes[i], s.boxes[j]) &&
                !countAcrossChains(s, s.boxes[i], s.boxes[j], work, limit)) {
                return false;
            }
        }
    }
    s.found = std::min(s.found, limit);
    return true;
}

static void prepare(const std::vector<ofPolyline>& rings, Sweep& s) {
    s.edges.clear();
    s.chains.clear();
    s.cursors.clear();
    s.crossings.clear();
    s.usedNodes = 0;
    s.root = -1;
    s.found = 0;
    collectEdges(rings, s);
}

static void sweep(Sweep& s, int limit) {
    std::make_heap(s.cursors.begin(), s.cursors.end(), cursorLater);
    // No end has been handled yet: no finite point sorts as this one.
    s.lastEnd = ~(uint64_t)0;
    if (s.nodes.size() < s.edges.size()) {
        s.nodes.resize(s.edges.size());
    }
    while (s.found < limit) {
        const bool haveEnd = !s.cursors.empty();
        if (!s.crossings.empty() &&
            (!haveEnd || crossComesFirst(s.crossings.front(), pointOf(s, s.cursors.front())))) {
            std::pop_heap(s.crossings.begin(), s.crossings.end(), crossLater);
            const CrossEvent c = s.crossings.back();
            s.crossings.pop_back();
            s.x = c.x;
            s.y = c.y;
            handleCrossing(s, c);
        } else if (haveEnd) {
            std::pop_heap(s.cursors.begin(), s.cursors.end(), cursorLater);
            const ChainCursor c = s.cursors.back();
            s.cursors.pop_back();
            const ofVec3f p = pointOf(s, c);
            s.x = p.x;
            s.y = p.y;
            if (c.kind == END_INSERT) {
                insertEnd(s, c);
            } else {
                removeEnd(s, c);
            }
            s.lastEnd = c.order;
        } else {
            break;
        }
    }
}

int ofCountCrossings(const std::vector<ofPolyline>& rings, int limit) {
    if (limit <= 0) {
        return 0;
    }
    // The font counts every glyph it loads, one after another: the storage stays from call to
    // call, so that only a glyph larger than any before makes it grow.
    static thread_local Sweep s;
    prepare(rings, s);
    if (!countByChains(s, limit)) {
        s.found = 0;
        sweep(s, limit);
    }
    return s.found;
}

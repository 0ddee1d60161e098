#pragma once
class Level;
class Introspection;

// The game's own frames in the states the frame benchmark and the floor's pixel check both use,
// stepped by the runner on the manual clock. Each start takes the runner over with an app of its
// own; the scenes are the caller's and must outlive their frames.
namespace ProjectFrames {

constexpr double kFrame = 1.0 / 60.0;

// The interlude's longest text, as the game's loop has it.
extern const char* const longestText;

// The frame buffers, the font and the programs, made once a process (the GL context must exist).
void loadResources();
// A clear and a swap.
void startEmpty();
// Playing, its line out and sunk, sixteen fish schooling at their pace; seeded, so the same
// every run.
void startLevel(Level& level);
// The whole text shown at once.
void startInterlude(Introspection& interlude);
// One frame as the runner plays it: the clock moves on, update, draw, swap.
void step();

}  // namespace ProjectFrames

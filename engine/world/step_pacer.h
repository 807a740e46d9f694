// StepPacer: turns the display's frame times into whole game steps of 1/60 s, so the game plays
// the same at any frame rate. A slow frame owes several steps (at most kMaxSteps; beyond that
// the game slows down instead of jumping ahead); a fast display owes a step only every few
// frames, and draws only then.
#pragma once

namespace eng {

class StepPacer {
 public:
  static constexpr double kStep = 1.0 / 60.0;
  // 15 frames per second still play in real time; slower ones slow the game down.
  static constexpr int kMaxSteps = 4;

  // Steps due after `elapsed` seconds of real time since the last call; `speed` times as many
  // for a fast-forward (a replay watched in a hurry), up to `speed` times the cap.
  int Advance(double elapsed, int speed = 1);
  // Time away (paused, hidden) is not game time.
  void Reset() { owed_ = 0.0; }
  double owed() const { return owed_; }

 private:
  double owed_ = 0.0;
};

}  // namespace eng

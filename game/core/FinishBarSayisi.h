// The two cup counts of a finished stack, from the stack runner to the result screen.
#pragma once

struct FinishBarSayisi {
  FinishBarSayisi() = default;
  FinishBarSayisi(int b1, int b2) : Bar1(b1), Bar2(b2) {}
  int Bar1 = 0;  // plain cups over the finish line
  int Bar2 = 0;  // complete recipe cups
};

// Benchmarks report ratios, not bare times: the work and a baseline doing
// comparable plain work are timed alternately in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

namespace testing_support {

// Times `work` and `baseline` alternately; the counter is work / baseline.
inline void MeasureAgainst(benchmark::State& state, const char* counter,
                           const std::function<void()>& work,
                           const std::function<void()>& baseline) {
  using Clock = std::chrono::steady_clock;
  Clock::duration working{};
  Clock::duration base{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    work();
    const auto t1 = Clock::now();
    baseline();
    const auto t2 = Clock::now();
    working += t1 - t0;
    base += t2 - t1;
  }
  state.counters[counter] =
      std::chrono::duration<double>(working).count() / std::chrono::duration<double>(base).count();
}

}  // namespace testing_support

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window benchmarks' clock readings in milliseconds, and a series of them
// with its median and extremes.

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace valdorinka::bench {

inline double Milliseconds(qint64 nanoseconds) {
    return static_cast<double>(nanoseconds) / 1e6;
}

// The time since the timer's start.
inline double Milliseconds(const QElapsedTimer& timer) {
    return Milliseconds(timer.nsecsElapsed());
}

// The times of the runs of one step, in milliseconds. A series that is read
// holds at least one time.
class Times {
  public:
    void Add(double milliseconds) { m_values.push_back(milliseconds); }

    std::size_t Count() const { return m_values.size(); }
    double First() const { return m_values.front(); }
    double Min() const { return *std::min_element(m_values.begin(), m_values.end()); }
    double Max() const { return *std::max_element(m_values.begin(), m_values.end()); }
    // The middle time; of an even count, the upper of the two middle ones.
    double Median() const {
        std::vector<double> sorted = m_values;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }

    // One line: `what` left-aligned in `whatWidth` characters, the median and
    // the maximum in `figureWidth` characters each, and the count.
    void Print(const char* what, int whatWidth, int figureWidth) const {
        std::printf("%-*s median %*.2f ms, max %*.2f ms (%zu)\n", whatWidth, what, figureWidth,
                    Median(), figureWidth, Max(), Count());
    }

  private:
    std::vector<double> m_values;
};

}  // namespace valdorinka::bench

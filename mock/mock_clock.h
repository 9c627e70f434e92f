#pragma once
// The time of a mock paper's current session. It counts only while running: on the screen, not paused, not on
// the break, and the session neither finished nor out of time. Times are milliseconds of the monotonic clock
// (platform::clock().elapsedMilliseconds()), which stands still while the computer is suspended; the clock
// writes what it counted into the paper at settle(), so that a paper saved after it resumes where it was.
#include "core/mock_paper.h"

#include <cstdint>

namespace mock {

class SessionClock {
public:
    // Reads and updates paper.sessions[paper.currentSession].usedMs, paper.pausedMs and paper.pauses. Starts
    // hidden and not paused.
    explicit SessionClock(core::MockPaper &paper);

    void setShown(bool shown, std::int64_t nowMs); // the window visible and not minimized
    // 一時停止: counts the pause, and the time paused until it ends (minimized or not).
    void setPaused(bool paused, std::int64_t nowMs);
    bool shown() const { return shown_; }
    bool paused() const { return paused_; }
    bool running() const;

    // Time the session has used and has left, as of nowMs; remaining never below 0.
    std::int64_t usedMs(std::int64_t nowMs) const;
    std::int64_t remainingMs(std::int64_t nowMs) const;
    bool timeUp(std::int64_t nowMs) const;
    std::int64_t pausedMs(std::int64_t nowMs) const;
    std::int64_t limitMs() const;

    // Writes the time counted so far into the paper; before each save.
    void settle(std::int64_t nowMs);

    // Ends the current session (by 解答を終了する or when its time is up): settles, marks it finished, and goes
    // to the break when another session follows. True when that was the paper's last session.
    bool finishSession(std::int64_t nowMs);
    // Ends the break: the next session begins on its first question, its clock at 0.
    void endBreak(std::int64_t nowMs);

private:
    core::MockSession *session() const;

    core::MockPaper &paper_;
    bool shown_ = false;
    bool paused_ = false;
    // Where the counting of the running time and of the paused time last settled.
    std::int64_t runningSince_ = 0;
    std::int64_t pausedSince_ = 0;
};

} // namespace mock

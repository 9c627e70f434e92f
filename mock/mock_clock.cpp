/*
 * Keeps the paper's stored times as the settled base and adds only the stretch since the last
 * settle: running time while running, paused time while paused. Every change of state (shown,
 * paused, finishing a session, ending the break) settles first, so time counted under the old
 * state is written into the paper before the flags change. Used time is capped at the session's
 * limit, and ending the break moves currentSession forward.
 */
#include "mock/mock_clock.h"

#include <algorithm>

namespace mock {

SessionClock::SessionClock(core::MockPaper &paper) : paper_(paper) {}

core::MockSession *SessionClock::session() const {
    // A currentSession out of range, such as on a paper with no sessions, gives null; usedMs then
    // reads 0 and timeUp false.
    if (paper_.currentSession < 0 || paper_.currentSession >= static_cast<int>(paper_.sessions.size())) return nullptr;
    return &paper_.sessions[static_cast<size_t>(paper_.currentSession)];
}

std::int64_t SessionClock::limitMs() const {
    return std::int64_t(core::mockFormatInfo(paper_.format).secondsPerSession) * 1000;
}

bool SessionClock::running() const {
    const core::MockSession *current = session();
    return shown_ && !paused_ && !paper_.onBreak && current && !current->finished;
}

std::int64_t SessionClock::usedMs(std::int64_t nowMs) const {
    const core::MockSession *current = session();
    if (!current) return 0;
    std::int64_t used = current->usedMs;
    // Clamped at 0, so a nowMs earlier than the last settle adds nothing.
    if (running()) used += std::max<std::int64_t>(0, nowMs - runningSince_);
    // With a limit of 9000000 ms, 8990000 stored and 20000 running, this gives 9000000, not
    // 9010000.
    return std::min(used, limitMs());
}

std::int64_t SessionClock::remainingMs(std::int64_t nowMs) const {
    return std::max<std::int64_t>(0, limitMs() - usedMs(nowMs));
}

bool SessionClock::timeUp(std::int64_t nowMs) const {
    return session() && usedMs(nowMs) >= limitMs();
}

std::int64_t SessionClock::pausedMs(std::int64_t nowMs) const {
    return paper_.pausedMs + (paused_ ? std::max<std::int64_t>(0, nowMs - pausedSince_) : 0);
}

void SessionClock::settle(std::int64_t nowMs) {
    if (core::MockSession *current = session()) current->usedMs = usedMs(nowMs);
    paper_.pausedMs = pausedMs(nowMs);
    // Both marks move to nowMs whether or not the clock is running, so the next interval starts
    // here and nothing is counted twice.
    runningSince_ = nowMs;
    pausedSince_ = nowMs;
}

void SessionClock::setShown(bool shown, std::int64_t nowMs) {
    settle(nowMs);
    shown_ = shown;
}

void SessionClock::setPaused(bool paused, std::int64_t nowMs) {
    settle(nowMs);
    // Only a change from not paused to paused counts, so calling it twice with true adds one
    // pause.
    if (paused && !paused_) ++paper_.pauses;
    paused_ = paused;
}

bool SessionClock::finishSession(std::int64_t nowMs) {
    settle(nowMs);
    core::MockSession *current = session();
    // With no current session there is nothing to finish, and the call reports the paper as at its
    // end.
    if (!current) return true;
    current->finished = true;
    const bool last = paper_.currentSession + 1 >= static_cast<int>(paper_.sessions.size());
    paper_.onBreak = !last;
    return last;
}

void SessionClock::endBreak(std::int64_t nowMs) {
    settle(nowMs);
    // Settles even when there is no break, so the call still writes the counted time into the
    // paper.
    if (!paper_.onBreak) return;
    paper_.onBreak = false;
    ++paper_.currentSession;
    paper_.currentItem = 0;
    settle(nowMs);
}

} // namespace mock

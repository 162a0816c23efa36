#pragma once

#include <QDeadlineTimer>
#include <QObject>

class QTimer;

namespace huewick {

class TrayHostProbing;

// Waits for a tray host until a deadline: looks at once, then every `interval` and whenever the
// probe reports a change, and says once how it ended.
class TrayHostWait : public QObject {
    Q_OBJECT

  public:
    static constexpr int kDefaultIntervalMilliseconds = 250;

    TrayHostWait(TrayHostProbing& probe, QDeadlineTimer deadline, QObject* parent = nullptr,
                 int intervalMilliseconds = kDefaultIntervalMilliseconds);

    enum class State { waiting, found, timedOut };

    // Starts the timer; `finished` follows from the event loop, never from inside start().
    void start();
    // One look: found when the host is there, timed out when the deadline has passed without it.
    // After the first answer that is not `waiting`, it stays that answer and `finished` is emitted once.
    State step();
    State state() const { return m_state; }

  signals:
    void finished(bool hostFound);

  private:
    TrayHostProbing& m_probe;
    QDeadlineTimer m_deadline;
    QTimer* m_timer;
    State m_state = State::waiting;
};

} // namespace huewick

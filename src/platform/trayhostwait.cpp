/*
 * Timer ticks, probe callbacks and a first queued look all lead to step(), which alone settles the
 * state, stops the timer and emits the result.
 */
#include "platform/trayhostwait.h"

#include "platform/trayhostprobing.h"

#include <QPointer>
#include <QTimer>

namespace huewick {

TrayHostWait::TrayHostWait(TrayHostProbing& probe, QDeadlineTimer deadline, QObject* parent,
                           int intervalMilliseconds)
    : QObject(parent), m_probe(probe), m_deadline(deadline), m_timer(new QTimer(this)) {
    m_timer->setInterval(intervalMilliseconds);
    connect(m_timer, &QTimer::timeout, this, &TrayHostWait::step);
}

void TrayHostWait::start() {
    QPointer<TrayHostWait> self(this);
    // A host that registers between two looks is seen at once.
    m_probe.onChange([self] {
        // Queued, so step() never queries the probe or clears its callback while the probe is
        // still inside that callback.
        if (self)
            QTimer::singleShot(0, self, &TrayHostWait::step);
    });
    m_timer->start();
    QTimer::singleShot(0, this, &TrayHostWait::step);
}

TrayHostWait::State TrayHostWait::step() {
    if (m_state != State::waiting)
        return m_state;
    // The host is asked before the deadline, so one present at an expired deadline still counts as
    // found.
    if (m_probe.hostPresent())
        m_state = State::found;
    else if (m_deadline.hasExpired())
        m_state = State::timedOut;
    else
        return m_state;
    m_timer->stop();
    m_probe.onChange(nullptr);
    emit finished(m_state == State::found);
    return m_state;
}

} // namespace huewick

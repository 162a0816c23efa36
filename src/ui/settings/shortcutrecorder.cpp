/*
 * A key sequence field that takes one combination and reports it through recorded when it differs
 * from m_before. show and focusInEvent set m_before, editingFinished compares with it, and Escape
 * goes back to it.
 */
#include "ui/settings/shortcutrecorder.h"

#include <QKeyEvent>

namespace huewick::ui {

ShortcutRecorder::ShortcutRecorder(QWidget* parent) : QKeySequenceEdit(parent) {
    setObjectName(QStringLiteral("shortcutRecorder"));
    setAccessibleName(QStringLiteral("Sample shortcut"));
    setAccessibleDescription(
        QStringLiteral("Press the keys to use; Escape keeps the shortcut as it was, Backspace turns it off"));
    // One combination, taken as soon as it is whole.
    connect(this, &QKeySequenceEdit::keySequenceChanged, this, [this](const QKeySequence& sequence) {
        // Setting the first combination alone sends the signal again, now with a count of 1, which
        // ends the loop.
        if (sequence.count() > 1)
            setKeySequence(QKeySequence(sequence[0]));
    });
    connect(this, &QKeySequenceEdit::editingFinished, this, [this] {
        if (keySequence() != m_before) {
            // Updated before the signal, so a second editingFinished with the same keys reports
            // nothing.
            m_before = keySequence();
            emit recorded(keySequence());
        }
    });
}

void ShortcutRecorder::show(const QKeySequence& sequence) {
    m_before = sequence;
    setKeySequence(sequence);
}

void ShortcutRecorder::focusInEvent(QFocusEvent* event) {
    m_before = keySequence();
    QKeySequenceEdit::focusInEvent(event);
}

void ShortcutRecorder::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_Escape) {
        setKeySequence(m_before);
        clearFocus();
        event->accept();
        return;
    }
    // Just the bare keys turn the shortcut off; Ctrl+Backspace goes on to the base class like
    // other combinations.
    if (event->modifiers() == Qt::NoModifier &&
        (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)) {
        clear();
        m_before = QKeySequence();
        emit recorded(QKeySequence());
        event->accept();
        return;
    }
    // Tab and Shift+Tab move on, as everywhere else in the panel.
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        // Shift+Tab can arrive as Backtab or as Tab with Shift; both move back.
        focusNextPrevChild(event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
        event->accept();
        return;
    }
    QKeySequenceEdit::keyPressEvent(event);
}

} // namespace huewick::ui

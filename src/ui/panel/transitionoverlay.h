#pragma once

#include <QPixmap>
#include <QWidget>

class QVariantAnimation;

namespace huewick::ui {

// Plays a workspace change over the workspace area: the old picture leaves and the new one
// enters, each sliding by `offset` (negative: towards the left) and fading, then the overlay goes
// and the real workspace shows. A picture of each keeps the cost to two pixmaps.
class TransitionOverlay : public QWidget {
    Q_OBJECT

  public:
    struct Motion {
        int enterFrom = 0; // horizontal offset the new workspace starts at
        int leaveTo = 0;   // horizontal offset the old one ends at
    };

    TransitionOverlay(QPixmap from, QPixmap to, Motion motion, QWidget* parent);

    static constexpr int kMilliseconds = 320;

    const Motion& motion() const { return m_motion; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QPixmap m_from;
    QPixmap m_to;
    Motion m_motion;
    double m_progress = 0;
    QVariantAnimation* m_animation;
};

} // namespace huewick::ui

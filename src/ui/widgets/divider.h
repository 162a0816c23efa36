#pragma once

#include <QWidget>

namespace huewick::ui {

// A one-pixel separator line, inset on the leading and trailing side.
class Divider : public QWidget {
    Q_OBJECT

  public:
    explicit Divider(int leadingInset = 0, int trailingInset = 0, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {1, 1}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int m_leading;
    int m_trailing;
};

} // namespace huewick::ui

#pragma once

#include <QImage>
#include <QWidget>

#include <optional>

namespace huewick {

// The 32×32 brand square: the mascot picture when one is installed, else the palette symbol.
class BrandMark : public QWidget {
    Q_OBJECT

  public:
    explicit BrandMark(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {32, 32}; }

    // The mascot, loaded once per process on first use from BrandMascot.png in the installed data
    // folder (<prefix>/share/huewick) or beside the executable; null when there is none.
    static const QImage& mascot();

    // Where the mascot is looked for, in order.
    static QStringList mascotLocations();

  protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace huewick

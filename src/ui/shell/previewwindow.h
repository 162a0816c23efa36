#pragma once

#include <QString>
#include <QWidget>

namespace huewick {

class HuewickModel;
class HuewickView;

// The preview window: the panel in an ordinary window titled "Huewick Preview", 448×680, not
// resizable, with a model of its own. Closing it hides it; the program keeps running.
class PreviewWindow : public QWidget {
    Q_OBJECT

  public:
    explicit PreviewWindow(HuewickModel* model, QWidget* parent = nullptr);

    HuewickView* view() const { return m_view; }

    // Centres the window on its screen, shows it (de-iconified) and brings it to the front, for a
    // launch with `activationToken` when one asked for it.
    void present(const QString& activationToken = {});

  private:
    HuewickModel* m_model;
    HuewickView* m_view;
};

} // namespace huewick

// The toolkit's floor for the start-up measurement: a Qt Widgets program that shows one empty
// window the size of the panel and nothing else. With --text the window also shows one line of
// text in the desktop's general font, the floor of any window with text (font discovery and one
// font engine).
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const bool withText = QApplication::arguments().contains(QStringLiteral("--text"));
    QWidget window;
    window.setWindowTitle(withText ? QStringLiteral("Bare Qt Window With Text")
                                   : QStringLiteral("Bare Qt Window"));
    window.setFixedSize(448, 680);
    if (withText)
        (new QLabel(QStringLiteral("Huewick"), &window))->move(16, 16);
    window.show();
    return app.exec();
}

// The toolkit's floor for the start-up measurement: a Qt Widgets program that shows one empty
// window the size of the panel and nothing else.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare Qt Window"));
    window.setFixedSize(448, 680);
    window.show();
    return app.exec();
}

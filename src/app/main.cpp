#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Merkwerk"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Merkwerk"));
    window.resize(750, 550);
    window.show();
    return QApplication::exec();
}

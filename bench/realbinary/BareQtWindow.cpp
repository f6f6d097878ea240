// The least a Qt program does to put a window on the screen: the limit the real binary's start-up is compared
// with. The window carries the title the benchmark waits for.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QString::fromUtf8(argc > 1 ? argv[1] : "bare"));
    window.resize(800, 600);
    window.show();
    return QApplication::exec();
}

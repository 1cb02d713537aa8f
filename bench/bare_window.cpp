// The yardstick for the planner's start-up: one plain widget with the planner's title and
// client size, and nothing else.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Velmora Character Planner          v 1.5"));
    window.resize(790, 575);
    window.show();
    return app.exec();
}

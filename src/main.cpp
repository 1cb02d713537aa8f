#include <QApplication>

#include "sheet/form1.h"
#include "window/ending_signals.h"
#include "window/main_window.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // One look on every desktop: the button faces and field colours are the form's own.
    QApplication::setStyle(QStringLiteral("Fusion"));
    // The window's own font, so that no other face is loaded for the defaults.
    QApplication::setFont(velmora::design_font(8.25, true));

    velmora::Form1 form;
    velmora::MainWindow window(form);
    QObject::connect(&window, &velmora::MainWindow::ended, &app, [] { QCoreApplication::exit(0); });
    velmora::end_on_signals(&app, [] { QCoreApplication::exit(0); });
    window.showAtStart();
    return app.exec();
}

// The floor for any Qt Widgets program: one empty window, shown maximised, and the event loop.
//   lucimal-bench-minimal [--probe]    --probe: report the first exposure on standard output
#include "FirstExposure.h"

#include <QWidget>
#include <cstring>
#include <memory>

int main(int argc, char **argv)
{
    const bool probe = argc > 1 && std::strcmp(argv[1], "--probe") == 0;
    std::unique_ptr<QApplication> application = probe ? std::make_unique<FirstExposure>(argc, argv)
                                                      : std::make_unique<QApplication>(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.showMaximized();
    return QApplication::exec();
}

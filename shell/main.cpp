#include "shell/Startup.h"
#include "toolkit/FontPreparation.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    tk::FontPreparation fonts;
    QApplication qt(argc, argv);
    fonts.finish();
    return startup::run();
}

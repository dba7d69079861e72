// The program's own start-up, reporting when its main window has first been painted.
#include "FirstFrame.h"

#include "shell/Startup.h"
#include "toolkit/FontPreparation.h"

int main(int argc, char **argv)
{
    tk::FontPreparation fonts;
    FirstFrame application(argc, argv);
    fonts.finish();
    return startup::run();
}

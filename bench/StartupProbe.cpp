// The program's own start-up, reporting when its main window has first been exposed.
#include "FirstExposure.h"

#include "shell/Startup.h"

int main(int argc, char **argv)
{
    FirstExposure application(argc, argv);
    return startup::run();
}

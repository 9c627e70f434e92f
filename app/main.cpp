// velk: the bank is read before any window appears; the menu is the root window from then on.
#include "app/startup.h"

int main(int argc, char *argv[]) {
    return app::runVelk(argc, argv);
}

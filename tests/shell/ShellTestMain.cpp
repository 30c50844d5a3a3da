// The main() of the shell tests: the station's own application object on the
// offscreen platform, so that its handling of stray exceptions is under test
// as the program runs it. It stands in for the shared test main.

#include "shell/PortalisApplication.h"
#include "ui/UserInterface.h"

#include <gmock/gmock.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    PortalisApplication app(argc, argv);
    InstallUserInterface();
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}

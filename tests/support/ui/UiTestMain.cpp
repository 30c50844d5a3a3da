// The main() of the test programs that drive forms: as the core tests' one,
// with the ui layer's windows installed behind the hooks of the lower layers
// first, as the program does.

#include "ui/UserInterface.h"

#include <QApplication>
#include <gmock/gmock.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallUserInterface();
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}

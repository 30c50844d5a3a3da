// The main() of the test programs of the lower layers: a QGuiApplication on
// the offscreen platform (reports draw with fonts and pictures), then
// GoogleTest. Nothing of the ui layer is installed, and the widgets are not
// even linked: these layers show no window, and their tests need none.

#include <QGuiApplication>
#include <gmock/gmock.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}

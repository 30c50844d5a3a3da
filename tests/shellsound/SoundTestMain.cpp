// The main() of the alarm sound tests: a private pulseaudio with a null sink
// is started first and made the program's audio server, so that the media
// player and the speaker of the station under test play on it. When it
// cannot start the tests skip with the reason.

#include "SoundServer.h"

#include "shell/PortalisApplication.h"
#include "ui/UserInterface.h"

#include <gmock/gmock.h>

namespace {
PrivatePulse *g_pulse = nullptr;
QString g_why;
} // namespace

PrivatePulse *SoundServer(QString *why)
{
    *why = g_why;
    return g_pulse;
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    PrivatePulse pulse;
    // Listing the tests needs no server.
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        listing = listing || QByteArray(argv[i]).startsWith("--gtest_list_tests");
    if (!listing && pulse.start(&g_why)) {
        const QProcessEnvironment env = pulse.clientEnvironment();
        for (const char *name : { "PULSE_SERVER", "XDG_RUNTIME_DIR" })
            qputenv(name, env.value(QLatin1String(name)).toLocal8Bit());
        g_pulse = &pulse;
    } else if (listing) {
        g_why = QStringLiteral("only listing");
    }
    PortalisApplication app(argc, argv);
    InstallUserInterface();
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}

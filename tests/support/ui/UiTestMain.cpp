// The main() of the test programs that drive forms: as the core tests' one,
// with the ui layer's windows installed behind the hooks of the lower layers
// first, as the program does. A test that puts its own preview window in
// place gets the program's one back when it ends, so no later test runs
// without it.

#include "report/Report.h"
#include "ui/UserInterface.h"

#include <QApplication>
#include <gmock/gmock.h>

namespace {

class RestorePreviewer : public ::testing::EmptyTestEventListener
{
public:
    explicit RestorePreviewer(ReportPreviewer previewer)
        : m_previewer(std::move(previewer))
    { }
    void OnTestEnd(const ::testing::TestInfo &) override { SetReportPreviewer(m_previewer); }

private:
    ReportPreviewer m_previewer;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallUserInterface();
    ::testing::InitGoogleMock(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new RestorePreviewer(CurrentReportPreviewer()));
    return RUN_ALL_TESTS();
}

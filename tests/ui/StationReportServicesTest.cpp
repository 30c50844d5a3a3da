// The station's report services: texts through the language engine, errors
// through the station's message boxes.

#include "ui/StationReportServices.h"
#include "store/Translate.h"

#include "ScriptedMessageService.h"

#include <gtest/gtest.h>

// GoogleTest finds this overload through the namespace of QString, the global one, so it has to
// stand outside the unnamed namespace; failed comparisons then print readable text.
static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

class ReportGlueTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Both settings are global to the program, and TearDown runs even when an ASSERT ends the
        // test early.
        ReportServices::setCurrent(nullptr);
        SetTranslator({});
    }
};

TEST_F(ReportGlueTest, ServicesTranslateAndReportErrorsThroughTheStation)
{
    InstallStationReportServices();
    // Set after the services are installed: they look the translator up at each call.
    SetTranslator([](const QString &t) { return u'<' + t + u'>'; });
    ScriptedMessageService boxes;
    EXPECT_EQ(ReportServices::current().translate(QStringLiteral("Page #")), QStringLiteral("<Page #>"));
    ReportServices::current().showError(nullptr, QStringLiteral("Unable to save the report"));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes().front().kind, 1);
    EXPECT_EQ(boxes.boxes().front().lines.Line1, QStringLiteral("Error :"));
    EXPECT_EQ(boxes.errors(), QStringList { QStringLiteral("Unable to save the report") });
}

} // namespace

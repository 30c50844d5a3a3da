/*
 * Turns stored values into the text that reports print. The text functions do the work, and the
 * Print functions hang them on a report item as its print handler, so the conversion happens when
 * a value is printed and the data behind the item is left alone.
 */
#include "cards/CardReportPrint.h"

#include "report/ReportPrintable.h"
#include "report/ReportServices.h"

#include <QRegularExpression>

QString DayMonthYear(const QString &ymd)
{
    const QString date = ymd.trimmed();
    if (date.isEmpty())
        return QString();
    // Cuts by position and so relies on the stored layout: 2024/03/09 has its day at 8 and its
    // month at 5, giving 09/03/2024.
    return date.mid(8, 2) + u'/' + date.mid(5, 2) + u'/' + date.left(4);
}

void PrintDayMonthYear(ReportTextItem *field)
{
    field->setOnPrint([](ReportTextItem *, QString &value) { value = DayMonthYear(value); });
}

void PrintYesNo(ReportTextItem *field)
{
    field->setOnPrint([](ReportTextItem *, QString &value) {
        value = ReportServices::current().translate(
            value.trimmed() == u"Y" ? QStringLiteral("Yes") : QStringLiteral("No"));
    });
}

QString TemplateIdText(const QString &id)
{
    const QString text = id.trimmed();
    if (text.size() <= 3)
        return text;
    return text.left(4) + QStringLiteral(" (") + text.mid(4) + u')';
}

void PrintTemplateId(ReportTextItem *field)
{
    field->setOnPrint([](ReportTextItem *, QString &value) { value = TemplateIdText(value); });
}

void PrintInParentheses(ReportTextItem *field)
{
    field->setOnPrint([](ReportTextItem *, QString &value) { value = u'(' + value.trimmed() + u')'; });
}

QString MoneyText(const QString &value)
{
    QString text = value.trimmed();
    // A number field reads with all its decimals ("5.500000"): print it as
    // the number it holds ("5.5") before the rule applies.
    bool number = false;
    const double amount = text.toDouble(&number);
    // 5.500000 becomes 5.5 and ends as 5.50, while 5.000000 becomes 5 and ends as 5.00. Text that
    // is not a number skips this step.
    if (number && text.contains(u'.'))
        text = QString::number(amount, 'f', 6).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
    if (text.isEmpty())
        return QStringLiteral("00.00");
    const int dot = text.lastIndexOf(u'.');
    if (dot < 0)
        return text + QStringLiteral(".00");
    // Only a single decimal is filled up; two or more stay as they are.
    if (text.size() - dot - 1 == 1)
        text += u'0';
    return text;
}

void PrintMoney(ReportTextItem *field)
{
    field->setOnPrint([](ReportTextItem *, QString &value) { value = MoneyText(value); });
}

QString ColonLabelText(const QString &caption)
{
    if (caption.isEmpty())
        return caption;
    // The suffix is taken off so that the translation is looked up by the bare caption.
    if (caption.endsWith(QStringLiteral(" :")))
        return ReportServices::current().translate(caption.chopped(2)) + QStringLiteral(" :");
    return ReportServices::current().translate(caption);
}

void PrintColonLabel(ReportTextItem *label)
{
    label->setOnPrint([](ReportTextItem *, QString &value) { value = ColonLabelText(value); });
}

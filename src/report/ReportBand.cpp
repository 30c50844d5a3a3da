/*
 * Prints a band's items into a list of draw operations and makes room for texts that wrapped.
 * Printing takes two passes: items first print at their designed places, then, if a text grew, the
 * ones below are moved down and the band's height is extended. Bands are QObject children of their
 * report, and items are found as direct children of their band.
 */
#include "report/ReportBand.h"

#include "report/Report.h"
#include "report/ReportPrintable.h"

#include <algorithm>

ReportBand::ReportBand(Report *report, BandType type, double height, const QString &name)
    : QObject(report)
    , m_type(type)
    , m_height(height)
{
    setObjectName(name);
}

Report *ReportBand::report() const
{
    // The constructor takes only a Report as parent, which is what makes the unchecked cast valid.
    return static_cast<Report *>(parent());
}

QList<ReportPrintable *> ReportBand::items() const
{
    return findChildren<ReportPrintable *>(QString(), Qt::FindDirectChildrenOnly);
}

double ReportBand::print(const QPointF &origin, QList<ReportDrawOp> &ops)
{
    struct Printed
    {
        QRectF at; // the item's place in the band
        int stack;
        qsizetype from, to; // its prints in ops
        double grown;
        double lowered = 0;
    };
    QList<Printed> printed;
    bool anyGrown = false;
    for (ReportPrintable *item : items()) {
        if (!item->isVisible())
            continue;
        // The range in ops starts where this item's prints will be appended; its end and the
        // growth are filled in after printing.
        Printed p { item->geometry(), item->stack(), ops.size(), 0, 0 };
        item->print(origin, ops);
        p.to = ops.size();
        // Growth starts at 0, so a text lower than its item never pulls others up.
        for (qsizetype i = p.from; i < p.to; ++i)
            if (ops.at(i).kind == ReportDrawOp::Text)
                p.grown = std::max(p.grown, ops.at(i).rect.height() - p.at.height());
        anyGrown = anyGrown || p.grown > 0;
        printed << p;
    }
    if (!anyGrown)
        return m_height;

    // From the top down, each item lowered by what grew or was lowered above it.
    std::stable_sort(
        printed.begin(), printed.end(), [](const Printed &a, const Printed &b) { return a.at.top() < b.at.top(); });
    constexpr double kTouching = 1e-6;
    double bottom = 0, lowest = 0;
    // Going from the top down, the shift of the items above is final before it is read. An item
    // takes the largest shift, not the sum: under neighbours that grew by 3 and 5 it moves 5. A
    // negative stack counts as standing in every column.
    for (qsizetype j = 0; j < printed.size(); ++j) {
        Printed &p = printed[j];
        for (qsizetype i = 0; i < j; ++i)
            if (printed.at(i).at.bottom() <= p.at.top() + kTouching
                && (p.stack < 0 || printed.at(i).stack < 0 || p.stack == printed.at(i).stack))
                p.lowered = std::max(p.lowered, printed.at(i).lowered + printed.at(i).grown);
        for (qsizetype i = p.from; i < p.to; ++i)
            ops[i].rect.translate(0, p.lowered);
        bottom = std::max(bottom, p.at.bottom());
        lowest = std::max(lowest, p.at.bottom() + p.lowered + p.grown);
    }
    // Only what passes the designed lowest edge adds height. In a band of 10, an item at 0 to 4
    // grows by 5 and lowers one at 5 to 9: lowest is 14, bottom 9, so the band takes 15.
    return m_height + std::max(0.0, lowest - bottom);
}

ReportGroup::ReportGroup(Report *report, const QString &expression, double height, const QString &name)
    : ReportBand(report, GroupHeader, height, name)
    , m_expression(expression)
{ }

ReportSubDetail::ReportSubDetail(Report *report, ReportDataSource *dataSet, const QString &masterField,
    const QString &linkField, double height, const QString &name)
    : ReportBand(report, SubDetail, height, name)
    , m_dataSet(dataSet)
    , m_masterField(masterField)
    , m_linkField(linkField)
{ }

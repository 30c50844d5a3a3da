#pragma once
// "Card User Setting Report": one block per card user selected in the report
// options: a first line with the card, name, validity, card status, match
// number and guard tour setting, then the labelled values under "Detail",
// "Leave Application", "Personal Information", "Finger Print Setting" and
// "Last Retrieved Detail". A user-defined field's label prints only when the
// system setting names it. The sections share the page's width in four
// columns; in each, the labels are as wide as the widest of them prints and
// the values take the rest. Headings, labels and values print at one size,
// smaller where a value's word needs it; a value wider than its place wraps
// and lowers only the lines below it in its own column.

#include "cards/TfrmSelRepCard.h"
#include "report/ListingReport.h"
#include "store/TableDataSource.h"

class DbfQuery;
class ReportDBText;
class ReportLabel;

class TR_CardDetailForm : public ListingReport
{
    Q_OBJECT
public:
    TR_CardDetailForm(DbfQuery &qryWork, const TUserDefRec &userDef, QObject *owner = nullptr);

    ReportLabel *lblUser1() const { return m_lblUser1; }
    ReportLabel *lblUser2() const { return m_lblUser2; }

private:
    struct Line
    {
        ReportLabel *label;
        ReportDBText *field;
        int column;
    };
    struct Heading
    {
        ReportLabel *label;
        int column;
    };

    void layoutSections();
    // Headings, labels and values of the sections at one size for the run.
    void setSectionPoints(double points);
    void fitSections();

    TableDataSource m_rows;
    QList<Line> m_lines;
    QList<Heading> m_headings;
    ReportLabel *m_lblUser1 = nullptr;
    ReportLabel *m_lblUser2 = nullptr;
};

#pragma once
// Base of everything a report band prints (labels, data fields, system data,
// totals, pictures, shapes). An item sits in its band at a place given in
// millimetres from the band's top-left corner; its objectName is the name the
// report forms use to reach it (ApplTitle, CompanyName, LogoImage...).

#include "report/ReportDrawOp.h"

#include <QList>
#include <QObject>
#include <QRectF>

#include <functional>
#include <optional>

class Report;
class ReportBand;

class ReportPrintable : public QObject
{
    Q_OBJECT
public:
    explicit ReportPrintable(ReportBand *band, const QString &name = QString());

    ReportBand *band() const;
    Report *report() const;

    QRectF geometry() const { return m_geometry; }
    void setGeometry(const QRectF &mm) { m_geometry = mm; }
    void setGeometry(double left, double top, double width, double height)
    {
        m_geometry = QRectF(left, top, width, height);
    }

    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }

    // The column of a block the item stands in, from 0: a text that grows
    // lowers only the items below it in its own column, and those of no
    // column. -1 (the default): of no column, lowered by and lowering every
    // item below.
    int stack() const { return m_stack; }
    void setStack(int stack) { m_stack = stack; }

    // Appends what the item prints now; origin is the band's top-left corner
    // on the paper (mm).
    virtual void print(const QPointF &origin, QList<ReportDrawOp> &ops) = 0;

private:
    QRectF m_geometry;
    bool m_visible = true;
    int m_stack = -1;
};

// An item that prints one line of text.
class ReportTextItem : public ReportPrintable
{
    Q_OBJECT
public:
    // Called with the text about to be printed; may change it, or the item's
    // font colour, for this and later prints.
    using PrintHandler = std::function<void(ReportTextItem *sender, QString &value)>;

    explicit ReportTextItem(ReportBand *band, const QString &name = QString());

    // The report's font unless the item has its own.
    QFont font() const;
    void setFont(const QFont &font) { m_font = font; }
    QColor fontColor() const { return m_fontColor; }
    void setFontColor(const QColor &color) { m_fontColor = color; }
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment) { m_alignment = alignment; }

    void setOnPrint(PrintHandler handler) { m_onPrint = std::move(handler); }

    // A text wider than the item's box is printed smaller, half a point at a
    // time down to minPoints (never below the item's own size), and wraps
    // onto more lines when even that is too wide, instead of being cut
    // (report titles, the values of a listing's columns): its box, and the
    // band it is in, grow as tall as its lines.
    bool fitsToBox() const { return m_fitToBox; }
    void setFitToBox(bool fit, double minPoints = MinFitPoints)
    {
        m_fitToBox = fit;
        m_minFitPoints = minPoints;
    }
    static constexpr double MinFitPoints = 7;
    // A report form that measured what the item prints in this run tells
    // the widest (mm, at the item's font): while that fits the box, no
    // value is measured again as it prints. Negative: not known.
    void setWidestValue(double mm) { m_widestValue = mm; }
    // One size for every value of this run (Report::fitToTheRun): the
    // values print at it, and one wider than the box wraps at it instead
    // of getting smaller than the others. 0: each value fits on its own.
    void setRunPoints(double points) { m_runPoints = points; }
    double runPoints() const { return m_runPoints; }
    double minFitPoints() const { return m_minFitPoints; }
    // The width of a text in millimetres as a saved PDF draws it. A device
    // whose fonts come out wider (a printer or screen of another resolution
    // rounds their pixel sizes otherwise) draws it condensed into its box
    // (ReportPages::paintPage).
    static double textWidth(const QFont &font, const QString &text);
    // A width no less than textWidth(font, text), found without shaping
    // the text: what a walk that looks for the widest text compares first.
    static double textWidthBound(const QFont &font, QStringView text);
    // The width of a text in dots of a device of that resolution, as the
    // device's fonts draw it.
    static double deviceTextWidth(const QFont &font, const QString &text, int dpiX, int dpiY);
    // The distance between two lines of a text, in millimetres.
    static double lineSpacing(const QFont &font);
    // A text broken into lines no wider than `width` millimetres: at spaces,
    // and a word wider than that where it reaches the edge.
    static QStringList wrapLines(const QFont &font, const QString &text, double width);

    // The text as it would print now, before the print handler.
    virtual QString text() const = 0;
    // The text as it would print now, through the print handler (a report
    // form measures what a run will print).
    QString printedText();

    void print(const QPointF &origin, QList<ReportDrawOp> &ops) override;

protected:
    ReportDrawOp textOp(const QPointF &origin, const QString &value) const;
    void runPrintHandler(QString &value);

private:
    std::optional<QFont> m_font;
    QColor m_fontColor = Qt::black;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    PrintHandler m_onPrint;
    bool m_fitToBox = false;
    double m_minFitPoints = MinFitPoints;
    double m_widestValue = -1;
    double m_runPoints = 0;
};

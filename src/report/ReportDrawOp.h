#pragma once
// One thing drawn on a prepared page: a text, a picture or a shape, placed in
// millimetres from the paper's top-left corner. A prepared report is a list of
// pages of these, so it draws the same on the screen, a printer or a PDF.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>

struct ReportDrawOp
{
    // A report of many rows holds a great many of these until it is let go:
    // the kinds are a byte each and the flags a bit, together beside the
    // alignment, so that they take no room of their own.
    enum Kind : quint8 { Text, Image, Shape };
    enum ShapeType : quint8 { HorLine, VertLine, Rectangle, Ellipse };
    // A page count is only known once the whole report is laid out: such a
    // text is completed then (the text so far is its prefix).
    enum PageCountText : quint8 { NoPageCount, PageCountOnly, PageNumberOfCount };

    QRectF rect;

    QString text;
    QFont font;
    QColor color = Qt::black;
    int alignment = Qt::AlignLeft | Qt::AlignVCenter;
    Kind kind = Text;
    PageCountText pageCountText = NoPageCount;
    ShapeType shape = HorLine; // a shape's
    // A text known to fit its box as a saved PDF draws it: a device of that
    // resolution draws it without measuring it again.
    bool fits : 1 = false;
    bool stretch : 1 = true; // a picture: scaled into its box
    // A text that wraps: its lines, top to bottom, lineSpacing millimetres
    // apart, the first where the text would stand on one line (the box has
    // grown by the lines after the first). Empty: the text on one line.
    QStringList lines;
    double lineSpacing = 0;

    QImage image;

    double penWidth = 0.25; // mm
    QColor brushColor; // invalid: not filled
};
// Pages move their prints as they grow.
Q_DECLARE_TYPEINFO(ReportDrawOp, Q_RELOCATABLE_TYPE);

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
    enum Kind { Text, Image, Shape };
    enum ShapeType { HorLine, VertLine, Rectangle, Ellipse };
    // A page count is only known once the whole report is laid out: such a
    // text is completed then (the text so far is its prefix).
    enum PageCountText { NoPageCount, PageCountOnly, PageNumberOfCount };

    Kind kind = Text;
    QRectF rect;

    QString text;
    QFont font;
    QColor color = Qt::black;
    int alignment = Qt::AlignLeft | Qt::AlignVCenter;
    PageCountText pageCountText = NoPageCount;
    // A text that wraps: its lines, top to bottom, lineSpacing millimetres
    // apart, the first where the text would stand on one line (the box has
    // grown by the lines after the first). Empty: the text on one line.
    QStringList lines;
    double lineSpacing = 0;

    QImage image;
    bool stretch = true;
    // A text known to fit its box as a saved PDF draws it: a device of that
    // resolution draws it without measuring it again. (Beside the flag
    // above, so that it takes no room of its own in a page of many texts.)
    bool fits = false;

    ShapeType shape = HorLine;
    double penWidth = 0.25; // mm
    QColor brushColor; // invalid: not filled
};

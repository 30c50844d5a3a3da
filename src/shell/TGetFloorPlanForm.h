#pragma once
// The area chooser of the floor-plan setting: the operator browses for a
// bitmap and moves a dotted 782 x 424 frame over it to choose the part that
// becomes the map's picture (a smaller bitmap is taken whole). Opened
// maximised by the setting form, which may hand it the map's current
// picture to reframe.

#include "ui/PromptDialog.h"

#include <QImage>
#include <QPoint>
#include <QRect>

class QLabel;
class QPushButton;
class QScrollArea;

class TGetFloorPlanForm : public PromptDialog
{
    Q_OBJECT
public:
    explicit TGetFloorPlanForm(QWidget *owner = nullptr);

    QPushButton *bbnGetFile() const { return m_bbnGetFile; }
    QLabel *SizePanel() const { return m_sizePanel; }
    QScrollArea *ScrollBox1() const { return m_scrollBox; }
    QLabel *MapImage() const { return m_mapImage; }
    QWidget *MapBorder() const { return m_mapBorder; }

    // The bitmap the area is chosen from; a null image when none was chosen.
    const QImage &picture() const { return m_picture; }
    void setPicture(const QImage &picture);

    // The chosen area in picture pixels: false when there is no picture.
    bool GetSelectedArea(QRect &rect) const;

public slots:
    // "Browse ..": a bitmap file chosen in the open dialog becomes the picture.
    void bbnGetFileClick();

protected:
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The mouse position in the picture's coordinates.
    void MapBorderMouseDown(QPoint at);
    void MapBorderMouseMove(QPoint at);
    void MapBorderMouseUp();
    void showSize();

    QPushButton *m_bbnGetFile;
    QLabel *m_sizePanel;
    QScrollArea *m_scrollBox;
    QWidget *m_mapPanel;
    QLabel *m_mapImage;
    QWidget *m_mapBorder;
    QImage m_picture;
    bool m_moving = false;
    QPoint m_start;
};

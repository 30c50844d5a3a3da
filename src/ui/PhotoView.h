#pragma once
// The picture of a card user's photo, as every window that shows one draws
// it: scaled to fit the place its layout gives it, its proportions kept, in
// the middle, over the window's own background (what lies beneath the view
// shows only while it has no photo). The photo's own size never reaches the widget's size hints, so
// loading or clearing a photo moves nothing around it, and a large photo
// never widens its window.

#include <QFrame>
#include <QImage>

class PhotoView : public QFrame
{
public:
    explicit PhotoView(QWidget *parent = nullptr);

    // A null photo empties the picture.
    void setPhoto(const QImage &photo);
    void clear();
    const QImage &photo() const { return m_photo; }

    // The place a photo of the usual portrait shape takes, whatever is shown.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_photo;
};

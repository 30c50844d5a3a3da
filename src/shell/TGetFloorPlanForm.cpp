/*
 * Lays a fixed-size frame over a bitmap and reports the rectangle it covers. A picture comes in
 * through setPicture, from the file dialog or from the opener, and that one call refits the image,
 * the scrolled panel, the frame's position and the size text. Mouse events on the frame arrive in
 * eventFilter, which converts them to panel coordinates and passes them to the three
 * MapBorderMouse methods. The frame's own position is the only record of the choice:
 * GetSelectedArea reads it when asked.
 */
#include "shell/TGetFloorPlanForm.h"

#include "shell/MapDrawing.h"

#include "shell/MapRecord.h"
#include "store/Translate.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The dotted frame: drawn over the picture, its inside left clear.
class DottedFrame : public QWidget
{
public:
    explicit DottedFrame(QWidget *parent)
        : QWidget(parent)
    {
        // Without a background of its own the widget paints just the outline, so the picture shows
        // through.
        setAttribute(Qt::WA_TranslucentBackground);
        setCursor(Qt::SizeAllCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // A one-pixel pen draws a rectangle one pixel wider and higher than its size, so the box
        // is shrunk by one to keep the right and bottom lines inside the widget.
        const QRect box = rect().adjusted(0, 0, -1, -1);
        // The solid white line goes first and the black dots over it, so the outline shows on dark
        // and on light pictures.
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(box);
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.drawRect(box);
    }
};

} // namespace

TGetFloorPlanForm::TGetFloorPlanForm(QWidget *owner)
    : PromptDialog(owner, MaximizableFrame)
{
    setObjectName(QStringLiteral("GetFloorPlanForm"));
    setWindowTitle(QStringLiteral("Floor Plan Setting"));

    m_bbnGetFile = new QPushButton(QStringLiteral("Browse .."), this);
    m_bbnGetFile->setObjectName(QStringLiteral("bbnGetFile"));
    // Push buttons in a dialog are auto-default in Qt, so Enter could otherwise open the file
    // dialog instead of pressing OK.
    m_bbnGetFile->setAutoDefault(false);
    connect(m_bbnGetFile, &QPushButton::clicked, this, &TGetFloorPlanForm::bbnGetFileClick);
    m_sizePanel = new QLabel(this);
    m_sizePanel->setObjectName(QStringLiteral("SizePanel"));
    m_sizePanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_sizePanel->setProperty("tag", 99);

    const ScrolledMap map = MakeScrolledMap(this);
    m_scrollBox = map.scrollBox;
    m_mapPanel = map.panel;
    m_mapImage = map.image;
    // As a child of the panel the frame scrolls with it, and its position can be used as picture
    // pixels without adding the scroll offset.
    m_mapBorder = new DottedFrame(m_mapPanel);
    m_mapBorder->setObjectName(QStringLiteral("MapBorder"));
    m_mapBorder->setGeometry(0, 0, mappoints::FrameWidth, mappoints::FrameHeight);
    m_mapBorder->installEventFilter(this);

    auto *bar = new QHBoxLayout;
    bar->addWidget(m_bbnGetFile);
    bar->addWidget(m_sizePanel);
    bar->addStretch(1);
    bar->addWidget(makeOkButton());
    bar->addWidget(makeCancelButton());

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_scrollBox, 1);
    resize(900, 600);
}

void TGetFloorPlanForm::setPicture(const QImage &picture)
{
    m_picture = picture;
    if (m_picture.isNull()) {
        m_mapImage->clear();
        m_mapImage->resize(1, 1);
        m_mapPanel->resize(1, 1);
    } else {
        // The label takes the picture's exact size, while the panel takes the larger of picture
        // and frame in each direction: a 1000 x 300 picture gives a 1000 x 424 panel.
        m_mapImage->setPixmap(QPixmap::fromImage(m_picture));
        m_mapImage->resize(m_picture.size());
        // The scroll ranges follow the picture; the frame stays reachable on a small one.
        m_mapPanel->resize(m_picture.size().expandedTo(m_mapBorder->size()));
    }
    // A frame moved far on a larger bitmap would frame nothing of this one.
    m_mapBorder->move(mappoints::keptOnPicture(m_mapBorder->pos(), m_mapBorder->size(), m_picture.size()));
    m_mapBorder->raise();
    showSize();
}

void TGetFloorPlanForm::showSize()
{
    // Three digits are a minimum, not a limit: 64 shows as 064 and 1280 stays 1280. A null picture
    // shows zeros.
    m_sizePanel->setText(QString::asprintf("W[%03d]:H[%03d]", m_picture.width(), m_picture.height()));
}

void TGetFloorPlanForm::FormShow()
{
    // The whole screen for the bitmap.
    setWindowState(windowState() | Qt::WindowMaximized);
    // Showing the form puts the frame back at the top left, even when setPicture ran before it.
    m_mapBorder->setGeometry(0, 0, mappoints::FrameWidth, mappoints::FrameHeight);
    m_mapBorder->raise();
    showSize();
    PromptDialog::FormShow();
}

void TGetFloorPlanForm::bbnGetFileClick()
{
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("OpenDialog1"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Files copied from Windows keep whatever case they had.
    dialog.setNameFilter(Translate(QStringLiteral("BMP Files")) + QStringLiteral(" (*.BMP *.bmp *.Bmp)"));
    dialog.setDefaultSuffix(QStringLiteral("BMP"));
    // Cancelling keeps the current picture.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // A file that can't be read gives a null image, which setPicture takes as no picture: the
    // earlier one is dropped and GetSelectedArea returns false.
    QImageReader reader(dialog.selectedFiles().first());
    setPicture(reader.read());
}

bool TGetFloorPlanForm::GetSelectedArea(QRect &rect) const
{
    if (m_picture.isNull())
        return false;
    const QPoint topLeft = m_mapBorder->pos();
    // The size is cut to the picture where that is smaller than the frame: a 600 x 300 picture
    // gives 600 x 300, not 782 x 424.
    rect = QRect(topLeft,
        QSize(std::min(m_mapBorder->width(), m_picture.width()), std::min(m_mapBorder->height(), m_picture.height())));
    return true;
}

void TGetFloorPlanForm::MapBorderMouseDown(QPoint at)
{
    m_moving = true;
    m_start = at;
}

void TGetFloorPlanForm::MapBorderMouseMove(QPoint at)
{
    if (!m_moving)
        return;
    // The frame never leaves the picture; at an edge the move starts again from the mouse.
    const QPoint wanted = m_mapBorder->pos() + at - m_start;
    // Taking the new mouse position even when the frame was held back drops the blocked distance.
    // With the frame at x = 0, 30 pixels left and then 10 right bring it to x = 10 at once.
    m_start = at;
    m_mapBorder->move(mappoints::keptOnPicture(wanted, m_mapBorder->size(), m_picture.size()));
    m_scrollBox->ensureWidgetVisible(m_mapBorder, 0, 0);
}

void TGetFloorPlanForm::MapBorderMouseUp()
{
    m_moving = false;
}

bool TGetFloorPlanForm::eventFilter(QObject *watched, QEvent *event)
{
    // Positions are mapped to the panel because the frame moves under the mouse during a drag,
    // which makes its local coordinates useless as a fixed reference. A drag with another button
    // never sets m_moving, so its moves do nothing.
    if (watched == m_mapBorder) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::LeftButton)
                MapBorderMouseDown(m_mapBorder->mapToParent(mouse->position().toPoint()));
            return true;
        }
        case QEvent::MouseMove:
            MapBorderMouseMove(m_mapBorder->mapToParent(static_cast<QMouseEvent *>(event)->position().toPoint()));
            return true;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                MapBorderMouseUp();
            return true;
        default:
            break;
        }
    }
    return PromptDialog::eventFilter(watched, event);
}

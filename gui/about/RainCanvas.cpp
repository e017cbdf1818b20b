/*
 * Draws the falling characters on an off-screen picture made at the widget's device pixel ratio.
 * Every 50 ms, RainModel steps and draws on that picture through PictureSurface. paintEvent only
 * copies the picture. After each step, only the part of the canvas that no visible cover hides is
 * marked for repainting. start must run before any setup, since resizes set up again only once a
 * grid area exists.
 */
#include "gui/about/RainCanvas.h"

#include <QPainter>
#include <QTimer>

namespace {

// The rain's strokes on the canvas's off-screen picture.
class PictureSurface : public RainSurface
{
public:
    PictureSurface(QImage& picture, const QFont& font, const QSize& cell)
        : m_painter(&picture)
        , m_ascent(QFontMetrics(font).ascent())
        , m_cell(cell)
    {
        m_painter.setFont(font);
    }

    void fillBlack(const QRect& cell) override { m_painter.fillRect(cell, Qt::black); }

    // topLeft is in logical pixels; drawText places text by baseline, so adding the font's ascent
    // puts the glyph's top at the cell's top.
    void drawCharacter(const QPoint& topLeft, QChar character, const RainColour& colour) override
    {
        // The cell is cleared first, so it shows only the last character drawn in it.
        m_painter.fillRect(QRect(topLeft, m_cell), Qt::black);
        m_painter.setPen(QColor(colour.red, colour.green, colour.blue));
        m_painter.drawText(topLeft + QPoint(0, m_ascent), QString(character));
    }

private:
    QPainter m_painter;
    int m_ascent;
    QSize m_cell;
};

} // namespace

RainCanvas::RainCanvas(RandomSource& random, QWidget* parent)
    : QWidget(parent)
    , m_rain(random, QStringLiteral("kal"))
    , m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("rainCanvas"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Presses pass through to the dialog beneath, which drags the window.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_timer->setObjectName(QStringLiteral("rainTimer"));
    connect(m_timer, &QTimer::timeout, this, &RainCanvas::step);
}

void RainCanvas::start(const QSize& gridArea)
{
    m_gridArea = gridArea;
    setUp();
    m_timer->start(50);
}

void RainCanvas::setCovers(const QList<QWidget*>& covers)
{
    m_covers.clear();
    for (QWidget* cover : covers)
        m_covers.append(cover);
}

void RainCanvas::adaptToPixelDensity()
{
    // setUp clears the picture and reseeds the drops, so it runs only when the ratio really
    // changed.
    if (!qFuzzyCompare(m_picture.devicePixelRatio(), devicePixelRatioF()))
        setUp();
}

void RainCanvas::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The rain is set up for the first time when it starts.
    if (m_gridArea.isValid())
        setUp();
}

void RainCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), m_picture);
}

void RainCanvas::setUp()
{
    const qreal ratio = devicePixelRatioF();
    // The image is in device pixels: a 400×300 widget at ratio 1.5 gives a 600×450 image.
    m_picture = QImage(size() * ratio, QImage::Format_RGB32);
    m_picture.setDevicePixelRatio(ratio);
    m_picture.fill(Qt::black);
    // The grid follows the stored grid area, not the widget's current size.
    m_rain.setGrid(m_gridArea.width(), m_gridArea.height());
    m_rain.seedDrops();
    update();
}

void RainCanvas::step()
{
    QFont font = this->font();
    font.setPixelSize(RainModel::kCellHeight);
    {
        PictureSurface surface(m_picture, font, QSize(RainModel::kCellWidth, RainModel::kCellHeight));
        m_rain.step(surface);
    }
    QRegion uncovered(rect());
    for (const QPointer<QWidget>& cover : m_covers)
        if (cover && cover->isVisible())
            uncovered -= cover->geometry().translated(-pos());
    update(uncovered);
}

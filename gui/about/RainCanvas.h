#pragma once

#include "gui/about/RainModel.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QWidget>

class QTimer;

// The about box's falling characters: a widget behind the box's panels that steps the rain on its timer and shows
// it. The rain is drawn on an off-screen picture that keeps what earlier steps drew; only the part no panel covers
// is repainted. The mouse passes through it to the box, which is dragged by its body.
class RainCanvas : public QWidget
{
    Q_OBJECT
public:
    // random must outlive the canvas.
    RainCanvas(RandomSource& random, QWidget* parent);

    const RainModel& rain() const { return m_rain; }
    // The surface the rain steps draw on; the paint event shows it.
    const QImage& picture() const { return m_picture; }

    // Starts the rain on a grid of the given size, which it keeps for the life of the canvas.
    void start(const QSize& gridArea);
    // The widgets over the canvas, whose part of it is not repainted while they are shown.
    void setCovers(const QList<QWidget*>& covers);
    // A new pixel density sets the rain up afresh, for a picture of that density.
    void adaptToPixelDensity();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setUp();
    void step();

    RainModel m_rain;
    QImage m_picture;
    QTimer* m_timer;
    QSize m_gridArea;
    QList<QPointer<QWidget>> m_covers;
};

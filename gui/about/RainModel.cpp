#include "gui/about/RainModel.h"

namespace {

RainColour colourOf(int intensity)
{
    // Green with some red and less blue.
    return RainColour{intensity * 150 / 255, intensity, intensity * 100 / 255};
}

} // namespace

RainModel::RainModel(RandomSource& random, const QString& characters)
    : m_random(random)
    , m_characters(characters)
{
    Q_ASSERT(!characters.isEmpty());
    m_drops.reserve(kMaxDrops);
}

void RainModel::setGrid(int pixelWidth, int pixelHeight)
{
    m_columns = pixelWidth / kCellWidth;
    m_rows = pixelHeight / kCellHeight;
}

void RainModel::seedDrops()
{
    m_drops.clear();
    for (int i = 0; i < 2 * m_columns; ++i)
        addDrop();
}

void RainModel::addDrop()
{
    // A window narrower than one cell has no column to put a drop in.
    if (dropCount() >= kMaxDrops || m_columns <= 0)
        return;
    RainDrop drop;
    drop.column = dropCount() % m_columns;
    drop.row = m_random.below(m_rows);
    drop.speed = m_random.below(3) + 1;
    drop.brightness = m_random.below(100);
    m_drops.push_back(drop);
}

void RainModel::step(RainSurface& surface)
{
    for (RainDrop& drop : m_drops) {
        const QChar character = m_characters.at(m_random.below(m_characters.size()));
        drawDrop(surface, drop, character);
        if (m_stepCount % drop.speed != 0)
            continue;
        ++drop.row;
        // Two rows past the bottom the drop starts again at the top with a new pace and brightness.
        if (drop.row > m_rows + 1) {
            drop.row = 0;
            drop.speed = m_random.below(3) + 1;
            drop.brightness = m_random.below(100);
        }
    }
    ++m_stepCount;
}

void RainModel::drawDrop(RainSurface& surface, const RainDrop& drop, QChar character) const
{
    const int x = drop.column * kCellWidth;
    // A short grid wraps the erased row round, so a trail never grows longer than the grid.
    int erased = drop.row - kTrailLength;
    while (erased < 0)
        erased += m_rows + 1;
    surface.fillBlack(QRect(x, erased * kCellHeight, kCellWidth, kCellHeight));

    if (drop.row > 0)
        surface.drawCharacter(QPoint(x, (drop.row - 1) * kCellHeight), character, trailColour(drop.brightness));
    surface.drawCharacter(QPoint(x, drop.row * kCellHeight), character, headColour(drop.brightness));
}

RainColour RainModel::headColour(int brightness)
{
    return colourOf(brightness * 255 / 100);
}

RainColour RainModel::trailColour(int brightness)
{
    return colourOf(brightness * 255 / 100 / 3);
}

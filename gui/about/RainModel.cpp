#include "gui/about/RainModel.h"

namespace {

RainColour colourOf(int intensity)
{
    // Green with some red and less blue.
    return RainColour{intensity * 150 / 255, intensity, intensity * 100 / 255};
}

} // namespace

RainModel::RainModel(RandomSource& random, const QString& characters) : RainCharacters(characters), m_random(random)
{
    Q_ASSERT(!characters.isEmpty());
    m_drops.reserve(MaxDrops);
}

void RainModel::setGrid(int bitmapWidth, int bitmapHeight)
{
    matrixWidth = bitmapWidth / charWidth;
    matrixHeight = bitmapHeight / charHeight;
}

void RainModel::SeedDrops()
{
    m_drops.clear();
    for (int i = 0; i < 2 * matrixWidth; ++i)
        AddDrop();
}

void RainModel::AddDrop()
{
    // A window narrower than one cell has no column to put a drop in.
    if (RainDropCount() >= MaxDrops || matrixWidth <= 0)
        return;
    RainDrop drop;
    drop.Column = RainDropCount() % matrixWidth;
    drop.Row = m_random.below(matrixHeight);
    drop.Speed = m_random.below(3) + 1;
    drop.Brightness = m_random.below(100);
    m_drops.push_back(drop);
}

void RainModel::StepRain(RainSurface& surface)
{
    for (RainDrop& drop : m_drops) {
        const QChar character = RainCharacters.at(m_random.below(RainCharacters.size()));
        DrawDrop(surface, drop, character);
        if (RainStep % drop.Speed != 0)
            continue;
        ++drop.Row;
        // Two rows past the bottom the drop starts again at the top with a new pace and brightness.
        if (drop.Row > matrixHeight + 1) {
            drop.Row = 0;
            drop.Speed = m_random.below(3) + 1;
            drop.Brightness = m_random.below(100);
        }
    }
    ++RainStep;
}

void RainModel::DrawDrop(RainSurface& surface, const RainDrop& drop, QChar character) const
{
    const int x = drop.Column * charWidth;
    // A short grid wraps the erased row round, so a trail never grows longer than the grid.
    int erased = drop.Row - TrailLength;
    while (erased < 0)
        erased += matrixHeight + 1;
    surface.fillBlack(QRect(x, erased * charHeight, charWidth, charHeight));

    if (drop.Row > 0)
        surface.drawCharacter(QPoint(x, (drop.Row - 1) * charHeight), character, trailColour(drop.Brightness));
    surface.drawCharacter(QPoint(x, drop.Row * charHeight), character, headColour(drop.Brightness));
}

RainColour RainModel::headColour(int brightness)
{
    return colourOf(brightness * 255 / 100);
}

RainColour RainModel::trailColour(int brightness)
{
    return colourOf(brightness * 255 / 100 / 3);
}

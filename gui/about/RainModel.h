#pragma once

#include "gui/about/RandomSource.h"

#include <QChar>
#include <QPoint>
#include <QRect>
#include <QString>

#include <vector>

// One falling column head of the about box's rain.
struct RainDrop
{
    int column = 0;
    int row = 0;        // grid row of the head
    int speed = 1;      // 1 to 3: the head moves on every speed-th step
    int brightness = 0; // 0 to 99
};

struct RainColour
{
    int red = 0;
    int green = 0;
    int blue = 0;

    bool operator==(const RainColour& other) const
    {
        return red == other.red && green == other.green && blue == other.blue;
    }
};

// What the rain draws on. Every drawn character clears its own cell first, as opaque text output does.
class RainSurface
{
public:
    virtual ~RainSurface() = default;
    virtual void fillBlack(const QRect& cell) = 0;
    virtual void drawCharacter(const QPoint& topLeft, QChar character, const RainColour& colour) = 0;
};

// The falling-character animation of the about box, without any window: a grid of 8 x 12 pixel cells with
// about two drops per column. The window keeps the surface and the timer.
class RainModel
{
public:
    static constexpr int kMaxDrops = 5000;
    static constexpr int kTrailLength = 40;
    static constexpr int kCellWidth = 8;
    static constexpr int kCellHeight = 12;

    // characters: what the drops draw, one picked at random for every head; must not be empty.
    RainModel(RandomSource& random, const QString& characters);

    // The grid for a surface of the given size in pixels. The window passes the size it had when the rain
    // started, so later size changes never change the grid.
    void setGrid(int pixelWidth, int pixelHeight);
    // Forgets all drops and gives every column two new ones.
    void seedDrops();
    // Adds one drop in the next column, unless the table is full.
    void addDrop();
    // Draws every drop and moves those whose turn it is.
    void step(RainSurface& surface);
    // Draws one drop's head and trail and erases the cell kTrailLength rows behind it.
    void drawDrop(RainSurface& surface, const RainDrop& drop, QChar character) const;

    static RainColour headColour(int brightness);
    static RainColour trailColour(int brightness);

    int columns() const { return m_columns; }
    int rows() const { return m_rows; }
    // How many steps have been taken since the model was made.
    int stepCount() const { return m_stepCount; }
    const std::vector<RainDrop>& drops() const { return m_drops; }
    int dropCount() const { return static_cast<int>(m_drops.size()); }

private:
    RandomSource& m_random;
    const QString m_characters;
    int m_columns = 0;
    int m_rows = 0;
    int m_stepCount = 0;
    std::vector<RainDrop> m_drops;
};

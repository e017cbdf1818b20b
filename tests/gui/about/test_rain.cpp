/*
 * Checks RainModel against numbers it is fed in a set order by ScriptedRandom, with a
 * RecordingSurface in place of a screen that keeps every erase and every character drawn. Each
 * test builds the model from a random source and the characters "kal", gives it a pixel grid with
 * setGrid, fills its drop table with seedDrops or addDrop, and only then calls step or drawDrop.
 * The recorded strokes are compared whole and in order, so both the position and the order of
 * drawing matter. The cells are 8 by 12 pixels, as the expected coordinates show.
 */
#include "ScriptedRandom.h"
#include "gui/about/RainModel.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// One recorded drawCharacter call; equality over all three fields lets EXPECT_EQ compare whole
// stroke lists, order included.
struct Stroke
{
    QPoint topLeft;
    QChar character;
    RainColour colour;

    bool operator==(const Stroke& other) const
    {
        return topLeft == other.topLeft && character == other.character && colour == other.colour;
    }
};

// googletest finds this overload by name and uses it to print a Stroke when an expectation fails,
// instead of dumping raw bytes.
void PrintTo(const Stroke& stroke, std::ostream* out)
{
    *out << "'" << stroke.character.toLatin1() << "' at " << stroke.topLeft.x() << "," << stroke.topLeft.y() << " in "
         << stroke.colour.red << "/" << stroke.colour.green << "/" << stroke.colour.blue;
}

// Appends calls in the order they arrive, so a test can check both the drawing order and how many
// cells were erased.
class RecordingSurface : public RainSurface
{
public:
    void fillBlack(const QRect& cell) override { erased.push_back(cell); }
    void drawCharacter(const QPoint& topLeft, QChar character, const RainColour& colour) override
    {
        strokes.push_back(Stroke{topLeft, character, colour});
    }

    std::vector<QRect> erased;
    std::vector<Stroke> strokes;
};

// The expected colours come from the model's own functions, so the step tests check where each
// character goes and with which brightness; ColoursAreGreenWithTheTrailAtAThird pins the actual
// values.
RainColour head(int brightness)
{
    return RainModel::headColour(brightness);
}

RainColour trail(int brightness)
{
    return RainModel::trailColour(brightness);
}

} // namespace

TEST(RainModel, FirstStepDrawsEveryHeadAndNoTrailForRowZero)
{
    // Row, speed - 1 and brightness of four drops, then the character of each drop.
    ScriptedRandom random({0, 0, 49, 3, 1, 99, 0, 2, 0, 4, 0, 10, 0, 1, 2, 0});
    RainModel rain(random, QStringLiteral("kal"));
    // 16 by 60 pixels in 8 by 12 cells gives 2 columns and 5 rows; seeding puts two drops in each
    // column, four in all.
    rain.setGrid(16, 60);
    rain.seedDrops();
    RecordingSurface surface;

    rain.step(surface);

    // Drop 2 is at row 3 in column 1, so its trail goes one row up at y 24 and its head at y 36.
    // The drops at row 0 get no trail. Brightness 0 comes from the triple 0, 2, 0.
    const std::vector<Stroke> expected = {
        {QPoint(0, 0), QLatin1Char('k'), head(49)},   {QPoint(8, 24), QLatin1Char('a'), trail(99)},
        {QPoint(8, 36), QLatin1Char('a'), head(99)},  {QPoint(0, 0), QLatin1Char('l'), head(0)},
        {QPoint(8, 36), QLatin1Char('k'), trail(10)}, {QPoint(8, 48), QLatin1Char('k'), head(10)},
    };
    EXPECT_EQ(surface.strokes, expected);
    // One erased cell for each of the four drops.
    EXPECT_EQ(surface.erased.size(), 4u);
    EXPECT_EQ(rain.stepCount(), 1);
}

TEST(RainModel, SlowerDropsRedrawTheirHeadWithoutMoving)
{
    // Two drops in one column: row 10 at speed 2 and row 20 at speed 3.
    ScriptedRandom random({10, 1, 50, 20, 2, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    RainModel rain(random, QStringLiteral("kal"));
    // One column of 50 rows, so neither drop gets near the bottom in six steps.
    rain.setGrid(8, 600);
    rain.seedDrops();
    ASSERT_EQ(rain.dropCount(), 2);

    // Speed 2 moves on steps 1, 3 and 5, and speed 3 on steps 1 and 4: each drop moves on the
    // first step and then on every speed-th step.
    const std::vector<std::pair<int, int>> rowsAfterEachStep = {{11, 21}, {11, 21}, {12, 21},
                                                                {12, 22}, {13, 22}, {13, 22}};
    for (std::size_t step = 0; step < rowsAfterEachStep.size(); ++step) {
        SCOPED_TRACE(step);
        RecordingSurface surface;
        rain.step(surface);
        EXPECT_EQ(rain.drops()[0].row, rowsAfterEachStep[step].first);
        EXPECT_EQ(rain.drops()[1].row, rowsAfterEachStep[step].second);
        // Head and trail of both drops, whether they moved or not.
        EXPECT_EQ(surface.strokes.size(), 4u);
    }
}

TEST(RainModel, DropPassingTwoRowsBelowTheGridRestartsAtTheTop)
{
    // One drop at row 4 of 5 with speed 1; three characters; then the new speed 3 and brightness 77.
    ScriptedRandom random({4, 0, 30, 0, 0, 0, 2, 77});
    RainModel rain(random, QStringLiteral("kal"));
    // 60 pixels high gives 5 rows; addDrop takes the row, speed − 1 and brightness 4, 0, 30 from
    // the script.
    rain.setGrid(8, 60);
    rain.addDrop();
    RecordingSurface surface;

    rain.step(surface);
    rain.step(surface);
    // Row 4 goes to 5 and then to 6, which is two rows past the last row (4). The speed is still
    // the one the drop was seeded with.
    EXPECT_EQ(rain.drops()[0].row, 6);
    EXPECT_EQ(rain.drops()[0].speed, 1);

    // On this step the drop starts again at the top, taking speed 2 + 1 and brightness 77 from the
    // script.
    rain.step(surface);
    const RainDrop& drop = rain.drops()[0];
    EXPECT_EQ(drop.row, 0);
    EXPECT_EQ(drop.speed, 3);
    EXPECT_EQ(drop.brightness, 77);
}

TEST(RainModel, ErasedCellLiesFortyRowsBehindAndWrapsRoundShortGrids)
{
    struct Case
    {
        int rows;
        int row;
        int erasedRow;
    };
    const Case cases[] = {
        {33, 10, 4}, // six rows above the head
        {33, 6, 0},  //
        {33, 5, 33}, // heads in the top six rows erase 28 rows below
        {33, 0, 28}, //
        {50, 45, 5}, // a tall grid needs no wrap
        {50, 40, 0}, //
        {5, 0, 2},   // several wraps
        {0, 3, 0},   // a grid without rows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rows " << c.rows << ", row " << c.row);
        ScriptedRandom random({0});
        RainModel rain(random, QStringLiteral("kal"));
        // The 11 extra pixels fall short of another 12-pixel row, so rows() equals c.rows; 80
        // pixels wide gives 10 columns.
        rain.setGrid(80, c.rows * 12 + 11);
        ASSERT_EQ(rain.rows(), c.rows);
        RecordingSurface surface;

        rain.drawDrop(surface, RainDrop{3, c.row, 1, 50}, QLatin1Char('k'));

        ASSERT_EQ(surface.erased.size(), 1u);
        // Column 3 times 8 gives x 24. Every expected row matches a wrap by rows + 1. With 33
        // rows, 10 − 40 = −30, and −30 + 34 = 4. Row 0 gives −40 + 34 + 34 = 28. With 0 rows the
        // wrap is by 1, so every row erases row 0.
        EXPECT_EQ(surface.erased[0], QRect(24, c.erasedRow * 12, 8, 12));
    }
}

TEST(RainModel, ColoursAreGreenWithTheTrailAtAThird)
{
    struct Case
    {
        int brightness;
        RainColour head;
        RainColour trail;
    };
    // Each trail channel is the head's channel divided by 3 and rounded down, e.g. 74/3 = 24,
    // 127/3 = 42 and 49/3 = 16.
    const Case cases[] = {
        {0, {0, 0, 0}, {0, 0, 0}}, // a drop of brightness 0 draws black characters
        {50, {74, 127, 49}, {24, 42, 16}},
        {99, {148, 252, 98}, {49, 84, 32}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.brightness);
        ScriptedRandom random({0});
        RainModel rain(random, QStringLiteral("kal"));
        rain.setGrid(80, 120);
        RecordingSurface surface;

        // Row 2 in column 0 puts the trail one row up at y 12 and the head at y 24.
        rain.drawDrop(surface, RainDrop{0, 2, 1, c.brightness}, QLatin1Char('a'));

        const std::vector<Stroke> expected = {{QPoint(0, 12), QLatin1Char('a'), c.trail},
                                              {QPoint(0, 24), QLatin1Char('a'), c.head}};
        EXPECT_EQ(surface.strokes, expected);
    }
}

TEST(RainModel, EveryColumnGetsTwoDropsButNarrowGridsNone)
{
    // Columns are the width divided by 8, rounded down, so 7 pixels give none, and 446 give 55
    // columns and 110 drops.
    const std::pair<int, int> widthAndDrops[] = {{0, 0}, {7, 0}, {8, 2}, {15, 2}, {16, 4}, {446, 110}};
    for (const auto& [width, drops] : widthAndDrops) {
        SCOPED_TRACE(width);
        ScriptedRandom random({5});
        RainModel rain(random, QStringLiteral("kal"));
        rain.setGrid(width, 374);
        rain.seedDrops();
        rain.addDrop();
        // Seeding again starts a fresh table.
        rain.seedDrops();
        EXPECT_EQ(rain.dropCount(), drops);
        // Drop i sits in column i % columns: seeding covers every column once, then every column
        // again.
        for (int i = 0; i < rain.dropCount(); ++i)
            EXPECT_EQ(rain.drops()[i].column, i % rain.columns());

        RecordingSurface surface;
        // With no columns there are no drops, so stepping draws nothing.
        rain.step(surface);
        EXPECT_EQ(surface.strokes.empty(), drops == 0);
    }
}

TEST(RainModel, TheTableHoldsAtMostFiveThousandDrops)
{
    const std::pair<int, int> columnsAndDrops[] = {{2499, 4998}, {2500, 5000}, {3000, 5000}};
    for (const auto& [columns, drops] : columnsAndDrops) {
        SCOPED_TRACE(columns);
        ScriptedRandom random({1});
        RainModel rain(random, QStringLiteral("kal"));
        rain.setGrid(columns * 8, 120);
        rain.seedDrops();
        rain.addDrop();
        // For 2499 columns, seeding gives 4998 drops and addDrop makes 4999, the last in column
        // 4998 % 2499 = 0. For 2500 columns, seeding already gives 5000, and the kMaxDrops cap
        // keeps addDrop from adding a 5001st.
        EXPECT_EQ(rain.dropCount(), std::min(drops + 1, RainModel::kMaxDrops));
        // The table fills columns from the left, so a wide grid leaves its right-hand columns dry.
        EXPECT_EQ(rain.drops().back().column, (rain.dropCount() - 1) % columns);
    }
}

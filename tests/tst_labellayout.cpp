// SPDX-License-Identifier: MIT
// Columns and pages of the font labels, as plain arithmetic.
#include <QtTest>

#include <cmath>

#include "fonts/LabelLayout.h"

using Triple = QList<int>; // label, left, top

// Qt Test calls layout_data() once to fill a table, then layout() once for each row, so a new case
// needs only a new row. The expected figures are worked out by hand in the table, which keeps them
// independent of LabelLayout's own arithmetic.
class TestLabelLayout : public QObject {
    Q_OBJECT
private slots:
    void layout_data();
    void layout();
};

namespace {
// A count of 0 gives an empty list, which is how the row without fonts is made.
QList<float> uniform(int count, float height)
{
    return QList<float>(count, height);
}
} // namespace

// Rows come in pairs around a limit where they can: one value exactly on it and one a single twip
// to the side, so that a changed comparison fails one of the two.
void TestLabelLayout::layout_data()
{
    QTest::addColumn<float>("S");
    QTest::addColumn<float>("H");
    QTest::addColumn<float>("margin");
    QTest::addColumn<float>("W");
    QTest::addColumn<QList<float>>("heights");
    // Zero-based, and set by the width alone: the whole columns that fit in S less two margins,
    // minus one. For the first row (19200 - 720) / 3000 = 6.16, so 6 columns and a value of 5. A
    // page may open fewer columns than this.
    QTest::addColumn<float>("lastColumn");
    QTest::addColumn<QList<int>>("columnLefts"); // rounded left edges of the columns of a full page
    QTest::addColumn<QList<int>>("pageFirst");
    // Inclusive, so a page without labels ends at -1.
    QTest::addColumn<QList<int>>("pageLast");
    // Left and top count from the window's edge on the label's own page, so the first label of a
    // later page is back at the margins.
    QTest::addColumn<QList<Triple>>("places");

    // 6 columns of 39 labels; the last column ends beyond S and stays.
    QTest::newRow("worked example") << 19200.F << 11000.F << 360.F << 3000.F << uniform(600, 270) << 5.F
                                    << QList<int> {360, 3720, 7080, 10440, 13800, 17160}
                                    << QList<int> {0, 234, 468} << QList<int> {233, 467, 599}
                                    << QList<Triple> {{0, 360, 360}, {1, 360, 630}, {38, 360, 10620},
                                                      {39, 3720, 360}, {233, 17160, 10620}, {234, 360, 360},
                                                      {599, 10440, 4140}};

    // H - margin = 1440: a label whose top is exactly there stays, so 5 labels a column.
    QTest::newRow("two columns at S - 2 margins = 2 W, top edge on the reserve")
        << 6720.F << 1800.F << 360.F << 3000.F << uniform(20, 270) << 1.F << QList<int> {360, 3720}
        << QList<int> {0, 10} << QList<int> {9, 19} << QList<Triple> {{4, 360, 1440}, {5, 3720, 360}};
    // 5999 / 3000 falls short of 2, which leaves one column. The fifth label would start at 360 +
    // 4 * 270 = 1440, past 1799 - 360 = 1439, so each page takes four.
    QTest::newRow("one column just below, top edge one twip below the reserve")
        << 6719.F << 1799.F << 360.F << 3000.F << uniform(10, 270) << 0.F << QList<int> {360}
        << QList<int> {0, 4, 8} << QList<int> {3, 7, 9} << QList<Triple> {{3, 360, 1170}, {4, 360, 360}};

    // The width still allows six columns, but only the one that received a label has a left edge.
    QTest::newRow("one font") << 19200.F << 11000.F << 360.F << 3000.F << uniform(1, 270) << 5.F
                              << QList<int> {360} << QList<int> {0} << QList<int> {0}
                              << QList<Triple> {{0, 360, 360}};
    // Even with nothing to place there is one page with one column, and its range 0 to -1 is
    // empty.
    QTest::newRow("no fonts") << 19200.F << 11000.F << 360.F << 0.F << uniform(0, 270) << 0.F << QList<int> {360}
                              << QList<int> {0} << QList<int> {-1} << QList<Triple> {};

    // (3000 - 720) / 3000 is below 1, yet the last column must stay at 0 and not become -1.
    QTest::newRow("window too narrow for one column: still one")
        << 3000.F << 1799.F << 360.F << 3000.F << uniform(6, 270) << 0.F << QList<int> {360} << QList<int> {0, 4}
        << QList<int> {3, 5} << QList<Triple> {{4, 360, 360}};
    // With W at 0 the column count can't come from a division. The heights are 0 too, so the top
    // never moves down and all six labels share one column.
    QTest::newRow("no width at all: one column")
        << 19200.F << 1799.F << 360.F << 0.F << uniform(6, 0) << 0.F << QList<int> {360} << QList<int> {0}
        << QList<int> {5} << QList<Triple> {{5, 360, 360}};
    // With zero heights every label starts at the margin; nothing divides by zero.
    QTest::newRow("no width, labels with height")
        << 19200.F << 1799.F << 360.F << 0.F << uniform(6, 270) << 0.F << QList<int> {360} << QList<int> {0, 4}
        << QList<int> {3, 5} << QList<Triple> {{5, 360, 630}};

    // 2400 pixels wide: columns past 32767 twips keep their places.
    QTest::newRow("positions beyond 16 bits")
        << 36000.F << 1799.F << 360.F << 3000.F << uniform(44, 270) << 10.F
        << QList<int> {360, 3720, 7080, 10440, 13800, 17160, 20520, 23880, 27240, 30600, 33960}
        << QList<int> {0} << QList<int> {43} << QList<Triple> {{40, 33960, 360}, {43, 33960, 1170}};

    // 31 columns by the count, but the 21st would start exactly at S: the page ends after 20.
    QTest::newRow("no column starts at S")
        << 19560.F << 1799.F << 360.F << 600.F << uniform(84, 270) << 30.F
        << QList<int> {360,   1320,  2280,  3240,  4200,  5160,  6120,  7080,  8040,  9000,
                       9960,  10920, 11880, 12840, 13800, 14760, 15720, 16680, 17640, 18600}
        << QList<int> {0, 80} << QList<int> {79, 83} << QList<Triple> {{79, 18600, 1170}, {80, 360, 360}};
    // The 21st column starts at 360 + 20 * 960 = 19560, one less than S, so a page holds 21 * 4 =
    // 84 labels.
    QTest::newRow("a column starting one twip inside S stays")
        << 19561.F << 1799.F << 360.F << 600.F << uniform(88, 270) << 30.F
        << QList<int> {360,   1320,  2280,  3240,  4200,  5160,  6120,  7080,  8040,  9000,  9960,
                       10920, 11880, 12840, 13800, 14760, 15720, 16680, 17640, 18600, 19560}
        << QList<int> {0, 84} << QList<int> {83, 87} << QList<Triple> {{80, 19560, 360}, {84, 360, 360}};

    // Halves go to the even neighbour: 630.5 -> 630, 900.5 -> 900; 3720.5 -> 3720, 10441.5 -> 10442.
    QTest::newRow("rounding half to even")
        << 19200.F << 1799.F << 360.F << 3000.5F << uniform(24, 270.5F) << 5.F
        << QList<int> {360, 3720, 7081, 10442, 13802, 17162} << QList<int> {0} << QList<int> {23}
        << QList<Triple> {{1, 360, 630}, {2, 360, 900}, {4, 3720, 360}, {12, 10442, 360}};
    // Only a label's top is held against H - margin, here 640. The first label ends at 1260, below
    // the window, and is still placed; the next would start there and so moves to a new column.
    QTest::newRow("label taller than the reserve reaches below")
        << 19200.F << 1000.F << 360.F << 3000.F << uniform(3, 900) << 5.F << QList<int> {360, 3720, 7080}
        << QList<int> {0} << QList<int> {2} << QList<Triple> {{1, 3720, 360}, {2, 7080, 360}};
}

// Checks the row's hand-worked figures first, then rules that must hold for whatever input the row
// gives.
void TestLabelLayout::layout()
{
    QFETCH(float, S);
    QFETCH(float, H);
    QFETCH(float, margin);
    QFETCH(float, W);
    QFETCH(QList<float>, heights);
    QFETCH(float, lastColumn);
    QFETCH(QList<int>, columnLefts);
    QFETCH(QList<int>, pageFirst);
    QFETCH(QList<int>, pageLast);
    QFETCH(QList<Triple>, places);

    const std::vector<float> h(heights.begin(), heights.end());
    LabelLayout::Input in;
    in.innerWidth = S;
    in.innerHeight = H;
    in.labelMargin = margin;
    in.labelTopMargin = margin;
    in.columnWidth = W;
    in.heights = h;
    const LabelLayout::Result r = LabelLayout::layout(in);

    QCOMPARE(r.lastColumn, lastColumn);
    QList<int> lefts;
    // Rounds halves to even, as the expected values do. The edges are summed unrounded: with W =
    // 3000.5 the third is 360 + 2 * 3360.5 = 7081, where adding to an already rounded 3720 would
    // give 7080.
    for (const float left : r.columnLeft)
        lefts << int(std::nearbyint(left));
    // Comparing whole lists also checks how many columns were opened.
    QCOMPARE(lefts, columnLefts);
    QCOMPARE(r.lastPage, int(pageFirst.size()) - 1);
    QCOMPARE(QList<int>(r.pageFirstLabel.begin(), r.pageFirstLabel.end()), pageFirst);
    QCOMPARE(QList<int>(r.pageLastLabel.begin(), r.pageLastLabel.end()), pageLast);
    for (const Triple &t : places) {
        const LabelLayout::Place p = r.places[std::size_t(t[0])];
        // The label number is part of the comparison so that a failure shows which label is
        // misplaced.
        QCOMPARE(QList<int>({t[0], p.left, p.top}), t);
    }

    // Every page starts at the margins, and within a column each label starts where the one above ends.
    for (int page = 0; page <= r.lastPage; ++page) {
        const int first = r.pageFirstLabel[std::size_t(page)];
        // Without labels the only page names label 0, which has no place to look up.
        if (first >= int(h.size()))
            continue;
        QCOMPARE(r.places[std::size_t(first)].left, qRound(margin));
        QCOMPARE(r.places[std::size_t(first)].top, qRound(margin));
    }
    for (std::size_t j = 2; j < h.size(); ++j) {
        // An equal left alone doesn't prove the same column: where a page has one column, the
        // first label of the next page has that left too, but its top is back at the margin. Tops,
        // unlike column edges, build on the rounded top above: 360 + 270.5 gives 630, then 630 +
        // 270.5 gives 900, not the 901 of an unrounded sum.
        if (r.places[j].left == r.places[j - 1].left && r.places[j].top != qRound(margin))
            QCOMPARE(r.places[j].top, int(std::nearbyint(float(r.places[j - 1].top) + h[j - 1])));
    }
}

// The layout is arithmetic without widgets or events, so the test runs without an application
// object.
QTEST_APPLESS_MAIN(TestLabelLayout)
#include "tst_labellayout.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/kit/Twips.h"

#include <QtTest>

using namespace tessaline::ui;

// Checks that twips become pixels at 15 to the pixel, rounded to the nearest: 22 / 15 = 1.47 gives
// 1, 23 / 15 = 1.53 gives 2, and -23 gives -2.
class TestTwips : public QObject {
    Q_OBJECT
private slots:
    void convert_data() {
        QTest::addColumn<int>("twips");
        QTest::addColumn<int>("pixels");
        QTest::newRow("zero") << 0 << 0;
        QTest::newRow("one pixel") << 15 << 1;
        QTest::newRow("rounds down below half") << 22 << 1;
        QTest::newRow("rounds up at half") << 23 << 2;
        QTest::newRow("row pitch") << 340 << 23;
        QTest::newRow("negative") << -23 << -2;
        QTest::newRow("an inch") << 1440 << 96;
    }
    void convert() {
        QFETCH(int, twips);
        QTEST(TwipsToPixels(twips), "pixels");
    }
    // Position and size are converted alike: 120 / 15 = 8 and 340 / 15 = 22.67, rounded to 23.
    void rect() { QCOMPARE(TwipsRect(120, 0, 1440, 340), QRect(8, 0, 96, 23)); }
};

QTEST_APPLESS_MAIN(TestTwips)
#include "tst_twips.moc"

#include <QtTest>

class Test_tst_title_tool : public QObject {
    Q_OBJECT
};

QTEST_GUILESS_MAIN(Test_tst_title_tool)
#include "tst_title_tool.moc"

#include <QtTest>

class Test_tst_check_content : public QObject {
    Q_OBJECT
};

QTEST_GUILESS_MAIN(Test_tst_check_content)
#include "tst_check_content.moc"

#include "lists/LocalTreeViewDelegate.h"
#include "lists/LocalTreeViewSortFilterProxyModel.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>

using kub::skpr::gui::LocalTreeViewDelegate;
using kub::skpr::gui::LocalTreeViewSortFilterProxyModel;
using kub::skpr::gui::SizeRole;

class TestPcFolderList : public QObject
{
    Q_OBJECT

private slots:
    void naturalOrder_data();
    void naturalOrder();
    void sizeColumnSortsByBytesNotText();
    void requestedFileName_data();
    void requestedFileName();
    void renameInPlace_data();
    void renameInPlace();
};

void TestPcFolderList::naturalOrder_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("aFirst");
    QTest::addColumn<bool>("bFirst");

    QTest::newRow("numbers, not digits") << "2a.ZTN" << "10a.ZTN" << true << false;
    QTest::newRow("equal numbers: base name decides") << "007a.ZTN" << "7a.ZTN" << true << false;
    QTest::newRow("same base: suffix decides") << "a.ZPF" << "a.ZTN" << true << false;
    QTest::newRow("suffix ignores case") << "a.zpf" << "a.ZTN" << true << false;
    QTest::newRow("identical") << "a.ZTN" << "a.ZTN" << false << false;
    QTest::newRow("20 digits: first chunk decides") << "12345678901234560000a.ZTN" << "12345678901234570000a.ZTN"
                                                    << true << false;
    QTest::newRow("20 digits: last four decide") << "12345678901234567891a.ZTN" << "12345678901234567890b.ZTN"
                                                 << false << true;
    QTest::newRow("longer than any integer") << "99999999999999999999a.ZTN" << "100000000000000000000a.ZTN"
                                             << true << false;
    QTest::newRow("no number against a number: base names") << "b.ZTN" << "1a.ZTN" << false << true;
    QTest::newRow("zeros only: base name decides") << "00.ZTN" << "0.ZTN" << false << true;
}

void TestPcFolderList::naturalOrder()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, aFirst);
    QFETCH(bool, bFirst);
    QCOMPARE(LocalTreeViewSortFilterProxyModel::naturalLessThan(a, b), aFirst);
    QCOMPARE(LocalTreeViewSortFilterProxyModel::naturalLessThan(b, a), bFirst);
}

void TestPcFolderList::sizeColumnSortsByBytesNotText()
{
    QStandardItemModel source;
    const QList<std::pair<QString, qint64>> files{{"10a.ZTN", 900}, {"2a.ZTN", 10'000}, {"a.ZTN", 80}};
    for (const auto &[name, size] : files) {
        auto *sizeItem = new QStandardItem(QString::number(size) + " byte");
        sizeItem->setData(size, SizeRole);
        source.appendRow({new QStandardItem(name), sizeItem});
    }
    LocalTreeViewSortFilterProxyModel proxy;
    proxy.setSourceModel(&source);

    const auto column = [&proxy](int c) {
        QStringList texts;
        for (int row = 0; row < proxy.rowCount(); ++row)
            texts << proxy.index(row, c).data().toString();
        return texts;
    };
    proxy.sort(1, Qt::AscendingOrder);
    QCOMPARE(column(1), QStringList({"80 byte", "900 byte", "10000 byte"}));
    proxy.sort(0, Qt::AscendingOrder);
    QCOMPARE(column(0), QStringList({"2a.ZTN", "10a.ZTN", "a.ZTN"}));
}

void TestPcFolderList::requestedFileName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("requested");
    QTest::newRow("no extension") << "Piano" << "Piano.ZTN";
    QTest::newRow("another extension") << "Piano.txt" << "Piano.txt.ZTN";
    QTest::newRow("own extension in lower case") << "Piano.ztn" << "Piano.ztn";
    QTest::newRow("own extension") << "Piano.ZTN" << "Piano.ZTN";
}

void TestPcFolderList::requestedFileName()
{
    QFETCH(QString, typed);
    QFETCH(QString, requested);
    QCOMPARE(LocalTreeViewDelegate::requestedFileName("Old.ZTN", typed), requested);
}

void TestPcFolderList::renameInPlace_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("cellAfter");
    QTest::addColumn<QStringList>("filesAfter");

    QTest::newRow("renamed, extension kept") << "Piano" << "Piano.ZTN" << QStringList({"Other.ZTN", "Piano.ZTN"});
    QTest::newRow("an existing file is kept") << "Other" << "Old.ZTN" << QStringList({"Old.ZTN", "Other.ZTN"});
    QTest::newRow("unchanged name") << "Old" << "Old.ZTN" << QStringList({"Old.ZTN", "Other.ZTN"});
    QTest::newRow("into a sub-folder") << "sub/New" << "Old.ZTN" << QStringList({"Old.ZTN", "Other.ZTN"});
    QTest::newRow("out of the folder") << "../New" << "Old.ZTN" << QStringList({"Old.ZTN", "Other.ZTN"});
}

void TestPcFolderList::renameInPlace()
{
    QFETCH(QString, typed);
    QFETCH(QString, cellAfter);
    QFETCH(QStringList, filesAfter);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QDir folder(root.filePath("data"));
    QVERIFY(QDir().mkpath(folder.filePath("sub")));
    for (const QString name : {"Old.ZTN", "Other.ZTN"}) {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(name.toLatin1());
    }

    QStandardItemModel model;
    model.appendRow(new QStandardItem("Old.ZTN"));
    LocalTreeViewDelegate delegate([&folder] { return folder; }, nullptr);
    QSignalSpy renamed(&delegate, SIGNAL(modelDataChanged()));
    QLineEdit editor(typed);

    delegate.setModelData(&editor, &model, model.index(0, 0));

    QCOMPARE(model.item(0)->text(), cellAfter);
    QCOMPARE(renamed.count(), cellAfter == "Old.ZTN" ? 0 : 1);
    QCOMPARE(folder.entryList(QDir::Files, QDir::Name), filesAfter);
    QCOMPARE(QDir(root.path()).entryList(QDir::Files), QStringList());
    QCOMPARE(QDir(folder.filePath("sub")).entryList(QDir::Files), QStringList());
    QFile old(folder.filePath(cellAfter));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("Old.ZTN"));
}

QTEST_MAIN(TestPcFolderList)
#include "tst_pcfolderlist.moc"

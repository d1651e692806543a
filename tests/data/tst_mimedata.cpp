// The drag data: its defaults, and a drop target telling an in-process drag from an outside one.

#include <sk/source/data/DataCategories.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/file/PackageFile.h>
#include <sk/source/gui/lists/MimeData.h>
#include <tests/support/TestMain.h>

#include <QTest>
#include <QUrl>
#include <QWidget>

using namespace kub::skpr::data;

// Checks what a freshly built drag holds, and how a drop target uses a cast to tell a drag begun
// in this process from plain mime data.
class TestMimeData : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void dropTargetsCastTheDrag();
};

void TestMimeData::defaults()
{
    QWidget view;
    const MimeData drag(&view);
    QCOMPARE(drag.source, &view);
    QVERIFY(drag.filePaths.isEmpty());
    QVERIFY(drag.areas.isEmpty());
    QVERIFY(drag.areaChecks.isEmpty());
    QVERIFY(!drag.category);
    QVERIFY(!drag.package);
    // Unlike the empty or null members, this flag starts out true.
    QVERIFY(drag.deletable);
    QVERIFY(!drag.hasUrls());
}

void TestMimeData::dropTargetsCastTheDrag()
{
    currentKeyboardInfo = KeyboardInfo::defaultInfo();
    QWidget view;
    kub::skpr::file::PackageFile package;
    auto *drag = new MimeData(&view);
    drag->filePaths = {"/data/a.ZTN"};
    drag->setUrls({QUrl::fromLocalFile("/data/a.ZTN")});
    drag->category = MelodyDataCategory::instance();
    drag->package = &package;
    drag->areaChecks.insert(4, {true, true, "Strings", 120});
    // Deletes the drag through its base type. The view and package it points to are declared
    // earlier, so they outlive it.
    const std::unique_ptr<QMimeData> carried(drag);

    // The cast asks the object's meta-object for its real type and gives null on a mismatch.
    const auto *own = qobject_cast<const MimeData *>(carried.get());
    QVERIFY(own);
    QCOMPARE(own->areaChecks.value(4).name, QString("Strings"));
    QCOMPARE(own->package, &package);
    QCOMPARE(carried->urls().first().toLocalFile(), own->filePaths.first());

    // It carries the same URL as the drag above, so the type alone makes the cast fail.
    QMimeData outside;
    outside.setUrls({QUrl::fromLocalFile("/data/a.ZTN")});
    QVERIFY(!qobject_cast<const MimeData *>(&outside));
}

TONALIS_TEST_MAIN(TestMimeData)
#include "tst_mimedata.moc"

// The lazily built catalog tables under a race: many threads make their first lookups at the
// same moment. Its own process, so that no table exists before the threads start.

#include <sk/source/ps/PsCatalog.h>
#include <sk/source/ps/PsCatalogInternal.h>
#include <tests/support/TestMain.h>

#include <QTest>

#include <atomic>
#include <latch>
#include <thread>
#include <vector>

using namespace kub::skpr::sysex;

class TestPsCatalogFirstUse : public QObject {
    Q_OBJECT

private slots:
    void concurrentFirstLookups();
};

void TestPsCatalogFirstUse::concurrentFirstLookups()
{
    constexpr int threads = 16;
    std::latch start(threads);
    std::atomic_int wrong{0};
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([&, t] {
            start.arrive_and_wait();
            // Half the threads begin with the record list, half with single records, so that the
            // list's lock and the per-category locks are taken in every interleaving.
            if (t % 2 && PsGetCategoryInfoList().size() != 28)
                ++wrong;
            if (PsGetCategoryByName(QStringLiteral("layertone")) != PS::LayerTone)
                ++wrong;
            if (PsGetCategoryInfo(PS::Tone).all.count != 896 || PsGetCategoryInfo(PS::Patch).name != u"Patch")
                ++wrong;
            if (PsGetParameterId(PS::Patch, QStringLiteral("PATCH_DRUM_INSTRUMENTS_ASSIGN_GROUP")) != 503)
                ++wrong;
            if (PsGetParameterId(PS::Tone, QStringLiteral("TONE_TONE_ADDITIONAL_RESERVED_4")) != 102)
                ++wrong;
            if (PsGetParameterId(PS::Spec, QStringLiteral("NOT_A_SPEC_NAME")) != 0)
                ++wrong;
            if (PsGetCategoryInfoList().size() != 28)
                ++wrong;
        });
    }
    for (std::thread &th : pool)
        th.join();
    QCOMPARE(wrong.load(), 0);
    QCOMPARE(catalog::categoryNameTableSize(), 28);
    QCOMPARE(catalog::parameterIdTableSize(PS::Patch), 384);
    QCOMPARE(catalog::parameterIdTableSize(PS::Spec), 77);
    QCOMPARE(&PsGetCategoryInfo(PS::Tone), &PsGetCategoryInfo(PS::Tone));
}

TONALIS_TEST_APPLESS_MAIN(TestPsCatalogFirstUse)
#include "tst_pscatalog_firstuse.moc"

#include <simulator/EmptyBodies.h>

#include <simulator/SimulatedInstrument.h>
#include <sk/source/data/DataCategory.h>
#include <sk/source/file/format/KtFormat.h>
#include <sk/source/ps/PsCatalog.h>

#include <QFile>

namespace platform::instrument {

namespace kt = kub::skpr::file::kt;

EmptyBodies::EmptyBodies()
{
    using kub::skpr::data::DataCategory;
    for (const int category : {PS::ArpeggioDir, PS::PhraseDir, PS::SongDir}) {
        QFile file(DataCategory::fromCategoryId(category)->emptyTemplatePathIn(SimulatedInstrument::kModelNumber));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // A single-body file: its body length stands last in the header.
        const QByteArray whole = file.readAll();
        quint32 length = 0;
        if (kt::readWord(whole, kt::SingleBodyHeaderSize - 4, length))
            bodies_.insert(category, whole.mid(kt::SingleBodyHeaderSize, qsizetype(length)));
    }
}

} // namespace platform::instrument

#include <simulator/EmptyBodies.h>

#include <simulator/SimulatedInstrument.h>

#include <sk/source/data/DataCategory.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/file/format/KtFormat.h>

#include <QFile>
#include <QHash>

namespace platform::instrument {

namespace {

namespace kt = kub::skpr::file::kt;

QHash<int, QByteArray> readBodies()
{
    using kub::skpr::data::DataCategory;
    using kub::skpr::data::KeyboardInfo;
    // The instrument's own model, not the program's current one: it may not be chosen yet.
    QString model = QString::fromLatin1(SimulatedInstrument::kModelName);
    const KeyboardInfo *info = KeyboardInfo::find(model, SimulatedInstrument::kRevision);
    QHash<int, QByteArray> bodies;
    if (!info)
        return bodies;
    for (const int category : {PS::ArpeggioDir, PS::PhraseDir, PS::SongDir}) {
        QFile file(DataCategory::fromCategoryId(category)->emptyTemplatePathIn(info->emptyTemplateFolder()));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // A single-body file: the body's length stands last in its header.
        const QByteArray whole = file.readAll();
        quint32 length = 0;
        if (kt::readWord(whole, kt::SingleBodyHeaderSize - 4, length)
            && whole.size() == kt::SingleBodyHeaderSize + qsizetype(length))
            bodies.insert(category, whole.mid(kt::SingleBodyHeaderSize));
    }
    return bodies;
}

} // namespace

QByteArray emptyBody(int category)
{
    static const QHash<int, QByteArray> bodies = readBodies();
    return bodies.value(category);
}

} // namespace platform::instrument

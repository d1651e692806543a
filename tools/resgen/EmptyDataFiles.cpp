/*
 * Builds a set of empty data files for each template folder. For each of four categories,
 * defaultImage turns the catalog's default values into a byte image by way of the bit placement.
 * addEmptyDataFiles then hands these images, plus fixed phrase, arpeggio and song bodies, to the
 * kt functions together with the folder's owner id.
 */
#include <sk/source/file/format/KtFormat.h>
#include <tools/resgen/Generators.h>
#include <tools/resgen/Placement.h>

#include <sk/source/ps/PsBitField.h>

#include <sk/source/ps/PsCatalog.h>

namespace resgen {

using namespace kub::skpr::sysex;
namespace kt = kub::skpr::file::kt;

namespace {

// The stored structure of a category holding every placed element's default value.
QByteArray defaultImage(PS::Category category)
{
    // Starts all zero, so bits that no placed field covers stay 0.
    QByteArray image(structBytes(category), '\0');
    for (const Placed &field : placementOf(category)) {
        // The middle part of the key: "0|NAME|2" gives "NAME". The index is dropped, so all
        // elements of an array parameter get the same default.
        const QString name = field.key.section(u'|', 1, 1);
        const std::optional<qint32> id = PsFindParameterId(category, name);
        if (!id)
            fail(QStringLiteral("%1 places %2, which category %3 does not name").arg(field.key, name).arg(category));
        kub::skpr::sysex::writeBitField(image, quint32(PsGetParameterAttrib(category, quint32(*id)).defaultValue), field.first, field.last);
    }
    // A tone has 412 bytes, or 3296 bits, and its highest placed bit is 3287, so its fields fit
    // without the image growing.
    if (image.size() != structBytes(category))
        fail(QStringLiteral("the defaults of category %1 do not fit its %2 bytes").arg(category).arg(structBytes(category)));
    return image;
}

} // namespace

void addEmptyDataFiles(ResourceSet &out)
{
    const QByteArray tone = defaultImage(PS::Tone);
    const QByteArray stage = defaultImage(PS::Patch);
    const QByteArray drum = defaultImage(PS::Drum);
    const QByteArray layerTone = defaultImage(PS::LayerTone);
    // The length is passed because the phrase holds zero bytes; without it the copy would end
    // after five bytes.
    const QByteArray phrase(kEmptyPhrase, kEmptyPhraseBytes);
    for (const TemplateFolder &folder : kTemplateFolders) {
        const QString path = QStringLiteral("empty/%1/Untitled").arg(QLatin1String(folder.name));
        const quint32 owner = folder.ownerId;
        out.add(path + ".ZPF", kt::singleBodyImage("ZPF", owner, PS::Patch, stage));
        for (const char *group : kToneGroupNames)
            out.add(path + u'_' + QLatin1String(group) + ".ZTN", kt::singleBodyImage("ZTN", owner, PS::Tone, tone));
        out.add(path + ".ZDR", kt::entryTableImage("ZDR", owner, {{PS::Tone, tone}, {PS::Drum, drum}}));
        out.add(path + ".ZLT", kt::entryTableImage("ZLT", owner, {{PS::Tone, tone}, {PS::LayerTone, layerTone}}));
        out.add(path + ".ZAR", kt::singleBodyImage("ZAR", owner, PS::ArpeggioDir, QByteArray(kEmptyArpeggioBytes, '\0')));
        out.add(path + ".ZPH", kt::singleBodyImage("ZPH", owner, PS::PhraseDir, phrase));
        out.add(path + ".ZSQ", kt::singleBodyImage("ZSQ", owner, PS::SongDir, QByteArray(kEmptySongBytes, '\0')));
    }
}

} // namespace resgen

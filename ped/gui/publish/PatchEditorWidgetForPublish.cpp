#include <ped/gui/publish/PatchEditorWidgetForPublish.h>

#include <ted/gui/editors/patch/PatchItemLists.h>

#include <sk/source/ps/PsCatalog.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/data/PsTemplate.h>

#include <QRegularExpression>

#include <algorithm>

namespace kub::ted::gui {

namespace {

namespace PS = skpr::sysex::PS;
using enum skpr::sysex::PsParam::Patch::Id;

} // namespace

PatchEditorWidgetForPublish::PatchEditorWidgetForPublish(QWidget *parent) : PatchEditorWidget(parent)
{
}

void PatchEditorWidgetForPublish::reloadAllParts()
{
    PatchEditorWidget::reloadAllParts();
    // Whatever was loaded is now the PC's edit of the stage setting; the instrument learns of
    // the mark with the data, not by itself.
    if (data::PsDataContainer *container = psDataContainer())
        container->setValueString(QStringLiteral("1"), PATCH_ETC_CHANGED, {}, 0, false);
}

void PatchEditorWidgetForPublish::applyPsDataChanged(data::PsDataContainer *changed, const QString &key)
{
    // A stage-setting value another tab announced: the user's edit on the Mixer or the System
    // Setting tab, or what a read or an image brought there, shown either way.
    data::PsDataContainer *own = psDataContainer();
    if (!changed || !own || changed == own || changed->category() != PS::Patch || isEmbeddedTimbreKey(key))
        return;
    relayValue(key, changed->valueByKey(key));
}

bool PatchEditorWidgetForPublish::isEmbeddedTimbreKey(const QString &key)
{
    static const QRegularExpression embeddedTimbreKey[] = {
        QRegularExpression(QStringLiteral("^[\\d\\:]*\\|PATCH_TONE_[A-Z0-9_]+\\|\\d+")),
        QRegularExpression(QStringLiteral("^[\\d\\:]*\\|PATCH_DRUM_[A-Z0-9_]+\\|\\d+")),
        QRegularExpression(QStringLiteral("^[\\d\\:]*\\|PATCH_LAYERTONE_[A-Z0-9_]+\\|\\d+")),
    };
    return std::ranges::any_of(embeddedTimbreKey,
                               [&key](const QRegularExpression &pattern) { return pattern.match(key).hasMatch(); });
}

QSet<QString> PatchEditorWidgetForPublish::psDataKeys() const
{
    // Built once, by whichever thread asks first (a function-local static).
    static const QSet<QString> keys = [this] {
        QSet<QString> kept;
        for (const QString &key : data::PsGetTemplateKeys(category()))
            if (isEmbeddedTimbreKey(key))
                kept.insert(key);
        return kept;
    }();
    return keys;
}

void PatchEditorWidgetForPublish::reloadLists()
{
    PatchEditorWidget::reloadLists();
    const skpr::sysex::PsCategoryInfo &tones = skpr::sysex::PsGetCategoryInfo(PS::Tone);
    const int toneAreas = tones.preset.count + tones.user.count + tones.preset2.count + tones.work.count;
    data::PsItemStringTable::instance().addItems(PS::Patch, PATCH_PART_TONE_NUM, decimalItems(toneAreas));
}

} // namespace kub::ted::gui

#include "moc_PatchEditorWidgetForPublish.cpp"

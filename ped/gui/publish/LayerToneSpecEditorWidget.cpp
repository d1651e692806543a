#include <ped/gui/publish/LayerToneSpecEditorWidget.h>

#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsTemplate.h>
#include <ted/gui/framework/controls/EditorPartsIlluminatedSwitchButton.h>

namespace kub::ted::gui {

namespace {

namespace PS = skpr::sysex::PS;
constexpr uint kSpecInitByWave = skpr::sysex::PsParam::Spec::SPEC_INIT_BY_WAVE;

} // namespace

LayerToneSpecEditorWidget::LayerToneSpecEditorWidget(QWidget *parent)
    : EditorWidgetBase(parent), initByWaveSwitch_(new EditorPartsIlluminatedSwitchButton(this))
{
    initByWaveSwitch_->setObjectName(QStringLiteral("initByWaveSwitch"));
    initByWaveSwitch_->setFixedSize(40, 15);
}

int LayerToneSpecEditorWidget::category() const
{
    return PS::Spec;
}

void LayerToneSpecEditorWidget::setupEditor()
{
    registerParts(initByWaveSwitch_, kSpecInitByWave, {}, 0);
}

QSet<QString> LayerToneSpecEditorWidget::psDataKeys() const
{
    // Built once, by whichever thread asks first (a function-local static).
    static const QSet<QString> keys = [] {
        QStringList all = data::PsGetTemplateKeys(PS::Spec);
        all.removeAll(data::PsDataContainer::makeKey(PS::Spec, kSpecInitByWave, {}, 0));
        return QSet<QString>(all.cbegin(), all.cend());
    }();
    return keys;
}

void LayerToneSpecEditorWidget::applyPsDataChanged(data::PsDataContainer *changed, const QString &key)
{
    if (!changed || changed->category() != PS::Spec || changed->parameterIdOfKey(key) != kSpecInitByWave)
        return;
    // The System Setting tab's switch: shown here, not sent again and no edit of the layer tone.
    showRelayedValue(key, changed->valueByKey(key));
}

void LayerToneSpecEditorWidget::showInstrumentState(bool on)
{
    data::PsDataContainer *own = psDataContainer();
    if (!own)
        return;
    // Announced, so that the System Setting tab and the other layer-tone page show it too.
    own->setValue(on ? 1 : 0, kSpecInitByWave, {}, 0, false);
    reloadPartsByKey(own->key(kSpecInitByWave, {}, 0));
}

} // namespace kub::ted::gui

#include "moc_LayerToneSpecEditorWidget.cpp"

/*
 * Fits the layer-tone page to one zone of the parameter edit mode by laying widgets of two other
 * editors into its form. Setup hides three dials, runs the base's setup and then names the tab
 * widget and its detached windows after the zone. The Init By Wave methods go to the Spec editor's
 * switch once setLayerToneSpecEditor has run, and to the base until then. The companion tone page
 * lends three boxes, which stay that page's own controls.
 */
#include <ped/gui/publish/LayerToneEditorWidgetForPublish.h>

#include "ui_LayerToneEditorWidget.h"

#include <ped/gui/publish/LayerToneSpecEditorWidget.h>
#include <ped/gui/publish/ToneEditorWidgetForPublish.h>

#include <sk/source/gui/DetachableTabWidget.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/gui/framework/controls/EditorPartsIlluminatedSwitchButton.h>

namespace kub::ted::gui {

namespace {

namespace PS = skpr::sysex::PS;
constexpr int kLayerToneSplitCount = 1600;

} // namespace

LayerToneEditorWidgetForPublish::LayerToneEditorWidgetForPublish(QWidget *parent) : LayerToneEditorWidget(parent)
{
    // The page waits hidden in its tab until a layer tone is chosen.
    setOscillatorsBuiltOnFirstShow(true);
}

void LayerToneEditorWidgetForPublish::setupEditor()
{
    // Hidden, not unbound: loaded data still reaches them.
    ui->lfoVibAfterDepthWidget->hide();
    ui->lfoFilterAfterDepthWidget->hide();
    ui->lfoAmpAfterDepthWidget->hide();
    LayerToneEditorWidget::setupEditor();

    // The container's number counts from 0 and the titles from 1: area 0 gets the ID
    // "LayerToneEdit0" and, for its first tab, the title "LayerTone Z1 Tab". Other tabs put their
    // own text where the first has a space. Without a container the area counts as 0.
    const int area = psDataContainer() ? psDataContainer()->number : 0;
    ui->tabWidget->setProperty("ID", QStringLiteral("LayerToneEdit%1").arg(area));
    for (int i = 0; i < ui->tabWidget->count(); ++i) {
        const QString middle = i == 0 ? QStringLiteral(" ") : ui->tabWidget->tabText(i);
        ui->tabWidget->setDetachedWindowTitle(ui->tabWidget->tabContainer(i),
                                              QStringLiteral("LayerTone Z%1%2Tab").arg(area + 1).arg(middle));
    }
}

void LayerToneEditorWidgetForPublish::reloadLists()
{
    LayerToneEditorWidget::reloadLists();
    // Built at the first call and shared by the pages after that. An item's index equals the
    // number it shows, so split 25 is item 25.
    static const QStringList numbers = [] {
        QStringList items;
        for (int i = 0; i < kLayerToneSplitCount; ++i)
            items << QString::number(i);
        return items;
    }();
    data::PsItemStringTable::instance().addItems(PS::LayerTone,
                                                 skpr::sysex::PsParam::LayerTone::LAYERTONE_LAYERTONE_OSC_SPLIT_NUMBER,
                                                 numbers);
}

void LayerToneEditorWidgetForPublish::setDetachedWindowVisibles(bool visible)
{
    ui->tabWidget->setDetachedWindowVisibles(visible);
    LayerToneEditorWidget::setDetachedWindowVisibles(visible);
}

bool LayerToneEditorWidgetForPublish::initByWaveState() const
{
    if (!layerToneSpecEditor)
        return LayerToneEditorWidget::initByWaveState();
    return layerToneSpecEditor->initByWaveSwitch()->state();
}

void LayerToneEditorWidgetForPublish::setInitByWaveState(bool on)
{
    if (!layerToneSpecEditor) {
        LayerToneEditorWidget::setInitByWaveState(on);
        return;
    }
    layerToneSpecEditor->initByWaveSwitch()->setState(on);
}

void LayerToneEditorWidgetForPublish::showInitByWaveRead(bool on)
{
    if (!layerToneSpecEditor) {
        LayerToneEditorWidget::showInitByWaveRead(on);
        return;
    }
    layerToneSpecEditor->showInstrumentState(on);
}

void LayerToneEditorWidgetForPublish::setLayerToneSpecEditor(LayerToneSpecEditorWidget *spec)
{
    // Adding the switch to the layout makes it a child of this page's form. The Spec editor itself
    // is only pointed to, so it has to live as long as this page uses it.
    ui->initByWaveBase->layout()->addWidget(spec->initByWaveSwitch());
    // The page's own switch sends nothing while hidden.
    ui->overrideFromSplit->hide();
    layerToneSpecEditor = spec;
}

void LayerToneEditorWidgetForPublish::setCompanionToneEditor(ToneEditorWidgetForPublish *companion)
{
    // The companion is arranged before the placeholder is measured, so that the size hint already
    // counts the fixed height that arrangeForLayerTone gives the tone box.
    placeCompanionWidget(ui->toneBase, companion->toneBaseWidget());
    companion->arrangeForLayerTone();
    ui->toneBase->resize(ui->toneBase->minimumSizeHint());
    placeCompanionWidget(ui->dspEditorWidgetForPublish, companion->dspWidget());
    ui->dspEditorWidgetForPublish->resize(ui->dspEditorWidgetForPublish->minimumSizeHint());
    placeCompanionWidget(ui->portamentoWidget, companion->portamentoWidget());
    ui->portamentoWidget->resize(ui->portamentoWidget->minimumSizeHint());
    // The companion's own tab widget gives up its zone ID, since its boxes are now shown here.
    companion->setDummyTabId();
}

} // namespace kub::ted::gui

#include "moc_LayerToneEditorWidgetForPublish.cpp"

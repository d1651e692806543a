/*
 * Builds a page whose units share one synchronizer, and binds it to a container. The container is
 * set before the page's setup, and the parts are reloaded after it, once they exist.
 */
#include <tests/support/LinkedUnitsPage.h>

#include <QHBoxLayout>

namespace fixture {

MixerUnit::MixerUnit(int part, QWidget *parent) : EditorWidgetBase(parent), part(part) {}

void MixerUnit::setupEditor()
{
    auto *layout = new QHBoxLayout(this);
    fader = new SimpleFader(this);
    lamp = new EditorPartsIlluminatedSwitchButton(this);
    syncButton = new PartsSyncButton(partsSynchronizer(), QString::number(part), this);
    layout->addWidget(fader);
    layout->addWidget(lamp);
    layout->addWidget(syncButton);
    partsSynchronizer()->addController(syncButton);
    registerParts(fader, kPartVolume, {quint16(part)}, 0);
    registerParts(lamp, kPartDspBypass, {quint16(part)}, 0);
    // The same text id as the sync button's, "2" for part 2, pairs these parts with it.
    partsSynchronizer()->registerParts(parts(), QString::number(part));
}

void MixerPage::setupEditor()
{
    // Comes before the units, whose setup dereferences the synchronizer.
    setPartsSynchronizer(new LinkEverything(psDataContainer(), this));
    auto *layout = new QHBoxLayout(this);
    for (int i = 0; i < kUnits; ++i) {
        auto *unit = new MixerUnit(i, this);
        units << unit;
        addChildEditor(unit);
        layout->addWidget(unit);
    }
}

QList<EditorWidgetBase *> MixerPage::editorUnits() const
{
    // Copied by range, since a list of derived pointers does not convert to one of base pointers.
    return {units.cbegin(), units.cend()};
}

LiveMixer::LiveMixer()
{
    page.setPsDataContainer(&container);
    page.reloadListsRecursively();
    page.setupEditor();
    page.reloadAllParts();
    container.endBusy();
}

QString LiveMixer::volumeKey(int part) const
{
    // Same block and index as the fader's registration.
    return container.key(kPartVolume, {quint16(part)}, 0);
}

void LiveMixer::linkUnits(const QList<int> &parts)
{
    // Unlisted units are switched off: {0, 2} leaves 1 and 3 unlinked, an empty list all.
    for (MixerUnit *unit : std::as_const(page.units))
        unit->syncButton->setState(parts.contains(unit->part));
}

} // namespace fixture

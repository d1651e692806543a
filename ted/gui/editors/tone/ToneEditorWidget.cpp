/*
 * Edits one tone and keeps other state in step with it. A new timbre type passes through
 * setPsDataValueFromParts, which stores it, refills the matching number list and stores a number
 * that fits. A reload assigns the shown tone to the chosen part on the keyboard and sets the
 * tone's changed mark. The container's changed signal is translated into the page's own signals,
 * while its sent signal can mirror an edit into the Work memory. setupEditor makes these
 * connections, so the container has to be there before it runs.
 */
#include <ted/gui/editors/tone/ToneEditorWidget.h>

#include <sk/source/base/CheckedConnect.h>
#include <ted/gui/editors/tone/ToneEditorWidgetSub.h>
#include <ted/gui/editors/tone/ToneParameterNameDelegate.h>
#include "ui_ToneEditorWidget.h"

#include <sk/source/ps/PsParameterNames.h>
#include <ted/gui/editors/envelope/ToneEnvelopeEditorWidgets.h>

#include <sk/source/comm/KeyboardCommunicatorTed.h>
#include <ted/data/EditorSettings.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>

#include <QLayout>

namespace kub::ted::gui {

namespace PS = skpr::sysex::PS;
using enum skpr::sysex::PsParam::Patch::Id;
using enum skpr::sysex::PsParam::Tone::Id;

namespace {

// Type and number belong together: a timbre number counts within the list of its type, so the same
// number means another timbre once the type changes.
constexpr uint kKeyOnTimbreType = TONE_TONE_KEYON_TIMBRE_TYPE;
constexpr uint kKeyOnTimbreNumber = TONE_TONE_KEYON_TIMBRE_NUM;
constexpr uint kKeyOffTimbreType = TONE_TONE_KEYOFF_TIMBRE_TYPE;
constexpr uint kKeyOffTimbreNumber = TONE_TONE_KEYOFF_TIMBRE_NUM;
constexpr uint kLineSelect = TONE_TONE_LINE_SELECT;
constexpr uint kToneChanged = TONE_TONE_CHANGED;
constexpr uint kPartToneNumber = PATCH_PART_TONE_NUM; // of the stage setting
// The box shows parts 1..16, while its index 0..15 is what gets saved and sent.
constexpr int kSyncParts = 16;
const QString kSyncPartKey = QStringLiteral("ToneSyncPart");

} // namespace

ToneEditorWidget::ToneEditorWidget(QWidget *parent)
    : EditorWidgetBase(parent),
      ui(new Ui::ToneEditorWidget),
      kffWindow(new ToneKffEnvelopeEditorWidget(this)),
      tvaWindow(new ToneTvaEnvelopeEditorWidget(this)),
      tvfWindow(new ToneTvfEnvelopeEditorWidget(this)),
      pitchWindow(new TonePitchEnvelopeEditorWidget(this)),
      keyOffKffWindow(new ToneKeyOffKffEnvelopeEditorWidget(this)),
      keyOffTvaWindow(new ToneKeyOffTvaEnvelopeEditorWidget(this)),
      keyOffTvfWindow(new ToneKeyOffTvfEnvelopeEditorWidget(this)),
      keyOffPitchWindow(new ToneKeyOffPitchEnvelopeEditorWidget(this))
{
    ui->setupUi(this);
    // These pairs must match those in the click slots at the end: a slot disables the button, and
    // closed(bool) of the same window gives it back.
    const QList<QPair<EnvelopeEditorWidget *, QWidget *>> buttons{
        {tvaWindow, ui->tvaEnvButton},           {tvfWindow, ui->tvfEnvButton},
        {pitchWindow, ui->pitchEnvButton},       {kffWindow, ui->kffEnvButton},
        {keyOffTvaWindow, ui->keyOffTvaEnvButton}, {keyOffTvfWindow, ui->keyOffTvfEnvButton},
        {keyOffPitchWindow, ui->keyOffPitchEnvButton}, {keyOffKffWindow, ui->keyOffKffEnvButton},
    };
    for (const auto &[window, button] : buttons)
        kub::checkedConnect(window, SIGNAL(closed(bool)), button, SLOT(setEnabled(bool)));
    for (int part = 1; part <= kSyncParts; ++part)
        ui->syncPartCombobox->addItem(QString::number(part));
    // Connected after the filling: the first addItem moves the index from -1 to 0, and
    // saveSyncPart would replace the stored part with 0.
    kub::checkedConnect(ui->syncPartCombobox, SIGNAL(currentIndexChanged(int)), this, SLOT(saveSyncPart(int)));
    kffWindow->close();
    // reloadAllParts sends the part assignment only while this flag is set, so nothing can go out
    // before the constructor has got this far.
    syncPartEnabled = true;
}

ToneEditorWidget::~ToneEditorWidget()
{
    delete ui;
}

int ToneEditorWidget::category() const
{
    return PS::Tone;
}

DataNameLineEdit *ToneEditorWidget::nameWidget() const
{
    return ui->name;
}

// A window left out here would be neither adopted in setupEditor nor handed a container.
QList<EnvelopeEditorWidget *> ToneEditorWidget::windows() const
{
    return {kffWindow,       tvfWindow,       tvaWindow,       pitchWindow,
            keyOffKffWindow, keyOffTvfWindow, keyOffTvaWindow, keyOffPitchWindow};
}

void ToneEditorWidget::setupEditor()
{
    registerParts(ui->name, TONE_TONE_NAME, {}, 0);
    registerParts(ui->sysFxOverride, TONE_TONE_SYS_FX_SEND_OVERRIDE, {}, 0);
    registerParts(ui->keyOnTimbreType, kKeyOnTimbreType, {}, 0);
    // The number boxes have to be registered: setPsDataValueFromParts asks partPsId for their
    // parameter id when a type changes.
    registerParts(ui->keyOnTimbreNumber, kKeyOnTimbreNumber, {}, 0);
    registerParts(ui->keyOffTimbreType, kKeyOffTimbreType, {}, 0);
    registerParts(ui->keyOffTimbreNumber, kKeyOffTimbreNumber, {}, 0);
    registerParts(ui->pronounceKeyOff, TONE_TONE_TRIGGER_PRONOUNCE, {}, 0);
    registerParts(ui->keyOffVelocitySelector, TONE_TONE_KEYOFF_VELOCITY_SELECTOR, {}, 0);
    registerParts(ui->hammerResponseEnable, TONE_TONE_ACOUSTIC_SIM_HAMMER_RESPONSE_ENABLE, {}, 0);
    registerParts(ui->hammerResponseTable, TONE_TONE_ACOUSTIC_SIM_HAMMER_RESPONSE_TABLE, {}, 0);
    registerParts(ui->hammerResponseTouchTable, TONE_TONE_ACOUSTIC_SIM_HAMMER_TOUCH_TABLE, {}, 0);
    registerParts(ui->lidSimulatorEnable, TONE_TONE_ACOUSTIC_SIM_LID_SIMULATOR_ENABLE, {}, 0);
    registerParts(ui->lidSimulatorTable, TONE_TONE_ACOUSTIC_SIM_LID_SIMULATOR_TABLE, {}, 0);
    registerParts(ui->lidSimulatorDepth, TONE_TONE_ACOUSTIC_SIM_LID_SIMULATOR_DEPTH, {}, 0);
    registerParts(ui->damperResonanceEnable, TONE_TONE_ACOUSTIC_SIM_DAMPER_RESO_ENABLE, {}, 0);
    registerParts(ui->damperResonanceDepth, TONE_TONE_ACOUSTIC_SIM_DAMPER_RESO_DEPTH, {}, 0);
    registerParts(ui->damperResonanceNoiseEnable, TONE_TONE_ACOUSTIC_SIM_DAMPER_RESO_NOISE_ENABLE, {}, 0);
    registerParts(ui->stringResonanceEnable, TONE_TONE_ACOUSTIC_SIM_STRING_RESO_ENABLE, {}, 0);
    registerParts(ui->stringResonanceDepth, TONE_TONE_ACOUSTIC_SIM_STRING_RESO_DEPTH, {}, 0);
    registerParts(ui->ResonatorNumber, TONE_TONE_ACOUSTIC_SIM_RESONATOR_NUMBER, {}, 0);
    registerParts(ui->exttblNum, TONE_TONE_EXTTBL_NUM, {}, 0);
    registerParts(ui->exttblType, TONE_TONE_EXTTBL_TYPE, {}, 0);

    for (EnvelopeEditorWidget *window : windows())
        addDetachedChildEditor(window);

    auto *sub = new ToneEditorWidgetSub(this);
    // The margins are set through publishWidget's layout without a null check, so a layout must
    // exist once the adoption is done.
    adoptInContainer(ui->publishWidget, sub);
    // The sub-page fills its place to the edge: the page is wide enough as it is.
    ui->publishWidget->layout()->setContentsMargins(0, 0, 0, 0);

    // "Open Editor" of either timbre number asks for the editor of the timbre shown.
    ui->keyOnTimbreNumber->connectPsFileSpecified(this, SIGNAL(otherEditorRequired(int,QString)));
    ui->keyOffTimbreNumber->connectPsFileSpecified(this, SIGNAL(otherEditorRequired(int,QString)));
    // After the type boxes' own change reports: the container holds the new type when the number
    // box is refilled.
    kub::checkedConnect(ui->keyOnTimbreType, SIGNAL(currentIndexChanged(int)), this, SLOT(keyOnTimbreTypeChanged(int)));
    kub::checkedConnect(ui->keyOffTimbreType, SIGNAL(currentIndexChanged(int)), this,
                        SLOT(keyOffTimbreTypeChanged(int)));
    // The connections above react to index changes only, so the first fill of both number boxes is
    // done by hand.
    reloadKeyOnTimbreNumberWidget(ui->keyOnTimbreType->currentText());
    reloadKeyOffTimbreNumberWidget(ui->keyOffTimbreType->currentText());

    // If this moves the index, saveSyncPart runs and stores the value just loaded, which changes
    // nothing.
    ui->syncPartCombobox->setCurrentIndex(loadSyncPart());

    addCopyAndPasteActions(this, QStringLiteral("All Tone"), QStringLiteral(".+"));

    data::PsDataContainer *container = psDataContainer();
    // The string-based connect compares signatures as text, so the namespaces must be spelled out
    // just as the signal and slot declare them.
    kub::checkedConnect(container,
                        SIGNAL(changed(kub::skpr::sysex::PS::Category,uint,kub::skpr::sysex::BlockNumber,uint)), this,
                        SLOT(onPsDataChanged(kub::skpr::sysex::PS::Category,uint,kub::skpr::sysex::BlockNumber,uint)));
    // Separate from changed: mirroring into the Work memory follows values that were sent, not
    // every change in the container.
    kub::checkedConnect(container, SIGNAL(sent(kub::skpr::sysex::PS::Category,uint,kub::skpr::sysex::BlockNumber,uint)),
                        this,
                        SLOT(syncDataToWork(kub::skpr::sysex::PS::Category,uint,kub::skpr::sysex::BlockNumber,uint)));

    ui->scrollArea->installFilterToChildren();
}

void ToneEditorWidget::reloadLists()
{
    QStringList names;
    QList<uint> values;
    // Names and values are built side by side: a type is stored as entry.value, not as its row in
    // the box.
    for (const TimbreTypeEntry &entry : timbreTypeTable()) {
        names << entry.name;
        values << uint(entry.value);
    }
    auto &table = data::PsItemStringTable::instance();
    table.addItemsWithValues(PS::Tone, kKeyOnTimbreType, names, values);
    table.addItemsWithValues(PS::Tone, kKeyOffTimbreType, names, values);

    // The delegate must be in the table before the refill that follows, since the refill starts by
    // updating the delegate of this very parameter.
    table.addDelegate(PS::Tone, kKeyOffTimbreNumber, new KeyOffToneParameterNameDelegate);
    reloadKeyOffTimbreNumberWidget(ui->keyOffTimbreType->currentText());
    table.addDelegate(PS::Tone, kKeyOnTimbreNumber, new KeyOnToneParameterNameDelegate);
    reloadKeyOnTimbreNumberWidget(ui->keyOnTimbreType->currentText());
}

void ToneEditorWidget::reloadKeyOnTimbreNumberWidget(QString typeText)
{
    reloadTimbreNumberWidget(kKeyOnTimbreNumber, ui->keyOnTimbreNumber, typeText);
}

void ToneEditorWidget::reloadKeyOffTimbreNumberWidget(QString typeText)
{
    reloadTimbreNumberWidget(kKeyOffTimbreNumber, ui->keyOffTimbreNumber, typeText);
}

// The refill alone never writes: the box passes through no item or a foreign one meanwhile.
void ToneEditorWidget::reloadTimbreNumberWidget(uint numberPsId, PsLookupComboBox *box, const QString &typeText)
{
    auto &table = data::PsItemStringTable::instance();
    // The list is rebuilt from the container, not from typeText, so a new type has to be stored
    // before this is called. typeText serves only to find the box's category below.
    table.updateDelegate(PS::Tone, int(numberPsId), psDataContainer(), {}, 0);
    {
        data::PsDataContainer::BusyScope busy(psDataContainer());
        box->setItemList(table.items(PS::Tone, int(numberPsId)));
    }
    // A text that matches no entry leaves the category of the box as it was.
    for (const TimbreTypeEntry &entry : timbreTypeTable()) {
        if (entry.name == typeText) {
            box->category = entry.category;
            return;
        }
    }
}

// Gives null for any widget but the two type boxes; both callers use that as the test for "not a
// timbre type".
PsLookupComboBox *ToneEditorWidget::timbreNumberBoxOf(const QWidget *typeBox) const
{
    if (typeBox == ui->keyOnTimbreType)
        return ui->keyOnTimbreNumber;
    if (typeBox == ui->keyOffTimbreType)
        return ui->keyOffTimbreNumber;
    return nullptr;
}

QList<EditorPartsMixin *> ToneEditorWidget::relatedParts(EditorPartsMixin *part)
{
    QList<EditorPartsMixin *> related = EditorWidgetBase::relatedParts(part);
    // A type box brings its number box along, because the stored number has a meaning only within
    // the list of that type.
    if (PsLookupComboBox *number = timbreNumberBoxOf(part->widget()))
        related << number;
    return related;
}

// A new type keeps the stored timbre number where the new list still holds it, else takes the
// list's first item; either way the number is written once, with a value the list defines.
bool ToneEditorWidget::setPsDataValueFromParts(QWidget *partWidget, const QString &value)
{
    PsLookupComboBox *numberBox = timbreNumberBoxOf(partWidget);
    if (!numberBox)
        return EditorWidgetBase::setPsDataValueFromParts(partWidget, value);
    data::PsDataContainer *container = psDataContainer();
    const uint numberPsId = partPsId(numberBox);
    const uint number = container->value(numberPsId, {}, 0); // read through the old type's list
    // The type is stored first because the refill on the next line builds its list from the
    // container.
    EditorWidgetBase::setPsDataValueFromParts(partWidget, value);
    reloadTimbreNumberWidget(numberPsId, numberBox, value);
    const QStringList items = data::PsItemStringTable::instance().items(PS::Tone, int(numberPsId));
    // With a stored 5 and a new list of 10 items, item 5 is written and the number survives; with
    // 3 items it is out of range and the first item is written. An empty list writes nothing and
    // leaves the old number stored.
    if (!items.isEmpty())
        setPsDataValue(numberBox, number < uint(items.size()) ? items[number] : items.first());
    // Brings the box back to the stored number, as the refill may have left it on another item.
    reloadPartIfRegistered(numberBox);
    return true;
}

// currentIndexChanged also fires when code sets the box, so a reload that shows another type
// refills the number list here without any user edit.
void ToneEditorWidget::keyOnTimbreTypeChanged(int)
{
    reloadKeyOnTimbreNumberWidget(ui->keyOnTimbreType->currentText());
}

void ToneEditorWidget::keyOffTimbreTypeChanged(int)
{
    reloadKeyOffTimbreNumberWidget(ui->keyOffTimbreType->currentText());
}

// Turns a number within a memory area into one that counts across areas: if the user area started
// at 700, User tone 3 would give 703. A memory type not listed keeps its number unshifted. The
// container is dereferenced at once, so the caller checks it for null.
int ToneEditorWidget::allMemoryNumber(const data::PsDataContainer *container)
{
    const auto &info = skpr::sysex::PsGetCategoryInfo(container->category());
    switch (container->memType) {
    case PS::Preset:
        return info.preset.first + container->number;
    case PS::User:
        return info.user.first + container->number;
    case PS::Preset2:
        return info.preset2.first + container->number;
    case PS::Work:
        return info.work.first + container->number;
    default:
        return container->number;
    }
}

void ToneEditorWidget::reloadAllParts()
{
    EditorWidgetBase::reloadAllParts();
    data::PsDataContainer *container = psDataContainer();
    if (!container)
        return;
    // A busy container marks values being filled in rather than chosen, so the keyboard is not
    // told then.
    if (syncPartEnabled && !container->isBusy()) {
        const quint16 part = quint16(ui->syncPartCombobox->currentIndex());
        // Written to the Patch setting in the Work memory with the part as block number: the entry
        // "3" has index 2 and addresses block {2}.
        data::keyboardCommunicatorTed()->sendParameterValue(PS::Patch, kPartToneNumber, allMemoryNumber(container), 0,
                                                            0, {part}, PS::Work);
    }
    // Outside the test above: the mark is set even if the container is busy and no assignment was
    // sent.
    markToneChanged(container);
}

void ToneEditorWidget::markToneChanged(data::PsDataContainer *container)
{
    if (container)
        container->setValueString(QStringLiteral("1"), kToneChanged, {}, 0, false);
}

void ToneEditorWidget::setPsDataContainerAndReload(data::PsDataContainer *container)
{
    // Handed over before the base call, so that no window is reloaded from the container shown
    // before.
    for (EnvelopeEditorWidget *window : windows())
        window->setPsDataContainer(container);
    EditorWidgetBase::setPsDataContainerAndReload(container);
}

int ToneEditorWidget::loadSyncPart()
{
    // A part that was never saved reads as 0, which selects the entry "1".
    return data::EditorSettings::instance()->values[kSyncPartKey].toInt();
}

// Stores the choice at once but sends nothing; the newly chosen part gets its tone with the next
// reloadAllParts.
void ToneEditorWidget::saveSyncPart(int index)
{
    data::EditorSettings *settings = data::EditorSettings::instance();
    settings->values[kSyncPartKey] = index;
    settings->save();
}

void ToneEditorWidget::onPsDataChanged(PS::Category category, uint psId, BlockNumber block, uint index)
{
    if (category != PS::Tone)
        return;
    data::PsDataContainer *container = psDataContainer();
    // The line select goes out as a flag, nonzero meaning true, and does not raise
    // parameterChanged as well; other parameters are reported as text.
    if (psId == kLineSelect)
        emit dspLineSelectChanged(container->value(psId, block, index) != 0);
    else
        emit parameterChanged(psId, container->valueString(psId, block, index));
}

void ToneEditorWidget::syncDataToWork(PS::Category category, uint psId, BlockNumber block, uint index)
{
    data::PsDataContainer *container = psDataContainer();
    // A Work tone's own sends reach the Work memory already; a User tone is never mirrored.
    if (container->memType == PS::User || container->memType == PS::Work || category != PS::Tone
        || !ui->sendDataToWork->isChecked())
        return;
    // The signal carries only the address of the value, so the value itself is read from the
    // container here and sent to the same address in the Work memory.
    data::keyboardCommunicatorTed()->sendParameterValue(PS::Tone, int(psId), int(container->value(psId, block, index)),
                                                        int(index), 0, block, PS::Work);
}

// Leaves the button disabled on purpose: the closed(bool) connection made in the constructor
// enables it again.
void ToneEditorWidget::openWindow(EnvelopeEditorWidget *window, QWidget *button)
{
    window->setVisible(true);
    button->setEnabled(false);
}

// setupUi finds these slots by name, so each must keep the object name of its button between on_
// and _clicked.
void ToneEditorWidget::on_kffEnvButton_clicked() { openWindow(kffWindow, ui->kffEnvButton); }
void ToneEditorWidget::on_tvfEnvButton_clicked() { openWindow(tvfWindow, ui->tvfEnvButton); }
void ToneEditorWidget::on_tvaEnvButton_clicked() { openWindow(tvaWindow, ui->tvaEnvButton); }
void ToneEditorWidget::on_pitchEnvButton_clicked() { openWindow(pitchWindow, ui->pitchEnvButton); }
// The key-off envelopes have windows and buttons of their own, so the key-on and key-off side of
// one envelope can be open together.
void ToneEditorWidget::on_keyOffKffEnvButton_clicked() { openWindow(keyOffKffWindow, ui->keyOffKffEnvButton); }
void ToneEditorWidget::on_keyOffTvfEnvButton_clicked() { openWindow(keyOffTvfWindow, ui->keyOffTvfEnvButton); }
void ToneEditorWidget::on_keyOffTvaEnvButton_clicked() { openWindow(keyOffTvaWindow, ui->keyOffTvaEnvButton); }
void ToneEditorWidget::on_keyOffPitchEnvButton_clicked() { openWindow(keyOffPitchWindow, ui->keyOffPitchEnvButton); }

} // namespace kub::ted::gui

#include "moc_ToneEditorWidget.cpp"

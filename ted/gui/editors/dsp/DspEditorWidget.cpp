#include <ted/gui/editors/dsp/DspEditorWidget.h>

#include <sk/source/base/CheckedConnect.h>
#include <ted/gui/editors/dsp/DspParameterDelegate.h>
#include <ted/gui/editors/dsp/DspParameterUnitWidgets.h>
#include <ted/gui/editors/dsp/DspStateUndoBufferItem.h>
#include "ui_DspEditorWidget.h"

#include <sk/source/comm/KeyboardCommunicatorTed.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/gui/framework/page/CopyAndPasteUndoBufferItem.h>
#include <ted/gui/framework/undo/ChangeAction.h>
#include <ted/gui/framework/undo/UndoBuffer.h>
#include <ted/gui/framework/undo/UndoStep.h>
#include <ted/gui/framework/undo/UserAction.h>

#include <QGridLayout>

#include <optional>
#include <utility>

namespace kub::ted::gui {

namespace {

namespace PS = skpr::sysex::PS;
namespace Param = skpr::sysex::PsParam;

const QString kThrough = QStringLiteral("Through");
// The clipboard entry of the DSP items while "Enable" bypasses the effect.
const QString kBypassCopyKey = QStringLiteral("Dsp");
// A name pattern that matches no key: copying with it empties an entry.
const QString kNoItems = QStringLiteral("(?!)");

// Keeps units out of whole-tree reloads for a scope.
class ReloadLock
{
public:
    explicit ReloadLock(QList<EditorWidgetBase *> editors) : editors_(std::move(editors))
    {
        for (EditorWidgetBase *e : std::as_const(editors_))
            e->lockReload();
    }
    ~ReloadLock()
    {
        for (EditorWidgetBase *e : std::as_const(editors_))
            e->unlockReload();
    }
    ReloadLock(const ReloadLock &) = delete;
    ReloadLock &operator=(const ReloadLock &) = delete;

private:
    QList<EditorWidgetBase *> editors_;
};

} // namespace

DspEditorWidget::DspEditorWidget(QWidget *parent) : EditorWidgetBase(parent), ui(new Ui::DspEditorWidget)
{
    ui->setupUi(this);
}

DspEditorWidget::~DspEditorWidget()
{
    delete ui;
}

// The parameters --------------------------------------------------------------------------------

int DspEditorWidget::category() const
{
    return PS::Dsp;
}

DspParameterDelegate *DspEditorWidget::createParameterDelegate() const
{
    return new DspParameterDelegate;
}

uint DspEditorWidget::namePsId() const
{
    return Param::Dsp::DSP_DSP_NAME;
}

uint DspEditorWidget::algorithmPsId() const
{
    return Param::Dsp::DSP_DSP_ALGORITHM;
}

uint DspEditorWidget::parameter7PsId() const
{
    return Param::Dsp::DSP_DSP_PARAMETER7;
}

int DspEditorWidget::parameter7Count() const
{
    return 32;
}

uint DspEditorWidget::parameter16PsId() const
{
    return Param::Dsp::DSP_DSP_PARAMETER16;
}

int DspEditorWidget::parameter16Count() const
{
    return 16;
}

// Set-up ----------------------------------------------------------------------------------------

void DspEditorWidget::reloadLists()
{
    data::dspAlgorithmCatalogue(catalogue_);
    QStringList names;
    QList<uint> ids;
    for (const data::DspAlgorithm &algorithm : std::as_const(catalogue_)) {
        names << algorithm.name;
        ids << uint(algorithm.id);
    }
    auto &table = data::PsItemStringTable::instance();
    table.addItemsWithValues(category(), int(algorithmPsId()), names, ids);
    DspParameterDelegate *delegate = createParameterDelegate();
    delegate->buildFromCatalogue(catalogue_);
    table.addDelegate(category(), int(parameter7PsId()), delegate);
}

void DspEditorWidget::setupEditor()
{
    registerParts(ui->dspAlgorithm, algorithmPsId(), {}, 0);
    // The first page of its class builds its units at once and tells the others the room they
    // take, which those keep while theirs wait: whatever holds a page measures it as before.
    const QByteArray sizeKey = metaObject()->className();
    const auto room = unitRooms().constFind(sizeKey);
    if (unitsOnFirstShow_ && room != unitRooms().cend()) {
        ui->parameter7Base->setMinimumSize(room->first);
        ui->parameter16Base->setMinimumSize(room->second);
        setupOnFirstShow(ui->parameter7Base,
                         [this] { return makeLateUnits(units7_, parameter7Count(), ui->parameter7Base); });
        setupOnFirstShow(ui->parameter16Base,
                         [this] { return makeLateUnits(units16_, parameter16Count(), ui->parameter16Base); });
    } else {
        createUnits(units7_, parameter7Count(), ui->parameter7Base);
        parameter7UnitsCreated();
        createUnits(units16_, parameter16Count(), ui->parameter16Base);
        if (unitsOnFirstShow_)
            unitRooms().insert(sizeKey, {ui->parameter7Base->layout()->minimumSize(),
                                         ui->parameter16Base->layout()->minimumSize()});
    }
    setUp_ = true;
    followContainer(psDataContainer());
}

void DspEditorWidget::parameter7UnitsCreated()
{
}

QHash<QByteArray, QPair<QSize, QSize>> &DspEditorWidget::unitRooms()
{
    static QHash<QByteArray, QPair<QSize, QSize>> rooms;
    return rooms;
}

template <typename Unit>
QList<QWidget *> DspEditorWidget::makeLateUnits(QList<Unit *> &units, int count, QWidget *base)
{
    createUnits(units, count, base);
    // Made while their list shows, each must be shown on its own; shown before anything is
    // measured, as units made with the page are.
    for (Unit *unit : std::as_const(units))
        unit->show();
    // The units' grid holds the room now.
    base->setMinimumSize(0, 0);
    if (base == ui->parameter7Base)
        parameter7UnitsCreated();
    // The page's minimum as it is with its units, as its adopter measured it when they were made
    // with the page.
    setMinimumSize(minimumSize().expandedTo(minimumSizeHint()));
    updateParameterUnits(false);
    return {units.cbegin(), units.cend()};
}

void DspEditorWidget::ensureUnitsBuilt()
{
    buildLeftFor(ui->parameter7Base);
    buildLeftFor(ui->parameter16Base);
}

bool DspEditorWidget::unitsBuilt() const
{
    // A list the page keeps hidden waits until it is asked for.
    const auto built = [this](const QWidget *base) { return !isLeftFor(base) || !base->isVisibleTo(this); };
    return built(ui->parameter7Base) && built(ui->parameter16Base);
}

QList<DspParameter7UnitWidget *> DspEditorWidget::parameter7Units()
{
    ensureUnitsBuilt();
    return units7_;
}

QList<DspParameter16UnitWidget *> DspEditorWidget::parameter16Units()
{
    ensureUnitsBuilt();
    return units16_;
}

template <typename Unit> void DspEditorWidget::createUnits(QList<Unit *> &units, int count, QWidget *base)
{
    units.clear();
    QList<EditorWidgetBase *> laidOut;
    for (int i = 0; i < count; ++i) {
        // Made where it is shown: moving a built unit restyles every widget in it.
        auto *unit = new Unit(i, this, base);
        addChildEditor(unit);
        units << unit;
        laidOut << unit;
    }
    layoutUnits(laidOut, base);
}

void DspEditorWidget::layoutUnits(const QList<EditorWidgetBase *> &units, QWidget *base)
{
    // Four to a row; a unit without a parameter keeps its cell.
    auto *grid = new QGridLayout;
    for (int i = 0; i < units.size(); ++i)
        grid->addWidget(units.at(i), i / 4, i % 4);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(10);
    delete base->layout();
    base->setLayout(grid);
}

QList<EditorWidgetBase *> DspEditorWidget::allUnits() const
{
    QList<EditorWidgetBase *> units;
    for (DspParameter7UnitWidget *unit : units7_)
        units << unit;
    for (DspParameter16UnitWidget *unit : units16_)
        units << unit;
    return units;
}

void DspEditorWidget::setPsDataContainer(data::PsDataContainer *container)
{
    if (container != psDataContainer())
        dropBypass();
    EditorWidgetBase::setPsDataContainer(container);
    // The units read and write the page's set, whichever it is now.
    for (EditorWidgetBase *unit : allUnits())
        unit->setPsDataContainer(container);
    // Once set up, the page follows the set it edits.
    if (setUp_)
        followContainer(container);
}

void DspEditorWidget::followContainer(data::PsDataContainer *container)
{
    if (!container || container == followed_)
        return;
    if (followed_)
        followed_->disconnect(this);
    const char *changed = SIGNAL(changed(kub::skpr::sysex::PS::Category,uint,kub::skpr::sysex::BlockNumber,uint));
    const char *sent = SIGNAL(sent(kub::skpr::sysex::PS::Category,uint,kub::skpr::sysex::BlockNumber,uint));
    kub::checkedConnect(container, changed, this,
                        SLOT(onPsDataChanged(kub::skpr::sysex::PS::Category,uint,kub::skpr::sysex::BlockNumber,uint)));
    kub::checkedConnect(container, sent, this,
                        SLOT(onPsDataSent(kub::skpr::sysex::PS::Category,uint,kub::skpr::sysex::BlockNumber,uint)));
    kub::checkedConnect(container, SIGNAL(loaded()), this, SLOT(dropBypass()));
    followed_ = container;
    sentAlgorithm_.clear();
    wordedFor_ = container->valueString(algorithmPsId(), {}, 0);
}

// The algorithm in use -----------------------------------------------------------------------------

const data::DspAlgorithm *DspEditorWidget::currentAlgorithm()
{
    data::PsDataContainer *container = psDataContainer();
    if (!container)
        return nullptr;
    return data::dspAlgorithmByName(catalogue_, container->valueString(algorithmPsId(), {}, 0));
}

void DspEditorWidget::updateParameterUnits(bool toDefault)
{
    // Defaults are written through the units; a relabel waits for units not built yet.
    if (toDefault)
        ensureUnitsBuilt();
    if (units7_.isEmpty() && units16_.isEmpty())
        return;
    const data::DspAlgorithm *algorithm = currentAlgorithm();
    if (!algorithm)
        return;
    for (int i = 0; i < units7_.size(); ++i)
        units7_.at(i)->setParameter(i < algorithm->parameters7.size() ? &algorithm->parameters7.at(i) : nullptr,
                                    toDefault);
    for (int i = 0; i < units16_.size(); ++i)
        units16_.at(i)->setParameter(i < algorithm->parameters16.size() ? &algorithm->parameters16.at(i) : nullptr,
                                     toDefault);
    QList<EditorWidgetBase *> units7(units7_.cbegin(), units7_.cend());
    QList<EditorWidgetBase *> units16(units16_.cbegin(), units16_.cend());
    if (!units7.isEmpty())
        layoutUnits(units7, ui->parameter7Base);
    if (!units16.isEmpty())
        layoutUnits(units16, ui->parameter16Base);
}

void DspEditorWidget::onPsDataSent(PS::Category category, uint psId, skpr::sysex::BlockNumber, uint)
{
    if (category == this->category() && psId == algorithmPsId())
        sentAlgorithm_ = psDataContainer()->valueString(algorithmPsId(), {}, 0);
}

void DspEditorWidget::onPsDataChanged(PS::Category category, uint psId, skpr::sysex::BlockNumber, uint)
{
    // A write announces itself as sent just before its change; any other change ends that.
    const QString sent = std::exchange(sentAlgorithm_, QString());
    if (category != this->category() || psId != algorithmPsId())
        return;
    data::PsDataContainer *container = psDataContainer();
    const QString algorithm = container->valueString(algorithmPsId(), {}, 0);
    // The values the new algorithm does not reset keep what the instrument holds, in its words.
    rewordParameters(std::exchange(wordedFor_, algorithm));
    // Only a change written to the instrument resets the parameters: a value stored as read from
    // it (a whole set received) comes with the parameters that belong to it.
    if (sent != algorithm)
        return;
    // An undo or redo leaves Dynamic Panning as the state it returns to has it: its entries put
    // back what the user's actions wrote, the user's own switch included.
    if (category == PS::Tone && !UndoStep::isApplying())
        container->setValue(algorithm == kThrough ? 0 : 1, Param::Tone::TONE_TONE_DYNAMIC_PANNING, {}, 0, true);
    algorithmChanged();
}

void DspEditorWidget::rewordParameters(const QString &from)
{
    const data::DspAlgorithm *before = data::dspAlgorithmByName(catalogue_, from);
    data::PsDataContainer *container = psDataContainer();
    if (!before || !container)
        return;
    const auto category = PS::Category(this->category());
    const int count = skpr::sysex::PsGetParameterAttrib(category, parameter7PsId()).count;
    for (int i = 0; i < count; ++i) {
        const QString text = container->valueString(parameter7PsId(), {}, uint(i));
        const std::optional<uint> value = data::dspParameter7Value(*before, i, text);
        if (!value)
            continue;
        const QString now = container->itemString(category, parameter7PsId(), *value, {}, uint(i));
        if (now != text)
            container->setValueString(now, parameter7PsId(), {}, uint(i), false);
    }
}

void DspEditorWidget::algorithmChanged()
{
    const UndoBuffer::Suspension quiet(undoBuffer());
    updateParameterUnits(true);
}

void DspEditorWidget::reloadAllParts()
{
    data::PsDataContainer *container = psDataContainer();
    if (!container)
        return;
    // Whatever replaced the set without a change of the algorithm (a load) wrote its parameters
    // with it.
    wordedFor_ = container->valueString(algorithmPsId(), {}, 0);
    if (isReloadLocked())
        return;
    {
        const ReloadLock locked(allUnits());
        EditorWidgetBase::reloadAllParts();
    }
    {
        // Relabelling moves ranges and items; nothing of it is written.
        const data::PsDataContainer::BusyScope busy(container);
        updateParameterUnits(false);
    }
    for (EditorWidgetBase *unit : allUnits())
        unit->reloadAllParts();
}

QList<EditorPartsMixin *> DspEditorWidget::relatedParts(EditorPartsMixin *part)
{
    QList<EditorPartsMixin *> parts = EditorWidgetBase::relatedParts(part);
    if (part != ui->dspAlgorithm)
        return parts;
    ensureUnitsBuilt();
    for (DspParameter7UnitWidget *unit : std::as_const(units7_))
        parts << unit->dialPart() << unit->itemBoxPart();
    for (DspParameter16UnitWidget *unit : std::as_const(units16_))
        parts << unit->dialPart() << unit->itemBoxPart();
    for (DspParameter16UnitWidget *unit : std::as_const(units16_))
        parts << unit->longFaderPart();
    return parts;
}

bool DspEditorWidget::setPsDataValueFromParts(QWidget *partWidget, const QString &value)
{
    data::PsDataContainer *container = psDataContainer();
    if (partWidget != ui->dspAlgorithm || category() != PS::Tone || !container)
        return EditorWidgetBase::setPsDataValueFromParts(partWidget, value);
    // Recorded with the choice's own entry, in the same action: an undo or redo of the algorithm
    // leaves Dynamic Panning to this entry.
    const QString key = data::PsDataContainer::makeKey(PS::Tone, Param::Tone::TONE_TONE_DYNAMIC_PANNING, {}, 0);
    const QString before = container->valueStringByKey(key);
    const bool written = EditorWidgetBase::setPsDataValueFromParts(partWidget, value);
    const QString after = container->valueStringByKey(key);
    if (after != before)
        appendUndoBufferItem(CopyAndPasteUndoBufferItem(undoRoot(), {PastedValue{key, before, after}}));
    return written;
}

void DspEditorWidget::partsToDefault(EditorPartsMixin *part)
{
    if (part != ui->dspAlgorithm) {
        EditorWidgetBase::partsToDefault(part);
        return;
    }
    takeHeldKeys(stateKeys());
    recordAsOneStep(state(), [this, part] { EditorWidgetBase::partsToDefault(part); });
}

// The page's state for undo ----------------------------------------------------------------------

QStringList DspEditorWidget::stateKeys()
{
    QStringList keys;
    data::PsDataContainer *container = psDataContainer();
    QList<uint> psIds{algorithmPsId(), namePsId(), parameter7PsId(), parameter16PsId()};
    if (category() == PS::Tone)
        psIds << Param::Tone::TONE_TONE_DYNAMIC_PANNING;
    for (uint psId : std::as_const(psIds)) {
        const int count = skpr::sysex::PsGetParameterAttrib(PS::Category(category()), psId).count;
        for (int i = 0; i < count; ++i)
            keys << container->key(psId, {}, uint(i));
    }
    return keys;
}

DspEditorWidget::State DspEditorWidget::state()
{
    State now;
    data::PsDataContainer *container = psDataContainer();
    for (const QString &key : stateKeys())
        now.values << qMakePair(key, container->valueStringByKey(key));
    now.bypassed = ui->enableButton->isChecked();
    now.saved = clipboard().items(kBypassCopyKey);
    return now;
}

void DspEditorWidget::restoreState(const State &state)
{
    data::PsDataContainer *container = psDataContainer();
    // Compared as each is written: a changed algorithm writes its defaults first.
    for (const auto &[key, text] : state.values)
        if (container->valueStringByKey(key) != text)
            container->setValueStringByKey(key, text);
    clipboard().store(kBypassCopyKey, state.saved);
    ui->enableButton->setChecked(state.bypassed);
    ui->dspAlgorithm->setEnabled(!state.bypassed);
    // Dynamic Panning shows beside the page, on the tone's.
    undoRoot()->reloadAllParts();
}

void DspEditorWidget::recordAsOneStep(State before, const std::function<void()> &action)
{
    {
        const UndoBuffer::Suspension quiet(undoBuffer());
        action();
    }
    const State after = state();
    if (after == before)
        return;
    QList<PastedValue> written;
    for (qsizetype i = 0; i < before.values.size() && i < after.values.size(); ++i)
        written << PastedValue{before.values.at(i).first, before.values.at(i).second, after.values.at(i).second};
    before.values.clear();
    for (const PastedValue &held : heldPastedValues(written))
        before.values << qMakePair(held.key, held.oldText);
    appendUndoBufferItem(DspStateUndoBufferItem(this, before, after));
}

// The selector's items ------------------------------------------------------------------------------

void DspEditorWidget::reloadAlgorithmList()
{
    bool ok = false;
    const int timbre = comm::KeyboardCommunicatorTed::instance()->requestParameterValue(
        PS::Tone, Param::Tone::TONE_TONE_KEYON_TIMBRE_TYPE, 0, 0, {}, PS::Work, &ok);
    if (ok)
        reloadAlgorithmList(uint(timbre));
}

void DspEditorWidget::reloadAlgorithmList(uint)
{
    ui->dspAlgorithm->setItemList(data::PsItemStringTable::instance().items(category(), int(algorithmPsId())));
    if (ui->dspAlgorithm->currentIndex() < 0)
        ui->dspAlgorithm->setCurrentIndex(0);
}

// Bypass ----------------------------------------------------------------------------------------

void DspEditorWidget::on_enableButton_clicked()
{
    // The button has toggled already; it shows the bypass the page holds until the switch is
    // made, so that a refused switch leaves it as the instrument runs it.
    const bool bypassing = ui->enableButton->isChecked();
    ui->enableButton->setChecked(!bypassing);
    const ChangeAction change;
    if (!mayChangePage())
        return;
    const UserAction user(undoBuffer());
    // What the switch saves and puts back is what the instrument runs, on a page that read none.
    takeHeldKeys(stateKeys());
    // Each switch is one undo step that also gives back the button and the selector, so that the
    // page never shows a bypass the instrument does not run.
    const State before = state();
    ui->enableButton->setChecked(bypassing);
    recordAsOneStep(before, [this, bypassing] {
        if (bypassing)
            bypass();
        else
            endBypass();
    });
}

void DspEditorWidget::bypass()
{
    // The page's own four parameters, whatever their names share.
    QStringList names;
    for (uint psId : {namePsId(), algorithmPsId(), parameter7PsId(), parameter16PsId()})
        names << skpr::sysex::PsGetParameterName(PS::Category(category()), psId);
    // Within the switch, whose gate was passed.
    clipboard().copyBlock(psDataContainer(), {}, QStringLiteral("(?:%1)\\|").arg(names.join(u'|')), kBypassCopyKey);
    // Only values the instrument held come back when the bypass ends, never the page's defaults.
    EditorClipboard::Items held;
    for (const auto &item : clipboard().items(kBypassCopyKey))
        if (holdsInstrumentValue(psDataContainer(), item.first))
            held << item;
    clipboard().store(kBypassCopyKey, held);
    // Written like a user's choice, and only when it changes the selection.
    ui->dspAlgorithm->setValue(kThrough);
    ui->dspAlgorithm->setEnabled(false);
}

void DspEditorWidget::endBypass()
{
    ui->dspAlgorithm->setEnabled(true);
    // In key order, so the algorithm comes back before its parameters, which then overwrite the
    // defaults it brings.
    pasteBlockData({}, kBypassCopyKey);
    reloadAllParts();
}

void DspEditorWidget::dropBypass()
{
    if (!ui->enableButton->isChecked())
        return;
    ui->enableButton->setChecked(false);
    ui->dspAlgorithm->setEnabled(true);
    if (psDataContainer())
        clipboard().copyBlock(psDataContainer(), {}, kNoItems, kBypassCopyKey);
}

} // namespace kub::ted::gui

#include "moc_DspEditorWidget.cpp"

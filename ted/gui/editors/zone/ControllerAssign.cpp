/*
 * Supplies the item lists, the slot display and the controller reset that the assign units call.
 * The target list pairs each text with a numeric value, and that numbering ties the functions
 * together: the reset turns a part's text back into its value and gets the control change from it
 * by subtracting one. Additional targets are listed only while the current model reports them, so
 * a list reflects the model at the time it was built.
 */
#include <ted/gui/editors/zone/ControllerAssign.h>

#include <ted/gui/editors/zone/AssignAndPartLists.h>

#include <sk/source/comm/KeyboardCommunicatorTed.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/gui/framework/page/EditorPartsMixin.h>
#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QWidget>

namespace kub::ted::gui {

namespace {

namespace PS = skpr::sysex::PS;

constexpr int kZones = 4;

// Runs of blanks are part of the texts.
const QString &shownSlotStyle()
{
    static const QString style = QStringLiteral(
        "QPushButton {     border: 1px solid gray;     border-radius: 1px;     background-color: #C8D5FF;     "
        "color: black;     font: bold;}QPushButton::hover {     border: 1px solid gray;     border-radius: 1px;     "
        "background-color: #D8E5FF;     color: black;     font: bold;}");
    return style;
}

const QString &otherSlotStyle()
{
    static const QString style = QStringLiteral(
        "QPushButton {     border: 1px solid gray;     border-radius: 1px;     background-color: #A9A9A9;     "
        "color: black;}QPushButton::hover {     border: 1px solid gray;     border-radius: 1px;     "
        "background-color: #B9B9B9;     color: black;     font: bold;}");
    return style;
}

// Two parallel lists: items[i] is the text for values[i]. Append through add, which keeps them
// equally long.
struct TargetList {
    QStringList items;
    QList<uint> values;

    void add(const QString &item, uint value)
    {
        items << item;
        values << value;
    }
    // Six numbered items "<prefix>%3d<suffix>" from the value first on.
    void addLayers(const char *format, uint first)
    {
        // The format must hold exactly one int conversion, which takes the layer number. With
        // first = 110, layer 1 gets 110 and layer 6 gets 115, so a block occupies six consecutive
        // values.
        for (int layer = 1; layer <= 6; ++layer)
            add(QString::asprintf(format, layer), first + uint(layer - 1));
    }
};

bool hasAdditionalTargets()
{
    // Without a current model the answer is false, and the list is built without the additional
    // targets.
    return skpr::data::currentKeyboardInfo && skpr::data::currentKeyboardInfo->hasAdditionalAssignTargets();
}

// The order of the rows is the display order, not the order of the values. The additional targets
// use 176 to 185 but are placed among the lower numbers, so a row index cannot stand in for a
// value.
TargetList assignTargets(bool pedal)
{
    TargetList list;
    list.add(QStringLiteral("No Assign"), 0);
    const QStringList controlChanges = controlChangeNames(1);
    // Value 0 is taken by "No Assign", which shifts every control change up by one: CC00 becomes
    // 1, CC64 becomes 65 and CC97 becomes 98, just below NRPN at 99.
    for (int n = 0; n < controlChanges.size(); ++n)
        list.add(controlChanges[n], uint(n + 1));
    list.add(QStringLiteral("NRPN"), 99);
    list.add(QStringLiteral("RPN"), 100);
    list.add(QStringLiteral("Ch Pressure"), 101);
    if (hasAdditionalTargets())
        list.add(QStringLiteral("Zone On/Off"), 176);
    const char *const effects[] = {"Tempo",        "EQ Low Gain",  "EQ Mid1 Gain",
                                   "EQ Mid2 Gain", "EQ High Gain", "DSP Bypass"};
    for (uint i = 0; i < 6; ++i)
        list.add(QString::fromLatin1(effects[i]), 102 + i);
    if (hasAdditionalTargets()) {
        list.add(QStringLiteral("SysFx Bypass"), 177);
        list.add(QStringLiteral("MasFx Bypass"), 178);
    }
    list.add(QStringLiteral("Ext.Volume"), 108);
    if (hasAdditionalTargets())
        list.add(QStringLiteral("Audio Volume"), 179);
    list.add(QStringLiteral("Layer Detune"), 109);
    if (hasAdditionalTargets())
        list.addLayers("Layer%3d On/Off", 180);
    list.addLayers("Layer%3d Vol", 110);
    list.addLayers("Layer%3d Pan", 116);
    list.addLayers("Layer%3dOctShift", 122);
    list.addLayers("Layer%3dDSPOnOff", 128);
    list.addLayers("Layer%3dLfoPitch", 134);
    list.addLayers("Layer%3dLfoFiltr", 140);
    list.addLayers("Layer%3d Lfo Amp", 146);
    // Gives 152 to 167, following on from the last layer block, which ends at 151.
    for (int n = 1; n <= 16; ++n)
        list.add(QString::asprintf("DSP Param%3d", n), 151 + uint(n));
    const char *const pedalTails[] = {"Arp HoldOn/Off", "Song Str/Stp", "Phrase Str/Stp", "Audio Str/Stp"};
    const char *const rateTails[] = {"Pedal1 On Rate", "Pedal1 OffRate", "Pedal2 On Rate", "Pedal2 OffRate"};
    // The two endings have separate values: 168 to 171 for the rates, 172 to 175 for the pedal
    // switches. Neither list contains the other's four.
    for (uint i = 0; i < 4; ++i)
        list.add(QString::fromLatin1(pedal ? pedalTails[i] : rateTails[i]), (pedal ? 172 : 168) + i);
    return list;
}

// Modulation, expression, hold, sostenuto and soft, by target value (control change + 1): the
// controllers a new assignment may leave away from rest.
bool needsReset(uint target)
{
    // These are CC1, CC11, CC64, CC66 and CC67, each plus one as assignTargets numbers them. Since
    // 0 is not among them, subtracting one from an accepted target cannot go negative.
    return target == 2 || target == 12 || target == 65 || target == 67 || target == 68;
}

} // namespace

void registerAssignSendDataList(uint psId)
{
    data::PsItemStringTable::instance().addItems(PS::Patch, int(psId), {QStringLiteral("MSB"), QStringLiteral("LSB")});
}

void registerAssignTargetList(std::initializer_list<uint> psIds, bool pedal)
{
    // Built once per call, so the ids passed together get identical texts and values even though
    // the model is consulted several times during the build.
    const TargetList list = assignTargets(pedal);
    for (uint psId : psIds)
        data::PsItemStringTable::instance().addItemsWithValues(PS::Patch, int(psId), list.items, list.values);
}

void setUpAssignButtons(QButtonGroup *group, QAbstractButton *first, QAbstractButton *second)
{
    // showAssignSlot understands only 0 and 1, so the group has to report these ids when a button
    // is clicked.
    group->setId(first, 0);
    group->setId(second, 1);
}

void showAssignSlot(int slot, QAbstractButton *first, QAbstractButton *second, QWidget *firstPanel,
                    QWidget *secondPanel)
{
    if (slot != 0 && slot != 1)
        return;
    first->setStyleSheet(slot == 0 ? shownSlotStyle() : otherSlotStyle());
    second->setStyleSheet(slot == 1 ? shownSlotStyle() : otherSlotStyle());
    // Hidden first, so the unit never holds both panels at once.
    (slot == 0 ? secondPanel : firstPanel)->hide();
    (slot == 0 ? firstPanel : secondPanel)->show();
}

void resetAssignedController(EditorWidgetBase *editor, EditorPartsMixin *targetPart, uint zoneEnablePsId)
{
    data::PsDataContainer *container = editor->psDataContainer();
    if (!container)
        return;
    const QString key = targetPart->psDataKey(container);
    // The part supplies its displayed text; the container maps it back to the target value under
    // the part's own key.
    const uint target = container->valueFromStringByKey(targetPart->valueString(), key);
    if (!needsReset(target))
        return;
    // Undoes the shift made in assignTargets: target 65 is hold, control change 64.
    const int controller = int(target) - 1;
    comm::KeyboardCommunicatorTed *communicator = data::keyboardCommunicatorTed();
    for (int zone = 0; zone < kZones; ++zone) {
        bool answered = false;
        const int enabled = communicator->requestParameterValue(PS::Patch, int(zoneEnablePsId), 0, 0,
                                                                {quint16(zone)}, PS::Work, &answered);
        // Zones handled before the unanswered read keep their reset; the remaining ones are not
        // asked.
        if (!answered)
            return;
        if (enabled == 1)
            communicator->resetController(zone, controller);
    }
}

} // namespace kub::ted::gui

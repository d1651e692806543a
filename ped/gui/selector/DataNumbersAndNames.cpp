// The number-and-name lookups with which the stage-setting editors label a tone or phrase: the
// number label from the model description, the name from the model's preset lists or, for user
// items and the instrument's current data, read from the instrument while the caller waits.

#include <ped/gui/selector/EditDataSelector.h>

#include <sk/source/comm/AreaSwitchInfo.h>
#include <sk/source/comm/KeyboardCommunicatorTed.h>
#include <sk/source/comm/SystemParameterCommand.h>
#include <sk/source/data/DataCategory.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/ps/PsParameterNames.h>

namespace kub::ped::gui {

namespace PS = skpr::sysex::PS;
namespace PsParam = skpr::sysex::PsParam;
using skpr::data::DataCategory;
using ted::comm::KeyboardCommunicatorTed;

namespace {

// A label shows at most 12 characters; "&" is doubled so that a button shows it rather than
// taking it for a mnemonic.
QString labelName(const QString &name)
{
    return name.left(12).trimmed().replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// The 16 characters of a name parameter in two reads of eight; the second only when the first
// came back. Empty when either read got no answer. A label's name is not worth a wait: an
// instrument that stopped answering is not asked.
QString readName(int category, int psId, int number)
{
    if (!KeyboardCommunicatorTed::isAnswering())
        return {};
    const KeyboardCommunicatorTed::WaitOnce label;
    KeyboardCommunicatorTed *communicator = KeyboardCommunicatorTed::instance();
    const QVector<int> first = communicator->requestParameterValues(category, psId, 0, 7, number, {}, PS::Work);
    if (first.isEmpty())
        return {};
    const QVector<int> second = communicator->requestParameterValues(category, psId, 8, 7, number, {}, PS::Work);
    if (second.isEmpty())
        return {};
    return labelName(skpr::comm::PsValuesToString(first) + skpr::comm::PsValuesToString(second));
}

} // namespace

QPair<QString, QString> EditDataSelector::dataNumberAndName(int category, int memType, int number)
{
    // Without a model there is no number label, and no name list to read a name from.
    if (memType == -1 || !skpr::data::currentKeyboardInfo)
        return {};
    const DataCategory *dataCategory = DataCategory::fromCategoryId(category, 0);
    QString name;
    if (memType == PS::Preset) {
        // Patch, Dsp and others have no preset list: their names stay empty.
        if (dataCategory)
            name = skpr::data::currentKeyboardInfo->presetNameList(dataCategory).value(number);
    } else {
        using enum PsParam::System::Id;
        const int globalNumber = dataCategory ? dataCategory->globalNumber(number) : number;
        const int areaCategory = DataCategory::isToneCategoryId(category) ? int(PS::Tone) : category;
        KeyboardCommunicatorTed *communicator = KeyboardCommunicatorTed::instance();
        // Queued ahead of the reads on the same queue, so the instrument has selected the area.
        communicator->sendParameterValue(PS::System, SYSTEM_PS_MEMORY, PS::User, 0, 0, {}, PS::Work);
        communicator->sendParameterValue(PS::System, SYSTEM_PS_CATEGORY, areaCategory, 0, 0, {}, PS::Work);
        communicator->sendParameterValue(PS::System, SYSTEM_PS_NUMBER, globalNumber, 0, 0, {}, PS::Work);
        name = readName(PS::System, SYSTEM_CURRENT_PS_NAME, 0);
    }
    const int labelMemType = memType == PS::Preset ? PS::Preset : PS::User;
    return {skpr::data::currentKeyboardInfo->dataNumberText(category, labelMemType, number), name};
}

QPair<QString, QString> EditDataSelector::keyboardCurrentDataNumberAndName(int category, unsigned short workArea,
                                                                           int memType, int number)
{
    if (!skpr::data::currentKeyboardInfo)
        return {};
    const QString label = skpr::data::currentKeyboardInfo->dataNumberText(category, memType, number);
    QString name;
    if (DataCategory::isToneCategoryId(category))
        name = readName(PS::Tone, PsParam::Tone::TONE_TONE_NAME, workArea);
    else if (category == PS::Patch)
        name = readName(PS::Patch, PsParam::Patch::PATCH_ETC_NAME, workArea);
    return {label, name};
}

QPair<QString, QString> toneNumberAndName(int toneNumber)
{
    int category = 0;
    bool preset = false;
    int index = 0;
    if (!skpr::data::ToneAreaSwitchInfo::toneNumberToArea(toneNumber, &category, &preset, &index))
        return {};
    return EditDataSelector::dataNumberAndName(category, preset ? PS::Preset : PS::User, index);
}

} // namespace kub::ped::gui

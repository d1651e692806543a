/*
 * Binds the master compressor and EQ controls to stage setting parameters and supplies the item
 * lists for the compressor position and the EQ frequencies. The connected model decides between a
 * short and a fine set of frequencies, both registered under the same parameter ids in the shared
 * string table. The fine lists are shown in ascending frequency but keep the short lists' numbers
 * for the frequencies both have, so item position and stored value differ there. When a control is
 * reloaded, a text its list lacks is turned into its value and back into the current item.
 */
#include <ted/gui/editors/zone/PatchMasterEffectWidget.h>

#include "ui_PatchMasterEffectWidget.h"

#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/gui/framework/page/EditorPartsMixin.h>

#include <QComboBox>

namespace kub::ted::gui {

namespace {

namespace PS = skpr::sysex::PS;
using enum skpr::sysex::PsParam::Patch::Id;
using data::PsItemStringTable;

// The fine Mid lists once labelled value 4 "2.5Hz"; data written then still read as 4.
const QString kFormerMidName = QStringLiteral("2.5Hz");
// In the fine Mid lists this is the value of "2.5kHz", the item a former name ends up as.
constexpr uint kFormerMidValue = 4;

// A list with explicit values that also accepts the former name when text is read: "2.5Hz" gives
// 4, and other unknown texts give no value. The former name is not among the items offered.
class FineMidFrequencies : public PsItemStringTable::NormalDelegate
{
public:
    FineMidFrequencies(const QStringList &items, const QList<uint> &values) : NormalDelegate(items, values) {}
    std::optional<uint> valueOfOtherName(const QString &text) const override
    {
        return text == kFormerMidName ? std::optional<uint>(kFormerMidValue) : std::nullopt;
    }
};

// Items and values are paired by position, so an insertion has to be made at the same place in
// both lists. In the Low band 200Hz, 400Hz and 800Hz keep 0, 1 and 2 from the short list, and the
// added frequencies take 3 to 12 in ascending order: 50Hz is 3 and 630Hz is 12.
void registerFineLists()
{
    auto &table = PsItemStringTable::instance();
    table.addItemsWithValues(PS::Patch, PATCH_MAS_EQ_LOW_FREQ,
                             {QStringLiteral("50Hz"), QStringLiteral("63Hz"), QStringLiteral("80Hz"),
                              QStringLiteral("100Hz"), QStringLiteral("125Hz"), QStringLiteral("160Hz"),
                              QStringLiteral("200Hz"), QStringLiteral("250Hz"), QStringLiteral("315Hz"),
                              QStringLiteral("400Hz"), QStringLiteral("500Hz"), QStringLiteral("630Hz"),
                              QStringLiteral("800Hz")},
                             {3, 4, 5, 6, 7, 8, 0, 9, 10, 1, 11, 12, 2});
    const QStringList mid{QStringLiteral("100Hz"),  QStringLiteral("125Hz"),  QStringLiteral("160Hz"),
                          QStringLiteral("200Hz"),  QStringLiteral("250Hz"),  QStringLiteral("315Hz"),
                          QStringLiteral("400Hz"),  QStringLiteral("500Hz"),  QStringLiteral("630Hz"),
                          QStringLiteral("800Hz"),  QStringLiteral("1.0kHz"), QStringLiteral("1.3kHz"),
                          QStringLiteral("1.6kHz"), QStringLiteral("2.0kHz"), QStringLiteral("2.5kHz"),
                          QStringLiteral("3.2kHz"), QStringLiteral("4.0kHz"), QStringLiteral("5.0kHz"),
                          QStringLiteral("6.3kHz"), QStringLiteral("8.0kHz")};
    // 1.0kHz to 5.0kHz keep the short list's 0 to 7, the ten lower frequencies take 8 to 17, and
    // 6.3kHz and 8.0kHz take 18 and 19. The first item, 100Hz, is therefore stored as 8.
    const QList<uint> midValues{8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 0, 1, 2, 3, 4, 5, 6, 7, 18, 19};
    // Mid1 and Mid2 offer the same list.
    table.addDelegate(PS::Patch, PATCH_MAS_EQ_MID1_FREQ, new FineMidFrequencies(mid, midValues));
    table.addDelegate(PS::Patch, PATCH_MAS_EQ_MID2_FREQ, new FineMidFrequencies(mid, midValues));
    // 6.0kHz, 8.0kHz and 10kHz keep 0, 1 and 2; the frequencies below them take 3 to 7, those
    // above 8 and 9.
    table.addItemsWithValues(PS::Patch, PATCH_MAS_EQ_HIGH_FREQ,
                             {QStringLiteral("2.0kHz"), QStringLiteral("2.5kHz"), QStringLiteral("3.2kHz"),
                              QStringLiteral("4.0kHz"), QStringLiteral("5.0kHz"), QStringLiteral("6.0kHz"),
                              QStringLiteral("8.0kHz"), QStringLiteral("10kHz"), QStringLiteral("13kHz"),
                              QStringLiteral("16kHz")},
                             {3, 4, 5, 6, 7, 0, 1, 2, 8, 9});
}

// Here the position of an item is its value, so the order must not change: the fifth Mid item,
// "2.5kHz", is 4, as in the fine list.
void registerFirstFirmwareLists()
{
    auto &table = PsItemStringTable::instance();
    table.addItems(PS::Patch, PATCH_MAS_EQ_LOW_FREQ,
                   {QStringLiteral("200Hz"), QStringLiteral("400Hz"), QStringLiteral("800Hz")});
    const QStringList mid{QStringLiteral("1.0kHz"), QStringLiteral("1.3kHz"), QStringLiteral("1.6kHz"),
                          QStringLiteral("2.0kHz"), QStringLiteral("2.5kHz"), QStringLiteral("3.2kHz"),
                          QStringLiteral("4.0kHz"), QStringLiteral("5.0kHz")};
    table.addItems(PS::Patch, PATCH_MAS_EQ_MID1_FREQ, mid);
    table.addItems(PS::Patch, PATCH_MAS_EQ_MID2_FREQ, mid);
    table.addItems(PS::Patch, PATCH_MAS_EQ_HIGH_FREQ,
                   {QStringLiteral("6.0kHz"), QStringLiteral("8.0kHz"), QStringLiteral("10.0kHz")});
}

} // namespace

PatchMasterEffectWidget::PatchMasterEffectWidget(QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::PatchMasterEffectWidget)
{
    ui->setupUi(this);
}

PatchMasterEffectWidget::~PatchMasterEffectWidget()
{
    delete ui;
}

int PatchMasterEffectWidget::category() const
{
    return PS::Patch;
}

void PatchMasterEffectWidget::setupEditor()
{
    const std::pair<EditorPartsMixin *, uint> bindings[] = {
        {ui->comAttack, PATCH_MAS_LIM_ATTACK},
        {ui->comLevel, PATCH_MAS_LIM_LEVEL},
        {ui->comRatio, PATCH_MAS_LIM_RATIO},
        {ui->comThreshold, PATCH_MAS_LIM_THRESHOLD},
        {ui->comRelease, PATCH_MAS_LIM_RELEASE},
        {ui->comPosition, PATCH_COMP_POSITION},
        {ui->EQLowGain, PATCH_MAS_EQ_LOW_GAIN},
        {ui->EQMid1Gain, PATCH_MAS_EQ_MID1_GAIN},
        {ui->EQMid2Gain, PATCH_MAS_EQ_MID2_GAIN},
        {ui->EQHighGain, PATCH_MAS_EQ_HIGH_GAIN},
        {ui->EQInputLevel, PATCH_MAS_EQ_INPUT},
        {ui->EQOutputLevel, PATCH_MAS_EQ_OUTPUT},
        {ui->EQLowFrequency, PATCH_MAS_EQ_LOW_FREQ},
        {ui->EQMid1Frequency, PATCH_MAS_EQ_MID1_FREQ},
        {ui->EQMid2Frequency, PATCH_MAS_EQ_MID2_FREQ},
        {ui->EQHighFrequency, PATCH_MAS_EQ_HIGH_FREQ},
    };
    // The block is empty because these parameters exist once per stage setting, unlike those held
    // per zone or pedal.
    for (const auto &[part, psId] : bindings)
        registerParts(part, psId, {}, 0);
}

void PatchMasterEffectWidget::reloadLists()
{
    registerItemLists();
}

// Static, so it can run before any widget exists; it uses only the string table and the keyboard
// info. With no keyboard known, the short lists are registered.
void PatchMasterEffectWidget::registerItemLists()
{
    PsItemStringTable::instance().addItems(PS::Patch, PATCH_COMP_POSITION,
                                           {QStringLiteral("Pre EQ"), QStringLiteral("Post EQ")});
    // Asked at every call: another model may have been connected since.
    if (skpr::data::currentKeyboardInfo && skpr::data::currentKeyboardInfo->hasFineEqFrequencies())
        registerFineLists();
    else
        registerFirstFirmwareLists();
}

// Handles combo boxes whose text is missing from the list and leaves everything else to the base
// class. With the fine lists registered, "2.5Hz" is read as 4, which gives back "2.5kHz", and that
// item is set.
void PatchMasterEffectWidget::reloadWidget(EditorPartsMixin *part)
{
    // Null for a control that is no combo box, which then takes the base path.
    auto *box = dynamic_cast<QComboBox *>(part->widget());
    data::PsDataContainer *container = psDataContainer();
    if (box && container) {
        // A text that is no item of the list (a former name) is shown as the item of its value.
        const QString text = partValueOrDefault(part);
        if (box->findText(text) < 0) {
            const QString key = part->psDataKey(container);
            const QString item = container->itemStringByKey(PS::Patch, key, container->valueFromStringByKey(text, key));
            // If the translated text is no item either, the base class reloads the control as
            // usual.
            if (box->findText(item) >= 0) {
                part->setValue(item);
                return;
            }
        }
    }
    EditorWidgetBase::reloadWidget(part);
}

} // namespace kub::ted::gui

#include "moc_PatchMasterEffectWidget.cpp"

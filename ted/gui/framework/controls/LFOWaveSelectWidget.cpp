#include <ted/gui/framework/controls/LFOWaveSelectWidget.h>
#include "ui_LFOWaveSelectWidget.h"

#include <sk/source/comm/KeyboardCommunicatorTed.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>

namespace kub::ted::gui {

namespace {

namespace PS = skpr::sysex::PS;
using skpr::sysex::PsFindParameterId;

int toneParameter(const char *name)
{
    return PsFindParameterId(PS::Tone, QLatin1String(name)).value_or(-1);
}

// The timbre categories by timbre type, with the names of their vibrato and LFO wave parameters.
struct TimbreWaves {
    PS::Category category;
    const char *vibratoWave;
    const char *lfoWave;
};
constexpr TimbreWaves timbreWaves[] = {
    {PS::Melody, "MELODY_LFO_VIB_WAVE", "MELODY_LFO_LFO_WAVE"},
    {PS::Piano, "PIANO_LFO_VIB_WAVE", "PIANO_LFO_LFO_WAVE"},
    {PS::Drum, "DRUM_DRUM_LFO_VIB_WAVE", "DRUM_DRUM_LFO_LFO_WAVE"},
    {PS::LMMelody, "LMMELODY_LFO_VIB_WAVE", "LMMELODY_LFO_LFO_WAVE"},
    {PS::LMPiano, "LMPIANO_LFO_VIB_WAVE", "LMPIANO_LFO_LFO_WAVE"},
    {PS::LayerTone, "LAYERTONE_LAYERTONE_LFO_VIB_WAVE", "LAYERTONE_LAYERTONE_LFO_LFO_WAVE"},
};

} // namespace

LFOWaveSelectWidget::LFOWaveSelectWidget(int category, int psId, EditorWidgetBase *parent)
    : EditorWidgetBase(parent), category_(category), psId_(psId), ui_(std::make_unique<Ui::LFOWaveSelectWidget>())
{
    ui_->setupUi(this);
    // Each item carries its wave's picture.
    ui_->lfoWaveList->keepOwnItems();
}

LFOWaveSelectWidget::~LFOWaveSelectWidget() = default;

const QStringList &LFOWaveSelectWidget::wavePicturePaths()
{
    static const QStringList paths = {
        QStringLiteral(":/sin_4030.png"),     QStringLiteral(":/tri_4030.png"),    QStringLiteral(":/sawup_4030.png"),
        QStringLiteral(":/sawdown_4030.png"), QStringLiteral(":/puls13_4030.png"), QStringLiteral(":/puls22_4030.png"),
        QStringLiteral(":/puls31_4030.png"),
    };
    return paths;
}

LookupComboBox *LFOWaveSelectWidget::waveList() const
{
    return ui_->lfoWaveList;
}

LFOWaveSelectWidget *LFOWaveSelectWidget::addToPage(EditorWidgetBase *page, int psId, QWidget *container)
{
    auto *selector = new LFOWaveSelectWidget(page->category(), psId, page);
    page->adoptInContainer(container, selector);
    return selector;
}

int LFOWaveSelectWidget::category() const
{
    return category_;
}

void LFOWaveSelectWidget::reloadLists()
{
    data::PsItemStringTable::instance().addLfoWaveList(category_, psId_);
}

void LFOWaveSelectWidget::setupEditor()
{
    registerParts(ui_->lfoWaveList, uint(psId_), {}, 0);
    applyWavePictures();
    ui_->lfoWaveList->setIconSize(QSize(kPictureSize, kPictureSize));
    // A new item list drops the pictures; every reload of the lists brings them back.
    connect(ui_->lfoWaveList->model(), &QAbstractItemModel::rowsInserted, this,
            &LFOWaveSelectWidget::applyWavePictures);
}

void LFOWaveSelectWidget::applyWavePictures()
{
    const QStringList &paths = wavePicturePaths();
    const int count = std::min<int>(ui_->lfoWaveList->count(), paths.size());
    for (int item = 0; item < count; ++item)
        ui_->lfoWaveList->setItemIcon(item, QIcon(paths.at(item)));
}

void LFOWaveSelectWidget::reloadWidget(EditorPartsMixin *part)
{
    if (category_ != PS::Tone) {
        EditorWidgetBase::reloadWidget(part);
        return;
    }
    data::PsDataContainer *data = psDataContainer();
    const QString text = part->valueFromPsData(data);
    // A wave name gives its item value, any other text is read as a number. (The container's
    // own conversion would turn every text that is no name, "9" as much as "2", into the
    // default 15 and so into a read from the instrument.)
    bool known = data::PsItemStringTable::instance().items(category_, psId_).contains(text);
    uint value = known ? data->valueFromString(text, uint(psId_), {}, 0) : text.toUInt(&known);
    if (known && value == kTimbreWave)
        value = resolveTimbreWave(psId_ == toneParameter("TONE_TONE_LFO_VIB_WAVE"));
    // A value past the last item, or a text that is neither, leaves the box without a current
    // item. The report this makes is dropped, as the container is busy while parts are reloaded.
    ui_->lfoWaveList->setCurrentIndex(known && value < uint(ui_->lfoWaveList->count()) ? int(value) : -1);
}

uint LFOWaveSelectWidget::resolveTimbreWave(bool vibrato)
{
    data::PsDataContainer *data = psDataContainer();
    const uint type = data->value(uint(toneParameter("TONE_TONE_KEYON_TIMBRE_TYPE")), {}, 0);
    if (type >= std::size(timbreWaves))
        return 0;
    const TimbreWaves &timbre = timbreWaves[type];
    const uint number = data->value(uint(toneParameter("TONE_TONE_KEYON_TIMBRE_NUM")), {}, 0);
    const auto [memType, area] = skpr::sysex::PsGetNumberLocation(timbre.category, qint32(number));
    if (memType == PS::NoMemType)
        return 0;
    const auto wave = PsFindParameterId(timbre.category, QLatin1String(vibrato ? timbre.vibratoWave : timbre.lfoWave));
    if (!wave)
        return 0;
    bool ok = false;
    const int value = data::keyboardCommunicatorTed()->requestParameterValue(timbre.category, *wave, 0, area, {},
                                                                             memType, &ok);
    return ok ? uint(value) : 0;
}

} // namespace kub::ted::gui

#include "moc_LFOWaveSelectWidget.cpp"

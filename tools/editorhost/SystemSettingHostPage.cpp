/*
 * Shows the system setting page filled with values that were first sent to the instrument. Set-up
 * sends the seeds, builds the page fixture, puts its tab into a layout without margins and queues
 * the read. The read therefore finds the seeds in place and starts only after set-up has returned
 * to the event loop.
 */
#include <tools/editorhost/SystemSettingHostPage.h>

#include <sk/source/comm/KeyboardCommunicatorTed.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <tests/support/systemsetting/SystemSettingPage.h>

#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace kub::ted::gui {

namespace {

namespace PS = skpr::sysex::PS;
namespace Spec = skpr::sysex::PsParam::Spec;
namespace Patch = skpr::sysex::PsParam::Patch;

// One value to send: the parameter category, the id within that category and the value itself.
struct Seed {
    int category;
    uint psId;
    int value;
};

// Seeds of two categories share the list, so each entry names its own. The filter value combines
// four separate bits, 32 + 8 + 2 + 128 = 170.
const QList<Seed> kSeeds{
    {PS::Spec, Spec::SPEC_TRANSPOSE, 66},
    {PS::Spec, Spec::SPEC_SETTING_TUNE, 517},
    {PS::Spec, Spec::SPEC_TEMPER_TEMPER_TYPE, 3},
    {PS::Spec, Spec::SPEC_TEMPER_BASE_NOTE, 9},
    {PS::Spec, Spec::SPEC_PATCH_FILTER, 32 | 8 | 2 | 0x80},
    {PS::Spec, Spec::SPEC_PEDAL1_FILTER, 2},
    {PS::Spec, Spec::SPEC_ADDITIONAL_MIDI_RX_FLAG, 5},
    {PS::Spec, Spec::SPEC_DEVICE_ID, 16 - 1},
    {PS::Patch, Patch::PATCH_MASTER_VOLUME, 100},
    {PS::Patch, Patch::PATCH_MASTER_PAN, 40},
};

class SystemSettingHostPage : public EditorWidgetBase
{
public:
    explicit SystemSettingHostPage(QWidget *parent) : EditorWidgetBase(parent) {}

    // Only one category can be reported, so this names Spec although the page also shows two Patch
    // values.
    int category() const override { return PS::Spec; }

    void setupEditor() override
    {
        auto *communicator = data::keyboardCommunicatorTed();
        // The seeds go to the Work area with element and number 0, before the fixture exists.
        for (const Seed &seed : kSeeds)
            communicator->sendParameterValue(seed.category, int(seed.psId), seed.value, 0, 0, {}, PS::Work);
        page_ = std::make_unique<fixture::SystemSettingPage>(this);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(page_->tab);
        QTimer::singleShot(0, this, [this] { page_->readFromInstrument(); });
    }

private:
    std::unique_ptr<fixture::SystemSettingPage> page_;
};

} // namespace

EditorWidgetBase *createSystemSettingHostPage(QWidget *parent)
{
    return new SystemSettingHostPage(parent);
}

} // namespace kub::ted::gui

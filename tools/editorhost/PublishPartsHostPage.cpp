/*
 * Builds a page of four part units inside a stage-setting editor and hands it to a
 * ReadSetHostPage. That host writes the seeds to the instrument, calls the factory lambda to make
 * the page, and later loads the values back for display.
 */
#include <tools/editorhost/PublishPartsHostPage.h>

#include <tools/editorhost/ReadSetHostPage.h>

#include "ui_PatchEditorWidget.h"

#include <ped/gui/publish/PatchEditorWidgetForPublish.h>
#include <ped/gui/publish/PatchPartUnitWidgetForPublish.h>

#include <simulator/ToneNumbers.h>
#include <sk/source/comm/AreaSwitchInfo.h>
#include <sk/source/ps/PsParameterNames.h>

#include <QGridLayout>
#include <QHBoxLayout>

namespace kub::ted::gui {

namespace {

namespace PS = skpr::sysex::PS;
using enum skpr::sysex::PsParam::Patch::Id;

constexpr int kPublishHostParts = 4;

// The units need the mode's editor as their parent; its tabs give way to the four units.
class PublishPartsPage : public PatchEditorWidgetForPublish
{
public:
    using PatchEditorWidgetForPublish::PatchEditorWidgetForPublish;

    void setupEditor() override
    {
        // Hidden, not deleted, so the form keeps its tabs and the controls on them.
        form()->tabWidget->hide();
        auto *row = new QHBoxLayout;
        for (int part = 0; part < kPublishHostParts; ++part) {
            auto *unit = new PatchPartUnitWidgetForPublish(part, this);
            addChildEditor(unit);
            row->addWidget(unit, 0, Qt::AlignTop);
        }
        row->addStretch();
        // The cast is unchecked: the form's top-level layout has to stay a QGridLayout.
        static_cast<QGridLayout *>(layout())->addLayout(row, 1, 0);
    }
};

} // namespace

EditorWidgetBase *createPublishPartsHostPage(QWidget *parent)
{
    using platform::instrument::userToneNumber;
    // The block number is the part index counted from 0, so {0} is the unit built with part 0 and
    // {3} the last one. A larger kPublishHostParts needs more seeds here.
    const QList<ReadSetHostPage::Seed> seeds{
        {PATCH_PART_TONE_NUM, {0}, skpr::data::ToneAreaSwitchInfo(PS::Drum, 0).toKeyboardNumber(2)},
        {PATCH_PART_TONE_NUM, {1}, userToneNumber(PS::LayerTone, 1)},
        {PATCH_PART_TONE_NUM, {2}, userToneNumber(PS::Melody, 3)},
        {PATCH_PART_TONE_NUM, {3}, userToneNumber(PS::Melody, 4)},
    };
    return new ReadSetHostPage(
        PS::Patch, [](QWidget *p) { return new PublishPartsPage(p); }, seeds, parent);
}

} // namespace kub::ted::gui

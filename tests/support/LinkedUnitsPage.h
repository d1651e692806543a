#pragma once

// A mixer-like page of four linked units against the simulated instrument: each unit edits one
// part of a Patch (its volume on a fader, its DSP bypass on a switch) and carries a sync button;
// the page's synchronizer links everything. Shared by the synchronizer, undo and copy tests and
// the synchronizer benchmark.

#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/gui/framework/controls/EditorPartsIlluminatedSwitchButton.h>
#include <ted/gui/framework/controls/SimpleFader.h>
#include <ted/gui/framework/page/EditorWidgetBase.h>
#include <ted/gui/framework/page/PartsSyncButton.h>
#include <ted/gui/framework/page/PartsSynchronizer.h>

#include <QList>

namespace fixture {

namespace PS = kub::skpr::sysex::PS;
namespace PsParam = kub::skpr::sysex::PsParam;
using kub::skpr::sysex::BlockNumber;
using kub::ted::data::PsDataContainer;
using kub::ted::gui::EditorPartsIlluminatedSwitchButton;
using kub::ted::gui::EditorPartsMixin;
using kub::ted::gui::EditorWidgetBase;
using kub::ted::gui::PartsSyncButton;
using kub::ted::gui::PartsSynchronizer;
using kub::ted::gui::SimpleFader;

constexpr int kUnits = 4;
constexpr uint kPartVolume = PsParam::Patch::PATCH_PART_VOLUME; // 0..127, default 100, one per part
constexpr uint kPartDspBypass = PsParam::Patch::PATCH_PART_DSP_BYPASS; // 0..1, default 0

class LinkEverything : public PartsSynchronizer {
public:
    using PartsSynchronizer::PartsSynchronizer;
    bool isSyncExcluded(EditorPartsMixin *, EditorPartsMixin *) override { return false; }
};

class MixerUnit : public EditorWidgetBase {
    Q_OBJECT

public:
    MixerUnit(int part, QWidget *parent);
    void setupEditor() override;
    int category() const override { return PS::Patch; }

    const int part;
    SimpleFader *fader = nullptr;
    EditorPartsIlluminatedSwitchButton *lamp = nullptr;
    PartsSyncButton *syncButton = nullptr;
};

class MixerPage : public EditorWidgetBase {
    Q_OBJECT

public:
    explicit MixerPage(QWidget *parent = nullptr) : EditorWidgetBase(parent) {}
    void setupEditor() override;
    QList<EditorWidgetBase *> editorUnits() const override;
    int category() const override { return PS::Patch; }

    QList<MixerUnit *> units;
};

// A page on its own Patch container, set up as a host does it and out of the busy state.
struct LiveMixer {
    LiveMixer();

    QString volumeKey(int part) const;
    QString volume(int part) { return container.valueStringByKey(volumeKey(part)); }
    void linkUnits(const QList<int> &parts);

    PsDataContainer container{PS::Patch};
    MixerPage page;
};

} // namespace fixture

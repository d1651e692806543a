#pragma once

// Pages for the tests of the dragged parts (slider, dials) against the simulated instrument: a
// Tone page whose parts the test adds, and a Patch page of two linked units, each with a slider
// on its part's volume and a dial on its part's pan.

#include <tests/support/ParameterWrites.h>
#include <tests/ted/gui/framework/EditorFixture.h>

#include <ted/gui/framework/controls/EditorPartsDial2.h>
#include <ted/gui/framework/controls/EditorPartsSlider.h>
#include <ted/gui/framework/page/EditorPartsUndoBufferItem.h>
#include <ted/gui/framework/page/PartsSynchronizer.h>
#include <ted/gui/framework/undo/UndoBuffer.h>

#include <QHBoxLayout>

namespace fixture {

constexpr uint kVibRate = PsParam::Tone::TONE_TONE_LFO_VIB_RATE; // 0..127, default 64, offset 64
constexpr uint kLidDepth = PsParam::Tone::TONE_TONE_ACOUSTIC_SIM_LID_SIMULATOR_DEPTH; // 0..127, default 100
constexpr uint kPartVolume = PsParam::Patch::PATCH_PART_VOLUME; // 0..127, default 100, one per part
constexpr uint kPartPan = PsParam::Patch::PATCH_PART_PAN; // 0..127, default 64, offset 64, one per part

// The entries of the undo history after the null item.
inline QList<EditorPartsUndoBufferItem *> undoEntries(EditorWidgetBase &page)
{
    QList<EditorPartsUndoBufferItem *> entries;
    const auto &items = page.undoBuffer()->items();
    for (int i = 1; i < items.size(); ++i)
        entries << dynamic_cast<EditorPartsUndoBufferItem *>(items[i].get());
    return entries;
}

// A Tone page on Work tone 2; the test adds parts, then starts it as a host does.
struct DragPage {
    PsDataContainer container{PS::Tone};
    FixturePage page;

    DragPage()
    {
        container.setLocation(PS::Work, 2);
        page.setPsDataContainer(&container);
        page.resize(300, 200);
    }
    template <typename Part>
    Part *add(uint psId)
    {
        auto *part = new Part(&page);
        part->setGeometry(10 + 50 * page.parts().size(), 10, 35, 35);
        page.registerParts(part, psId, {}, 0);
        return part;
    }
    // The parts show the container's values; from now on changes are written and sent.
    void start()
    {
        page.reloadAllParts();
        container.endBusy();
    }
    QString stored(uint psId) { return container.valueString(psId, {}, 0); }
    // Stores a value without sending it, and shows it.
    void preset(uint psId, const QString &text)
    {
        container.setValueString(text, psId, {}, 0, false);
        page.reloadAllParts();
    }
};

class LinkAll : public PartsSynchronizer
{
public:
    using PartsSynchronizer::PartsSynchronizer;
    bool isSyncExcluded(EditorPartsMixin *, EditorPartsMixin *) override { return false; }
};

class DragUnit : public EditorWidgetBase
{
    Q_OBJECT

public:
    DragUnit(quint16 part, QWidget *parent) : EditorWidgetBase(parent), part(part) {}
    int category() const override { return PS::Patch; }
    void setupEditor() override
    {
        auto *layout = new QHBoxLayout(this);
        slider = new EditorPartsSlider(this);
        dial = new EditorPartsDial2(this);
        layout->addWidget(slider);
        layout->addWidget(dial);
        registerParts(slider, kPartVolume, {part}, 0);
        registerParts(dial, kPartPan, {part}, 0);
        partsSynchronizer()->registerParts(parts(), QString::number(part));
    }

    const quint16 part;
    EditorPartsSlider *slider = nullptr;
    EditorPartsDial2 *dial = nullptr;
};

class LinkedDragPage : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit LinkedDragPage(PsDataContainer *container)
    {
        setPsDataContainer(container);
        reloadListsRecursively();
        setupEditor();
        reloadAllParts();
        container->endBusy();
        for (DragUnit *unit : std::as_const(units))
            partsSynchronizer()->setGroupSyncState(QString::number(unit->part), true);
    }
    int category() const override { return PS::Patch; }
    QList<EditorWidgetBase *> editorUnits() const override { return {units.cbegin(), units.cend()}; }
    void setupEditor() override
    {
        setPartsSynchronizer(new LinkAll(psDataContainer(), this));
        auto *layout = new QHBoxLayout(this);
        for (quint16 i = 0; i < 2; ++i) {
            auto *unit = new DragUnit(i, this);
            units << unit;
            addChildEditor(unit);
            layout->addWidget(unit);
        }
    }

    QList<DragUnit *> units;
};

} // namespace fixture

#pragma once

// A small Tone editor page for the framework's tests, with a check box and a combo box. Both
// report every change of their value, also one made by setValue; the combo box throws a text it
// cannot show.

#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/gui/framework/controls/EditorPartsCheckBox.h>
#include <ted/gui/framework/controls/EditorPartsComboBox.h>
#include <ted/gui/framework/page/EditorPartsMixin.h>
#include <ted/gui/framework/page/EditorWidgetBase.h>
#include <ted/gui/framework/undo/UndoBuffer.h>

#include <QHash>
#include <QStringList>
#include <QWheelEvent>

#include <functional>
#include <memory>

namespace fixture {

using namespace kub::ted::gui;
using kub::ted::data::PsDataContainer;
namespace PS = kub::skpr::sysex::PS;
namespace PsParam = kub::skpr::sysex::PsParam;

// Tone parameters the tests bind.
constexpr uint kHammerEnable = PsParam::Tone::TONE_TONE_ACOUSTIC_SIM_HAMMER_RESPONSE_ENABLE; // 0..1, default 0
constexpr uint kLidEnable = PsParam::Tone::TONE_TONE_ACOUSTIC_SIM_LID_SIMULATOR_ENABLE; // 0..1, default 0
constexpr uint kNoiseEnable = PsParam::Tone::TONE_TONE_ACOUSTIC_SIM_DAMPER_RESO_NOISE_ENABLE; // 0..1, default 1
constexpr uint kDspPan = PsParam::Tone::TONE_TONE_DSPPAN; // "Pre DSP", "Post DSP"; default 1
constexpr uint kLevel = PsParam::Tone::TONE_TONE_LEVEL; // 0..127, default 100
constexpr uint kPitchRate = PsParam::Tone::TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_PITCH_ENV_RATE; // blocks 3

// The check box with switches for what the tests vary, and a count of the wheel events it took.
class TestCheckPart : public EditorPartsCheckBox
{
    Q_OBJECT

public:
    using EditorPartsCheckBox::EditorPartsCheckBox;

    void setParameterAttrib(const PsParameterAttrib *attrib) override { attribMax = attrib->max; }
    bool hasDefaultAction() const override { return defaultAction; }
    bool isUndoable() const override { return undoable; }
    bool isValueSettled() const override { return settled; }

    // The value set once more: the box reports it again.
    void reportAgain() { EditorPartsCheckBox::setValue(QVariant(isChecked())); }

    int wheels = 0;
    bool defaultAction = true;
    bool undoable = true;
    bool settled = true;
    int attribMax = -1;

protected:
    void wheelEvent(QWheelEvent *event) override
    {
        ++wheels;
        event->accept();
    }
};

// A Tone page whose units, related parts and reactions the tests choose.
class FixturePage : public EditorWidgetBase
{
    Q_OBJECT

public:
    using EditorWidgetBase::EditorWidgetBase;
    using EditorWidgetBase::buildLeftFor;
    using EditorWidgetBase::isLeftFor;
    using EditorWidgetBase::setupLater;
    using EditorWidgetBase::setupOnFirstShow;

    int category() const override { return PS::Tone; }
    QList<EditorWidgetBase *> editorUnits() const override { return units; }
    QList<EditorPartsMixin *> relatedParts(EditorPartsMixin *part) override
    {
        return related.value(part, {part});
    }
    void setupEditor() override
    {
        if (onSetup)
            onSetup(this);
    }
    void applyPsDataChanged(PsDataContainer *changed, const QString &key) override
    {
        if (onApply)
            onApply(changed, key);
    }
    bool setPsDataValueFromParts(QWidget *partWidget, const QString &value) override
    {
        return onWrite ? onWrite(partWidget, value) : EditorWidgetBase::setPsDataValueFromParts(partWidget, value);
    }
    void partsToDefault(EditorPartsMixin *part) override
    {
        if (onDefault)
            onDefault(part);
        EditorWidgetBase::partsToDefault(part);
    }
    void reloadWidget(EditorPartsMixin *part) override
    {
        reloaded << part;
        EditorWidgetBase::reloadWidget(part);
    }

    QList<EditorWidgetBase *> units;
    // The parts this page reloaded, in order.
    QList<EditorPartsMixin *> reloaded;
    QHash<EditorPartsMixin *, QList<EditorPartsMixin *>> related;
    std::function<void(FixturePage *)> onSetup;
    std::function<void(PsDataContainer *, const QString &)> onApply;
    std::function<bool(QWidget *, const QString &)> onWrite;
    std::function<void(EditorPartsMixin *)> onDefault;
};

// Collects the debug output while it lives: the framework's developer traces.
class TraceCatcher
{
public:
    TraceCatcher()
    {
        lines().clear();
        previous_ = qInstallMessageHandler(&TraceCatcher::collect);
    }
    ~TraceCatcher() { qInstallMessageHandler(previous_); }
    TraceCatcher(const TraceCatcher &) = delete;
    TraceCatcher &operator=(const TraceCatcher &) = delete;

    // The lines that hold text.
    static QStringList linesWith(const QString &text) { return lines().filter(text); }
    static QStringList &lines()
    {
        static QStringList collected;
        return collected;
    }

private:
    static void collect(QtMsgType, const QMessageLogContext &, const QString &message) { lines() << message; }

    QtMessageHandler previous_ = nullptr;
};

// A Tone container of a Work area that writes and sends.
inline std::unique_ptr<PsDataContainer> liveContainer(int number = 2)
{
    auto container = std::make_unique<PsDataContainer>(PS::Tone);
    container->setLocation(PS::Work, number);
    container->endBusy();
    return container;
}

// A root page with one check box, bound to a live container.
struct BoundPage {
    std::unique_ptr<PsDataContainer> container = liveContainer();
    FixturePage page;
    TestCheckPart *part = new TestCheckPart(&page);

    explicit BoundPage(uint psId = kHammerEnable)
    {
        page.setPsDataContainer(container.get());
        page.registerParts(part, psId, {}, 0);
    }
    UndoBuffer *buffer() { return page.undoBuffer(); }
};

} // namespace fixture

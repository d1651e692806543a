#pragma once

// A small Tone editor page for the framework's tests, with two test-only parts: a check box
// ("0" and the empty text uncheck it) and a combo box that throws a text it has no item for.
// Both report every change of their value, also one made by setValue, as the real controls do.

#include <EditorPartsMixin.h>
#include <EditorWidgetBase.h>
#include <PsDataContainer.h>

#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QStringList>
#include <QWheelEvent>

#include <functional>
#include <memory>

namespace fixture {

using namespace kub::ted::gui;
using kub::ted::data::PsDataContainer;
namespace PS = kub::skpr::sysex::PS;

// Tone parameters the tests bind.
constexpr uint kHammerEnable = 81; // TONE_TONE_ACOUSTIC_SIM_HAMMER_RESPONSE_ENABLE, 0..1, default 0
constexpr uint kLidEnable = 84;    // TONE_TONE_ACOUSTIC_SIM_LID_SIMULATOR_ENABLE, 0..1, default 0
constexpr uint kNoiseEnable = 92;  // TONE_TONE_ACOUSTIC_SIM_DAMPER_RESO_NOISE_ENABLE, 0..1, default 1
constexpr uint kDspPan = 76;       // TONE_TONE_DSPPAN: "Pre DSP", "Post DSP"; default 1
constexpr uint kLevel = 41;        // TONE_TONE_LEVEL, 0..127, default 100
constexpr uint kPitchRate = 7;     // TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_PITCH_ENV_RATE, blocks 3

class TestCheckPart : public QCheckBox, public EditorPartsMixin
{
    Q_OBJECT

public:
    explicit TestCheckPart(QWidget *parent = nullptr) : QCheckBox(parent)
    {
        connect(this, &QCheckBox::stateChanged, this, [this] { report(valueString()); });
    }

    void setValue(const QString &value) override { setChecked(!(value.isEmpty() || value == QLatin1String("0"))); }
    void setValue(const QVariant &value) override { setValue(value.toString()); }
    QWidget *widget() override { return this; }
    void setItemList(const QStringList &) override {}
    QString valueString() const override { return isChecked() ? QStringLiteral("1") : QStringLiteral("0"); }
    void setParameterAttrib(const PsParameterAttrib *attrib) override { attribMax = attrib->max; }
    int valueDistance(const QString &from, const QString &to) const override { return to.toInt() - from.toInt(); }
    QString steppedValue(const QString &value, int steps) const override
    {
        return steps > 0 ? QStringLiteral("1") : steps < 0 ? QStringLiteral("0") : value;
    }
    bool hasDefaultAction() const override { return defaultAction; }
    bool isUndoable() const override { return undoable; }
    bool isValueSettled() const override { return settled; }

    // The same report once more, as a control does when a value is set again.
    void reportAgain() { report(valueString()); }

    int wheels = 0; // wheel events the part took itself
    bool defaultAction = true;
    bool undoable = true;
    bool settled = true;
    int attribMax = -1;

signals:
    void psDataChangeRequired(QString value);

protected:
    void wheelEvent(QWheelEvent *event) override
    {
        ++wheels;
        event->accept();
    }

private:
    void report(const QString &value)
    {
        emit psDataChangeRequired(value);
        lastValue = value;
    }
};

class TestComboPart : public QComboBox, public EditorPartsMixin
{
    Q_OBJECT

public:
    explicit TestComboPart(QWidget *parent = nullptr) : QComboBox(parent)
    {
        connect(this, &QComboBox::currentIndexChanged, this, [this] {
            emit psDataChangeRequired(currentText());
            lastValue = currentText();
        });
    }

    void setValue(const QString &value) override
    {
        const int i = findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (i < 0)
            throw value;
        setCurrentIndex(i);
    }
    void setValue(const QVariant &value) override { setValue(value.toString()); }
    QWidget *widget() override { return this; }
    void setItemList(const QStringList &items) override
    {
        clear();
        addItems(items);
    }
    QString valueString() const override { return currentText(); }
    void setParameterAttrib(const PsParameterAttrib *) override {}
    int valueDistance(const QString &from, const QString &to) const override
    {
        return findText(to) - findText(from);
    }
    QString steppedValue(const QString &value, int) const override { return value; }

signals:
    void psDataChangeRequired(QString value);
};

// A Tone page whose units, related parts and reactions the tests choose.
class FixturePage : public EditorWidgetBase
{
    Q_OBJECT

public:
    using EditorWidgetBase::EditorWidgetBase;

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

    QList<EditorWidgetBase *> units;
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

} // namespace fixture

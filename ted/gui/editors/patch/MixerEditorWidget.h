#pragma once

#include <ted/gui/framework/page/EditorWidgetBase.h>

namespace Ui {
class MixerEditorWidget;
}

namespace kub::ted::gui {

class MixerMasterUnitWidget;
class MixerPartUnitWidget;

// All sixteen parts of the stage setting side by side on a container of its own, linked through
// their sync buttons. A whole stage setting applied to the page changes only the part values.
class MixerEditorWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit MixerEditorWidget(QWidget *parent = nullptr);
    ~MixerEditorWidget() override;

    Ui::MixerEditorWidget *form() const { return ui; }
    const QList<MixerPartUnitWidget *> &partUnits() const { return units_; }
    MixerMasterUnitWidget *masterUnit() const { return masterUnit_; }
    bool isPartResonanceReturnEnabled(int part) const;

    void setupEditor() override;
    // Room for every part, where the scroll area around them asks for a few only.
    QSize sizeHint() const override;
    // Every key of the stage setting but the part keys; built once per process.
    QSet<QString> psDataKeys() const override;
    int category() const override;

signals:
    // Relays for the parameter edit mode; the page emits none of them itself.
    void part1ToneAreaChangedFromExternal(int index);
    void part1DspLineChangedFromExternal(bool on);
    void part1234ChangedFromInternal(uint part, uint psId, QString value);
    void part1234ChangedFromExternal(uint part, uint psId, QString value);

public slots:
    void setAllPartSyncButtonState(bool on);

private:
    Ui::MixerEditorWidget *ui;
    QList<MixerPartUnitWidget *> units_;
    MixerMasterUnitWidget *masterUnit_ = nullptr;
};

} // namespace kub::ted::gui

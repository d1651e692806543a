#pragma once

#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <QList>

namespace Ui {
class PianoLayerWidget;
}

namespace kub::ted::gui {

class PianoSplitWidget;

// One layer of a Piano set: enable, tuning, volume and pan, a key selector (a fader and a note
// name box that follow each other), copy and paste of one key's four splits to a key or a range
// of keys, and the four split units of the selected key.
class PianoLayerWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    PianoLayerWidget(int layer, QWidget *parent);
    ~PianoLayerWidget() override;

    void setupEditor() override;
    void reloadLists() override;
    int category() const override;

    int currentKey() const { return currentKey_; }
    QList<PianoSplitWidget *> splitUnits() const { return splitUnits_; }

private slots:
    void syncGroupBoxEnabled(int checkBoxState);
    void on_copyButton_clicked();
    void on_pasteButton_clicked();
    void on_pasteRegionButton_clicked();
    void setCurrentKeySelectFader(QString keynum);
    void setCurrentKeySelectComboBox(int keynum);
    void setCopyRegionHighKey(int keyNum);
    void setCopyRegionLowKey(int keyNum);

private:
    void setCurrentKey(int key);
    // False (with the error shown) while this unit has copied nothing.
    bool hasCopied();
    QList<PastedValue> pasteSplitsToKey(int key);

    Ui::PianoLayerWidget *ui;
    QList<PianoSplitWidget *> splitUnits_;
    int layer;
    int currentKey_ = 0;
};

} // namespace kub::ted::gui

#pragma once

#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <QList>

namespace Ui {
class LMPianoLayerWidget;
}

namespace kub::ted::gui {

class LMPianoSplitWidget;

// One channel of an LM piano set: enable, volume, pan and pan key scaling, a key selector (a
// fader and a note name box that follow each other), copy and paste of one key's eight split
// slots to a key or a range of keys, and the eight split widgets of the selected key.
class LMPianoLayerWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    LMPianoLayerWidget(int channel, QWidget *parent);
    ~LMPianoLayerWidget() override;

    void setupEditor() override;
    void reloadLists() override;
    int category() const override;

    int shownKey() const { return currentKey; }
    QList<LMPianoSplitWidget *> splits() const { return splitWidgets; }

    void setCurrentKey(int key);
    void showCopyError();
    // Slot s of every copied entry into slot s of the key; blocks are the channel and the key.
    // Answers what was written, for the paste's one undo entry.
    QList<PastedValue> pasteSplits(const BlockNumber &blocks);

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
    // False, with the error shown, while this channel has copied nothing.
    bool hasCopied();

    Ui::LMPianoLayerWidget *ui;
    QList<LMPianoSplitWidget *> splitWidgets;
    int channel;
    int currentKey = 0;
};

} // namespace kub::ted::gui

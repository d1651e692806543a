#pragma once

// The wave parameter page: how the instrument plays one stored wave. Two selectors choose which of
// the four start points and two loops the block controls edit; the choice lives only in those
// controls' block numbers and a switch stores nothing. The key+cent pitch is shown on a key and a
// cent fader, each 32-bit decoder header as its upper 24 bits and its low byte; addresses and
// decoder values are hexadecimal.

#include <ted/gui/framework/page/EditorWidgetBase.h>

namespace Ui {
class WaveParamEditorWidget;
}

namespace kub::ted::gui {

class SimpleFader;

class WaveParamEditorWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit WaveParamEditorWidget(QWidget *parent = nullptr);
    ~WaveParamEditorWidget() override;

    void setupEditor() override;
    void setPsDataValue(QWidget *partWidget, const QString &value) override;
    void reloadWidget(EditorPartsMixin *part) override;
    int category() const override;

    // The wave format shows "PCM" or "PCM Reverse".
    bool isPcmWaveFormat() const;

    Ui::WaveParamEditorWidget *form() const { return ui; }

private slots:
    void changeLoopBlock(int index);
    void changeStartBlock(int index);
    void copyCurrentStartBlock();
    void pasteCurrentStartBlock();
    void copyCurrentLoopBlock();
    void pasteCurrentLoopBlock();

private:
    QList<SimpleFader *> startBlockControls() const;
    QList<SimpleFader *> loopBlockControls() const;
    // Points the controls at the block and shows its values, storing and sending nothing.
    void showBlock(const QList<SimpleFader *> &controls, int index);
    bool isPitchPart(const QWidget *widget) const;
    // The header fader of the header pair the widget belongs to, or null.
    SimpleFader *headerPairOf(const QWidget *widget) const;
    SimpleFader *lowBytePairOf(const QWidget *widget) const;

    Ui::WaveParamEditorWidget *ui;
};

} // namespace kub::ted::gui

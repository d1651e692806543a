#pragma once

#include <ted/gui/framework/controls/EditorPartsDial.h>
#include <ted/gui/framework/controls/EditorPartsSliderMixin.h>

#include <memory>

class QTimer;

namespace kub::ted::gui {

class SimpleFaderLineEdit;

// The dial of the editor forms: the value less the centre as text on the knob, a pop-up input
// box to type a value into (Return on the dial, or "Show Input Box" in its context menu), and a
// whole drag as one undo step.
class EditorPartsDial2 : public EditorPartsDial, public EditorPartsSliderMixin
{
    Q_OBJECT

public:
    // The input box hides this long after the last wheel turn.
    static constexpr int kHideDelayMs = 500;

    explicit EditorPartsDial2(QWidget *parent = nullptr);
    ~EditorPartsDial2() override;

    // While on, the input box stays shown.
    void setViewMode(bool on) override;
    // Adds "Show Input Box" to the part's context menu.
    void onRegistered() override;
    bool isValueSettled() const override;
    bool isChangeRefused() const override;
    QString currentPsDataValue() override;

    virtual void setLineEditText(const QString &text);
    // The text on the knob.
    virtual QString valueText(int value) const;

    // The pop-up input box, made when first needed: most dials never show theirs.
    SimpleFaderLineEdit *inputBox();
    void setHideDelay(int ms);

public slots:
    // For callers that group several changes into one undo step: the slider goes down (up) and
    // the press (release) runs as for a drag.
    void performSliderPress();
    void performSliderRelease();

protected slots:
    virtual void onDialValueChanged(int value);
    // Applies a typed number and hides the box; a text that is no number only hides it.
    virtual void onLineEditEditingFinished();
    void hideLineEdit();

private slots:
    void onLineEditKeyPressed(int key);
    void showLineEdit();
    void onSliderPressed();
    void onSliderReleased();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

    // A number from the box, kept within the dial's range.
    void setValueWithin(qint64 value);

private:
    std::unique_ptr<SimpleFaderLineEdit> lineEdit; // made by inputBox()
    QTimer *hideTimer;
    bool viewMode = false;
};

} // namespace kub::ted::gui

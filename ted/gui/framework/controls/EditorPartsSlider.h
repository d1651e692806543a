#pragma once

#include <ted/gui/framework/controls/EditorPartsSliderMixin.h>
#include <ted/gui/framework/page/EditorPartsMixin.h>

#include <QSlider>

namespace kub::ted::gui {

// A parameter as a linear slider. It reports every change of its value as decimal text, also one
// the program made; a whole drag is one undo step. While it moves, a tooltip shows the value less
// the parameter's display offset. The wheel moves it by one whatever its single step.
class EditorPartsSlider : public QSlider, public EditorPartsMixin, public EditorPartsSliderMixin
{
    Q_OBJECT

public:
    explicit EditorPartsSlider(QWidget *parent = nullptr);

    using QSlider::setValue;

    int displayOffset() const { return displayOffset_; }
    void setDisplayOffset(int offset) { displayOffset_ = offset; }

    // A text that is no number shows 0.
    void setValue(const QString &value) override;
    // Always ends in exactly one change report, even when the value stays.
    void setValue(const QVariant &value) override;
    QWidget *widget() override;
    void setItemList(const QStringList &items) override;
    QString valueString() const override;
    void setParameterAttrib(const PsParameterAttrib *attrib) override;
    int valueDistance(const QString &from, const QString &to) const override;
    QString steppedValue(const QString &value, int steps) const override;
    bool isValueSettled() const override;
    bool isChangeRefused() const override;
    QString currentPsDataValue() override;
    // The wheel, the keys, and a click beside the handle that pages.
    bool stepsFromShownValue(const QEvent *event) const override;

signals:
    void psDataChangeRequired(QString value);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private slots:
    void emitPsDataChangeRequired(QString value);
    void emitPsDataChangeRequired(int value);
    void onSliderPressed();
    void onSliderReleased();

private:
    void showValueToolTip(int value);

    int displayOffset_ = 0;
};

} // namespace kub::ted::gui

#pragma once

#include <ted/gui/framework/page/EditorPartsMixin.h>
#include <ted/gui/framework/widgets/IlluminatedSwitchButton.h>

namespace kub::ted::gui {

// The parameter-bound illuminated switch: a dark rounded body with a square lamp and the form's
// text for it beside the lamp, writing one of two value texts (the parameter's first two item
// names, else "0" and "1").
class EditorPartsIlluminatedSwitchButton : public IlluminatedSwitchButton, public EditorPartsMixin
{
    Q_OBJECT

public:
    explicit EditorPartsIlluminatedSwitchButton(QWidget *parent = nullptr);

    // Sets the state, repaints and reports; the palette and style sheet are left alone.
    void setState(bool state) override;
    // On for the on text, off for the off text or any of the off words, on for anything else.
    bool textToState(const QString &text) const;
    QString offText() const { return offValueText; }
    QString onText() const { return onValueText; }

    void setValue(const QString &value) override;
    void setValue(const QVariant &value) override;
    QWidget *widget() override;
    void setItemList(const QStringList &items) override;
    QString valueString() const override;
    void setParameterAttrib(const PsParameterAttrib *attrib) override;
    int valueDistance(const QString &from, const QString &to) const override;
    QString steppedValue(const QString &value, int steps) const override;
    QSize sizeHint() const override;

signals:
    void psDataChangeRequired(QString value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private slots:
    void emitPsDataChangeRequired(QString value);
    void emitPsDataChangeRequired(bool on);

private:
    // The size the tool button had under the off style sheet, which the forms were laid out with.
    QSize offSheetSize() const;

    QString offValueText = QStringLiteral("0");
    QString onValueText = QStringLiteral("1");
};

} // namespace kub::ted::gui

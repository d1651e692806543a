#pragma once

#include <ted/gui/framework/page/EditorPartsMixin.h>
#include <ted/gui/framework/widgets/StandardGuiSwitchButton.h>

namespace kub::ted::gui {

// The parameter-bound form of the two-sided tool-button switch: side 1 writes the off text, side 2
// the on text. It leaves the variant setValue open, so it serves only as a base.
class EditorPartsSwitchButton : public StandardGuiSwitchButton, public EditorPartsMixin
{
    Q_OBJECT

public:
    explicit EditorPartsSwitchButton(QWidget *parent = nullptr);

    QString offText() const { return offValueText; }
    QString onText() const { return onValueText; }

    void setValue(const QString &value) override;
    using EditorPartsMixin::setValue;
    QWidget *widget() override;
    // Takes the off and on texts from the first two items; the caller gives at least two.
    void setItemList(const QStringList &items) override;
    QString valueString() const override;
    void setParameterAttrib(const PsParameterAttrib *attrib) override;
    int valueDistance(const QString &from, const QString &to) const override;
    QString steppedValue(const QString &value, int steps) const override;

signals:
    void psDataChangeRequired(QString value);

private slots:
    void emitPsDataChangeRequired(QString value);
    void emitPsDataChangeRequired(int state);

private:
    QString offValueText;
    QString onValueText;
};

} // namespace kub::ted::gui

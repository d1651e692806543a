#pragma once

#include <ted/gui/framework/page/EditorPartsMixin.h>
#include <ted/gui/framework/widgets/RadioGroup.h>

namespace kub::ted::gui {

// A radio group bound to an enumerated parameter: one button per item name of the parameter,
// the checked button's text as value.
class EditorPartsRadioGroup : public kub::RadioGroup, public EditorPartsMixin
{
    Q_OBJECT

public:
    explicit EditorPartsRadioGroup(QWidget *parent = nullptr);

    void setValue(const QString &value) override;
    // A number picks the item by position, a text by name. Showing the item already checked
    // reports it once all the same, as every set value is reported.
    void setValue(const QVariant &value) override;
    QWidget *widget() override;
    void setItemList(const QStringList &items) override;
    QString valueString() const override;
    void setParameterAttrib(const PsParameterAttrib *attrib) override;
    int valueDistance(const QString &from, const QString &to) const override;
    QString steppedValue(const QString &value, int steps) const override;

signals:
    void psDataChangeRequired(QString value);

private slots:
    void emitPsDataChangeRequired(QString text);
};

} // namespace kub::ted::gui

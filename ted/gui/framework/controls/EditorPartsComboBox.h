#pragma once

#include <ted/gui/framework/page/EditorPartsMixin.h>

#include <QComboBox>

namespace kub::ted::gui {

// An enumerated parameter: its value text is the current item's text. Given a text, it selects
// the item of exactly that text, else takes the text as an item index.
class EditorPartsComboBox : public QComboBox, public EditorPartsMixin
{
    Q_OBJECT

public:
    explicit EditorPartsComboBox(QWidget *parent = nullptr);

    void setValue(const QString &value) override;
    // Always ends in exactly one change report, even when the item stays.
    void setValue(const QVariant &value) override;
    QWidget *widget() override;
    // Keeps the current item when the new list still has it.
    void setItemList(const QStringList &items) override;
    QString valueString() const override;
    void setParameterAttrib(const PsParameterAttrib *attrib) override;
    int valueDistance(const QString &from, const QString &to) const override;
    QString steppedValue(const QString &value, int steps) const override;
    // The wheel and the keys that move to a neighbouring item.
    bool stepsFromShownValue(const QEvent *event) const override;

    // The empty text clears the selection. Throws the trimmed text as a QString when it is
    // neither an item's text nor an index below the item count; the current item then stays.
    void setValueFromString(const QString &text);

    // Moves sender back next to the other box of a low/high pair when the user's change put the
    // pair out of order; true when it moved it.
    static bool keepRangeOrder(QComboBox *sender, QComboBox *low, QComboBox *high, bool allowEqual);

signals:
    void psDataChangeRequired(QString value);

protected:
    // Puts these items in place of the box's items, reporting the changes of the current item
    // that clearing and refilling the box reports.
    virtual void replaceItems(const QStringList &items);

private slots:
    void emitPsDataChangeRequired(QString value);
    // The index signal, not the text one: an editable box changes its text while the user types.
    void emitPsDataChangeRequired(int index);

private:
    int exactIndexOf(const QString &text) const;
};

} // namespace kub::ted::gui

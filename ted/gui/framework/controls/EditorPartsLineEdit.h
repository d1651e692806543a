#pragma once

#include <ted/gui/framework/page/EditorPartsMixin.h>

#include <QLineEdit>

namespace kub::ted::gui {

// Edits a name parameter of N elements, one character code per element, as one line of text.
// A finished edit is reported element by element: N reports, of which only the last one is
// undoable and carries the whole previous name as its old value, so one undo step restores it.
class EditorPartsLineEdit : public QLineEdit, public EditorPartsMixin
{
    Q_OBJECT

public:
    explicit EditorPartsLineEdit(QWidget *parent = nullptr);

    // Trimmed and cut to the name's length.
    virtual QString normalizedText(const QString &text) const;

    void setValue(const QString &value) override;
    // A text is reported at once, as if typed and confirmed; other kinds are ignored.
    void setValue(const QVariant &value) override;
    QWidget *widget() override;
    void setItemList(const QStringList &items) override;
    QString valueString() const override;
    void setParameterAttrib(const PsParameterAttrib *attrib) override;
    int valueDistance(const QString &from, const QString &to) const override;
    QString steppedValue(const QString &value, int steps) const override;
    bool hasDefaultAction() const override;
    QString valueFromPsData(data::PsDataContainer *container) override;
    void setValueToPsData(data::PsDataContainer *container, const QString &value) override;
    // Every character of the name.
    QStringList writtenKeys(data::PsDataContainer *container, const BlockNumber &block) override;
    QString currentPsDataValue() override;
    bool isUndoable() const override;

signals:
    void psDataChangeRequired(QString value);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private slots:
    void emitPsDataChangeRequired(QString text);
    void emitPsDataChangeRequired();
    void onTextEdited(QString text);
    void onEditingFinished();

private:
    int length = 1;
    bool edited = false;
    bool undoable = false;
    QString previousText;
};

} // namespace kub::ted::gui

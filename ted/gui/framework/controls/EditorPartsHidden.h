#pragma once

#include <ted/gui/framework/page/EditorPartsMixin.h>

#include <QWidget>

namespace kub::ted::gui {

// An invisible part that only holds a value text and reports it when it is set.
class EditorPartsHidden : public QWidget, public EditorPartsMixin
{
    Q_OBJECT

public:
    // Created hidden; showing its parent does not show it.
    explicit EditorPartsHidden(QWidget *parent = nullptr);

    void setValue(const QString &value) override;
    // Holds the variant's text form, without reporting it, like a shown value text.
    void setValue(const QVariant &value) override;
    QWidget *widget() override;
    void setItemList(const QStringList &items) override;
    QString valueString() const override;
    void setParameterAttrib(const PsParameterAttrib *attrib) override;
    // A bare text has no steps: linked hidden parts copy values, never move them.
    int valueDistance(const QString &from, const QString &to) const override;
    QString steppedValue(const QString &value, int steps) const override;

public slots:
    void setData(QString s);

signals:
    void psDataChangeRequired(QString value);

private slots:
    void emitPsDataChangeRequired(QString text);

private:
    QString data;
};

} // namespace kub::ted::gui

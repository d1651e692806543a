#pragma once

#include <ted/gui/framework/page/EditorPartsMixin.h>

#include <QCheckBox>

namespace kub::ted::gui {

// An on/off parameter: "1" when checked, "0" when not. Given a text, it reads a few words (in any
// case) as off and everything else as on.
class EditorPartsCheckBox : public QCheckBox, public EditorPartsMixin
{
    Q_OBJECT

public:
    explicit EditorPartsCheckBox(QWidget *parent = nullptr);

    void setValue(const QString &value) override;
    // Always ends in exactly one change report, even when the state stays.
    void setValue(const QVariant &value) override;
    QWidget *widget() override;
    void setItemList(const QStringList &items) override;
    QString valueString() const override;
    void setParameterAttrib(const PsParameterAttrib *attrib) override;
    int valueDistance(const QString &from, const QString &to) const override;
    QString steppedValue(const QString &value, int steps) const override;

    // The texts that read as off, in lower case.
    static const QStringList &offTexts();
    static Qt::CheckState checkStateFromText(const QString &text);
    // Partially checked counts as off.
    static QString textFromCheckState(int state);

signals:
    void psDataChangeRequired(QString value);

private slots:
    void emitPsDataChangeRequired(QString value);
    void emitPsDataChangeRequired(int state);
};

} // namespace kub::ted::gui

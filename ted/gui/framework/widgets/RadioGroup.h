#pragma once

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QRadioButton;
class QWheelEvent;

namespace kub {

// A titled group of radio buttons, one per item text, stacked vertically. Reports the checked
// item by index and by text, once per change, and steps through the items with the wheel.
class RadioGroup : public QGroupBox
{
    Q_OBJECT

public:
    explicit RadioGroup(QWidget *parent = nullptr);

    void setTitle(const QString &title);

    void addItem(const QString &text);
    void addItems(const QStringList &texts);
    void removeItem(int index);
    void removeItem(const QString &text);
    void removeItems(const QStringList &texts);
    void clear();

    int count() const;
    bool isOutOfRange(int index) const;
    int indexOf(const QString &text) const;
    QString itemText(int index) const;
    // The first checked button; -1 and the empty text when none is.
    int currentIndex() const;
    QString currentText() const;
    // A negative index asks every button to uncheck, which Qt refuses for the checked one of an
    // exclusive set, so the choice stays; an index past the end does nothing.
    void setCurrentIndex(int index);
    void setCurrentText(const QString &text);

signals:
    void currentChanged(int index);
    void currentChanged(QString text);

protected:
    void wheelEvent(QWheelEvent *event) override;

private slots:
    void onSelect();

private:
    QList<QRadioButton *> buttons;
    QRadioButton *currentButton = nullptr;
};

} // namespace kub

#include <sk/source/base/CheckedConnect.h>
#include <ted/gui/framework/controls/SimpleFader.h>
#include <ted/gui/framework/controls/SliderPartValues.h>

#include "ui_SimpleFader.h"

#include <QWheelEvent>

#include <algorithm>
#include <limits>

namespace kub::ted::gui {

SimpleFader::SimpleFader(QWidget *parent)
    : QWidget(parent)
    , form(std::make_unique<Ui::SimpleFader>())
{
    form->setupUi(this);
    kub::checkedConnect(form->tracker, SIGNAL(tracking(int)), this, SLOT(setValueByDrag(int)));
    kub::checkedConnect(form->lineEdit, SIGNAL(textEdited(QString)), this, SLOT(changeLineEditTextColor()));
    kub::checkedConnect(form->lineEdit, SIGNAL(returnPressed()), this, SLOT(setValueByLineEdit()));
    kub::checkedConnect(form->lineEdit, SIGNAL(keyPressed(int)), this, SLOT(setValueByLineEditKeyEvent(int)));
    kub::checkedConnect(this, SIGNAL(valueChanged(QString)), this, SLOT(emitPsDataChangeRequired(QString)));
    kub::checkedConnect(&emitTimer, SIGNAL(timeout()), this, SLOT(timerSlot()));
    form->lineEdit->setMinimumWidth(36);
    lastEmitTime.start();
    emitTimer.setInterval(2 * emitInterval);
    emitTimer.setSingleShot(true);
    textColor = form->lineEdit->palette().color(QPalette::WindowText);
}

SimpleFader::~SimpleFader() = default;

void SimpleFader::widenDragStrips(QWidget *window)
{
    for (SimpleFader *fader : window->findChildren<SimpleFader *>())
        fader->form->tracker->setMinimumWidth(WindowStripWidth);
}

void SimpleFader::setValue(quint64 v)
{
    applyValue(v);
    emitValue(value_);
    pendingValue = value_;
}

void SimpleFader::setRange(quint64 min, quint64 max)
{
    if (max < min)
        return;
    minimum_ = min;
    maximum_ = max;
    setValue(qBound(min, value_, max));
}

void SimpleFader::setMinimum(quint64 min)
{
    if (min > maximum_)
        return;
    minimum_ = min;
    if (value_ < min)
        setValue(min);
}

void SimpleFader::setMaximum(quint64 max)
{
    if (max < minimum_)
        return;
    maximum_ = max;
    if (value_ > max)
        setValue(max);
}

void SimpleFader::setDragResolution(qint64 pixels)
{
    dragResolution = pixels;
    const double step = double(maximum_ - minimum_) / double(quint64(pixels));
    // Written so that a step too large for int (or no number at all) gives the largest step.
    dragStep = step < double(std::numeric_limits<int>::max()) ? int(step) : std::numeric_limits<int>::max();
}

void SimpleFader::updateDragStep()
{
    setDragResolution(dragResolution);
}

void SimpleFader::setEmitInterval(int ms)
{
    emitInterval = ms;
    emitTimer.setInterval(2 * ms);
}

void SimpleFader::setValue(const QString &value)
{
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    setValue(ok ? quint64(number) : defaultValue_);
}

void SimpleFader::setValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
        setValue(quint64(value.toUInt()));
        break;
    case QMetaType::QString:
        setValue(value.toString());
        break;
    default:
        emitValue(value_);
        break;
    }
}

void SimpleFader::setItemList(const QStringList &)
{
}

QString SimpleFader::valueString() const
{
    return QString::number(value_);
}

void SimpleFader::setParameterAttrib(const PsParameterAttrib *attrib)
{
    setRange(quint32(attrib->min), quint32(attrib->max));
    displayOffset = quint32(attrib->displayOffset);
    setValue(quint64(quint32(attrib->defaultValue)));
    defaultValue_ = quint32(attrib->defaultValue);
}

int SimpleFader::valueDistance(const QString &from, const QString &to) const
{
    return integerValueDistance(from, to);
}

QString SimpleFader::steppedValue(const QString &value, int steps) const
{
    bool ok = false;
    const int v = value.toInt(&ok);
    if (!ok)
        return value;
    const qint64 stepped = qint64(v) + steps;
    const qint32 low = qint32(quint32(minimum_));
    const qint32 high = qint32(quint32(maximum_));
    return QString::number(stepped < low ? low : qMin<qint64>(stepped, high));
}

qint64 SimpleFader::toDisplayValue(quint64 v)
{
    return qint64(v - quint64(displayOffset));
}

qint64 SimpleFader::fromDisplayValue(qint64 number)
{
    return qint64(quint64(number) + quint64(displayOffset));
}

void SimpleFader::emitValue(quint64 v)
{
    resetLineEditTextColor();
    emit valueChanged(v);
    emit valueChanged(QString::number(v));
}

bool SimpleFader::stepsFromShownValue(const QEvent *event) const
{
    return event->type() == QEvent::Wheel;
}

void SimpleFader::wheelEvent(QWheelEvent *event)
{
    const int sign = event->angleDelta().y() >= 0 ? 1 : -1;
    setValue(addWithSaturation(value_, qint64(sign) * wheelStep));
    event->accept();
}

void SimpleFader::setValueByDrag(int dx)
{
    takeStep([this, dx] { setValueThrottled(addWithSaturation(value_, qint64(dx) * dragStep)); });
}

void SimpleFader::setValueByLineEdit()
{
    bool ok = false;
    const qint64 number = form->lineEdit->text().toLongLong(&ok, displayBase == Hexadecimal ? 16 : 10);
    quint64 v = value_;
    if (ok) {
        const qint64 shifted = fromDisplayValue(number);
        v = shifted < 0 ? 0 : quint64(shifted);
    }
    setValue(v);
}

void SimpleFader::setValueByLineEditKeyEvent(int key)
{
    int step = 0;
    if (key == Qt::Key_Up)
        step = keyStep;
    else if (key == Qt::Key_Down)
        step = -keyStep;
    else
        return;
    takeStep([this, step] { setValue(addWithSaturation(value_, step)); });
}

void SimpleFader::changeLineEditTextColor()
{
    QPalette p = form->lineEdit->palette();
    p.setColor(QPalette::All, QPalette::Text, QColor(255, 0, 0));
    form->lineEdit->setPalette(p);
}

void SimpleFader::resetLineEditTextColor()
{
    QPalette p = form->lineEdit->palette();
    p.setColor(QPalette::All, QPalette::Text, textColor);
    form->lineEdit->setPalette(p);
}

void SimpleFader::timerSlot()
{
    emitValue(pendingValue);
}

void SimpleFader::emitPsDataChangeRequired(QString text)
{
    emit psDataChangeRequired(text);
    lastValue = text;
}

void SimpleFader::applyValue(quint64 v)
{
    if (v > maximum_)
        v = maximum_;
    if (v < minimum_)
        v = minimum_;
    value_ = v;
    const int base = displayBase == Hexadecimal ? 16 : 10;
    form->lineEdit->setText(QString::number(toDisplayValue(v), base).toUpper());
}

void SimpleFader::setValueThrottled(quint64 v)
{
    applyValue(v);
    if (lastEmitTime.elapsed() > emitInterval) {
        lastEmitTime.restart();
        emitValue(value_);
        emitTimer.stop();
    } else {
        emitTimer.start();
    }
    pendingValue = value_;
}

quint64 SimpleFader::addWithSaturation(quint64 v, qint64 delta)
{
    if (delta >= 0) {
        const quint64 d = quint64(delta);
        return v > std::numeric_limits<quint64>::max() - d ? std::numeric_limits<quint64>::max() : v + d;
    }
    const quint64 d = quint64(-(delta + 1)) + 1;
    return v < d ? 0 : v - d;
}

} // namespace kub::ted::gui

#include "moc_SimpleFader.cpp"

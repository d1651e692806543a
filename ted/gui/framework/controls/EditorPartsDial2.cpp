#include <ted/gui/framework/controls/EditorPartsDial2.h>

#include <sk/source/base/CheckedConnect.h>
#include <ted/gui/framework/widgets/SimpleFaderLineEdit.h>

#include <QAction>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

namespace kub::ted::gui {

namespace {
constexpr double kSmallestValuePointSize = 6.0; // still readable on a small knob
} // namespace

EditorPartsDial2::EditorPartsDial2(QWidget *parent)
    : EditorPartsDial(parent), EditorPartsSliderMixin(this), hideTimer(new QTimer(this))
{
    hideTimer->setInterval(kHideDelayMs);
    hideTimer->setSingleShot(true);

    kub::checkedConnect(this, SIGNAL(valueChanged(int)), this, SLOT(onDialValueChanged(int)));
    kub::checkedConnect(this, SIGNAL(sliderPressed()), this, SLOT(onSliderPressed()));
    kub::checkedConnect(this, SIGNAL(sliderReleased()), this, SLOT(onSliderReleased()));
    kub::checkedConnect(hideTimer, SIGNAL(timeout()), this, SLOT(hideLineEdit()));
}

EditorPartsDial2::~EditorPartsDial2()
{
    if (!lineEdit)
        return;
    // The box has no parent; it tells the dial nothing more while it goes.
    lineEdit->disconnect(this);
    lineEdit->removeEventFilter(this);
}

SimpleFaderLineEdit *EditorPartsDial2::inputBox()
{
    if (lineEdit)
        return lineEdit.get();
    lineEdit = std::make_unique<SimpleFaderLineEdit>();
    lineEdit->setWindowFlags(Qt::Popup);
    kub::checkedConnect(lineEdit.get(), SIGNAL(keyPressed(int)), this, SLOT(onLineEditKeyPressed(int)));
    kub::checkedConnect(lineEdit.get(), SIGNAL(editingFinished()), this, SLOT(onLineEditEditingFinished()));
    lineEdit->installEventFilter(this);
    lineEdit->hide();
    onDialValueChanged(value());
    return lineEdit.get();
}

void EditorPartsDial2::setViewMode(bool on)
{
    viewMode = on;
    if (on)
        showLineEdit();
    else
        hideLineEdit();
}

void EditorPartsDial2::onRegistered()
{
    QAction *action = partsMenu.addAction(QStringLiteral("Show Input Box"));
    kub::checkedConnect(action, SIGNAL(triggered()), this, SLOT(showLineEdit()));
}

bool EditorPartsDial2::isValueSettled() const
{
    return EditorPartsSliderMixin::isValueSettled();
}

bool EditorPartsDial2::isChangeRefused() const
{
    return isDragRefused();
}

QString EditorPartsDial2::currentPsDataValue()
{
    return EditorPartsSliderMixin::currentPsDataValue();
}

void EditorPartsDial2::setLineEditText(const QString &text)
{
    inputBox()->setText(text);
}

QString EditorPartsDial2::valueText(int value) const
{
    return QString::number(qint64(value) - centerValue());
}

void EditorPartsDial2::setHideDelay(int ms)
{
    hideTimer->setInterval(ms);
}

void EditorPartsDial2::performSliderPress()
{
    // The slider's own sliderPressed() runs the press, once.
    setSliderDown(true);
}

void EditorPartsDial2::performSliderRelease()
{
    setSliderDown(false);
}

void EditorPartsDial2::onDialValueChanged(int value)
{
    // A box not made yet takes the text when it is made.
    if (lineEdit)
        setLineEditText(valueText(value));
}

void EditorPartsDial2::onLineEditEditingFinished()
{
    bool ok = false;
    const int number = lineEdit->text().toInt(&ok);
    if (ok)
        setValueWithin(qint64(number) + centerValue());
    hideLineEdit();
}

void EditorPartsDial2::setValueWithin(qint64 value)
{
    setValue(int(std::clamp<qint64>(value, minimum(), maximum())));
}

void EditorPartsDial2::hideLineEdit()
{
    if (!viewMode && lineEdit)
        lineEdit->hide();
}

void EditorPartsDial2::onLineEditKeyPressed(int key)
{
    switch (key) {
    case Qt::Key_Return:
        // The number is applied already.
        lineEdit->clear();
        lineEdit->clearFocus();
        break;
    case Qt::Key_Escape:
        // Nothing is applied: with its text gone the box finds no number when it loses the focus.
        // A pop-up that never had the focus loses none, so it is hidden here.
        lineEdit->clear();
        lineEdit->clearFocus();
        hideLineEdit();
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        takeStep([this, key] { setValueWithin(qint64(value()) + (key == Qt::Key_Up ? 1 : -1)); });
        break;
    default:
        break;
    }
}

void EditorPartsDial2::showLineEdit()
{
    SimpleFaderLineEdit *box = inputBox();
    const QSize size(width(), box->sizeHint().height());
    const QPoint topLeft = mapToGlobal(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2));
    box->setGeometry(QRect(topLeft, size));
    onDialValueChanged(value());
    if (isVisible())
        box->show();
}

void EditorPartsDial2::onSliderPressed()
{
    onDragPressed();
}

void EditorPartsDial2::onSliderReleased()
{
    onDragReleased([this] { emit valueChanged(value()); });
}

bool EditorPartsDial2::eventFilter(QObject *watched, QEvent *event)
{
    // While the pop-up is open Qt gives the wheel to it alone; it lies over the dial, so its
    // wheel turns the dial.
    if (watched == lineEdit.get() && event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        // The box passes no filter of the page's.
        takeStep([this, wheel] { wheelEvent(wheel); });
        return true;
    }
    if (watched == lineEdit.get() && event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // A click beside the pop-up closes it.
        if (!lineEdit->rect().contains(mouse->position().toPoint())) {
            hideLineEdit();
            return true;
        }
    }
    return EditorPartsDial::eventFilter(watched, event);
}

void EditorPartsDial2::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return)
        showLineEdit();
    else
        EditorPartsDial::keyPressEvent(event);
}

void EditorPartsDial2::mousePressEvent(QMouseEvent *event)
{
    hideTimer->stop();
    EditorPartsDial::mousePressEvent(event);
}

void EditorPartsDial2::mouseReleaseEvent(QMouseEvent *event)
{
    EditorPartsDial::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton)
        inputBox()->setFocus(Qt::OtherFocusReason);
    else
        hideLineEdit();
}

void EditorPartsDial2::wheelEvent(QWheelEvent *event)
{
    EditorPartsDial::wheelEvent(event);
    hideTimer->start();
}

void EditorPartsDial2::paintEvent(QPaintEvent *event)
{
    EditorPartsDial::paintEvent(event);
    QPainter painter(this);
    painter.setPen(Qt::white);
    const QString text = valueText(value());
    // A text wider than the knob (the master tuning's "440.0") is drawn smaller until it fits in
    // the square inside the knob's circle.
    const double room = std::min(width(), height()) * 0.7;
    const int textWidth = painter.fontMetrics().horizontalAdvance(text);
    if (textWidth > room && room > 0) {
        QFont font = painter.font();
        if (font.pointSizeF() > 0)
            font.setPointSizeF(std::max(kSmallestValuePointSize, font.pointSizeF() * room / textWidth));
        else
            font.setPixelSize(std::max(int(kSmallestValuePointSize), int(font.pixelSize() * room / textWidth)));
        painter.setFont(font);
    }
    painter.drawText(rect(), Qt::AlignCenter, text);
}

} // namespace kub::ted::gui

#include "moc_EditorPartsDial2.cpp"

#pragma once

#include <QColor>
#include <QPalette>
#include <QToolButton>

namespace kub {

// A tool button that toggles an on/off state on every press and shows it lit or unlit, either
// through two palettes or through a style sheet. With `inverted` the lit look belongs to off.
class IlluminatedSwitchButton : public QToolButton
{
    Q_OBJECT

public:
    explicit IlluminatedSwitchButton(QWidget *parent = nullptr);

    bool state() const { return switchState; }
    bool isOff() const { return !switchState; }

    // Sets the state and reports it on every call, also when it did not change.
    virtual void setState(bool state);

    bool isStyleSheetMode() const { return styleSheetMode; }
    // Turning the style-sheet look off clears the button's style sheet.
    void setStyleSheetMode(bool on);

    void setOnColor(const QColor &color);
    void setOffColor(const QColor &color);
    QPalette onColorPalette() const { return onPalette; }
    QPalette offColorPalette() const { return offPalette; }

    bool isInverted() const { return inverted; }
    // Shows at the next setState.
    void setInverted(bool inverted);

    // The unlit look of the style-sheet mode, shared by every button.
    static QString offStyleSheet();

public slots:
    void toggle();

signals:
    void stateChanged(bool state);
    // The previous state.
    void stateChanged(QWidget *button, bool previous);

protected:
    // For a button that never shows the style-sheet look: it starts in palette mode, so that no
    // style sheet is ever parsed for it (each one costs a button several kilobytes).
    IlluminatedSwitchButton(QWidget *parent, bool styleSheetLook);

    // A setState in three steps, the look between them left to the caller: store first (returns
    // the previous state), then show, then report the new state and the previous one.
    bool storeState(bool state);
    void reportState(bool state, bool previous);

private:
    QString litStyleSheet() const;

    bool switchState = false;
    bool inverted = false;
    QPalette offPalette;
    QPalette onPalette;
    QColor onColor;
    bool styleSheetMode = true;
};

} // namespace kub

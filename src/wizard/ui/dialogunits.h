#pragma once
// Dialog units: the wizard's dialogs give their controls' rectangles and hit
// areas in units of the dialog font (x in quarters of the average character
// width, y in eighths of the character height), as their templates do.
#include <QFont>
#include <QRect>

class QWidget;

class CWizDialogUnits {
public:
    explicit CWizDialogUnits(const QFont& font);
    explicit CWizDialogUnits(const QWidget* widget);

    int X(int units) const { return units * m_BaseX / 4; }
    int Y(int units) const { return units * m_BaseY / 8; }
    QRect Rect(int x, int y, int width, int height) const { return QRect(X(x), Y(y), X(width), Y(height)); }
    // A rectangle given by its corners (left, top, right, bottom).
    QRect Corners(int left, int top, int right, int bottom) const
    {
        return QRect(QPoint(X(left), Y(top)), QPoint(X(right) - 1, Y(bottom) - 1));
    }
    QSize Size(int width, int height) const { return QSize(X(width), Y(height)); }

private:
    int m_BaseX = 6;
    int m_BaseY = 13;
};

#pragma once
// The disc where a branch wire leaves its parent wire. A sheet holds
// hundreds; where a disc lands on whole pixels it is copied from a picture
// made once per colour and zoom, which gives the very pixels of drawing it.
#include <QColor>
#include <QPoint>

class QPainter;

// The disc of diameter 10 around `centre` (document units), filled with
// `color` and no outline, on the painter's current transform.
void DrawJunctionDisc(QPainter* painter, QPoint centre, const QColor& color);

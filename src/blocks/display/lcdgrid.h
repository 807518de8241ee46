#pragma once
// A read-only picture of the controller's screen: 4 rows of 10 or 12 cells,
// each with a character, a text colour and a background colour.
#include <QColor>
#include <QWidget>

#include <vector>

class CZNTLcdGrid : public QWidget {
    Q_OBJECT
public:
    struct Cell {
        QChar ch = u' ';
        QColor fore = Qt::black;
        QColor back = Qt::white;
    };

    explicit CZNTLcdGrid(int columns, QWidget* parent = nullptr);

    int mfi_GetColumns() const { return mi_Columns; }
    void mf_SetColumns(int columns);
    void mf_Clear();
    void mf_SetCell(int row, int column, QChar ch, const QColor& fore);
    void mf_SetBack(int row, int column, const QColor& back);
    const Cell& mfC_Cell(int row, int column) const;
    // The characters row by row, for tests and tooltips.
    QString mfC_Text() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int mi_Columns;
    std::vector<Cell> m_Cells;
};

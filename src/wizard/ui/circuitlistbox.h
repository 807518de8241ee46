#pragma once
// A list whose rows are whole circuits: each row draws one circuit map,
// right-aligned, selected rows marked. The function-order page lists the
// possible orders of the chained functions in it.
#include <QListWidget>
#include <vector>

class CWizCircuitMap;

class CCircuitListBox : public QListWidget {
    Q_OBJECT
public:
    explicit CCircuitListBox(QWidget* parent);

    // Appends a row; the first row added is selected.
    int AddCircuit(CWizCircuitMap* circuit);
    void Reset();
    CWizCircuitMap* GetSelectedCircuit() const;
    CWizCircuitMap* CircuitAt(int row) const;
    // The width and height the list needs for its widest and tallest row.
    QSize GetExtent() const;

private:
    std::vector<CWizCircuitMap*> mC_Circuits;
    QSize mC_Largest{0, 0};
};

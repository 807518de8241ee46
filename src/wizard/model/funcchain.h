#pragma once
// The chain of functions that drives a design's output: which function
// items belong to it (one of each kind, in the order they were entered),
// its driven end (the head) and its inputs, the bit inputs fed from outside
// the chain. The design set hangs conditions and drive signals on the
// inputs by their index.
#include <utility>
#include <vector>

class CWizBlockItem;
class CWizBlockSet;

class CWizFuncChain {
public:
    // The pages handle a set (or only) input and a reset input.
    static constexpr int kMaxInputs = 2;

    explicit CWizFuncChain(CWizBlockSet* owner = nullptr) : m_Owner(owner) {}

    bool SetOwner(CWizBlockSet* owner);
    void Clear();
    bool Contains(const CWizBlockItem* item) const;
    bool Track(CWizBlockItem* item);
    CWizBlockItem* GetHead();
    int GetNoOfInputs() const { return int(m_InputItems.size()); }
    bool GetInput(int n, CWizBlockItem*& item, int& pin) const;
    // Adds a function of the kind (item kind code); FALSE when there is no
    // owner, the kind is in the chain already, or it would make a third input.
    bool AddFunction(int kind);
    CWizBlockItem* FindFunction(int kind) const;
    bool RemoveFunction(int kind);
    bool Remove(CWizBlockItem* item);
    bool IsChanged() const { return m_Changed; }
    // The chain's items in the order they were entered.
    std::vector<CWizBlockItem*> Items() const;

private:
    bool Walk(int& a, CWizBlockItem* item);
    void SetInput(int n, CWizBlockItem* item, int pin);
    void SpliceAtInput(int k, CWizBlockItem* item, int pin);
    bool Unlink(CWizBlockItem* item);
    bool FindFeeding(const CWizBlockItem* item, CWizBlockItem*& down, int& downPin) const;
    void RemoveInput(int n);
    void Retrack();
    CWizBlockItem* FindEnd() const;

    std::vector<std::pair<int, CWizBlockItem*>> m_Classes;
    CWizBlockItem* m_Head = nullptr;
    std::vector<CWizBlockItem*> m_InputItems;
    std::vector<int> m_InputPins;
    bool m_Changed = false;
    CWizBlockSet* m_Owner = nullptr;
};

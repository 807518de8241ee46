#pragma once
// The wizard item of a signal: an input or output terminal, a special
// signal, or another device the wizard treats as a signal. Its pins follow
// its device; an input takes a word output while it shows an analog icon.
#include "kinds/typecodes.h"
#include "wizard/model/wizblockitem.h"

class CZNTFbdIoRect;

class CWizSig : public CWizBlockItem {
public:
    CWizSig();
    CWizBlockItem* CreateSameKind() const override { return new CWizSig; }

    bool InitNewItem(CZNTDoc* doc) override;
    bool CopyItem(const CWizBlockItem* other) override;
    bool ImportBlockItem(CZNTBlockItem* block, CZNTDoc* doc) override;
    void SetIconName(const QByteArray& name) override;
    bool SetDeviceInfo(unsigned code, unsigned number) override;
    int GetChainInputPin(CWizPin** pin) override;
    bool IsSignal() const override { return true; }
    int GetBlockType() const override { return TypeCode::Sig; }
    bool DrawIcon(QPainter* dc, int x, int y, int state) override;
    void PlaceNode(CWizCircuitNode* node, int x, int y) override;
    // Turns an I/O slot of the main sheet into a terminal item.
    virtual bool ImportIoRect(CZNTFbdIoRect* rect, CZNTDoc* doc);

    bool IsInputSignal() const { return m_Direction == 0; }
    bool IsOutputSignal() const { return m_Direction == 1; }
    int GetAnalogValue() const { return m_AnalogValue; }
    bool SetSpecialSig(int type, CZNTDoc* doc);
    bool IsSpecialSig(int type) const;
    // Without a program every name but "METER" is digital.
    static bool IsDigitalIcon(const CZNTDoc* program, const QByteArray& name);
    void SetOutputPinKind(int kind);

private:
    static bool IsInputCode(unsigned code);
    int m_Direction = 0;
    int m_AnalogValue = 0;
};

#pragma once
// A wire joining an output pin to an input pin on a sheet of the FBD
// document. This holds the wire's two ends and the operations blocks and pins
// call on it; routing and drawing are the wires' own part.
#include "model/drawobj.h"

class CZNTConnect : public CZNTDrawObj {
    KAL_DECLARE_DYNAMIC(CZNTConnect)
public:
    CZNTConnect() = default;
    CZNTConnect(const DocRect& rect, CZNTDoc* doc) : CZNTDrawObj(rect, doc) {}

    unsigned IsA() const override { return 400; }

    struct End {
        unsigned letter = 0;
        unsigned number = 0;
        int pin = 0;
        int blockId = -1;
    };

    // Device at the other end from (own letter, own number).
    bool mfb_GetConnectDeviceInfo(unsigned ownLetter, unsigned ownNumber, unsigned& letter, unsigned& number) const;
    bool mfb_GetConnectDeviceId(int ownBlockId, int& id) const;
    int mfi_GetConnectedPin(int ownBlockId) const;

    void mf_SetFromPin(unsigned letter, unsigned number, int pin) { m_From.letter = letter; m_From.number = number; m_From.pin = pin; }
    void mf_SetFromPinId(int blockId) { m_From.blockId = blockId; }
    void mf_SetToPin(unsigned letter, unsigned number, int pin) { m_To.letter = letter; m_To.number = number; m_To.pin = pin; }
    void mf_SetToPinId(int blockId) { m_To.blockId = blockId; }
    const End& mfC_GetFrom() const { return m_From; }
    const End& mfC_GetTo() const { return m_To; }
    int mfi_GetParentWireId() const { return mi_ParentWireId; }
    void mf_SetParentWireId(int id) { mi_ParentWireId = id; }
    unsigned mfui_GetColor() const { return mui_Color; }

    // What blocks tell their wires; routing happens in the wires' own code.
    virtual void mf_IconDeleted(int blockId);
    virtual void mf_ChangeDeviceInfo(bool inputEnd, unsigned letter, unsigned number, int blockId);
    virtual void mf_ChangeConnectedDevice(int blockId, int pin);
    virtual void mf_SetColor(unsigned color) { mui_Color = color; }
    virtual void mf_Redraw() {}
    virtual bool mfb_IsWireToRedraw(int blockId, int pin) const { return false; }
    virtual void mf_ModifyWire(int blockId, int pin) {}
    virtual void mf_ChangeInIORect() {}
    void mf_SetMovedFlag(bool moved) { mb_Moved = moved ? 1 : 0; }
    bool mfb_GetMovedFlag() const { return mb_Moved != 0; }

protected:
    End m_From;
    End m_To;
    int mi_ParentWireId = -1;
    unsigned mui_Color = 0;
    int mb_Moved = 0;
};

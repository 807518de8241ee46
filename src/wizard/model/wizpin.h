/*
 * Declares a pin with a type, a position and a side, plus the link to its partner as device code,
 * number, pin index and id. The pin index alone decides whether the pin counts as connected. A new
 * pin can be built as a copy, but assignment is deleted, so an existing pin cannot be overwritten
 * as a whole.
 */
#pragma once
// One connection point of a wizard item. Unlike a diagram pin, which refers
// to a wire, it records its partner directly: the device of the connected
// item and the index of the pin there.
#include <QPoint>

class CZNTPin;
class CWizBlockItem;

class CWizPin {
public:
    // BitOut and WordOut double as the kinds 0 and 1 that CWizSig::SetOutputPinKind passes to
    // AddPin, so renumbering them would change the pins of signals.
    enum Type { BitOut = 0, WordOut = 1, BitIn = 2, WordIn = 3, BitIn2 = 4, None = -1 };
    enum Side { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    CWizPin() = default;
    CWizPin(QPoint position, int side, int type) : m_Type(type), m_Position(position), m_Side(side) {}
    explicit CWizPin(const CZNTPin* pin);
    CWizPin(const CWizPin&) = default;
    CWizPin& operator=(const CWizPin&) = delete;
    virtual ~CWizPin() = default;

    int GetPinType() const { return m_Type; }
    QPoint GetPosition() const { return m_Position; }
    int GetSide() const { return m_Side; }
    bool GetConnectedDeviceInfo(unsigned& code, unsigned& number, int& pin) const;
    bool GetConnectedDevice(unsigned& code, unsigned& number) const;
    int GetConnectedPin() const { return m_ConnPin; }
    int GetConnectedId() const { return m_ConnId; }
    void SetPinType(int type) { m_Type = type; }
    // Index 0 is a real partner pin, so the test must be against -1, not against zero.
    bool IsConnected() const { return m_ConnPin != -1; }
    bool CanConnect(const CWizPin* other) const;
    bool IsConnectedTo(const CWizBlockItem* item) const;
    bool SetConnection(unsigned code, int number, int pin);
    bool Disconnect();
    void CopyConnection(const CWizPin* other);
    void InitConnection(unsigned code, int number, int pin, int id);
    void SetFromPin(const CZNTPin* pin);
    bool TakeChanged();
    bool IsDifferent(const CWizPin* other) const;
    bool IsInput() const { return m_Type == BitIn || m_Type == WordIn || m_Type == BitIn2; }

    static bool TypesFit(int a, int b);

private:
    int m_Type = None;
    QPoint m_Position;
    int m_Side = Left;
    unsigned m_ConnCode = 0;
    int m_ConnNumber = -1;
    int m_ConnId = -1;
    int m_ConnPin = -1;
    bool m_Changed = false;
};

#pragma once
// One entry of the program-wide palette-button registry: what a dynamic
// palette button inserts (a user input or output signal, or a registered
// user function), by name.
#include "platform/archive.h"

#include <QByteArray>

class CZNTAccUSigInfo : public kal::platform::Object {
    KAL_DECLARE_SERIAL(CZNTAccUSigInfo)
public:
    CZNTAccUSigInfo() = default;
    CZNTAccUSigInfo(const QByteArray& name, int kind, int flag) : mC_Name(name), mi_Kind(kind), mi_Flag(flag) {}

    void Serialize(kal::platform::Archive& ar) override;
    unsigned IsA() const { return 903; }

    QByteArray mC_Name;
    qint32 mi_Kind = 0; // 0 input icon, 1 output icon, 3 user function
    qint32 mi_Flag = 0; // signals: 1 analog; user functions: 1
};

#pragma once
// A block of any type code for the link tests: the link reads only its type,
// object id, window id and device.
#include "model/blockitem.h"

#include <memory>

class TestBlock : public CZNTBlockItem {
public:
    TestBlock(unsigned type, int id, unsigned letter = 'B', int deviceType = 0)
        : m_type(type)
    {
        mf_SetId(id);
        mf_SetDeviceInfo(letter, unsigned(id));
        mf_SetDeviceType(deviceType);
    }
    unsigned IsA() const override { return m_type; }

private:
    unsigned m_type;
};

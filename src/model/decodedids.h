#pragma once
// The object id of a decoded object of a program read back from the
// controller, as the program's reader of decoded objects gives it: the model
// knows the decoded objects only by name.
class CMidBlockItem;

class CZNTDecodedIds {
public:
    virtual ~CZNTDecodedIds() = default;
    virtual int mfi_GetObjectId(const CMidBlockItem* item) = 0;
};

#pragma once
// Common base of what the wizard's pair-keyed maps hold: items and
// special-signal records.
class CWizObject {
public:
    virtual ~CWizObject() = default;
};

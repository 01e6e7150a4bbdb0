#pragma once

// What a document tells its views about a change, beyond "show it again": a document and its views
// agree on the kinds they pass, and a view that knows a kind casts to it.
class CUpdateHint {
public:
    virtual ~CUpdateHint() = default;
};

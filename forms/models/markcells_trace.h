#pragma once
// The mark cells' trace of a yes-or-no answer.

inline const char* boolText(bool b) {
    return b ? "true" : "false";
}

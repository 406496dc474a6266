// The automation classes the platform provides, created by ProgID through
// InstantiateComObject.
#pragma once

#include <memory>

#include "platform/com/com.h"

namespace tangxi::com {

// "VBScript.RegExp": regular expressions over PCRE2 (regexp.cpp).
std::shared_ptr<Dispatch> CreateRegExp();

// Whether two member or class names are equal, ignoring ASCII case.
bool SameName(std::string_view a, std::string_view b);

}  // namespace tangxi::com

// The automation classes the platform provides, created by ProgID through
// InstantiateComObject.
#pragma once

#include <memory>

#include "platform/com/com.h"

namespace tangxi::com {

// "VBScript.RegExp": regular expressions over PCRE2 (regexp.cpp).
std::shared_ptr<Dispatch> CreateRegExp();

// "ADODB.Stream": bytes read back as text in a named charset, over iconv
// (stream.cpp).
std::shared_ptr<Dispatch> CreateStream();

// Whether two member or class names are equal, ignoring ASCII case.
bool SameName(std::string_view a, std::string_view b);

}  // namespace tangxi::com

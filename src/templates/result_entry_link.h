#pragma once
// How the coded-interpretation list reaches result entry, which stands above
// the templates: the program installs the link at start-up (app/hooks.cpp).

#include <QString>

#include <functional>

namespace templates {

// Appends a template's text (plain text) to the open result-entry window's
// result and puts the template's code in its code box; false when no
// result-entry window is open. Empty until the program installs it.
using ResultEntryAppend = std::function<bool(const QString &text, const QString &code)>;
ResultEntryAppend &AppendToResultEntry();

} // namespace templates

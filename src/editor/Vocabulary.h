// The word lists and colour classes that the colouring engine reads.
#pragma once

#include "base/Colour.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

// Cuts text at every occurrence of sep; an empty text gives no entries, two
// separators in a row give an empty entry. Entries are not trimmed.
std::vector<std::string> CutList(std::string_view text, std::string_view sep);
// Removes leading and trailing spaces (code 32 only).
std::string TrimSpaces(std::string_view text);

// Empty entries stay in the arrays, as the cut gives them; the passes that read
// the arrays skip them, so they never match anywhere.
class Vocabulary {
public:
    Vocabulary();

    Colour RGB_COMMENT = DefaultColours[ColourClass::Comments];
    Colour RGB_STRING = DefaultColours[ColourClass::Strings];
    Colour RGB_RESERVED = DefaultColours[ColourClass::Reserved];
    Colour RGB_FUNCTIONS = DefaultColours[ColourClass::Functions];
    Colour RGB_OPERATORS = DefaultColours[ColourClass::Operators];
    Colour RGB_NORMAL = NormalColour;

    // The five user colours at once.
    ColourSet Colours() const;
    void SetColours(const ColourSet& colours);

    // Called with the property's signalled name after every let that signals.
    std::function<void(const std::string& name)> PropertyChanged;

    const std::string& STR_PalabrasClaves() const { return palabrasClaves_; }
    void SetSTR_PalabrasClaves(std::string_view text);
    const std::string& STR_Funciones() const { return funciones_; }
    void SetSTR_Funciones(std::string_view text);
    void SetSTR_FunctionsSyntax(std::string_view text);
    const std::string& STR_Operadores() const { return operadores_; }
    void SetSTR_Operadores(std::string_view text);
    const std::string& STR_Commentarios() const { return commentarios_; }
    void SetSTR_Commentarios(std::string_view text);
    const std::string& STR_Delimitadores() const { return delimitadores_; }
    void SetSTR_Delimitadores(std::string_view text);

    std::int16_t EnabledAutoComplete() const { return enabledAutoComplete_; }
    void SetEnabledAutoComplete(std::int16_t v);
    std::int16_t EnabledShowFunc() const { return enabledShowFunc_; }
    void SetEnabledShowFunc(std::int16_t v);
    // Only the check-box value 1 switches a feature on.
    bool AutoCompleteOn() const { return enabledAutoComplete_ == 1; }
    bool ShowFuncOn() const { return enabledShowFunc_ == 1; }

    // Colours back to their defaults, the four start-up lists through their
    // setters (so they signal), both switches to 0 without a signal.
    void SetDefaults();

    std::vector<std::string> KeywordList;
    std::vector<std::string> FunctionList;
    std::vector<std::string> SyntaxList;
    std::vector<std::string> OperatorList;
    std::vector<std::string> CommentList;
    std::vector<std::string> DelimiterList;

    // Bumped by every let of a list the colouring passes read, so a matcher
    // built from the lists knows when to rebuild.
    std::uint64_t Generation() const { return generation_; }

    static const char* const DefaultKeywords;
    static const char* const DefaultOperators;
    static const char* const DefaultComments;
    static const char* const DefaultDelimiters;

private:
    void Signal(const char* name);

    std::string palabrasClaves_, funciones_, operadores_, commentarios_, delimitadores_;
    std::int16_t enabledAutoComplete_ = 0;
    std::int16_t enabledShowFunc_ = 0;
    std::uint64_t generation_ = 0;
};

} // namespace qm

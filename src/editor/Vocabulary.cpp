/*
 * Holds the word lists, colours and switches that describe a script language, with built-in
 * defaults. A list arrives as one delimited string, which its setter cuts into entries. Most list
 * setters also trim and store the text, raise the generation count and only then signal, so a
 * handler finds the new state in place.
 */
#include "editor/Vocabulary.h"

namespace qm {

const char* const Vocabulary::DefaultKeywords =
    "default,local,global,var,enum,if,elseif,else,endif,return,export,program,endprogram,use,include,const,"
    "array,dictionary,break,case,endcase,while,endwhile,dowhile,do,repeat,until,foreach,endforeach,for,"
    "endfor,"
    "function,endfunction,public,in,and,or,not,continue,endenum,next";
// Parted by spaces, not commas, because the comma is itself an entry.
const char* const Vocabulary::DefaultOperators = "( ) [ ] < > : . = & | ! / % + - * ! ; : ~ ^ ,";
const char* const Vocabulary::DefaultComments = "//,/*,*/";
const char* const Vocabulary::DefaultDelimiters = " ,(,\t,\r";

// Empty pieces are kept: "a,,b" gives "a", "", "b", and "a," gives "a", "". Only an empty text
// gives no entries. The separator must not be empty, or the search would never advance.
std::vector<std::string> CutList(std::string_view text, std::string_view sep) {
    std::vector<std::string> out;
    if (text.empty()) return out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(sep, from);
        if (at == std::string_view::npos) {
            out.emplace_back(text.substr(from));
            return out;
        }
        out.emplace_back(text.substr(from, at - from));
        from = at + sep.size();
    }
}

// Strips spaces at the two ends only, not tabs or line ends. Spaces around inner separators stay,
// so " if , else " is later cut at the comma into "if " and " else".
std::string TrimSpaces(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

Vocabulary::Vocabulary() = default;

ColourSet Vocabulary::Colours() const {
    ColourSet c{};
    c[ColourClass::Operators] = RGB_OPERATORS;
    c[ColourClass::Reserved] = RGB_RESERVED;
    c[ColourClass::Functions] = RGB_FUNCTIONS;
    c[ColourClass::Strings] = RGB_STRING;
    c[ColourClass::Comments] = RGB_COMMENT;
    return c;
}

// Leaves RGB_NORMAL alone and raises no signal.
void Vocabulary::SetColours(const ColourSet& colours) {
    RGB_OPERATORS = colours[ColourClass::Operators];
    RGB_RESERVED = colours[ColourClass::Reserved];
    RGB_FUNCTIONS = colours[ColourClass::Functions];
    RGB_STRING = colours[ColourClass::Strings];
    RGB_COMMENT = colours[ColourClass::Comments];
}

void Vocabulary::Signal(const char* name) {
    if (PropertyChanged) PropertyChanged(name);
}

void Vocabulary::SetSTR_PalabrasClaves(std::string_view text) {
    palabrasClaves_ = TrimSpaces(text);
    KeywordList = CutList(palabrasClaves_, ",");
    ++generation_;
    Signal("SRT_PalabrasClaves");
}

void Vocabulary::SetSTR_Funciones(std::string_view text) {
    funciones_ = TrimSpaces(text);
    FunctionList = CutList(funciones_, ",");
    ++generation_;
    Signal("SRT_Funciones");
}

// Cut untrimmed at semicolons, so commas inside an entry survive; neither the generation nor a
// signal follows.
void Vocabulary::SetSTR_FunctionsSyntax(std::string_view text) {
    SyntaxList = CutList(text, ";");
}

void Vocabulary::SetSTR_Operadores(std::string_view text) {
    operadores_ = TrimSpaces(text);
    OperatorList = CutList(operadores_, " ");
    ++generation_;
    Signal("SRT_Operadores");
}

void Vocabulary::SetSTR_Commentarios(std::string_view text) {
    commentarios_ = TrimSpaces(text);
    CommentList = CutList(commentarios_, ",");
    ++generation_;
    Signal("SRT_Commentarios");
}

void Vocabulary::SetSTR_Delimitadores(std::string_view text) {
    delimitadores_ = TrimSpaces(text);
    DelimiterList = CutList(delimitadores_, ",");
    Signal("STR_Delimitadores");
}

void Vocabulary::SetEnabledAutoComplete(std::int16_t v) {
    enabledAutoComplete_ = v;
    Signal("EnabledAutoComplete");
}

void Vocabulary::SetEnabledShowFunc(std::int16_t v) {
    enabledShowFunc_ = v;
    Signal("EnabledShowFunc");
}

// The lists go through their setters, so each is cut afresh and signalled, while the two switches
// are written directly and signal nothing. The function and syntax lists keep their contents.
void Vocabulary::SetDefaults() {
    SetColours(DefaultColours);
    RGB_NORMAL = NormalColour;
    SetSTR_PalabrasClaves(DefaultKeywords);
    SetSTR_Operadores(DefaultOperators);
    SetSTR_Commentarios(DefaultComments);
    SetSTR_Delimitadores(DefaultDelimiters);
    enabledAutoComplete_ = 0;
    enabledShowFunc_ = 0;
}

} // namespace qm

// The names a script, an include or a module declares, read as POL's compiler reads its tokens.
#pragma once

#include "workspace/IncludeResolver.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qm {

struct Parameter {
    std::string name;
    std::string defaultValue; // as written; empty when it has none
    bool byref = false;
    bool unused = false;
};

struct Declaration {
    enum class Kind : std::uint8_t {
        Function,
        Program,
        Constant,
        EnumMember,
        Global,
        Local,
        Parameter,
        Module
    };
    Kind kind = Kind::Function;
    std::string name;
    // Functions, programs and a module's functions.
    std::vector<Parameter> parameters;
    bool exported = false;
    // A constant's or enum member's value, as written; empty when it has none.
    std::string value;
    // Where the name stands: an offset into the text read, and its 1-based line and column.
    std::int32_t offset = 0;
    std::int32_t line = 1;
    std::int32_t column = 1;

    // Name(byref a, b := 0) for a function; the name alone otherwise.
    std::string Signature() const;
    // "function", "constant", ... as the list shows it.
    const char* KindName() const;
};

// A function's or program's body and what is declared in it.
struct Scope {
    std::int32_t bodyStart = 0; // just after the parameters' ")"
    std::int32_t bodyEnd = 0;   // the start of endfunction/endprogram, or the end of the text
    std::vector<Declaration> parameters;
    std::vector<Declaration> locals; // in the order they are declared
};

struct Reference {
    ScriptReference ref;
    std::int32_t line = 1;
};

struct FileDeclarations {
    // Functions, the program, constants, enum members and globals, in the order they stand.
    std::vector<Declaration> declarations;
    std::vector<Scope> scopes;
    // Include and use lines outside comments and strings, in order.
    std::vector<Reference> references;
    // Lower-case name -> the first of `declarations` so named.
    std::unordered_map<std::string, std::size_t> byName;
    // Each declaration's name in lower case, and the declarations' indices in that order.
    std::vector<std::string> keys;
    std::vector<std::uint32_t> order;

    // The first declaration of `lowerName`, or null.
    const Declaration* Named(const std::string& lowerName) const {
        const auto it = byName.find(lowerName);
        return it == byName.end() ? nullptr : &declarations[it->second];
    }

    // The parameters of the function or program around `offset` and its locals
    // declared before it; nothing outside one.
    std::vector<const Declaration*> LocalsAt(std::int32_t offset) const;
};

// `text` with every comment blanked and every string's characters turned into '"', as the
// compiler's lexer finds them; what is left is code, at the same offsets and on the same lines.
std::string MaskCode(std::string_view text);

// Reads `text`: comments and strings are found with the compiler's lexical rules (so a
// "function" in either declares nothing). A module's text (`module`, an .em file) declares
// its functions as `Name(params);` lines.
FileDeclarations ReadDeclarations(std::string_view text, bool module = false);

} // namespace qm

// A module the way POL ships them: constants, then declarations.
const SAMPLE_FLAG := 0x01; // not a function
const SAMPLE_TEXT := "a;b(c)";

CreateItemAtLocation(x, y, z, objtype, amount := 1, realm := _DEFAULT_REALM);
SplitWords( str, delimiter := " ", max_split := -1 ); // trailing comment
ListSorted( list, separator := ",", order := Order(1, 2) );
Empty();
/* a block comment
Commented( x ); */
Spread( who,
        flags := array{} );
SplitWords( again );

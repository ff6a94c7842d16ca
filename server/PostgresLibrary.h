#pragma once

namespace lumosrv {

// libpq, opened when a PostgreSQL store first calls it instead of at launch: most runs (the
// game's embedded server above all) never speak to PostgreSQL, and libpq brings some twenty
// libraries (Kerberos, LDAP, TLS) that every launch would otherwise map and relocate, and that
// would lengthen every later symbol lookup. The server cannot use the engine's lazy libraries:
// it builds without the engine.
class PostgresLibrary {
  public:
    // A function of libpq by name; a libpq that cannot be opened ends the program, as its
    // absence would have at launch.
    static void* symbol(const char* name);
};

}  // namespace lumosrv

// What a connection string of the ODBC command may ask of the driver manager. A connection
// string names the driver the manager loads into the program, so a command file or a macro
// written by someone else could make it load any library: the command connects only through
// drivers registered with the driver manager (odbcinst) or data sources, never through a
// driver given as a file, a file data source or a file the manager is to write.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

// The KEY=VALUE attributes of a connection string, keys without surrounding blanks and in
// capitals, values as written (braces kept). Each attribute is found both as the driver
// manager reads braced values (a "{...}" value may hold ";", "}}" stands for "}") and by a
// plain split at every ";", so that a check over them holds whichever way a manager reads it.
std::vector<std::pair<std::string, std::string>> mConnectionAttributes(const std::string& connection);

// A value without surrounding blanks and one pair of enclosing braces.
std::string mConnectionValue(const std::string& value);

// Why a connection string is refused, with the attribute's value; Allowed when nothing in it
// names a library or a file for the driver manager or the driver. `registered` are the driver
// names the driver manager knows (compared ignoring case); `sources` the data sources it knows,
// each with the driver its entry names: a data source (the whole text, or a DSN attribute) is
// taken only when that driver is a registered one. Attributes that name a library the driver
// is to load (LoadExt of the SQLite driver, a translation or trace library) or a file it is to
// write (a trace file) are refused with their key.
// The entry of a data source is checked as well (`entryOf` gives its keys and values, as the
// driver manager and the driver read them): a key of the same kinds there, or tracing turned on
// (which writes the manager's trace file), refuses the connection with SourceAttribute and the
// value "<source> (key <KEY>)".
enum class ConnectionRefusal { Allowed, DriverFile, DriverNotRegistered, FileAttribute, SourceAttribute };
using SourceEntryReader = std::function<std::vector<std::pair<std::string, std::string>>(const std::string&)>;
ConnectionRefusal mCheckConnection(const std::string& connection, const std::vector<std::string>& registered,
                                   std::string& value,
                                   const std::vector<std::pair<std::string, std::string>>& sources = {},
                                   const SourceEntryReader& entryOf = {});

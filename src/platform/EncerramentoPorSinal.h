#pragma once

// A request to end the program from outside (SIGTERM, SIGINT, SIGHUP: the hand-over script,
// a logout, Ctrl+C) ends the event loop normally, so data modules close their connections.
// The database client library puts its own handler in place when it first attaches, and that
// one only closes the connections and keeps the program running; so this is installed again
// after every connection. Does nothing outside POSIX systems.
namespace EncerramentoPorSinal {

void instalar();

}  // namespace EncerramentoPorSinal

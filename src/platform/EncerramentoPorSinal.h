#pragma once

// A request to end the program from outside (SIGTERM, SIGINT, SIGHUP: the hand-over script,
// a logout, Ctrl+C) ends every event loop, modal dialogs and message boxes included, so the
// program leaves main() and closes its connections. The database client library puts its own
// handler in place when it first attaches, and that one only closes the connections and keeps
// the program running; so this is installed again after every connection attempt.
// Does nothing outside POSIX systems.
namespace EncerramentoPorSinal {

void instalar();

// The program itself (not tests) ends by force `milissegundos` after the signal when its
// orderly end has not finished by then (a statement stuck in the engine), with the exit code
// of a terminated process (128 + signal). Zero, the default, waits for the orderly end.
void definirPrazo(int milissegundos);

}  // namespace EncerramentoPorSinal

#pragma once

// Brings Globais::CaixaAberto and Globais::CodigoCaixaAberto in step with the database
// (lerCaixaControleAberto); a database error shows the plain message of the check and leaves
// both globals as they were. Returns CodigoCaixaAberto.
int VerificarCaixaControle();

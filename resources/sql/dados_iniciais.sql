-- Rows of a new database besides the built-in employee (written by the build).
-- A new user sees the shortcut buttons and the notices panel, not just the logo.
INSERT INTO CONFIGURACOES (CHAVE, VALOR) VALUES ('formPrincipal_MENU_BOTOES', 'true');
INSERT INTO CONFIGURACOES (CHAVE, VALOR) VALUES ('formPrincipal_AVISOS', 'true');

#!/usr/bin/env bash
# The Debian package of this build unpacked into a scratch root (dpkg-deb -x: no root needed) and
# its program's database check run there for a user with an empty home: the user's data folder
# is filled from the installed files, the database created from the empty backup and checked,
# the installed folder left as it was. Usage: tst_pacote_deb.sh BUILD_DIR VERSION
set -euo pipefail
build="$1"
versao="$2"
rascunho="$(mktemp -d "${TMPDIR:-/tmp}/velora-pacote-XXXXXX")"
trap 'chmod -R u+w -- "$rascunho"; rm -rf -- "$rascunho"' EXIT

falha() { echo "FALHA: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$rascunho/pacote" >"$rascunho/cpack.log" 2>&1 \
  || { cat "$rascunho/cpack.log"; falha "cpack não gerou o pacote"; }
deb="$rascunho/pacote/velora-salao_${versao}_amd64.deb"
[ -f "$deb" ] || { ls "$rascunho/pacote"; falha "pacote velora-salao_${versao}_amd64.deb ausente"; }

# Declared dependencies: the engine, its tools, the archiver, Qt and the fonts.
depende="$(dpkg-deb -f "$deb" Depends)"
for pacote in libfbclient2 firebird3.0-server-core firebird3.0-utils libarchive-tools libqt6widgets6 \
  libqt6sql6-sqlite qt6-qpa-plugins fonts-dejavu-core fonts-wine; do
  grep -Eq "(^|, )$pacote( |,|$)" <<<"$depende" || falha "dependência $pacote ausente em: $depende"
done
# No maintainer script: removing the package leaves every user's data where it is.
dpkg-deb -e "$deb" "$rascunho/controle"
for script in preinst postinst prerm postrm; do
  [ ! -e "$rascunho/controle/$script" ] || falha "o pacote tem $script"
done

# What Debian refuses in a package, but for the program living in /opt (its folder of choice).
command -v lintian >/dev/null || falha "lintian ausente: rode scripts/install-deps.sh"
# --fail-on none: a failure is lintian's own; what it finds is read below.
lintian --fail-on none --tag-display-limit 0 "$deb" >"$rascunho/lintian.log" 2>&1 \
  || falha "o lintian não examinou o pacote: $(cat "$rascunho/lintian.log")"
if grep -E '^E: ' "$rascunho/lintian.log" | grep -v ' dir-or-file-in-opt ' | grep -q .; then
  falha "o lintian acusa erros: $(grep -E '^E: ' "$rascunho/lintian.log" | grep -v ' dir-or-file-in-opt ')"
fi

raiz="$rascunho/raiz"
dpkg-deb -x "$deb" "$raiz"
programa="$raiz/opt/velora-salao"
for arquivo in Velora_Salao_de_Beleza instalado config-local.ini config-padrao.ini SALAO_DADOS_VAZIO.fbk \
  temp.db gerador_dados.db3 logo.jpg conectado.wav bemvindo.wav ajuda.html ajuda/primeiros-passos.html \
  ajuda/imagens/agenda.png relatorios/AgendamentosLista.fr3 relatorios/modulo/CaixaLista.fr3 \
  graficos/CaixaGraficos.fr3; do
  [ -f "$programa/$arquivo" ] || falha "$arquivo ausente em /opt/velora-salao"
done
# Nothing of a build folder the program has run in.
if dpkg-deb -c "$deb" | grep -Eq '\.FDB$|/backups/|/configs/|comando\.sh'; then
  falha "o pacote leva dados de uso: $(dpkg-deb -c "$deb" | grep -E '\.FDB$|/backups/|/configs/|comando\.sh')"
fi
entrada="$raiz/usr/share/applications/velora-salao.desktop"
[ -f "$entrada" ] || falha "entrada do menu ausente"
grep -qx 'Categories=Office;' "$entrada" || falha "a entrada do menu não está em Escritório"
grep -qx 'Icon=velora-salao' "$entrada" || falha "a entrada do menu não tem o ícone"
grep -qx 'Exec=/opt/velora-salao/Velora_Salao_de_Beleza' "$entrada" || falha "a entrada do menu não abre o programa"
# Docks find the entry of a window by its class, the executable's name.
grep -qx 'StartupWMClass=Velora_Salao_de_Beleza' "$entrada" || falha "a entrada do menu não reconhece as janelas do programa"
# Tahoma comes from fonts-wine, not copied into the package.
if dpkg-deb -c "$deb" | grep -qi 'tahoma'; then
  falha "o pacote leva cópias da Tahoma: $(dpkg-deb -c "$deb" | grep -i tahoma)"
fi
[ -f "$raiz/usr/share/icons/hicolor/scalable/apps/velora-salao.svg" ] || falha "ícone ausente"

# The installed folder stays as installed, read-only for the user.
chmod -R a-w "$programa"
antes="$(cd "$programa" && find . -printf '%p %s %T@\n' | sort)"

casa="$rascunho/casa"
mkdir -p "$casa"
verificar() {
  env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$casa" "$programa/Velora_Salao_de_Beleza" --verificar-banco
}
saida="$(verificar)" || falha "a verificação do banco falhou (código $?): $saida"
dados="$casa/.local/share/velora-salao"
[ "$saida" = "Banco de dados verificado: $dados/SALAO_DADOS.FDB" ] || falha "saída inesperada: $saida"
for arquivo in config-local.ini config-padrao.ini SALAO_DADOS_VAZIO.fbk SALAO_DADOS.FDB temp.db gerador_dados.db3 \
  logo.jpg relatorios/AgendamentosLista.fr3 relatorios/modulo/documentos/Carnes.fr3 graficos/CaixaGraficos.fr3; do
  [ -f "$dados/$arquivo" ] || falha "$arquivo ausente na pasta de dados do usuário"
  [ -w "$dados/$arquivo" ] || falha "$arquivo sem permissão de gravação na pasta de dados do usuário"
done
[ -d "$dados/backups" ] || falha "pasta backups ausente"
for arquivo in Velora_Salao_de_Beleza instalado; do
  [ ! -e "$dados/$arquivo" ] || falha "$arquivo copiado para a pasta de dados"
done
[ "$antes" = "$(cd "$programa" && find . -printf '%p %s %T@\n' | sort)" ] || falha "a pasta instalada mudou"

# The next start keeps what the user changed and the database it has.
printf '\n[Outras_Config]\nChecaSomConexao=nao\n' >>"$dados/config-local.ini"
echo '<!-- meu -->' >>"$dados/relatorios/AgendamentosLista.fr3"
config="$(md5sum <"$dados/config-local.ini")"
modelo="$(md5sum <"$dados/relatorios/AgendamentosLista.fr3")"
banco="$(stat -c %i "$dados/SALAO_DADOS.FDB")"
saida="$(verificar)" || falha "a segunda verificação falhou: $saida"
[ "$config" = "$(md5sum <"$dados/config-local.ini")" ] || falha "config-local.ini do usuário foi substituído"
[ "$modelo" = "$(md5sum <"$dados/relatorios/AgendamentosLista.fr3")" ] || falha "o modelo editado pelo usuário foi substituído"
[ "$banco" = "$(stat -c %i "$dados/SALAO_DADOS.FDB")" ] || falha "o banco de dados foi criado de novo"
# A template of a newer installation replaces the user's older copy.
echo '<!-- antigo -->' >"$dados/relatorios/ProdutosLista.fr3"
touch -d '2 days ago' "$dados/relatorios/ProdutosLista.fr3"
verificar >/dev/null || falha "a terceira verificação falhou"
cmp -s "$programa/relatorios/ProdutosLista.fr3" "$dados/relatorios/ProdutosLista.fr3" \
  || falha "o modelo mais novo da instalação não substituiu a cópia antiga"
echo "Pacote $(basename "$deb") verificado."
